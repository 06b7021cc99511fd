#include "logic/help/help_manual.h"

#include <QDir>
#include <QFileInfo>

#include "logic/l10n/tamsel_basic.h"
#include "platform/user_interaction.h"
#include "util/text_functions.h"

namespace help {

QString ManualPath(const QString& executableFolder) {
    QDir contents(executableFolder);
    if (!contents.cdUp()) return {};
    return contents.absolutePath() + "/Resources/Documentation Mac/" + TamselBasic::HelpFileName;
}

void OpenManual(const QString& executableFolder) {
    const QString path = ManualPath(executableFolder);
    bool failed = true;
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        // No program for PDF files counts as a failure too: the web manual is still readable.
        failed = !platform::UI().OpenWithDefaultProgram(path);
    }
    if (!failed) return;
    platform::ShowMessage(TamselBasic::UnableToOpenFile + TamselBasic::HelpFileName + "." + text::kLineEnd +
                          TamselBasic::LookFileOnTheWeb);
    platform::UI().OpenAddress(TamselBasic::URLHelpFileName);
}

}  // namespace help
