#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <utility>

#include "logic/bundle/bundle_inspection.h"
#include "logic/bundle/open_plan.h"
#include "logic/bundle/sparkle_installation.h"
#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/release_plan.h"
#include "logic/release/signing_texts.h"
#include "logic/selfupdate/sparkle_module.h"
#include "platform/user_interaction.h"
#include "ui/info_window.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/version_numbers_dialog.h"
#include "ui/program_control.h"
#include "ui/text_area.h"

namespace {

using Brisvane_II_Module::Hint;
using Brisvane_II_Module::HintText;

// The key script of the framework's 1.x releases makes no keys with current OpenSSL versions and says
// why only on its standard error: the user may have the pair made here instead. True when it was made.
bool MakeKeyPairOnConsent(const install::OpenPlan& plan, const QString& scriptOutput) {
    const int language = TamselBasic::Langage;
    const int answer = platform::ShowMessage(
        release::KeyPairOfferText(language, plan.SparkleFolder(), scriptOutput, plan.Scheme()),
        TamselBasic::Warning + " !", platform::MessageIcon::kCaution, platform::MessageButtons::kYesNo);
    if (answer != platform::kYesPressed) return false;
    platform::UI().SetBusy(true);
    const signature::KeyPairWriting writing = plan.MakeKeyPair();
    platform::UI().SetBusy(false);
    if (!writing.written) {
        platform::ShowMessage(release::KeyPairNotWrittenText(language, writing.failedFile, writing.reason),
                              {}, platform::MessageIcon::kCaution);
    }
    return writing.written;
}

}  // namespace

void MW::OpenOnceShown(const QString& bundle) {
    bundleToOpen_ = bundle;
    if (isVisible()) OpenGivenBundle();
}

void MW::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!bundleToOpen_.isEmpty()) OpenGivenBundle();
}

void MW::OpenGivenBundle() {
    // After the event: the road shows its own dialogs over a window that is on the screen.
    QTimer::singleShot(0, this,
                       [this, bundle = std::exchange(bundleToOpen_, {})] { PBOpenApp_Action(bundle); });
}

void MW::PBOpenApp_Action(const QString& givenBundle) {
    using Brisvane_II_Module::StrDone;

    AllHints.clear();
    AddText(HintText(Hint::CheckSetup), false);
    WInfos::Instance().show();  // the report of this application, also when the user had closed it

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
    // A release left before its first feed was saved is given up: the published one stays as it was.
    PendingRelease.Discard();
    NewArchive.clear();

    AppFolderItem = givenBundle.isEmpty()
                        ? platform::UI().ChooseItemToOpen({PBOpenApp->text(), install::DocumentsFolder()})
                        : givenBundle;
    if (AppFolderItem.isEmpty()) return;
    if (!AppFolderItem.endsWith('/') && QFileInfo(AppFolderItem).isDir()) AppFolderItem += '/';

    SparkleModule::AppAbsolutePath = bundle::ReleaseFolderOf(AppFolderItem);
    AddText(HintText(Hint::AnalysePlist), false);

    const signature::Scheme& scheme = signature::Dsa();
    const auto signatures = static_cast<settings::Signatures>(TamselBasic::SignatureChoice);
    const install::OpenPlan plan(bundle::InspectBundle(AppFolderItem, release::ReplacedKeyEntry(signatures)),
                                 TamselBasic::SparkleFolderPath, scheme);
    const bundle::BundleFacts& facts = plan.Bundle();
    if (facts.hasVersion) Version = facts.version;
    BundleVersion = facts.bundleVersion;
    AddText(StrDone, false);

    switch (plan.Refusal()) {
        case install::BundleRefusal::kNone: break;
        case install::BundleRefusal::kProblem:
            platform::ShowMessage(facts.problem, {}, platform::MessageIcon::kCaution);
            return;
        case install::BundleRefusal::kMissing:
        case install::BundleRefusal::kNotApplication:
            platform::ShowMessage(facts.displayName + TamselBasic::StrNotAnApp);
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
    // A failed copy leaves nothing in the bundle and is said as such; the steps after it go on as for
    // a framework already there.
    const install::FrameworkCopy copy = plan.CopyFramework();
    switch (copy.outcome) {
        case install::FrameworkCopy::Outcome::kCopied:
            platform::ShowMessage(TamselBasic::StrSparkleInstallOk);
            break;
        case install::FrameworkCopy::Outcome::kAlreadyThere:
            platform::ShowMessage(TamselBasic::StrSparkleAlereadyThere);
            break;
        case install::FrameworkCopy::Outcome::kFailed:
            platform::ShowMessage(install::FrameworkCopyFailedText(copy), {},
                                  platform::MessageIcon::kCaution);
            break;
    }
    AddText(StrDone, false);

    // EdDSA alone needs no DSA key: its key is made when the Info.plist text is set up.
    if (signatures != settings::Signatures::kEdDsa && !EnsureDsaKeys(plan)) return;

    AddText(Brisvane_II_Module::StrNowDiffVer, true);
    AddText(Brisvane_II_Module::StrCheckVersion, true);
    WAskVersions& versions = WAskVersions::Instance();
    platform::UI().ShowModal(versions);
    AllVersions = release::AllVersionsText(versions.TFLinux->text(), Version, versions.TFWindows->text());
    AddText(HintText(Hint::CheckAndSave), true);
}

bool MW::EnsureDsaKeys(const install::OpenPlan& plan) {
    AddText(HintText(Hint::CheckKeyFiles), false);
    const install::KeyPairCheck keys =
        plan.EnsureKeyPair([this](const QString& command) -> install::CommandRun {
            const platform::ShellResult run = RunCommand(command);
            return {run.exitStatus, QString::fromUtf8(run.standardOutput + run.standardError)};
        });
    bool keysMade = keys.made;
    switch (keys.state) {
        case install::KeyPairState::kReady: break;
        case install::KeyPairState::kScriptsMissing: StopProgram(Brisvane_II_Module::StrErrorA); return false;
        case install::KeyPairState::kKeysMissing: StopProgram(Brisvane_II_Module::StrErrorB); return false;
        case install::KeyPairState::kScriptMadeNoKeys:
            if (!MakeKeyPairOnConsent(plan, keys.scriptOutput)) {
                StopProgram(Brisvane_II_Module::StrErrorB);
                return false;
            }
            keysMade = true;
            break;
    }
    // Losing a new private key ends the updates of every copy installed with its public key.
    if (keysMade) {
        AddText(release::KeyPairMadeText(TamselBasic::Langage,
                                         plan.SparkleFolder() + plan.Scheme().PrivateKeyFileName()),
                true);
    }
    AddText(HintText(Hint::CopyPublicKey), false);
    AddPubKey(plan);
    AddText(Brisvane_II_Module::StrDone, false);
    update();
    return true;
}

void MW::StopProgram(const QString& message) {
    platform::ShowMessage(message);
    Program().RequestQuit();
}

void MW::AddPubKey(const install::OpenPlan& plan) {
    if (!plan.PlaceKeys())
        platform::ShowMessage("You need a " + plan.Scheme().PublicKeyFileName() +
                              " file with your public key");
}
