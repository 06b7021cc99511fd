/*
 * Makes, checks and uses DSA key pairs through OpenSSL's EVP interface. WriteDsaKeyPair stops if
 * either key file already exists. Otherwise it has MakeKey generate parameters and then a key,
 * turns the key into two PEM texts, and writes each so it appears complete or not at all.
 * SignFileWithDsa reads the private key through ReadPrivateKey, which sorts a failure into a
 * PrivateKeyProblem, takes the file's SHA-1 digest, signs that digest and returns the signature in
 * Base64. OpenSSL's error queue is emptied after reading a key and after signing, so a later
 * OpenSslReason reports only the failure of its own step.
 */
#include "logic/release/dsa_keys.h"

#include <openssl/bio.h>
#include <openssl/dsa.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "logic/release/openssl_handles.h"

namespace release {

namespace {

using openssl::Bio;
using openssl::Digest;
using openssl::Key;
using openssl::KeyContext;

// Key files larger than 1 MiB are refused as unreadable before any byte is parsed.
constexpr qint64 kLargestKeyFile = 1024 * 1024;

// The first error OpenSSL queued, or a general text; the queue is left empty.
QString OpenSslReason(const char* fallback) {
    // ERR_get_error takes the earliest queued code. ERR_clear_error then drops any codes queued
    // after it, so a later call does not report this failure again.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return QString::fromLatin1(fallback);
    // 256 bytes hold OpenSSL's text; ERR_error_string_n cuts a longer one and ends it with a NUL.
    char text[256] = {};
    ERR_error_string_n(code, text, sizeof text);
    return QString::fromLatin1(text);
}

Key MakeKey() {
    // Stage one makes DSA domain parameters of kDsaPrimeBits and kDsaSubprimeBits bits. Any
    // failing step gives a null Key, and the caller then asks OpenSslReason why.
    KeyContext parameterContext(EVP_PKEY_CTX_new_from_name(nullptr, "DSA", nullptr));
    EVP_PKEY* parameters = nullptr;
    if (!parameterContext || EVP_PKEY_paramgen_init(parameterContext.get()) != 1 ||
        EVP_PKEY_CTX_set_dsa_paramgen_bits(parameterContext.get(), kDsaPrimeBits) != 1 ||
        EVP_PKEY_CTX_set_dsa_paramgen_q_bits(parameterContext.get(), kDsaSubprimeBits) != 1 ||
        EVP_PKEY_paramgen(parameterContext.get(), &parameters) != 1) {
        return {};
    }
    // Owns the parameters so they are freed on every return below, including a failed key
    // generation.
    const Key keptParameters(parameters);
    // Stage two generates a key pair from those parameters.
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
    // BIO_get_mem_data points into the BIO's own buffer; the QByteArray copies the bytes, so the
    // result outlives the BIO.
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? QByteArray(data, static_cast<qsizetype>(size)) : QByteArray();
}

// The private key in the traditional "DSA PRIVATE KEY" form that the framework's own key script
// writes, which every OpenSSL version reads.
QByteArray PrivateKeyPem(EVP_PKEY* key) {
    const Bio bio(BIO_new(BIO_s_mem()));
    // Written unencrypted, with no cipher and no password, so the file mode that WriteNewFile
    // gives is its only guard.
    if (!bio ||
        PEM_write_bio_PrivateKey_traditional(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    return BioBytes(bio.get());
}

QByteArray PublicKeyPem(EVP_PKEY* key) {
    const Bio bio(BIO_new(BIO_s_mem()));
    // The SubjectPublicKeyInfo "PUBLIC KEY" form.
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), key) != 1) return {};
    return BioBytes(bio.get());
}

// Writes the file under a temporary name beside it and then links it to its own name: the file
// appears complete or not at all, and link() never replaces an existing file. Returns an empty
// text or the reason of the failure.
QString WriteNewFile(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions) {
    const QFileInfo target(path);
    // Made in the target's own folder, so the link below stays on one file system. QTemporaryFile
    // removes its own name when it goes out of scope, leaving only path.
    QTemporaryFile temporary(target.absolutePath() + "/.dsa_key_XXXXXX");  // made with mode 0600
    if (!temporary.open()) return temporary.errorString();
    // fsync comes before linking, so the content is on disk before the name exists.
    if (temporary.write(content) != content.size() || !temporary.flush() || ::fsync(temporary.handle()) != 0)
        return temporary.errorString();
    if (!temporary.setPermissions(permissions)) return temporary.errorString();
    if (::link(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) == 0)
        return {};
    const int error = errno;
    // Only a file system without hard links (EPERM or EOPNOTSUPP) falls back to a plain write. Any
    // other error is reported, EEXIST included, when path appeared meanwhile.
    if (error != EPERM && error != EOPNOTSUPP) return QString::fromLocal8Bit(std::strerror(error));

    // A file system without hard links: a new file of its own, written in place.
    QFile file(path);
    // NewOnly also refuses an existing path, so nothing is overwritten. This path is not atomic,
    // so a failure below removes the partial file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return file.errorString();
    // Permissions are set before the content is written, so the key never sits in the file under a
    // wider mode.
    if (!file.setPermissions(permissions) || file.write(content) != content.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.remove();
        return reason;
    }
    return {};
}

// OpenSSL reads no PEM line that is indented: the lines are taken trimmed.
QByteArray TrimmedLines(const QByteArray& text) {
    QByteArray pem;
    // After trimming, every line, the last one too, ends with a newline; CRLF lines lose their
    // carriage return this way.
    for (const QByteArray& line : text.split('\n')) pem += line.trimmed() + '\n';
    return pem;
}

// Called by OpenSSL only for an encrypted key; the answer is no password at all.
int RefusePassword(char*, int, int, void* asked) {
    *static_cast<bool*>(asked) = true;
    // A negative return makes OpenSSL fail the read; asked tells the caller that the key was
    // encrypted.
    return -1;
}

Key ReadPrivateKey(const QString& path, PrivateKeyProblem& problem) {
    QFile file(path);
    // A missing path or a folder gives kMissing. After that, kUnreadable is preset so every early
    // return reports it, unless a later check replaces it.
    if (!QFileInfo(path).isFile()) {
        problem = PrivateKeyProblem::kMissing;
        return {};
    }
    problem = PrivateKeyProblem::kUnreadable;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestKeyFile) return {};
    const QByteArray pem = TrimmedLines(file.readAll());
    // The 1 MiB limit above keeps the size within int.
    const Bio bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio) return {};
    bool passwordAsked = false;
    Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, RefusePassword, &passwordAsked));
    // Decoding errors are dropped from the queue; the problem value carries the reason instead.
    ERR_clear_error();
    if (!key) {
        // A key that asked for a password gives kEncrypted; any other parse failure stays
        // kUnreadable.
        if (passwordAsked) problem = PrivateKeyProblem::kEncrypted;
        return {};
    }
    // A readable key of another type, such as RSA or EC, gives kNotDsa.
    if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_DSA) {
        problem = PrivateKeyProblem::kNotDsa;
        return {};
    }
    problem = PrivateKeyProblem::kNone;
    return key;
}

