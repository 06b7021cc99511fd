#pragma once

#include <QString>

#include <vector>

// A signature scheme that an update framework checks archives with: the names of its key files, where the
// application names its public key, the feed attribute that carries a signature, and the making of key
// pairs, signatures and their checks. Nothing outside a scheme names its files or calls its algorithm.
namespace signature {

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

class Scheme {
public:
    virtual ~Scheme() = default;

    // The scheme's name as users know it ("DSA").
    virtual QString Name() const = 0;
    // The key files in the folder that keeps the key pair (the Sparkle folder); the public key's file also
    // goes beside the bundle and into the bundle's resources.
    virtual QString PrivateKeyFileName() const = 0;
    virtual QString PublicKeyFileName() const = 0;
    // The Info.plist key through which the application names its public key, and that entry's value.
    virtual QString InfoPlistKey() const = 0;
    virtual QString InfoPlistValue() const = 0;
    // The attribute of the feed's enclosure that carries the archive's signature ("sparkle:dsaSignature").
    virtual QString FeedAttribute() const = 0;

    // Makes a new key pair in folder (ending with "/"): each file whole or not at all, the private one
    // readable by its owner only; nothing already there is replaced.
    virtual KeyPairWriting WriteKeyPair(const QString& folder) const = 0;
    // Reads the private key without asking for a password; kNone when it can sign.
    virtual PrivateKeyProblem CheckPrivateKey(const QString& privateKeyPath) const = 0;
    virtual FileSigning SignFile(const QString& filePath, const QString& privateKeyPath) const = 0;
    // True when signature (as the feed carries it; wrapped text is accepted) was made of the file with the
    // private key that matches the public key file.
    virtual bool Verify(const QString& filePath, const QString& signature,
                        const QString& publicKeyPath) const = 0;
};

// The framework's 1.x scheme: DSA (1024-bit p, 160-bit q) over SHA-1 of the file's SHA-1 digest, DER, base64.
const Scheme& Dsa();

}  // namespace signature
