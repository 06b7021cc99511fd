/*
 * Implements the DSA signing scheme on OpenSSL's EVP interface. Key pairs are 1024-bit DSA with a
 * 160-bit subprime and are written as PEM; encrypted private keys are refused. Signing and
 * verifying both work on the file's 20-byte SHA-1 digest, which comes from WrittenDigests when the
 * recorded length matches the file and is otherwise read from disk. The error queue is emptied
 * after key reading, signing and verifying, so that later calls do not find old reasons in it.
 * Dsa() hands out the single DsaScheme object.
 */
#include <openssl/bio.h>
#include <openssl/dsa.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QFileInfo>
#include <QList>

#include <optional>

#include "logic/signature/file_digest.h"
#include "logic/signature/key_pair_files.h"
#include "logic/signature/openssl_handles.h"
#include "logic/signature/signature_scheme.h"

namespace signature {

namespace {

using openssl::Bio;
using openssl::Digest;
using openssl::Key;
using openssl::KeyContext;

constexpr int kPrimeBits = 1024;
constexpr int kSubprimeBits = 160;  // the framework's verifier rejects a larger q

// The first error OpenSSL queued, or a general text; the queue is left empty.
QString OpenSslReason(const char* fallback) {
    // Only the first queued code is reported; ERR_clear_error discards the rest.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return QString::fromLatin1(fallback);
    char text[256] = {};
    ERR_error_string_n(code, text, sizeof text);
    return QString::fromLatin1(text);
}

Key MakeKey() {
    // Works in two stages: domain parameters (p of kPrimeBits, q of kSubprimeBits) are generated
    // first, then a key is drawn from them. Any failed step gives an empty Key.
    KeyContext parameterContext(EVP_PKEY_CTX_new_from_name(nullptr, "DSA", nullptr));
    EVP_PKEY* parameters = nullptr;
    if (!parameterContext || EVP_PKEY_paramgen_init(parameterContext.get()) != 1 ||
        EVP_PKEY_CTX_set_dsa_paramgen_bits(parameterContext.get(), kPrimeBits) != 1 ||
        EVP_PKEY_CTX_set_dsa_paramgen_q_bits(parameterContext.get(), kSubprimeBits) != 1 ||
        EVP_PKEY_paramgen(parameterContext.get(), &parameters) != 1) {
        return {};
    }
    // From here on the parameters are held in a Key handle, so each return below releases them
    // along with the function's other handles.
    const Key keptParameters(parameters);
    KeyContext keyContext(EVP_PKEY_CTX_new_from_pkey(nullptr, parameters, nullptr));
    EVP_PKEY* key = nullptr;
    if (!keyContext || EVP_PKEY_keygen_init(keyContext.get()) != 1 ||
        EVP_PKEY_keygen(keyContext.get(), &key) != 1) {
        return {};
    }
    return Key(key);
}

QByteArray BioBytes(BIO* bio) {
    char* data = nullptr;
    // BIO_get_mem_data gives a pointer into the BIO's own memory, so the bytes are copied before
    // the BIO goes.
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? QByteArray(data, static_cast<qsizetype>(size)) : QByteArray();
}

// The private key in the traditional "DSA PRIVATE KEY" form that the framework's own key script
// writes, which every OpenSSL version reads.
QByteArray PrivateKeyPem(EVP_PKEY* key) {
    const Bio bio(BIO_new(BIO_s_mem()));
    // Without a cipher or password, the key is written unencrypted.
    if (!bio ||
        PEM_write_bio_PrivateKey_traditional(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    return BioBytes(bio.get());
}

QByteArray PublicKeyPem(EVP_PKEY* key) {
    const Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), key) != 1) return {};
    return BioBytes(bio.get());
}

// The key's PEM text with its lines trimmed, since OpenSSL reads no PEM line that is indented.
QByteArray TrimmedPem(const QByteArray& text) {
    QByteArray pem;
    // Every line, a final empty one included, is trimmed and ended with "\n", so indented key text
    // becomes readable.
    for (const QByteArray& line : text.split('\n')) pem += line.trimmed() + '\n';
    return pem;
}

// Called by OpenSSL only for an encrypted key; the answer is no password at all.
int RefusePassword(char*, int, int, void* asked) {
    *static_cast<bool*>(asked) = true;
    // Returning -1 makes the read fail; the flag lets ReadPrivateKey tell an encrypted key from
    // one that cannot be read at all.
    return -1;
}

Key ReadPrivateKey(const QByteArray& text, PrivateKeyProblem& problem) {
    // The problem starts as kUnreadable and becomes kNone only once a DSA key has been read.
    problem = PrivateKeyProblem::kUnreadable;
    const QByteArray pem = TrimmedPem(text);
    const Bio bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio) return {};
    bool passwordAsked = false;
    Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, RefusePassword, &passwordAsked));
    // The queue is cleared whatever the outcome, since a failed read queues its reasons.
    ERR_clear_error();
    if (!key) {
        if (passwordAsked) problem = PrivateKeyProblem::kEncrypted;
        return {};
    }
    // A readable key of another type, such as RSA or EC, is kWrongKind.
    if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_DSA) {
        problem = PrivateKeyProblem::kWrongKind;
        return {};
    }
    problem = PrivateKeyProblem::kNone;
    return key;
}

