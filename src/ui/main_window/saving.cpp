#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "app/app.h"
#include "util/file_writer.h"
#include "ui/dialogs/root_url_dialog.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/l10n/brisvane_ii_module.h"
#include "ui/main_window/main_window.h"
#include "ui/text_area.h"
#include "platform/user_interaction.h"
#include "logic/selfupdate/sparkle_module.h"

namespace {

// Writes the text under review, as it stands, into the file; reports a failure and says whether the
// file was written.
bool WriteReviewedText(const MW& mw, const QString& path) {
    const int code = files::WriteFileAtomically(path, mw.EditField1->Text().toUtf8());
    if (code == files::kNoError) return true;
    platform::ShowMessage(TamselBasic::WriteFileError + QString::fromUtf8("n°") + QString::number(code),
                          TamselBasic::Warning + " !", platform::MessageIcon::kCaution);
    return false;
}

// The release files go next to the bundle; without a known release folder there is nowhere to put them.
QString ReleaseFile(const QString& name) {
    if (SparkleModule::AppAbsolutePath.isEmpty()) return {};
    return SparkleModule::AppAbsolutePath + name;
}

}  // namespace

void MW::PBSave_Action() {
    switch (gEdit) {
        case 1: {
            if (!WriteReviewedText(*this, FolderPLIST)) return;
            gEdit = 2;
            PBUpdate->setEnabled(false);
            PBChangeMainUrl->setEnabled(false);
            EFFolderName->setEnabled(false);
            SetUpInfoPLIST();
            break;
        }
        case 2: {
            const QString path = ReleaseFile("X" + PrgNameSS + ".xml");
            if (path.isEmpty()) return;
            WriteReviewedText(*this, path);  // a feed that failed can be saved by hand; the release goes on
            gEdit = 3;
            SetUpInfoPLIST();
            PBUpdate->setEnabled(false);
            break;
        }
        case 3: {
            const QString path = ReleaseFile(PrgNameSS + ".xml");
            if (path.isEmpty()) return;
            WriteReviewedText(*this, path);
            gEdit = 4;
            EditField1->SetText(EFDescription->Text());
            SetUpInfoPLIST();
            PBUpdate->setEnabled(false);
            break;
        }
        case 4: {
            const QString path = ReleaseFile("Description" + PrgNameSS + ".html");
            if (path.isEmpty()) return;
            PBUpdate->setEnabled(false);
            // After a failure the page stays under review in this stage, so that Save tries it again
            // and can never write it into the bundle's Info.plist.
            if (!WriteReviewedText(*this, path)) return;
            platform::ShowMessage(TamselBasic::StrAbetterHTML);
            EditField1->SetText(TamselBasic::StrNextApp);
            PBSave->setEnabled(false);
            AllHints.clear();
            AddText(Brisvane_II_Module::StrHint.value(0), false);
            AddText(Brisvane_II_Module::StrHint.value(1), true);
            if (QDir(SparkleModule::AppAbsolutePath).exists()) {
                platform::UI().ShowFolderInFileBrowser(SparkleModule::AppAbsolutePath);
            }
            gEdit = 1;
            break;
        }
        default: break;
    }
}

void MW::PBUpdate_Action() {
    SetUpInfoPLIST();
    PBUpdate->setEnabled(false);
}

void MW::EFFolderName_TextChange() {
    if (CanChange) PBUpdate->setEnabled(true);
}

void MW::PBChangeMainUrl_Action() {
    App& app = App::Instance();
    DlgRootUrlChange& dialog = DlgRootUrlChange::Instance();
    dialog.SelectedRoot = app.SelectedRoot;
    dialog.RootAdr = app.RootAdr;
    dialog.NickName = app.NickName;
    dialog.NickName.resize(dialog.RootAdr.size());
    dialog.IsOk = false;

    platform::UI().ShowModal(dialog);
    if (!dialog.IsOk) return;

    app.RootAdr = dialog.RootAdr;
    app.NickName = dialog.NickName;
    app.NickName.resize(app.RootAdr.size());
    app.SelectedRoot = dialog.SelectedRoot;
    // An empty list can only come back when an empty one went in: the root in use then stays.
    if (app.SelectedRoot >= 0 && app.SelectedRoot < app.RootAdr.size()) {
        TamselBasic::StrBBB = app.RootAdr.at(app.SelectedRoot);
        TamselBasic::ServerNickName = app.NickName.at(app.SelectedRoot);
    }
    app.WritePreferences();
    SetUpInfoPLIST();
}
