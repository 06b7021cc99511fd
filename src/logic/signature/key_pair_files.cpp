#include "logic/signature/key_pair_files.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace signature {

namespace {

// Writes the file under a temporary name beside it and then links it to its own name: the file
// appears complete or not at all, and link() never replaces an existing file. Returns an empty
// text or the reason of the failure.
QString WriteNewFile(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions) {
    const QFileInfo target(path);
    QTemporaryFile temporary(target.absolutePath() + "/.key_XXXXXX");  // made with mode 0600
    if (!temporary.open()) return temporary.errorString();
    if (temporary.write(content) != content.size() || !temporary.flush() || ::fsync(temporary.handle()) != 0)
        return temporary.errorString();
    if (!temporary.setPermissions(permissions)) return temporary.errorString();
    if (::link(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) == 0)
        return {};
    const int error = errno;
    if (error != EPERM && error != EOPNOTSUPP) return QString::fromLocal8Bit(std::strerror(error));

    // A file system without hard links: a new file of its own, written in place.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return file.errorString();
    if (!file.setPermissions(permissions) || file.write(content) != content.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.remove();
        return reason;
    }
    return {};
}

}  // namespace

std::optional<KeyPairWriting> TakenKeyFile(const QString& privatePath, const QString& publicPath) {
    for (const QString& path : {privatePath, publicPath}) {
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
            KeyPairWriting taken;
            taken.failedFile = path;
            taken.reason = QString::fromLocal8Bit(std::strerror(EEXIST));
            return taken;
        }
    }
    return std::nullopt;
}

KeyPairWriting WritePrivateKeyFile(const QString& path, const QByteArray& content) {
    if (std::optional<KeyPairWriting> taken = TakenKeyFile(path, path)) return *taken;
    KeyPairWriting result;
    result.reason = WriteNewFile(path, content, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    result.written = result.reason.isEmpty();
    if (!result.written) result.failedFile = path;
    return result;
}

KeyPairWriting WriteKeyPairFiles(const QString& privatePath, const QByteArray& privateContent,
                                 const QString& publicPath, const QByteArray& publicContent) {
    KeyPairWriting result;
    result.reason =
        WriteNewFile(privatePath, privateContent, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!result.reason.isEmpty()) {
        result.failedFile = privatePath;
        return result;
    }
    result.reason = WriteNewFile(
        publicPath, publicContent,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (!result.reason.isEmpty()) {
        result.failedFile = publicPath;
        QFile::remove(privatePath);  // half a pair is no pair: the private key written just now goes
        return result;
    }
    result.written = true;
    return result;
}

}  // namespace signature
