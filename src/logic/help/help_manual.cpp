/*
 * Builds the path of the manual inside the program's bundle from the executable's folder and
 * reports whether a file is there, along with the web address of the same manual.
 */
#include "logic/help/help_manual.h"

#include <QDir>
#include <QFileInfo>

#include "logic/l10n/tamsel_basic.h"

namespace help {

QString ManualPath(const QString& executableFolder) {
    QDir contents(executableFolder);
    // This step goes from the executable's folder, such as "X.app/Contents/MacOS", to
    // "X.app/Contents".
    if (!contents.cdUp()) return {};
    return contents.absolutePath() + "/Resources/Documentation Mac/" + TamselBasic::HelpFileName;
}

ManualLookup FindManual(const QString& executableFolder) {
    ManualLookup lookup;
    lookup.path = ManualPath(executableFolder);
    lookup.webAddress = TamselBasic::URLHelpFileName;
    // isFile is false both when nothing is at the path and when it is a folder.
    const bool found = !lookup.path.isEmpty() && QFileInfo(lookup.path).isFile();
    lookup.outcome = found ? ManualOutcome::kFound : ManualOutcome::kMissing;
    return lookup;
}

}  // namespace help
