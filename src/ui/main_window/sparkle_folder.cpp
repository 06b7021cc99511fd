/*
 * Makes sure the Sparkle framework folder is known, and asks the program to quit when it is not.
 * FindSparkleFolder loops: it takes the stored path when one is recorded, or asks the user for a
 * folder when none is. It keeps the folder only if install::IsAcceptedFrameworkPath accepts it,
 * and writes the preferences on every pass. After a failed pass, a Yes/No warning asks whether to
 * try again. The outcome is kept in TamselBasic::SparkleFolderItemIsKnown and SparkleFolderPath.
 */
#include <QFileInfo>

#include "logic/bundle/sparkle_installation.h"
#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "platform/user_interaction.h"
#include "ui/main_window/main_window.h"
#include "ui/program_control.h"

void MW::CheckSparkleFolderPath() {
    // The user may still cancel RequestQuit, so callers check Program().IsQuitting() afterwards
    // rather than assuming the program ends here.
    if (!FindSparkleFolder()) Program().RequestQuit();
}

bool MW::FindSparkleFolder() {
    using namespace TamselBasic;
    // Each pass ends with a known folder or with a question. A failed pass clears the known flag,
    // so the pass after a Yes opens the folder chooser instead of rereading the stored path.
    for (;;) {
        QString folder;
        if (SparkleFolderItemIsKnown) {
            // A stored folder that has gone away is asked for again rather than accepted by name.
            const QFileInfo stored(SparkleFolderPath);
            if (!SparkleFolderPath.isEmpty() && stored.isAbsolute() && stored.isDir())
                folder = SparkleFolderPath;
        } else {
            GetPathOfSparkFrame(folder);
        }
        if (!folder.isEmpty() && install::IsAcceptedFrameworkPath(folder)) {
            SparkleFolderItemIsKnown = true;
            // The path is stored with a trailing slash, e.g. a folder chosen as
            // .../Sparkle.framework is kept as .../Sparkle.framework/.
            SparkleFolderPath = folder.endsWith('/') ? folder : folder + '/';
        } else {
            SparkleFolderItemIsKnown = false;
            SparkleFolderPath.clear();
        }
        // The preferences are written on every pass, so a cleared path is saved just as an
        // accepted one is.
        Program().WritePreferences();
        if (SparkleFolderItemIsKnown) break;
        const int answer =
            platform::ShowMessage(Brisvane_II_Module::StrCannotFoundSparkle, Warning + " !",
                                  platform::MessageIcon::kCaution, platform::MessageButtons::kYesNo);
        // Only No stops the loop; any other answer tries again.
        if (answer == platform::kNoPressed) break;
    }
    return SparkleFolderItemIsKnown;
}

// Opens the platform folder chooser in the documents folder. folder receives what it gives back,
// and the result is true when that is not empty.
bool MW::GetPathOfSparkFrame(QString& folder) {
    platform::FolderRequest request;
    request.actionCaption = QStringLiteral("Ok");
    request.title = TamselBasic::StrWhereIsSparkle;
    request.prompt = TamselBasic::StrFindSparkle;
    request.initialFolder = install::DocumentsFolder();
    folder = platform::UI().ChooseFolder(request);
    return !folder.isEmpty();
}
