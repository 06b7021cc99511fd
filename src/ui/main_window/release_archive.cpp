/*
 * Builds a release plan from the main window's current fields and uses it to archive the bundle,
 * sign the archive with DSA or EdDSA, and check or make the EdDSA key. Each method rebuilds the
 * plan through ReleasePlan, so it reflects the fields as they are at the moment of the call.
 * ZipAppFile stages the archive in PendingRelease and records its path in NewArchive, and both
 * signing methods read NewArchive, so the archive must be made before either is called. Failures
 * are shown as caution messages and returned as empty strings.
 */
#include <QFileInfo>
#include <QLineEdit>

#include "logic/bundle/bundle_inspection.h"
#include "logic/bundle/sparkle_installation.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/release_messages.h"
#include "logic/release/signing_texts.h"
#include "logic/selfupdate/sparkle_module.h"
#include "platform/user_interaction.h"
#include "ui/main_window/main_window.h"
#include "ui/text_area.h"
#include "util/text_functions.h"

namespace {

// An empty text means there is nothing to report, so no message appears.
void ShowCaution(const QString& text) {
    if (!text.isEmpty()) platform::ShowMessage(text, {}, platform::MessageIcon::kCaution);
}

// Archives the bundle while the progress window follows the archiver.
release::ArchiveOutcome Archive(
    const std::function<release::ArchiveOutcome(const release::ArchiveProgressCallback&)>& archive) {
    // The progress window is opened before the archiver runs and closed after it, so the notes on
    // skipped items and raw names come up only once it is gone.
    platform::UserInteraction& ui = platform::UI();
    ui.BeginProgress(release::ArchivingText());
    release::ArchiveOutcome outcome =
        archive([&ui](qint64 done, qint64 total) { ui.SetProgress(done, total); });
    ui.EndProgress();
    ShowCaution(release::SkippedItemsText(outcome));
    ShowCaution(release::RawNamesText(outcome));
    return outcome;
}

}  // namespace

// The facts are taken from the window's fields, not from a new inspection of the bundle, so the
// Info.plist text in EditField2 and the folder name as typed are what the plan works with.
release::ReleasePlan MW::ReleasePlan() const {
    bundle::BundleFacts bundle;
    bundle.bundleFolder = AppFolderItem;
    // The folder that the open step took as the release's, or the bundle's own folder before it.
    bundle.releaseFolder = SparkleModule::AppAbsolutePath.isEmpty() ? bundle::ReleaseFolderOf(AppFolderItem)
                                                                    : SparkleModule::AppAbsolutePath;
    bundle.infoPlistPath = FolderPLIST;
    bundle.prgName = PrgName;
    bundle.prgNameSS = PrgNameSS;
    bundle.version = Version;
    bundle.bundleVersion = BundleVersion;
    bundle.plistText = EditField2->Text();

    release::ReleaseSettings settings;
    settings.root = TamselBasic::StrBBB;
    settings.nickname = TamselBasic::ServerNickName;
    settings.folderName = EFFolderName->text();
    settings.sparkleFolder = install::SparkleFolderOf(TamselBasic::SparkleFolderPath);
    settings.language = TamselBasic::Langage;
    settings.releaseDate = ReleaseDate;
    settings.signatures = static_cast<settings::Signatures>(TamselBasic::SignatureChoice);
    return {std::move(bundle), std::move(settings)};
}

// The suffix is ignored: the plan names the archive. Only the path of the outcome is returned.
QString MW::CompressFile(const QString& /*suffix*/) {
    const release::ReleasePlan plan = ReleasePlan();
    return Archive([&plan](const release::ArchiveProgressCallback& onProgress) {
               return release::CompressBundle(plan.Bundle().bundleFolder, plan.ArchivePath(), onProgress);
           })
        .path;
}

QString MW::ZipAppFile(const QString& /*suffix: "_" + Version, as the release plan names the archive*/) {
    const release::ReleasePlan plan = ReleasePlan();
    // Whatever was staged before is dropped, so the archive made now is the only one pending.
    PendingRelease.Discard();
    const release::ArchiveOutcome outcome =
        Archive([this, &plan](const release::ArchiveProgressCallback& onProgress) {
            return plan.MakeArchive(PendingRelease, onProgress);
        });
    // An empty length marks a failed archive: NewArchive is then emptied, and the signing methods
    // get no path to sign.
    NewArchive = outcome.length.isEmpty() ? QString() : outcome.path;
    if (outcome.length.isEmpty()) ShowCaution(release::ArchiveFailedText(outcome));
    return outcome.length;
}

QString MW::SignReleaseArchive() {
    const release::ReleasePlan plan = ReleasePlan();
    // Only the archive's path is filled in; it is the one ZipAppFile left in NewArchive.
    release::ArchiveOutcome archive;
    archive.path = NewArchive;
    const release::SigningOutcome outcome =
        plan.SignArchive(archive, [this](const QString& command) -> std::optional<QString> {
            if (Execute(command) != 0) return std::nullopt;
            return Result;
        });
    if (outcome.signedInProcess)
        AddText(release::SignedInProcessText(TamselBasic::Langage, plan.Scheme()), false);
    // A failure text that comes back empty shows nothing.
    ShowCaution(release::SigningFailedText(outcome, plan));
    // An unverified signature is returned as empty, which the first feed stage takes as a failure.
    return outcome.verified ? outcome.signature : QString();
}

QString MW::SignReleaseArchiveEdDsa() {
    const release::ReleasePlan plan = ReleasePlan();
    release::ArchiveOutcome archive;
    archive.path = NewArchive;
    const release::SigningOutcome outcome = plan.SignArchiveEdDsa(archive);
    // A problem with the private key is reported in place of the verification failure it causes.
    if (outcome.keyProblem != signature::PrivateKeyProblem::kNone) {
        ShowCaution(
            release::EdKeyProblemText(TamselBasic::Langage, plan.EdPrivateKeyPath(), outcome.keyProblem));
    } else if (!outcome.verified) {
        ShowCaution(release::EdSigningFailedText(TamselBasic::Langage));
    }
    return outcome.verified ? outcome.signature : QString();
}

// With tell false nothing is shown and only readiness is returned; SetUpInfoPLIST calls it that
// way, Save with true.
bool MW::EdKeyReadyForRelease(bool tell) {
    const release::ReleasePlan plan = ReleasePlan();
    // A plan that does not sign with EdDSA needs no key.
    if (!plan.SignsWithEdDsa()) return true;
    const int language = TamselBasic::Langage;
    const QString path = plan.EdPrivateKeyPath();
    // Made when first needed, for a bundle that names no key yet; never in place of one.
    if (plan.BundleEdPublicKey().isEmpty() && !path.isEmpty() && !QFileInfo::exists(path) &&
        !QFileInfo(path).isSymLink()) {
        const signature::KeyPairWriting writing =
            signature::EdDsa().WriteKeyPair(plan.Settings().sparkleFolder);
        if (!writing.written) {
            ShowCaution(release::KeyPairNotWrittenText(language, writing.failedFile, writing.reason));
            return false;
        }
        AddText(release::EdKeyMadeText(language, path) + text::kLineEnd, false);
    }
    const release::EdKeyCheck check = plan.CheckEdKey();
    if (!tell) return check.Ready();
    // A mismatch is reported with the public key the bundle names; any other state goes to the
    // problem text, shown only when not empty.
    if (check.mismatch) {
        ShowCaution(release::EdKeyMismatchText(language, path, plan.BundleEdPublicKey()));
    } else {
        ShowCaution(release::EdKeyProblemText(language, path, check.problem));
    }
    return check.Ready();
}
