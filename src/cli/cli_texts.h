#pragma once

#include <QString>

// The command line's own texts in the interface language; messages that the windows show too come
// from the program's catalogues.
namespace cli {

enum class Text {
    Usage,
    UnknownOption,  // %1 the option
    MissingValue,   // %1 the option
    ExtraArgument,  // %1 the argument
    MissingBundle,
    UnknownLanguage,     // %1 the value
    UnreadableSettings,  // %1 the settings file
    NoSuchBundle,        // %1 the bundle
    NotPrepared,         // %1 the bundle
    NoSparkleFolder,
    NoSigningFiles,     // %1 the Sparkle folder
    SigningFailed,      // %1 the exit status
    WouldWrite,         // %1 the path
    Written,            // %1 the path
    Unchanged,          // %1 the path
    ReleaseReady,       // %1 the release folder
    ReleaseFailed,      // before any feed was written
    ReleaseIncomplete,  // a release file could not be written
};

// The text in the language (0 English, 1 French, 2 German; any other code gives English).
QString TextOf(Text text, int language);

}  // namespace cli
