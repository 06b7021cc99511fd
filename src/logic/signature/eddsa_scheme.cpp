#include <openssl/err.h>
#include <openssl/evp.h>
#include <sodium.h>

#include <array>
#include <optional>

#include "logic/signature/file_digest.h"
#include "logic/signature/key_pair_files.h"
#include "logic/signature/mapped_file.h"
#include "logic/signature/openssl_handles.h"
#include "logic/signature/signature_scheme.h"

namespace signature {

namespace {

using openssl::Digest;
using openssl::Key;
using openssl::KeyContext;

constexpr qsizetype kSeedSize = 32;
constexpr qsizetype kExpandedSize = 64;
constexpr qsizetype kPublicSize = 32;
constexpr qsizetype kSignatureSize = 64;

const unsigned char* Bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// Base64 without any character outside the alphabet; nothing when the text is not that.
std::optional<QByteArray> StrictBase64(QByteArray text) {
    text.replace(' ', "").replace('\t', "").replace('\r', "").replace('\n', "");
    if (text.isEmpty()) return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return std::move(decoded.decoded);
}

// A private key in either export form, the 32-byte seed or the 64-byte expanded key with its public key:
// the expanded key (the clamped scalar and the nonce prefix, from SHA-512 of the seed) signs either.
struct PrivateKey {
    QByteArray expanded;
    QByteArray publicKey;

    PrivateKey() = default;
    PrivateKey(const PrivateKey&) = delete;
    PrivateKey& operator=(const PrivateKey&) = delete;
    PrivateKey(PrivateKey&&) = default;
    ~PrivateKey() {
        if (!expanded.isEmpty()) sodium_memzero(expanded.data(), static_cast<size_t>(expanded.size()));
    }
    QByteArray NoncePrefix() const { return expanded.mid(32); }
};

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QByteArray PublicKeyOfSeed(const QByteArray& seed) {
    const Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, Bytes(seed),
                                               static_cast<size_t>(seed.size())));
    QByteArray publicKey(kPublicSize, Qt::Uninitialized);
    size_t size = static_cast<size_t>(publicKey.size());
    if (!key ||
        EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(publicKey.data()), &size) !=
            1 ||
        size != static_cast<size_t>(kPublicSize)) {
        ERR_clear_error();
        return {};
    }
    return publicKey;
}

// The key's one line of base64 read: kUnreadable when it is not base64 or the two halves of an expanded
// key do not belong together, kWrongKind for base64 of another size.
std::optional<PrivateKey> ReadPrivateKey(const QByteArray& text, PrivateKeyProblem& problem) {
    problem = PrivateKeyProblem::kUnreadable;
    const std::optional<QByteArray> bytes = StrictBase64(text);
    if (!bytes) return std::nullopt;
    PrivateKey key;
    if (bytes->size() == kSeedSize) {
        key.publicKey = PublicKeyOfSeed(*bytes);
        if (key.publicKey.isEmpty() || !SodiumReady()) return std::nullopt;
        key.expanded = QByteArray(kExpandedSize, Qt::Uninitialized);
        auto* expanded = reinterpret_cast<unsigned char*>(key.expanded.data());
        crypto_hash_sha512(expanded, Bytes(*bytes), static_cast<unsigned long long>(bytes->size()));
        expanded[0] &= 248;
        expanded[31] &= 127;
        expanded[31] |= 64;
    } else if (bytes->size() == kExpandedSize + kPublicSize) {
        key.expanded = bytes->left(kExpandedSize);
        key.publicKey = bytes->mid(kExpandedSize);
        std::array<unsigned char, 32> own{};
        if (!SodiumReady() || crypto_scalarmult_ed25519_base_noclamp(own.data(), Bytes(key.expanded)) != 0 ||
            sodium_memcmp(own.data(), Bytes(key.publicKey), own.size()) != 0) {
            return std::nullopt;
        }
    } else {
        problem = PrivateKeyProblem::kWrongKind;
        return std::nullopt;
    }
    problem = PrivateKeyProblem::kNone;
    return key;
}

std::array<unsigned char, 32> Reduced(std::array<unsigned char, crypto_hash_sha512_BYTES>& hash) {
    std::array<unsigned char, 32> scalar{};
    crypto_core_ed25519_scalar_reduce(scalar.data(), hash.data());
    sodium_memzero(hash.data(), hash.size());
    return scalar;
}