Key ReadPublicKey(const QByteArray& text) {
    const QByteArray pem = TrimmedPem(text);
    const Bio bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio) return {};
    Key key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // A public key of another type counts as no key at all.
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_DSA) return {};
    return key;
}

QByteArray Sign(EVP_PKEY* key, const QByteArray& data) {
    Digest context(EVP_MD_CTX_new());
    size_t size = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    // The first EVP_DigestSign, given no buffer, only reports the largest size a signature can
    // take.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &size, bytes, static_cast<size_t>(data.size())) != 1) {
        return {};
    }
    QByteArray signature(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size, bytes,
                       static_cast<size_t>(data.size())) != 1) {
        return {};
    }
    // A DER-encoded DSA signature can be shorter than that maximum, so the array is cut to the
    // length written.
    signature.resize(static_cast<qsizetype>(size));
    return signature;
}

// The file's SHA-1: the one taken while it was written when it is of the file's length, else read.
QByteArray Sha1Of(const QString& filePath, const WrittenDigests* written) {
    // A recorded digest is used only when it is non-empty and its recorded length equals the
    // file's size now; otherwise the file is hashed again.
    if (written != nullptr && !written->Sha1().isEmpty() &&
        static_cast<qint64>(written->Length()) == QFileInfo(filePath).size())
        return written->Sha1();
    return Sha1OfFile(filePath);
}

bool VerifyDigest(const QByteArray& digest, const QString& signatureBase64, const QByteArray& publicKey) {
    QByteArray text = signatureBase64.toLatin1();
    // Blanks, tabs and line breaks are removed before the strict decoding, so a signature that the
    // feed wraps across lines still decodes; any other bad character refuses it.
    text.replace(' ', "").replace('\t', "").replace('\r', "").replace('\n', "");
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) return false;

    const Key key = ReadPublicKey(publicKey);
    // An empty digest, as when the file could not be read, never verifies.
    if (!key || digest.isEmpty()) return false;

    Digest context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1)
        return false;
    // EVP_DigestVerify returns 1 for a match, 0 for a mismatch and below 0 on error; only 1 counts
    // as valid.
    return EVP_DigestVerify(context.get(),
                            reinterpret_cast<const unsigned char*>(decoded.decoded.constData()),
                            static_cast<size_t>(decoded.decoded.size()),
                            reinterpret_cast<const unsigned char*>(digest.constData()),
                            static_cast<size_t>(digest.size())) == 1;
}

class DsaScheme final : public Scheme {
public:
    QString Name() const override { return QStringLiteral("DSA"); }
    QString PrivateKeyFileName() const override { return QStringLiteral("dsa_priv.pem"); }
    QString PublicKeyFileName() const override { return QStringLiteral("dsa_pub.pem"); }
    QString InfoPlistKey() const override { return QStringLiteral("SUPublicDSAKeyFile"); }
    // The entry names the public key's file in the bundle's resources.
    QString InfoPlistValue() const override { return PublicKeyFileName(); }
    QString FeedAttribute() const override { return QStringLiteral("sparkle:dsaSignature"); }

