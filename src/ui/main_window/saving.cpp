#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "logic/bundle/bundle_inspection.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/release_messages.h"
#include "logic/selfupdate/sparkle_module.h"
#include "logic/settings/root_urls.h"
#include "platform/user_interaction.h"
#include "ui/dialogs/root_url_dialog.h"
#include "ui/main_window/main_window.h"
#include "ui/program_control.h"
#include "ui/text_area.h"
#include "util/files.h"
#include "util/text_functions.h"

namespace {

// Writes the text under review, as it stands, into the file; reports a failure and says whether the
// file was written.
bool WriteReviewedText(const MW& mw, const QString& path) {
    const int code = files::WriteFileAtomically(path, mw.EditField1->Text().toUtf8());
    if (code == files::kNoError) return true;
    platform::ShowMessage(release::FileErrorText(code, path), TamselBasic::Warning + " !",
                          platform::MessageIcon::kCaution);
    return false;
}

// Stages the first feed beside the new archive and puts both in place; reports a failure and says whether
// they were.
bool CommitWithTheArchive(MW& mw, const QString& feed) {
    const QString archive = mw.ReleasePlan().ArchivePath();
    const bool withArchive = mw.PendingRelease.Holds(archive);
    QString failedPath = feed;
    int code = mw.PendingRelease.Write(feed, mw.EditField1->Text().toUtf8());
    if (code == files::kNoError) code = mw.PendingRelease.Commit(&failedPath);
    if (code != files::kNoError) {
        platform::ShowMessage(release::FileErrorText(code, failedPath), TamselBasic::Warning + " !",
                              platform::MessageIcon::kCaution);
        return false;
    }
    mw.NewArchive.clear();
    if (withArchive) mw.ReleaseFiles << archive;
    mw.ReleaseFiles << feed;
    return true;
}

// The release files go next to the bundle; without a known release folder there is nowhere to put them.
QString ReleaseFile(QString (release::ReleasePlan::*path)() const) {
    if (SparkleModule::AppAbsolutePath.isEmpty()) return {};
    return (MW::Instance().ReleasePlan().*path)();
}

// The roots of the list as the addresses are built from them, the user told of each one changed. False,
// the user told why, when the root chosen cannot be part of an address; the others may stay as typed until
// they are chosen.
bool TakeRootsAsAddressParts(DlgRootUrlChange& dialog) {
    const int language = TamselBasic::Langage;
    if (dialog.SelectedRoot >= 0 && dialog.SelectedRoot < dialog.RootAdr.size()) {
        const QString chosen = dialog.RootAdr.at(dialog.SelectedRoot);
        if (!settings::NormalisedRoot(chosen).usable) {
            platform::ShowMessage(settings::RootRefusedText(language, chosen), TamselBasic::Warning + " !",
                                  platform::MessageIcon::kCaution);
            return false;
        }
    }
    QStringList notes;
    for (QString& root : dialog.RootAdr) {
        const settings::TypedRoot typed = settings::NormalisedRoot(root);
        if (!typed.usable || !typed.changed) continue;
        notes << settings::RootChangedText(language, root, typed.root);
        root = typed.root;
    }
    if (!notes.isEmpty()) platform::ShowMessage(notes.join(text::kLineEnd));
    return true;
}

}  // namespace

