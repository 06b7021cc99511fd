#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "logic/bundle/bundle_inspection.h"
#include "logic/bundle/sparkle_installation.h"
#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/dsa_keys.h"
#include "logic/release/release_steps.h"
#include "logic/release/signing_texts.h"
#include "logic/selfupdate/sparkle_module.h"
#include "platform/user_interaction.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/version_numbers_dialog.h"
#include "ui/program_control.h"
#include "ui/text_area.h"
#include "util/file_copy.h"

namespace {

using Brisvane_II_Module::Hint;
using Brisvane_II_Module::HintText;

// The key script of the framework's 1.x releases makes no keys with current OpenSSL versions and says
// why only on its standard error: the user may have the pair made here instead. True when it was made.
bool MakeKeyPairOnConsent(const QString& sparkleFolder, const QString& scriptOutput) {
    const int language = TamselBasic::Langage;
    const int answer = platform::ShowMessage(release::KeyPairOfferText(language, sparkleFolder, scriptOutput),
                                             TamselBasic::Warning + " !", platform::MessageIcon::kCaution,
                                             platform::MessageButtons::kYesNo);
    if (answer != platform::kYesPressed) return false;
    platform::UI().SetBusy(true);
    const release::KeyPairWriting writing = release::WriteDsaKeyPair(sparkleFolder);
    platform::UI().SetBusy(false);
    if (!writing.written) {
        platform::ShowMessage(release::KeyPairNotWrittenText(language, writing.failedFile, writing.reason),
                              {}, platform::MessageIcon::kCaution);
    }
    return writing.written;
}

}  // namespace

void MW::PBOpenApp_Action() {
    using Brisvane_II_Module::StrDone;

    AllHints.clear();
    AddText(HintText(Hint::CheckSetup), false);

    CheckSparkleFolderPath();
    if (!TamselBasic::SparkleFolderItemIsKnown) return;  // the program is quitting

    CanChange = false;
    EditField1->SetText(QString());
    STNameVersion->clear();
    PBChangeMainUrl->setEnabled(false);
    PBUpdate->setEnabled(false);
    PBSave->setEnabled(false);
    EFFolderName->setEnabled(false);
    gEdit = Stage::InfoPlist;

    AppFolderItem = platform::UI().ChooseItemToOpen({PBOpenApp->text(), install::DocumentsFolder()});
    if (AppFolderItem.isEmpty()) return;
    if (!AppFolderItem.endsWith('/') && QFileInfo(AppFolderItem).isDir()) AppFolderItem += '/';

    SparkleModule::AppAbsolutePath = bundle::ReleaseFolderOf(AppFolderItem);
    AddText(HintText(Hint::AnalysePlist), false);

    const release::BundleFacts facts = release::InspectBundle(AppFolderItem);
    if (facts.hasVersion) Version = facts.version;
    AddText(StrDone, false);

    const QString displayName = bundle::DisplayName(AppFolderItem);
    if (!facts.problem.isEmpty()) {
        platform::ShowMessage(facts.problem, {}, platform::MessageIcon::kCaution);
        return;
    }
    if (!facts.isApplication) {
        platform::ShowMessage(displayName + TamselBasic::StrNotAnApp);
        return;
    }

    AddText(HintText(Hint::ChangePlist), false);
    EFFolderName->setEnabled(true);
    PBChangeMainUrl->setEnabled(true);
    PBSave->setEnabled(true);

    FolderPLIST = facts.infoPlistPath;
    PrgName = facts.prgName;
    PrgNameSS = facts.prgNameSS;
    STNameVersion->setText(PrgName + " Version " + Version);
    EFFolderName->setText(PrgNameSS);
    EditField2->SetText(facts.plistText);

    EditField1->SetText(EditField2->Text());
    SetUpInfoPLIST();
    AddText(StrDone, false);
    CanChange = true;

    AddText(HintText(Hint::CopyFramework), false);
    const int copyError =
        files::CopyFolderInto(TamselBasic::SparkleFolderPath, AppFolderItem + "Contents/MacOS/");
    platform::ShowMessage(copyError == 0 ? TamselBasic::StrSparkleInstallOk
                                         : TamselBasic::StrSparkleAlereadyThere);
    AddText(StrDone, false);

    AddText(HintText(Hint::CheckKeyFiles), false);
    switch (install::EnsureKeyPair([this](const QString& command) { return Execute(command); })) {
        case install::KeyPairState::kReady: break;
        case install::KeyPairState::kScriptsMissing: StopProgram(Brisvane_II_Module::StrErrorA); return;
        case install::KeyPairState::kKeysMissing: StopProgram(Brisvane_II_Module::StrErrorB); return;
        case install::KeyPairState::kScriptMadeNoKeys:
            if (!MakeKeyPairOnConsent(install::SparkleFolder(), CommandOutput)) {
                StopProgram(Brisvane_II_Module::StrErrorB);
                return;
            }
            break;
    }
    install::PlaceReleaseFiles(SparkleModule::AppAbsolutePath);
    AddText(HintText(Hint::CopyPublicKey), false);
    AddPubKey();
    AddText(StrDone, false);
    update();

    AddText(Brisvane_II_Module::StrNowDiffVer, true);
    AddText(Brisvane_II_Module::StrCheckVersion, true);
    WAskVersions& versions = WAskVersions::Instance();
    platform::UI().ShowModal(versions);
    AllVersions = release::AllVersionsText(versions.TFLinux->text(), Version, versions.TFWindows->text());
    AddText(HintText(Hint::CheckAndSave), true);
}

void MW::StopProgram(const QString& message) {
    platform::ShowMessage(message);
    Program().RequestQuit();
}

void MW::AddPubKey() {
    if (!QFileInfo(SparkleModule::AppAbsolutePath + "dsa_pub.pem").isFile()) {
        platform::ShowMessage(QStringLiteral("You need a dsa_pub.pem file with your public key"));
        return;
    }
    install::PlacePublicKey(SparkleModule::AppAbsolutePath, AppFolderItem);
}