// SHA-512 of the 32-byte parts and then of the file's bytes, reduced modulo the group order; OpenSSL's
// SHA-512, the faster one over a large archive. Where hashing fails the scalar is zero, which the point
// functions refuse: no signature is made or accepted with it.
std::array<unsigned char, 32> HashToScalar(std::initializer_list<const unsigned char*> parts,
                                           const MappedFile& file) {
    std::array<unsigned char, crypto_hash_sha512_BYTES> hash{};
    const openssl::Digest context(EVP_MD_CTX_new());
    bool hashed = context && EVP_DigestInit_ex(context.get(), EVP_sha512(), nullptr) == 1;
    for (const unsigned char* part : parts) hashed = hashed && EVP_DigestUpdate(context.get(), part, 32) == 1;
    unsigned int length = 0;
    hashed = hashed && EVP_DigestUpdate(context.get(), file.Data(), file.Size()) == 1 &&
             EVP_DigestFinal_ex(context.get(), hash.data(), &length) == 1 && length == hash.size();
    if (!hashed) hash.fill(0);
    return Reduced(hash);
}

// RFC 8032's signing from the expanded key: r = H(prefix, M), R = rB, k = H(R, A, M), S = r + k·a.
// nonceHash, when given, is H(prefix, M) as taken while the file was written; k is given out for the check.
QByteArray SignWithExpandedKey(const PrivateKey& key, const MappedFile& file, const QByteArray& nonceHash,
                               std::array<unsigned char, 32>& k) {
    if (!SodiumReady()) return {};
    const unsigned char* scalar = Bytes(key.expanded);
    const unsigned char* prefix = scalar + 32;
    std::array<unsigned char, 32> r{};
    if (nonceHash.size() == crypto_hash_sha512_BYTES) {
        std::array<unsigned char, crypto_hash_sha512_BYTES> hash{};
        std::copy(Bytes(nonceHash), Bytes(nonceHash) + hash.size(), hash.begin());
        r = Reduced(hash);
    } else {
        r = HashToScalar({prefix}, file);
    }
    QByteArray signature(kSignatureSize, Qt::Uninitialized);
    auto* big = reinterpret_cast<unsigned char*>(signature.data());
    if (crypto_scalarmult_ed25519_base_noclamp(big, r.data()) != 0) return {};
    k = HashToScalar({big, Bytes(key.publicKey)}, file);

    std::array<unsigned char, 64> wide{};
    std::copy(scalar, scalar + 32, wide.begin());
    std::array<unsigned char, 32> a{};
    crypto_core_ed25519_scalar_reduce(a.data(), wide.data());
    std::array<unsigned char, 32> ka{};
    crypto_core_ed25519_scalar_mul(ka.data(), k.data(), a.data());
    crypto_core_ed25519_scalar_add(big + 32, r.data(), ka.data());
    for (auto* secret : {&r, &a, &ka}) sodium_memzero(secret->data(), secret->size());
    sodium_memzero(wide.data(), wide.size());
    return signature;
}

// The verifier's equation SB = R + kA, for a signature (R, S) whose k = H(R, A, M) is known already.
bool EquationHolds(const QByteArray& signature, const QByteArray& publicKey,
                   const std::array<unsigned char, 32>& k) {
    std::array<unsigned char, 32> sb{};
    std::array<unsigned char, 32> ka{};
    std::array<unsigned char, 32> sum{};
    const unsigned char* big = Bytes(signature);
    return crypto_core_ed25519_is_valid_point(big) == 1 &&
           crypto_scalarmult_ed25519_base_noclamp(sb.data(), big + 32) == 0 &&
           crypto_scalarmult_ed25519_noclamp(ka.data(), k.data(), Bytes(publicKey)) == 0 &&
           crypto_core_ed25519_add(sum.data(), big, ka.data()) == 0 &&
           sodium_memcmp(sum.data(), sb.data(), 32) == 0;
}

bool VerifyMapped(const MappedFile& file, const QByteArray& signature, const QByteArray& publicKey) {
    const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, Bytes(publicKey),
                                              static_cast<size_t>(publicKey.size())));
    const Digest context(EVP_MD_CTX_new());
    const bool valid = key && context &&
                       EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
                       EVP_DigestVerify(context.get(), Bytes(signature),
                                        static_cast<size_t>(signature.size()), file.Data(), file.Size()) == 1;
    ERR_clear_error();
    return valid;
}

class EdDsaScheme final : public Scheme {
public:
    QString Name() const override { return QStringLiteral("EdDSA"); }
    QString PrivateKeyFileName() const override { return QStringLiteral("eddsa_priv.key"); }
    QString PublicKeyFileName() const override { return {}; }
    QString InfoPlistKey() const override { return QStringLiteral("SUPublicEDKey"); }
    QString InfoPlistValue() const override { return {}; }
    QString FeedAttribute() const override { return QStringLiteral("sparkle:edSignature"); }

