#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace signature {

// The SHA-1 digest of the file's content, read in pieces; empty when the file cannot be read.
QByteArray Sha1OfFile(const QString& path);

// The hashes that the signatures of a file need, taken from its bytes as they are written so that signing
// and checking it read it less: SHA-1 (DSA's digest) and, for an EdDSA private key, SHA-512 of the key's
// nonce prefix followed by the bytes (ed25519's first hash, as secret as the key). A scheme uses them only
// for a file of the length hashed, and the EdDSA hash only for the key it was taken for.
class WrittenDigests {
public:
    // edPrivateKey: a key file's text; without one that can sign, no SHA-512 is taken.
    explicit WrittenDigests(const std::optional<QByteArray>& edPrivateKey = std::nullopt);
    ~WrittenDigests();
    WrittenDigests(const WrittenDigests&) = delete;
    WrittenDigests& operator=(const WrittenDigests&) = delete;

    void Add(const unsigned char* data, std::size_t length);
    // Ends the hashing; the digests are there from then on, unless a hash failed.
    void Finish();

    std::uint64_t Length() const { return length_; }
    const QByteArray& Sha1() const { return sha1_; }
    // SHA-512(prefix ‖ bytes) for the key whose nonce prefix is noncePrefix; empty for any other.
    QByteArray EdNonceHash(const QByteArray& noncePrefix) const;

private:
    struct Contexts;
    std::unique_ptr<Contexts> contexts_;
    std::uint64_t length_ = 0;
    QByteArray sha1_;
    QByteArray noncePrefix_;
    QByteArray nonceHash_;
};

// The 32-byte nonce prefix of an EdDSA private key (a key file's text); empty when the key cannot sign.
QByteArray EdNoncePrefix(const QByteArray& privateKey);

}  // namespace signature
