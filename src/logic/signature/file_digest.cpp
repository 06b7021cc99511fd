/*
 * Hashes file content with OpenSSL. Sha1OfFile reads a whole file in pieces into SHA-1.
 * WrittenDigests is fed the bytes through Add as they are written; it keeps a SHA-1 and, when the
 * EdDSA key gives a nonce prefix, a SHA-512 begun with that prefix. Finish then takes both
 * digests, and any earlier failure leaves them empty. EdNonceHash hands out the SHA-512 only for
 * the same prefix, and the destructor zeroes the prefix and the hash.
 */
#include "logic/signature/file_digest.h"

#include <openssl/evp.h>
#include <sodium.h>

#include <QFile>

#include "logic/signature/openssl_handles.h"

namespace signature {

namespace {

void Wipe(QByteArray& secret) {
    if (!secret.isEmpty()) sodium_memzero(secret.data(), static_cast<size_t>(secret.size()));
}

// The buffer is sized for the largest digest and then cut to the length OpenSSL reports, for
// example 20 bytes for SHA-1 or 64 for SHA-512.
QByteArray Final(EVP_MD_CTX* context) {
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, reinterpret_cast<unsigned char*>(digest.data()), &length) != 1) return {};
    digest.resize(static_cast<qsizetype>(length));
    return digest;
}

}  // namespace

QByteArray Sha1OfFile(const QString& path) {
    QFile file(path);
    openssl::Digest context(EVP_MD_CTX_new());
    if (!file.open(QIODevice::ReadOnly) || !context ||
        EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1) {
        return {};
    }
    // The file is read 1 MiB (1 << 20 bytes) at a time, so memory stays bounded. A read error
    // gives an empty digest rather than a partial one.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        if (got < 0) return {};
        if (got == 0) break;
        if (EVP_DigestUpdate(context.get(), buffer.constData(), static_cast<size_t>(got)) != 1) return {};
    }
    return Final(context.get());
}

struct WrittenDigests::Contexts {
    openssl::Digest sha1{EVP_MD_CTX_new()};
    openssl::Digest sha512;  // only with an EdDSA key
    // Set by any failed init or update. Once it is set, Add drops its data and Finish keeps no
    // digest.
    bool failed = false;
};

WrittenDigests::WrittenDigests(const std::optional<QByteArray>& edPrivateKey)
    : contexts_(std::make_unique<Contexts>()) {
    Contexts& c = *contexts_;
    c.failed = !c.sha1 || EVP_DigestInit_ex(c.sha1.get(), EVP_sha1(), nullptr) != 1;
    if (edPrivateKey) noncePrefix_ = EdNoncePrefix(*edPrivateKey);
    if (!noncePrefix_.isEmpty()) {
        c.sha512.reset(EVP_MD_CTX_new());
        // Beginning with the prefix makes the final hash H(prefix, M), the value
        // SignWithExpandedKey reduces to r.
        c.failed = c.failed || !c.sha512 || EVP_DigestInit_ex(c.sha512.get(), EVP_sha512(), nullptr) != 1 ||
                   EVP_DigestUpdate(c.sha512.get(), noncePrefix_.constData(),
                                    static_cast<size_t>(noncePrefix_.size())) != 1;
    }
}

WrittenDigests::~WrittenDigests() {
    Wipe(noncePrefix_);
    Wipe(nonceHash_);
}

void WrittenDigests::Add(const unsigned char* data, std::size_t length) {
    Contexts& c = *contexts_;
    if (c.failed) return;
    c.failed = EVP_DigestUpdate(c.sha1.get(), data, length) != 1 ||
               (c.sha512 && EVP_DigestUpdate(c.sha512.get(), data, length) != 1);
    // SignAndVerify compares this count with the mapped file's size before it uses the hash.
    length_ += length;
}

void WrittenDigests::Finish() {
    Contexts& c = *contexts_;
    // Finish resets sha1, so a second Finish keeps the digests it already took.
    if (c.failed || !c.sha1) return;
    sha1_ = Final(c.sha1.get());
    if (c.sha512) nonceHash_ = Final(c.sha512.get());
    c.sha1.reset();
    c.sha512.reset();
}

QByteArray WrittenDigests::EdNonceHash(const QByteArray& noncePrefix) const {
    // sodium_memcmp takes the same time wherever the bytes differ. A missing hash, a size mismatch
    // or another key's prefix all give an empty result.
    if (nonceHash_.isEmpty() || noncePrefix.size() != noncePrefix_.size() ||
        sodium_memcmp(noncePrefix.constData(), noncePrefix_.constData(),
                      static_cast<size_t>(noncePrefix.size())) != 0)
        return {};
    return nonceHash_;
}

}  // namespace signature
