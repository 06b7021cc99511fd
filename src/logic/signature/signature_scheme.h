#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A signature scheme that an update framework checks archives with: the names of its key files, where the
// application names its public key, the feed attribute that carries a signature, and the making of key
// pairs, signatures and their checks. Nothing outside a scheme names its files or calls its algorithm.
namespace signature {

class WrittenDigests;

// What keeps a private key file from signing.
enum class PrivateKeyProblem { kNone, kMissing, kUnreadable, kEncrypted, kWrongKind, kTooLarge };

struct KeyPairWriting {
    bool written = false;
    QString failedFile;  // the file that could not be written, when there is one
    QString reason;      // why, in the words of the system or of the cryptographic library
};

struct FileSigning {
    QString signature;  // the text that goes into the feed; empty on failure
    PrivateKeyProblem keyProblem = PrivateKeyProblem::kNone;
    bool fileUnreadable = false;  // the file to sign could not be read
};

// The largest key file that is read, of any scheme: a key takes a few kilobytes at most, and a larger
// file is something else.
inline constexpr qint64 kLargestKeyFile = 64 * 1024;

// The content of a key file; nothing, with the reason in problem, when it is no file, larger than
// kLargestKeyFile or cannot be read.
std::optional<QByteArray> ReadKeyFile(const QString& path, PrivateKeyProblem* problem = nullptr);

class Scheme {
public:
    virtual ~Scheme() = default;

    // The scheme's name as users know it ("DSA").
    virtual QString Name() const = 0;
    // The key files in the folder that keeps the key pair (the Sparkle folder); the public key's file also
    // goes beside the bundle and into the bundle's resources. No public key file (empty) when the
    // Info.plist entry holds the public key itself.
    virtual QString PrivateKeyFileName() const = 0;
    virtual QString PublicKeyFileName() const = 0;
    // The Info.plist key through which the application names its public key, and that entry's value;
    // empty when the entry holds the public key itself (PublicKeyOf).
    virtual QString InfoPlistKey() const = 0;
    virtual QString InfoPlistValue() const = 0;
    // The attribute of the feed's enclosure that carries the archive's signature ("sparkle:dsaSignature").
    virtual QString FeedAttribute() const = 0;

    // Makes a new key pair in folder (ending with "/"): each file whole or not at all, the private one
    // readable by its owner only; nothing already there is replaced.
    virtual KeyPairWriting WriteKeyPair(const QString& folder) const = 0;

    // The private key read without asking for a password; kNone when it can sign.
    virtual PrivateKeyProblem CheckPrivateKeyText(const QByteArray& privateKey) const = 0;
    // Signs the file's bytes with the private key (a key file's content).
    virtual FileSigning SignFileWithKey(const QString& filePath, const QByteArray& privateKey) const = 0;
    // The public key of the private key, as the bundle carries it (the public key file's content, or the
    // Info.plist entry's value when there is no such file); empty when the private key cannot sign.
    virtual QByteArray PublicKeyOf(const QByteArray& privateKey) const = 0;
    // The public key that the bundle (its folder, ending with "/") carries, as Verify takes it: entryValue
    // is its Info.plist entry's value (empty for the scheme's usual one); empty when there is none.
    virtual QByteArray PublicKeyOfBundle(const QString& bundleFolder, const QString& entryValue) const = 0;
    // True when signature (as the feed carries it; wrapped text is accepted) was made of the file with the
    // private key whose public key is publicKey (as PublicKeyOf gives it).
    virtual bool Verify(const QString& filePath, const QString& signature,
                        const QByteArray& publicKey) const = 0;

    // Verify, sparing the file's reading where the hashes taken while it was written (written, when given)
    // serve the scheme.
    virtual bool VerifyWritten(const QString& filePath, const QString& signature, const QByteArray& publicKey,
                               const WrittenDigests* written) const;
    // Signs the file with the private key (a key file's content) and gives the signature only when it
    // verifies with publicKey; written as for VerifyWritten.
    virtual FileSigning SignAndVerify(const QString& filePath, const QByteArray& privateKey,
                                      const QByteArray& publicKey, const WrittenDigests* written) const;

    // The same for the key in a file, read whatever its scheme up to kLargestKeyFile.
    PrivateKeyProblem CheckPrivateKey(const QString& privateKeyPath) const;
    FileSigning SignFile(const QString& filePath, const QString& privateKeyPath) const;
};

// Every scheme, the framework's newest first.
const QList<const Scheme*>& Schemes();

// The framework's 1.x scheme: DSA (1024-bit p, 160-bit q) over SHA-1 of the file's SHA-1 digest, DER, base64.
const Scheme& Dsa();
// The framework's 2.x scheme: ed25519 over the file's bytes, base64; the public key is the Info.plist entry
// itself (base64 of its 32 bytes), the private key one line of base64 of its 32-byte seed (or of the 96
// bytes of older exports: the 64-byte expanded key and the public key).
const Scheme& EdDsa();

}  // namespace signature