QByteArray Sign(EVP_PKEY* key, const QByteArray& data) {
    Digest context(EVP_MD_CTX_new());
    size_t size = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    // The first pass, with a null buffer, only asks for the largest possible signature size.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &size, bytes, static_cast<size_t>(data.size())) != 1) {
        return {};
    }
    QByteArray signature(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size, bytes,
                       static_cast<size_t>(data.size())) != 1) {
        return {};
    }
    // A DSA signature is DER-encoded and its length varies, so the buffer is cut to what the
    // second pass wrote.
    signature.resize(static_cast<qsizetype>(size));
    return signature;
}

}  // namespace

KeyPairWriting WriteDsaKeyPair(const QString& folder) {
    KeyPairWriting result;
    // folder is joined as it is, so it must end with "/"; the pair always gets these two fixed
    // names.
    const QString privatePath = folder + "dsa_priv.pem";
    const QString publicPath = folder + "dsa_pub.pem";
    for (const QString& path : {privatePath, publicPath}) {
        // exists() follows links, so isSymLink also catches a link whose target is missing. Either
        // file already present stops everything with EEXIST's text before any key is made.
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
            result.failedFile = path;
            result.reason = QString::fromLocal8Bit(std::strerror(EEXIST));
            return result;
        }
    }

    const Key key = MakeKey();
    const QByteArray privatePem = key ? PrivateKeyPem(key.get()) : QByteArray();
    const QByteArray publicPem = key ? PublicKeyPem(key.get()) : QByteArray();
    if (privatePem.isEmpty() || publicPem.isEmpty()) {
        // failedFile stays empty here, since the failure is OpenSSL's and concerns no file.
        result.reason = OpenSslReason("OpenSSL could not make a DSA key pair");
        return result;
    }

    // The private key is written first and for the owner only (0600); the public key is readable
    // by all (0644).
    result.reason = WriteNewFile(privatePath, privatePem, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!result.reason.isEmpty()) {
        result.failedFile = privatePath;
        return result;
    }
    result.reason = WriteNewFile(
        publicPath, publicPem,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (!result.reason.isEmpty()) {
        result.failedFile = publicPath;
        QFile::remove(privatePath);  // half a pair is no pair: the private key written just now goes
        return result;
    }
    result.written = true;
    return result;
}

PrivateKeyProblem CheckDsaPrivateKey(const QString& path) {
    PrivateKeyProblem problem = PrivateKeyProblem::kNone;
    // The key read is dropped at once; only the problem is kept.
    ReadPrivateKey(path, problem);
    return problem;
}

DsaSigning SignFileWithDsa(const QString& filePath, const QString& privateKeyPath) {
    DsaSigning result;
    const Key key = ReadPrivateKey(privateKeyPath, result.keyProblem);
    if (!key) return result;
    // An empty digest means the file could not be opened or read; a readable empty file still has
    // a 20-byte digest.
    const QByteArray digest = Sha1OfFile(filePath);
    if (digest.isEmpty()) {
        result.fileUnreadable = true;
        return result;
    }
    // The signed data is the 20-byte digest itself, which Sign hashes once more with SHA-1.
    const QByteArray signature = Sign(key.get(), digest);
    ERR_clear_error();
    result.signature = QString::fromLatin1(signature.toBase64());
    return result;
}

QByteArray Sha1OfFile(const QString& path) {
    QFile file(path);
    Digest context(EVP_MD_CTX_new());
    if (!file.open(QIODevice::ReadOnly) || !context ||
        EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1) {
        return {};
    }
    // The file is read in 1 MiB pieces, so a large archive is never held in memory whole.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        // A read error discards the partial digest.
        if (got < 0) return {};
        if (got == 0) break;
        if (EVP_DigestUpdate(context.get(), buffer.constData(), static_cast<size_t>(got)) != 1) return {};
    }
    // Sized for any digest, then cut to SHA-1's 20 bytes by the length OpenSSL reports.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char*>(digest.data()), &length) != 1)
        return {};
    digest.resize(static_cast<qsizetype>(length));
    return digest;
}

}  // namespace release
