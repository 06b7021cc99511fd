/*
 * Makes sure the Sparkle folder holds the key and signing scripts and a key pair, running the key
 * script only when neither key exists, then copies the public key and the signing script beside
 * the bundle and the public key into the bundle's resources. Folder arguments are joined to file
 * names as they are, so sparkleFolder and releaseFolder must end with "/".
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "logic/bundle/sparkle_installation.h"
#include "logic/signature/signature_scheme.h"
#include "platform/shell.h"
#include "util/file_copy.h"
#include "util/files.h"

namespace install {

namespace {

bool IsFile(const QString& path) { return QFileInfo(path).isFile(); }

}  // namespace

KeyPairCheck EnsureKeyPair(const QString& sparkleFolder, const signature::Scheme& scheme,
                           const CommandRunner& run) {
    const QString privateKey = sparkleFolder + scheme.PrivateKeyFileName();
    const QString publicKey = sparkleFolder + scheme.PublicKeyFileName();
    // The scripts are checked first, so a missing script gives kScriptsMissing even when both keys
    // are there.
    if (!IsFile(sparkleFolder + kKeyScript) || !IsFile(sparkleFolder + kSigningScript)) {
        return {KeyPairState::kScriptsMissing, {}};
    }
    bool made = false;
    // The script runs only when both keys are absent; a lone key is never regenerated and ends in
    // kKeysMissing below.
    if (!IsFile(privateKey) && !IsFile(publicKey)) {
        const QString shellFolder = platform::ShellPath(sparkleFolder);
        // Changing into the folder first makes the script write its keys into the Sparkle folder.
        const CommandRun script = run("cd " + shellFolder + ";" + shellFolder + "/" + kKeyScript);
        // Success is judged by the key files appearing, not by the command; the script's output
        // goes back so the front end can show it.
        if (!IsFile(privateKey) && !IsFile(publicKey))
            return {KeyPairState::kScriptMadeNoKeys, script.output};
        made = true;
    }
    // Reached with one key alone, either found so or left by the script.
    if (!IsFile(privateKey) || !IsFile(publicKey)) return {KeyPairState::kKeysMissing, {}};
    // made tells the caller that the pair was just generated.
    return {KeyPairState::kReady, {}, made};
}

void PlaceReleaseFiles(const QString& sparkleFolder, const QString& releaseFolder,
                       const signature::Scheme& scheme) {
    const QString publicKey = scheme.PublicKeyFileName();
    files::CopyFileNoReplace(sparkleFolder + publicKey, releaseFolder + publicKey);  // a key there is kept
    // The script beside the bundle is always the Sparkle folder's own: one found there may be anything.
    QByteArray script;
    // When the Sparkle folder's script cannot be read, a script already in the release folder is
    // left untouched.
    if (files::ReadWholeFile(sparkleFolder + kSigningScript, script) == files::kNoError) {
        files::WriteFileAtomically(releaseFolder + kSigningScript, script);
    }
}

bool PlacePublicKey(const QString& releaseFolder, const QString& bundleFolder,
                    const signature::Scheme& scheme) {
    const QString publicKey = scheme.PublicKeyFileName();
    if (!IsFile(releaseFolder + publicKey)) return false;
    // bundleFolder may come without its trailing "/".
    const QString bundle = bundleFolder.endsWith('/') ? bundleFolder : bundleFolder + '/';
    files::CopyFileNoReplace(releaseFolder + publicKey, bundle + "Contents/Resources/" + publicKey);
    return true;
}

}  // namespace install
