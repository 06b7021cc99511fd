#pragma once

#include <QString>

// The user manual: a PDF file per interface language inside the program's own bundle, with the same
// manual on the maker's web site for when the local one cannot be opened.
namespace help {

// The manual of the language in force, for the bundle whose executable lies in executableFolder;
// empty when that folder has no parent.
QString ManualPath(const QString& executableFolder);

enum class ManualOutcome {
    kFound,    // a file is there to be opened
    kMissing,  // no file at the manual's path (nothing, or a folder)
};

struct ManualLookup {
    ManualOutcome outcome = ManualOutcome::kMissing;
    QString path;        // ManualPath's answer: empty when the executable's folder has no parent
    QString webAddress;  // the manual of the language in force on the web
};

// Where the manual of the language in force is, for the bundle whose executable lies in
// executableFolder. Opening it is the caller's business.
ManualLookup FindManual(const QString& executableFolder);

}  // namespace help
