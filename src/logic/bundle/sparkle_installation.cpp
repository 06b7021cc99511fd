#include "logic/bundle/sparkle_installation.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>

#include "app/app.h"
#include "util/text_functions.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/l10n/brisvane_ii_module.h"
#include "ui/main_window/main_window.h"
#include "ui/text_area.h"
#include "platform/user_interaction.h"

namespace install {

QString DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.endsWith('/') ? documents : documents + '/';
}

bool IsAcceptedFrameworkPath(const QString& path) {
    return path.indexOf("Sparkle Cocoa/Sparkle.framework", 0, Qt::CaseInsensitive) > 0;
}

QString SparkleFolder() {
    QString framework = TamselBasic::SparkleFolderPath;
    while (framework.endsWith('/')) framework.chop(1);
    return framework.left(framework.lastIndexOf('/') + 1);
}

}  // namespace install

void MW::CheckSparkleFolderPath() {
    using namespace TamselBasic;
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
            SparkleFolderPath = folder.endsWith('/') ? folder : folder + '/';
        } else {
            SparkleFolderItemIsKnown = false;
            SparkleFolderPath.clear();
        }
        App::Instance().WritePreferences();
        if (SparkleFolderItemIsKnown) break;
        const int answer =
            platform::ShowMessage(Brisvane_II_Module::StrCannotFoundSparkle, Warning + " !",
                                  platform::MessageIcon::kCaution, platform::MessageButtons::kYesNo);
        if (answer == platform::kNoPressed) break;
    }
    if (!SparkleFolderItemIsKnown) App::Instance().RequestQuit();
}

bool MW::GetPathOfSparkFrame(QString& folder) {
    platform::FolderRequest request;
    request.actionCaption = QStringLiteral("Ok");
    request.title = TamselBasic::StrWhereIsSparkle;
    request.prompt = TamselBasic::StrFindSparkle;
    request.initialFolder = install::DocumentsFolder();
    folder = platform::UI().ChooseFolder(request);
    return !folder.isEmpty();
}

void MW::SetUpInfoPLIST() {
    using TamselBasic::StrPlistPath;
    const QString folderName = EFFolderName->text();
    QString feedAddress;
    QString base;
    if (!folderName.isEmpty()) {
        feedAddress = StrPlistPath + folderName + "/" + "X" + PrgNameSS + ".xml";
        base = StrPlistPath + folderName + "/";
    } else {
        feedAddress = StrPlistPath + "X" + PrgNameSS + ".xml";
        base = StrPlistPath;
    }
    feedAddress = text::ReplaceFirst(feedAddress, "aaa/", TamselBasic::StrBBB);
    base = text::ReplaceFirst(base, "aaa/", TamselBasic::StrBBB);
    // The names and the root come from the user: escaped, so that the Info.plist stays valid XML.
    const QString feedLine = "   <string>" + feedAddress.toHtmlEscaped() + "</string>";

    STURLPath->setText(base + PrgNameSS + "_" + Version + ".zip");
    ComputePlaceholderValues(base);

    switch (gEdit) {
        case 1: {
            const QString& end = text::kLineEnd;
            const QString insertion = "<dict>" + end + TamselBasic::StrPlistKey + end + feedLine + end +
                                      "<key>SUPublicDSAKeyFile</key>" + end + "<string>dsa_pub.pem</string>";
            EditField1->SetText(text::ReplaceFirst(EditField2->Text(), "<dict>", insertion));
            break;
        }
        case 2:
        case 3:
        case 4: GenerateReleaseText(); break;
        default: break;
    }
}
