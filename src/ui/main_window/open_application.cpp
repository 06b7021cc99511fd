#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "util/text_functions.h"
#include "ui/dialogs/version_numbers_dialog.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/l10n/brisvane_ii_module.h"
#include "logic/bundle/bundle_inspection.h"
#include "util/file_copy.h"
#include "ui/main_window/main_window.h"
#include "logic/bundle/sparkle_installation.h"
#include "ui/text_area.h"
#include "platform/user_interaction.h"
#include "logic/selfupdate/sparkle_module.h"

namespace {

QString Hint(int index) { return Brisvane_II_Module::StrHint.value(index); }

struct DictionaryFlags {
    bool isApplication = false;
    bool hasFeedKey = false;
    bool hasKeyFileKey = false;
};

}  // namespace

void MW::PBOpenApp_Action() {
    using Brisvane_II_Module::StrDone;

    AllHints.clear();
    AddText(Hint(0), false);

    CheckSparkleFolderPath();
    if (!TamselBasic::SparkleFolderItemIsKnown) return;  // the program is quitting

    CanChange = false;
    EditField1->SetText(QString());
    STNameVersion->clear();
    PBChangeMainUrl->setEnabled(false);
    PBUpdate->setEnabled(false);
    PBSave->setEnabled(false);
    EFFolderName->setEnabled(false);
    gEdit = 1;

    AppFolderItem = platform::UI().ChooseItemToOpen({PBOpenApp->text(), install::DocumentsFolder()});
    if (AppFolderItem.isEmpty()) return;
    if (!AppFolderItem.endsWith('/') && QFileInfo(AppFolderItem).isDir()) AppFolderItem += '/';

    SparkleModule::AppAbsolutePath = bundle::ReleaseFolderOf(AppFolderItem);
    AddText(Hint(2), false);

    const std::optional<bundle::InfoPlist> info = bundle::ReadInfoPlist(AppFolderItem);
    DictionaryFlags flags;
    if (info) {
        for (const auto& [key, value] : info->entries) {
            if (text::SameText(key, "CFBundlePackageType") && text::SameText(value, "APPL")) {
                flags.isApplication = true;
            } else if (text::SameText(key, "CFBundleVersion")) {
                Version = bundle::VersionFromBundleVersion(value);
            } else if (text::SameText(key, "SUFeedURL")) {
                flags.hasFeedKey = true;
            } else if (text::SameText(key, "SUPublicDSAKeyFile")) {
                flags.hasKeyFileKey = true;
            }
        }
    }
    AddText(StrDone, false);

    const QString displayName = bundle::DisplayName(AppFolderItem);
    if (!flags.isApplication) {
        platform::ShowMessage(displayName + TamselBasic::StrNotAnApp);
        return;
    }

    AddText(Hint(3), false);
    EFFolderName->setEnabled(true);
    PBChangeMainUrl->setEnabled(true);
    PBSave->setEnabled(true);

    FolderPLIST = AppFolderItem + "Contents/Info.plist";
    if (info && QFileInfo::exists(FolderPLIST)) {
        QString plistText = info->text;
        PrgName = bundle::ProgramName(displayName);
        PrgNameSS = PrgName;
        PrgNameSS.replace(' ', '_');
        STNameVersion->setText(PrgName + " Version " + Version);
        EFFolderName->setText(PrgNameSS);
        if (flags.hasFeedKey) plistText = bundle::RemoveEntry(plistText, "SUFeedURL");
        if (flags.hasKeyFileKey) plistText = bundle::RemoveEntry(plistText, "SUPublicDSAKeyFile");
        EditField2->SetText(plistText);

        EditField1->SetText(EditField2->Text());
        SetUpInfoPLIST();
        AddText(StrDone, false);
        CanChange = true;
    }

    AddText(Hint(4), false);
    const int copyError =
        install::CopyFolderInto(TamselBasic::SparkleFolderPath, AppFolderItem + "Contents/MacOS/");
    platform::ShowMessage(copyError == 0 ? TamselBasic::StrSparkleInstallOk
                                         : TamselBasic::StrSparkleAlereadyThere);
    AddText(StrDone, false);

    AddText(Hint(5), false);
    if (!install::EnsureKeyPair(*this)) return;  // the program is quitting
    install::PlaceReleaseFiles(SparkleModule::AppAbsolutePath);
    AddText(Hint(6), false);
    AddPubKey();
    AddText(StrDone, false);
    update();

    AddText(Brisvane_II_Module::StrNowDiffVer, true);
    AddText(Brisvane_II_Module::StrCheckVersion, true);
    WAskVersions& versions = WAskVersions::Instance();
    platform::UI().ShowModal(versions);
    AllVersions = "Linux version:" + versions.TFLinux->text() + "/" + "Mac version:" + Version +
                  "/Windows version:" + versions.TFWindows->text();
    AddText(Hint(7), true);
}
