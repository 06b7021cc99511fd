/*
 * Gives every scheme what needs no algorithm: a capped key-file read, the list of schemes, and
 * file-based checking and signing. CheckPrivateKey and SignFile pass on ReadKeyFile's problem when
 * it yields nothing; otherwise the scheme's own CheckPrivateKeyText or SignFileWithKey judges the
 * bytes.
 */
#include "logic/signature/signature_scheme.h"

#include <QFile>
#include <QFileInfo>

namespace signature {

std::optional<QByteArray> ReadKeyFile(const QString& path, PrivateKeyProblem* problem) {
    // Starts as kUnreadable, so an open that fails or a read that ends in error leaves this value
    // without setting it again.
    PrivateKeyProblem found = PrivateKeyProblem::kUnreadable;
    std::optional<QByteArray> content;
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        found = PrivateKeyProblem::kMissing;
    } else if (file.open(QIODevice::ReadOnly)) {
        // Read one byte past the limit rather than trust the size: a pipe or a growing file says nothing.
        QByteArray bytes = file.read(kLargestKeyFile + 1);
        // With 65537 bytes read (kLargestKeyFile plus one) the file is too large; a file of
        // exactly 65536 bytes is accepted.
        if (bytes.size() > kLargestKeyFile) {
            found = PrivateKeyProblem::kTooLarge;
        } else if (file.error() == QFileDevice::NoError) {
            found = PrivateKeyProblem::kNone;
            content = std::move(bytes);
        }
    }
    if (problem) *problem = found;
    return content;
}

const QList<const Scheme*>& Schemes() {
    static const QList<const Scheme*> schemes = {&EdDsa(), &Dsa()};
    return schemes;
}

PrivateKeyProblem Scheme::CheckPrivateKey(const QString& privateKeyPath) const {
    PrivateKeyProblem problem = PrivateKeyProblem::kNone;
    const std::optional<QByteArray> key = ReadKeyFile(privateKeyPath, &problem);
    return key ? CheckPrivateKeyText(*key) : problem;
}

bool Scheme::VerifyWritten(const QString& filePath, const QString& signature, const QByteArray& publicKey,
                           const WrittenDigests*) const {
    return Verify(filePath, signature, publicKey);
}

FileSigning Scheme::SignAndVerify(const QString& filePath, const QByteArray& privateKey,
                                  const QByteArray& publicKey, const WrittenDigests* written) const {
    FileSigning result = SignFileWithKey(filePath, privateKey);
    // A signature that fails to verify is emptied, which FileSigning reads as failure; the other
    // fields keep what signing set.
    if (!result.signature.isEmpty() && !VerifyWritten(filePath, result.signature, publicKey, written))
        result.signature.clear();
    return result;
}

FileSigning Scheme::SignFile(const QString& filePath, const QString& privateKeyPath) const {
    FileSigning result;
    const std::optional<QByteArray> key = ReadKeyFile(privateKeyPath, &result.keyProblem);
    return key ? SignFileWithKey(filePath, *key) : result;
}

}  // namespace signature
