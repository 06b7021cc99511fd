#pragma once

#include <QString>

// The command line's own texts in the interface language; messages that the windows show too come
// from the program's catalogues.
namespace cli {

// Every message on standard error starts with it.
inline const QString kProgramName = QStringLiteral("Feedsmith_II");

enum class Text {
    Usage,                 // %1 the settings file
    UnknownOption,         // %1 the option
    OptionOfOtherCommand,  // %1 the option, %2 the command
    MissingValue,          // %1 the option
    ExtraArgument,         // %1 the argument
    UnknownCommand,        // %1 the word
    MissingCommand,        //
    MissingBundle,         // %1 the command
    UnknownLanguage,       // %1 the value
    UnreadableSettings,    // %1 the settings file
    DefaultSettingsInUse,  // after a message that the user's own settings file is not read
    NoDisplay,             //
    NoSuchBundle,          // %1 the bundle
    BundleNameNotUtf8,     // %1 the bundle, its undecodable bytes shown as U+FFFD
    NotPrepared,           // %1 the bundle
    NoSparkleFolder,       //
    NoSigningFiles,        // %1 the Sparkle folder
    NoKeyScripts,          // %1 the Sparkle folder
    KeyPairIncomplete,     // %1 the Sparkle folder, %2 and %3 the key files
    KeyScriptMadeNoKeys,   // %1 the Sparkle folder, %2 the script's output, %3 and %4 the key files
    KeyPairMadeInProcess,  // %1 the Sparkle folder, %2 and %3 the key files
    KeyPairMadeByScript,   // %1 the Sparkle folder
    FrameworkCopied,       // %1 the framework's place in the bundle
    PublicKeyNotPlaced,    // %1 the key's place in the bundle
    OtherPublicKey,        // %1 the bundle's public key, %2 the private key
    BundleReady,           // %1 the bundle
    SigningFailed,         // %1 the exit status
    MakingArchive,         // %1 the archive's name
    SigningArchive,        // %1 the archive's name
    ArchiveSizeToCome,     // in a dry run's feeds
    SignatureToCome,       // in a dry run's first feed
    WouldWrite,            // %1 the path
    WouldCopy,             // %1 the framework, %2 its place in the bundle
    WouldRunKeyScript,     // %1 the Sparkle folder
    Written,               // %1 the path
    Unchanged,             // %1 the path
    ReleaseReady,          // %1 the release folder
    ReleaseFailed,         // before any feed was written
    ReleaseIncomplete,     // a release file could not be written
    UnknownSignatures,     // %1 the value of --signatures
    EdKeyMissing,          // %1 the EdDSA private key's file
    EdKeyUnusable,         // %1 the EdDSA private key's file (or "-")
    EdKeyMismatch,         // %1 the EdDSA private key's file, %2 the bundle's SUPublicEDKey
    EdKeyNotInBundle,      // %1 the bundle
    EdKeyMade,             // %1 the EdDSA private key's file
    EdSigningFailed,       //
    WouldMakeEdKey,        // %1 the EdDSA private key's file
    EdPublicKeyToCome,     // in a dry run's Info.plist, for the public key of the key not made yet
};

// The text in the language (0 English, 1 French, 2 German; any other code gives English).
QString TextOf(Text text, int language);

}  // namespace cli