void MW::PBSave_Action() {
    switch (gEdit) {
        case Stage::InfoPlist: {
            // The feeds and the archive take the folder name and the root as they are now: a text made
            // with others would send the application to look for its updates where they are not.
            if (ReleasePlan().Values().feedAddress != YYYYYYChange) {
                platform::ShowMessage(release::AddressesChangedText(), TamselBasic::Warning + " !",
                                      platform::MessageIcon::kCaution);
                PBUpdate->setEnabled(true);
                return;
            }
            // An Info.plist whose Sparkle entries a strict reader would not find, or find twice, is never
            // saved: the application would look for its updates at the wrong address or not at all.
            const QString text = EditField1->Text();
            if (!text.isEmpty() && !ReleasePlan().InfoPlistIsSound(text)) {
                platform::ShowMessage(ReleasePlan().InfoPlistNotSoundMessage(), TamselBasic::Warning + " !",
                                      platform::MessageIcon::kCaution);
                PBUpdate->setEnabled(true);
                return;
            }
            if (const QString name = ReleasePlan().FileNameTooLong(); !name.isEmpty()) {
                platform::ShowMessage(release::FileNameTooLongText(name), TamselBasic::Warning + " !",
                                      platform::MessageIcon::kCaution);
                return;
            }
            // A key that is not the bundle's would have every installed copy refuse the update: nothing
            // is written with it.
            if (!EdKeyReadyForRelease(true)) return;
            if (!WriteReviewedText(*this, FolderPLIST)) return;
            ReleaseFiles = QStringList{FolderPLIST};
            gEdit = Stage::FirstFeed;
            PBUpdate->setEnabled(false);
            PBChangeMainUrl->setEnabled(false);
            EFFolderName->setEnabled(false);
            SetUpInfoPLIST();
            if (gEdit == Stage::InfoPlist) {  // no archive: the Info.plist text stays under review
                PBChangeMainUrl->setEnabled(true);
                EFFolderName->setEnabled(true);
            }
            break;
        }
        case Stage::FirstFeed: {
            const QString path = ReleaseFile(&release::ReleasePlan::FirstFeedPath);
            if (path.isEmpty()) return;
            // The new archive and the feed that gives its length and signature take their places together;
            // when either cannot, both stay under review and the published release as it was.
            if (!CommitWithTheArchive(*this, path)) return;
            gEdit = Stage::SecondFeed;
            SetUpInfoPLIST();
            PBUpdate->setEnabled(false);
            break;
        }
        case Stage::SecondFeed: {
            const QString path = ReleaseFile(&release::ReleasePlan::SecondFeedPath);
            if (path.isEmpty()) return;
            if (WriteReviewedText(*this, path)) ReleaseFiles << path;
            gEdit = Stage::ReleaseNotes;
            EditField1->SetText(EFDescription->Text());
            SetUpInfoPLIST();
            PBUpdate->setEnabled(false);
            break;
        }
        case Stage::ReleaseNotes: {
            const QString path = ReleaseFile(&release::ReleasePlan::ReleaseNotesPath);
            if (path.isEmpty()) return;
            PBUpdate->setEnabled(false);
            // After a failure the page stays under review in this stage, so that Save tries it again
            // and can never write it into the bundle's Info.plist.
            if (!WriteReviewedText(*this, path)) return;
            ReleaseFiles << path;
            // Shown while the last message is up; the report then starts afresh.
            AddText(release::FilesWrittenText(ReleaseFiles), true);
            platform::ShowMessage(TamselBasic::StrAbetterHTML);
            EditField1->SetText(TamselBasic::StrNextApp);
            PBSave->setEnabled(false);
            StartReport();
            if (QDir(SparkleModule::AppAbsolutePath).exists()) {
                platform::UI().ShowFolderInFileBrowser(SparkleModule::AppAbsolutePath);
            }
            gEdit = Stage::InfoPlist;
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
    RootUrls& roots = Program().Roots();
    DlgRootUrlChange& dialog = DlgRootUrlChange::Instance();
    dialog.SelectedRoot = roots.SelectedRoot;
    dialog.RootAdr = roots.RootAdr;
    dialog.NickName = roots.NickName;
    dialog.NickName.resize(dialog.RootAdr.size());
    // A root chosen that cannot be part of an address is refused: the dialog comes back with the list as
    // the user left it.
    do {
        dialog.IsOk = false;
        platform::UI().ShowModal(dialog);
        if (!dialog.IsOk) return;
    } while (!TakeRootsAsAddressParts(dialog));

    roots.RootAdr = dialog.RootAdr;
    roots.NickName = dialog.NickName;
    roots.NickName.resize(roots.RootAdr.size());
    roots.SelectedRoot = dialog.SelectedRoot;
    // An empty list can only come back when an empty one went in: the root in use then stays.
    if (roots.SelectedRoot >= 0 && roots.SelectedRoot < roots.RootAdr.size())
        roots.UseRoot(roots.SelectedRoot);
    Program().WritePreferences();
    SetUpInfoPLIST();
}
