#pragma once

#include <QString>

#include <chrono>
#include <functional>

namespace signature {
class Scheme;
}

// Locating the user's Sparkle folder, and the key files that live there.
namespace install {

// Where the choosers start: the user's Documents folder, ending with "/".
QString DocumentsFolder();

// A Sparkle.framework folder is accepted when its path runs through "Sparkle Cocoa/Sparkle.framework"
// (letter case ignored) somewhere after its first character.
bool IsAcceptedFrameworkPath(const QString& path);

// The folder above the accepted framework folder (ending with "/"), which holds the scripts and the key
// pair: the Sparkle folder. Empty when frameworkFolder is.
QString SparkleFolderOf(const QString& frameworkFolder);

// The key script and the signing script of the framework's 1.x releases, in the Sparkle folder.
inline const QString kKeyScript = QStringLiteral("generate_keys.rb");
inline const QString kSigningScript = QStringLiteral("sign_update.rb");

// The user's scripts run in a private folder of their own, on plain names linked to the real files, so that
// no name of the user's reaches a command line that a script builds; each may run this long.
inline constexpr std::chrono::minutes kScriptTimeLimit{5};

enum class KeyPairState {
    kReady,
    kScriptsMissing,    // generate_keys.rb or sign_update.rb is not in the Sparkle folder
    kKeysMissing,       // the key pair is still incomplete after the key script ran
    kScriptMadeNoKeys,  // the key script ran and left neither key, as the 1.x script does on OpenSSL 3
};

// What one command line came to: its exit status, and all it wrote (standard output, then error).
struct CommandRun {
    int exitStatus = 0;
    QString output;
};

// Runs one command line and waits for it.
using CommandRunner = std::function<CommandRun(const QString& command)>;

struct KeyPairCheck {
    KeyPairState state = KeyPairState::kReady;
    QString scriptOutput;  // what the key script said, when it ran
    bool made = false;     // the key script made the pair just now
};

// Makes sure the scripts and a key pair of the scheme are in the Sparkle folder, running the key script
// through run when there is neither key.
KeyPairCheck EnsureKeyPair(const QString& sparkleFolder, const signature::Scheme& scheme,
                           const CommandRunner& run);

// Copies the public key (never replacing one there) and the signing script (always replacing one there)
// into the release folder. The private key stays in the Sparkle folder: the release folder is published.
void PlaceReleaseFiles(const QString& sparkleFolder, const QString& releaseFolder,
                       const signature::Scheme& scheme);

// Copies the release folder's public key into the bundle's resources, never replacing a key there; false
// when the release folder has none.
bool PlacePublicKey(const QString& releaseFolder, const QString& bundleFolder,
                    const signature::Scheme& scheme);

}  // namespace install