    // The private key alone, as one line of base64 of its 32-byte seed.
    KeyPairWriting WriteKeyPair(const QString& folder) const override {
        const QString path = folder + PrivateKeyFileName();
        if (std::optional<KeyPairWriting> taken = TakenKeyFile(path, path)) return *taken;
        const KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "ED25519", nullptr));
        EVP_PKEY* made = nullptr;
        if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
            EVP_PKEY_keygen(context.get(), &made) != 1) {
            KeyPairWriting failed;
            const unsigned long code = ERR_get_error();
            ERR_clear_error();
            char text[256] = "OpenSSL could not make an EdDSA key";
            if (code != 0) ERR_error_string_n(code, text, sizeof text);
            failed.reason = QString::fromLatin1(text);
            return failed;
        }
        const Key key(made);
        QByteArray seed(kSeedSize, Qt::Uninitialized);
        size_t size = static_cast<size_t>(seed.size());
        if (EVP_PKEY_get_raw_private_key(key.get(), reinterpret_cast<unsigned char*>(seed.data()), &size) !=
                1 ||
            size != static_cast<size_t>(kSeedSize)) {
            KeyPairWriting failed;
            failed.reason = QStringLiteral("OpenSSL could not make an EdDSA key");
            return failed;
        }
        QByteArray line = seed.toBase64() + '\n';
        sodium_memzero(seed.data(), static_cast<size_t>(seed.size()));
        const KeyPairWriting written = WritePrivateKeyFile(path, line);
        sodium_memzero(line.data(), static_cast<size_t>(line.size()));
        return written;
    }

    PrivateKeyProblem CheckPrivateKeyText(const QByteArray& privateKey) const override {
        PrivateKeyProblem problem = PrivateKeyProblem::kNone;
        ReadPrivateKey(privateKey, problem);
        return problem;
    }

    // ed25519 over the file's bytes (mapped, never copied), checked with the key's public half before it
    // is given out.
    FileSigning SignFileWithKey(const QString& filePath, const QByteArray& privateKey) const override {
        return SignAndVerify(filePath, privateKey, PublicKeyOf(privateKey), nullptr);
    }

    // With the nonce's hash taken while the file was written, the file is read once, for k = H(R, A, M);
    // checked with the key's own public half, the check needs that k again, not the file.
    FileSigning SignAndVerify(const QString& filePath, const QByteArray& privateKey,
                              const QByteArray& publicKey, const WrittenDigests* written) const override {
        FileSigning result;
        const std::optional<PrivateKey> key = ReadPrivateKey(privateKey, result.keyProblem);
        if (!key) return result;
        const MappedFile file(filePath);
        if (!file.IsOpen()) {
            result.fileUnreadable = true;
            return result;
        }
        const QByteArray nonceHash = written != nullptr && written->Length() == file.Size()
                                         ? written->EdNonceHash(key->NoncePrefix())
                                         : QByteArray();
        std::array<unsigned char, 32> k{};
        const QByteArray signature = SignWithExpandedKey(*key, file, nonceHash, k);
        const std::optional<QByteArray> checkKey = StrictBase64(publicKey);
        if (signature.size() != kSignatureSize || !checkKey || checkKey->size() != kPublicSize) return result;
        const bool valid = *checkKey == key->publicKey ? EquationHolds(signature, *checkKey, k)
                                                       : VerifyMapped(file, signature, *checkKey);
        if (valid) result.signature = QString::fromLatin1(signature.toBase64());
        return result;
    }

    QByteArray PublicKeyOf(const QByteArray& privateKey) const override {
        PrivateKeyProblem problem = PrivateKeyProblem::kNone;
        const std::optional<PrivateKey> key = ReadPrivateKey(privateKey, problem);
        return key ? key->publicKey.toBase64() : QByteArray();
    }

    // The Info.plist entry holds the key itself.
    QByteArray PublicKeyOfBundle(const QString&, const QString& entryValue) const override {
        return entryValue.trimmed().toLatin1();
    }

    bool Verify(const QString& filePath, const QString& signature,
                const QByteArray& publicKey) const override {
        const std::optional<QByteArray> signatureBytes = StrictBase64(signature.toLatin1());
        const std::optional<QByteArray> publicBytes = StrictBase64(publicKey);
        if (!signatureBytes || signatureBytes->size() != kSignatureSize || !publicBytes ||
            publicBytes->size() != kPublicSize)
            return false;
        const MappedFile file(filePath);
        return file.IsOpen() && VerifyMapped(file, *signatureBytes, *publicBytes);
    }
};

}  // namespace

QByteArray EdNoncePrefix(const QByteArray& privateKey) {
    PrivateKeyProblem problem = PrivateKeyProblem::kNone;
    const std::optional<PrivateKey> key = ReadPrivateKey(privateKey, problem);
    return key ? key->NoncePrefix() : QByteArray();
}

const Scheme& EdDsa() {
    static const EdDsaScheme scheme;
    return scheme;
}

}  // namespace signature
