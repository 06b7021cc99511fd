#pragma once

#include <QString>

#include <optional>

#include "logic/settings/settings_file.h"

// The settings a run works with, resolved once: the settings file's values under those named for the run
// (on the command line), with the program's defaults where neither says anything.
namespace settings {

// What a run names over the settings file.
struct Overrides {
    std::optional<QString> root = {};
    std::optional<QString> nickname = {};
    std::optional<QString> sparkle = {};  // the Sparkle.framework folder or the folder that holds it
    std::optional<int> language = {};
    std::optional<Signatures> signatures = {};
};

struct Resolved {
    int language = 0;  // 0 English, 1 French, 2 German
    QString root;      // the root URL in use
    QString nickname;  // its nickname; empty for a root that is not in the list
    // A root named for the run is taken in the form the addresses are built from: rootChanged when that is
    // not the text given, rootRefused when the text cannot be part of an address (root then holds it).
    bool rootChanged = false;
    bool rootRefused = false;
    QString namedRoot;  // the text given for the root
    // The accepted Sparkle.framework folder, ending with "/"; empty when none is known or it has gone.
    QString frameworkFolder;
    Signatures signatures = Signatures::kDsa;  // the signatures a release carries
};

// read is the settings file's content; nothing when there is no file.
Resolved Resolve(const std::optional<ReadValues>& read, const Overrides& overrides);

// What the user is told of the root named for the run, in the resolved language; empty when it was taken
// as given.
QString RootNote(const Resolved& resolved);

// The interface language code of a name on the command line ("en", "fr", "de", or 0 to 2).
std::optional<int> LanguageCode(const QString& name);

}  // namespace settings
