/*
 * Checks a DSA signature of a file against a PEM public key, using OpenSSL. VerifyDsaSignature
 * runs Verify, which decodes the Base64 signature, loads the key through ReadDsaPublicKey and
 * hashes the file with Sha1OfFile. It then verifies the signature over that SHA-1 digest with
 * SHA-1 as the verify hash, so the signature checked covers the SHA-1 of the file's SHA-1 digest.
 * Any failed step gives false, and the OpenSSL error queue is emptied after every check.
 */
#include "logic/release/dsa_signature.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QByteArray>
#include <QFile>

#include <memory>

#include "logic/release/openssl_handles.h"

namespace release {

namespace {

using openssl::Digest;
using openssl::Key;

// OpenSSL does not read PEM lines that are indented: the lines are taken trimmed.
Key ReadDsaPublicKey(const QString& path) {
    QFile file(path);
    // A key file larger than 1 MiB, or one that cannot be opened, gives an empty Key.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024) return {};
    QByteArray pem;
    // Trimming also drops a trailing \r, so a file with CRLF line ends reads as plain LF lines.
    for (const QByteArray& line : file.readAll().split('\n')) pem += line.trimmed() + '\n';
    const openssl::Bio bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio) return {};
    Key key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // Only a DSA key is accepted; a PEM public key of any other type yields an empty Key.
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_DSA) return {};
    return key;
}

bool Sha1OfFile(const QString& path, QByteArray& digest) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    Digest context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1) return false;
    // The file is hashed in 1 MiB chunks, so its size does not set the memory used; a negative
    // read count fails the whole hash.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        if (got < 0) return false;
        if (got == 0) break;
        if (EVP_DigestUpdate(context.get(), buffer.constData(), static_cast<size_t>(got)) != 1) return false;
    }
    // The buffer is sized for the largest digest first, then cut to the length OpenSSL reports,
    // which is 20 bytes for SHA-1.
    digest.resize(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char*>(digest.data()), &length) != 1)
        return false;
    digest.resize(static_cast<qsizetype>(length));
    return true;
}

bool Verify(const QString& filePath, const QString& signatureBase64, const QString& publicKeyPath) {
    QByteArray text = signatureBase64.toLatin1();
    // Spaces, tabs and line breaks are stripped first, because the strict decoding below rejects
    // any character outside Base64.
    text.replace(' ', "").replace('\t', "").replace('\r', "").replace('\n', "");
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) return false;

    const Key key = ReadDsaPublicKey(publicKeyPath);
    QByteArray digest;
    if (!key || !Sha1OfFile(filePath, digest)) return false;

    Digest context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1)
        return false;
    // EVP_DigestVerify returns 0 for a signature that does not match and a negative value on
    // error; only 1 counts as valid.
    return EVP_DigestVerify(context.get(),
                            reinterpret_cast<const unsigned char*>(decoded.decoded.constData()),
                            static_cast<size_t>(decoded.decoded.size()),
                            reinterpret_cast<const unsigned char*>(digest.constData()),
                            static_cast<size_t>(digest.size())) == 1;
}

}  // namespace

bool VerifyDsaSignature(const QString& filePath, const QString& signatureBase64,
                        const QString& publicKeyPath) {
    const bool valid = Verify(filePath, signatureBase64, publicKeyPath);
    ERR_clear_error();  // a failed check leaves its reasons queued, where a later OpenSSL call would find
                        // them
    return valid;
}

}  // namespace release