    // The private key in PEM (traditional form), the public key in PEM.
    KeyPairWriting WriteKeyPair(const QString& folder) const override {
        const QString privatePath = folder + PrivateKeyFileName();
        const QString publicPath = folder + PublicKeyFileName();
        // When TakenKeyFile reports an outcome, that outcome is returned before any key is made.
        if (std::optional<KeyPairWriting> taken = TakenKeyFile(privatePath, publicPath)) return *taken;

        const Key key = MakeKey();
        const QByteArray privatePem = key ? PrivateKeyPem(key.get()) : QByteArray();
        const QByteArray publicPem = key ? PublicKeyPem(key.get()) : QByteArray();
        // Both PEM texts must exist; the reason given is OpenSSL's first queued error, or the
        // general text when none was queued.
        if (privatePem.isEmpty() || publicPem.isEmpty()) {
            KeyPairWriting failed;
            failed.reason = OpenSslReason("OpenSSL could not make a DSA key pair");
            return failed;
        }
        return WriteKeyPairFiles(privatePath, privatePem, publicPath, publicPem);
    }

    PrivateKeyProblem CheckPrivateKeyText(const QByteArray& privateKey) const override {
        PrivateKeyProblem problem = PrivateKeyProblem::kNone;
        ReadPrivateKey(privateKey, problem);
        return problem;
    }

    // The signed data is the file's 20-byte SHA-1 digest, which DSA hashes again with SHA-1; the
    // signature is DER in base64, on one line.
    FileSigning SignFileWithKey(const QString& filePath, const QByteArray& privateKey) const override {
        // With no written digests, the file is always read from disk.
        return SignDigest(filePath, privateKey, nullptr);
    }

    FileSigning SignAndVerify(const QString& filePath, const QByteArray& privateKey,
                              const QByteArray& publicKey, const WrittenDigests* written) const override {
        FileSigning result = SignDigest(filePath, privateKey, written);
        // The new signature is checked against the public key given, so when, for example, the two
        // keys are not a pair, the signature is cleared and the caller sees none.
        if (!result.signature.isEmpty() && !VerifyWritten(filePath, result.signature, publicKey, written))
            result.signature.clear();
        return result;
    }

    QByteArray PublicKeyOf(const QByteArray& privateKey) const override {
        PrivateKeyProblem problem = PrivateKeyProblem::kNone;
        // The problem found is dropped: any key that cannot be read gives an empty result.
        const Key key = ReadPrivateKey(privateKey, problem);
        return key ? PublicKeyPem(key.get()) : QByteArray();
    }

    // The public key file in the bundle's resources that the entry names.
    QByteArray PublicKeyOfBundle(const QString& bundleFolder, const QString& entryValue) const override {
        // An empty entry falls back to the default file name, and a file that cannot be read gives
        // empty bytes.
        const QString name = entryValue.isEmpty() ? PublicKeyFileName() : entryValue;
        return ReadKeyFile(bundleFolder + "Contents/Resources/" + name).value_or(QByteArray());
    }

    bool Verify(const QString& filePath, const QString& signature,
                const QByteArray& publicKey) const override {
        return VerifyWritten(filePath, signature, publicKey, nullptr);
    }

    bool VerifyWritten(const QString& filePath, const QString& signature, const QByteArray& publicKey,
                       const WrittenDigests* written) const override {
        if (signature.trimmed().isEmpty())
            return false;  // the older scripts' output on OpenSSL 3: no reading
        // The digest comes from Sha1Of, so a matching written digest saves hashing the file again.
        const bool valid = VerifyDigest(Sha1Of(filePath, written), signature, publicKey);
        ERR_clear_error();  // a failed check leaves its reasons queued, where a later OpenSSL call would
                            // find them
        return valid;
    }

private:
    FileSigning SignDigest(const QString& filePath, const QByteArray& privateKey,
                           const WrittenDigests* written) const {
        FileSigning result;
        // A key problem is left in result.keyProblem, with no signature.
        const Key key = ReadPrivateKey(privateKey, result.keyProblem);
        if (!key) return result;
        const QByteArray digest = Sha1Of(filePath, written);
        if (digest.isEmpty()) {
            // An empty digest is taken to mean that the file could not be read.
            result.fileUnreadable = true;
            return result;
        }
        const QByteArray signature = Sign(key.get(), digest);
        ERR_clear_error();
        // When Sign fails it returns empty bytes, and their base64 is an empty signature.
        result.signature = QString::fromLatin1(signature.toBase64());
        return result;
    }
};

}  // namespace

const Scheme& Dsa() {
    // A function-local static: it is built on the first call, and every later call returns the
    // same object.
    static const DsaScheme scheme;
    return scheme;
}

}  // namespace signature
