#include <QFileInfo>

#include "logic/bundle/sparkle_installation.h"
#include "platform/shell.h"
#include "util/file_copy.h"
#include "util/files.h"

namespace install {

namespace {

bool IsFile(const QString& path) { return QFileInfo(path).isFile(); }

}  // namespace

KeyPairState EnsureKeyPair(const CommandRunner& run) {
    const QString folder = SparkleFolder();
    if (!IsFile(folder + "generate_keys.rb") || !IsFile(folder + "sign_update.rb")) {
        return KeyPairState::kScriptsMissing;
    }
    if (!IsFile(folder + "dsa_priv.pem") && !IsFile(folder + "dsa_pub.pem")) {
        const QString shellFolder = platform::ShellPath(folder);
        run("cd " + shellFolder + ";" + shellFolder + "/generate_keys.rb");
        if (!IsFile(folder + "dsa_priv.pem") && !IsFile(folder + "dsa_pub.pem"))
            return KeyPairState::kScriptMadeNoKeys;
    }
    if (!IsFile(folder + "dsa_priv.pem") || !IsFile(folder + "dsa_pub.pem"))
        return KeyPairState::kKeysMissing;
    return KeyPairState::kReady;
}

void PlaceReleaseFiles(const QString& releaseFolder) {
    const QString folder = SparkleFolder();
    files::CopyFileNoReplace(folder + "dsa_pub.pem", releaseFolder + "dsa_pub.pem");  // a key there is kept
    // The script beside the bundle is always the Sparkle folder's own: one found there may be anything.
    QByteArray script;
    if (files::ReadWholeFile(folder + "sign_update.rb", script) == files::kNoError) {
        files::WriteFileAtomically(releaseFolder + "sign_update.rb", script);
    }
}

void PlacePublicKey(const QString& releaseFolder, const QString& bundleFolder) {
    const QString bundle = bundleFolder.endsWith('/') ? bundleFolder : bundleFolder + '/';
    files::CopyFileNoReplace(releaseFolder + "dsa_pub.pem", bundle + "Contents/Resources/dsa_pub.pem");
}

}  // namespace install
