#pragma once

#include <QByteArray>
#include <QString>

// DSA keys and signatures of the kind that the update framework's 1.x releases check: a key pair with
// a 1024-bit p and a 160-bit q, and signatures of an archive's SHA-1 digest.
namespace release {

inline constexpr int kDsaPrimeBits = 1024;
inline constexpr int kDsaSubprimeBits = 160;  // the framework's verifier rejects a larger q

struct KeyPairWriting {
    bool written = false;
    QString failedFile;  // the file that could not be written, when there is one
    QString reason;      // why, in the words of the system or of OpenSSL
};

// Makes a new key pair and writes it into folder (ending with "/") as "dsa_priv.pem" (PEM, mode 0600)
// and "dsa_pub.pem" (PEM public key). Each file appears whole or not at all, and nothing already
// there is replaced: when either name is taken, nothing is written.
KeyPairWriting WriteDsaKeyPair(const QString& folder);

// What keeps a private key file from signing.
enum class PrivateKeyProblem { kNone, kMissing, kUnreadable, kEncrypted, kNotDsa };

// Reads the PEM private key at path without asking for a password; kNone when it is a usable DSA key.
PrivateKeyProblem CheckDsaPrivateKey(const QString& path);

struct DsaSigning {
    QString signature;  // base64 of the DER signature, on one line; empty on failure
    PrivateKeyProblem keyProblem = PrivateKeyProblem::kNone;
    bool fileUnreadable = false;  // the file to sign could not be read
};

// Signs the file as the framework's signing script does: DSA over SHA-1 of the file's 20-byte SHA-1
// digest, DER, base64.
DsaSigning SignFileWithDsa(const QString& filePath, const QString& privateKeyPath);

// The SHA-1 digest of the file's content, read in pieces; empty when the file cannot be read.
QByteArray Sha1OfFile(const QString& path);

}  // namespace release
