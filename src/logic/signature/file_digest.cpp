#include "logic/signature/file_digest.h"

#include <openssl/evp.h>

#include <QFile>

#include "logic/signature/openssl_handles.h"

namespace signature {

QByteArray Sha1OfFile(const QString& path) {
    QFile file(path);
    openssl::Digest context(EVP_MD_CTX_new());
    if (!file.open(QIODevice::ReadOnly) || !context ||
        EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1) {
        return {};
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        if (got < 0) return {};
        if (got == 0) break;
        if (EVP_DigestUpdate(context.get(), buffer.constData(), static_cast<size_t>(got)) != 1) return {};
    }
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char*>(digest.data()), &length) != 1)
        return {};
    digest.resize(static_cast<qsizetype>(length));
    return digest;
}

}  // namespace signature
