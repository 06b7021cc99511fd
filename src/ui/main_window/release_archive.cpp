#include "logic/bundle/sparkle_installation.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/archive.h"
#include "logic/release/release_steps.h"
#include "logic/release/signing_texts.h"
#include "logic/selfupdate/sparkle_module.h"
#include "platform/user_interaction.h"
#include "ui/main_window/main_window.h"

QString MW::ReleaseArchiveName(const QString& toolArchiveName, const QString& suffix) const {
    return release::ReleaseArchiveName(toolArchiveName, {PrgName, PrgNameSS}, suffix);
}

QString MW::CompressFile(const QString& /*suffix*/) {
    const release::ArchiveAttempt attempt = release::CompressBundle(AppFolderItem);
    ArchiveFailure = attempt.failure;
    return attempt.path;
}

QString MW::ZipAppFile(const QString& suffix) {
    const QString archive = CompressFile(suffix);
    if (archive.isEmpty()) return {};
    return release::RenameToReleaseName(archive, {PrgName, PrgNameSS}, suffix, &ArchiveFailure);
}

QString MW::SignReleaseArchive() {
    const release::Signing signing = release::SigningFor(AppFolderItem, SparkleModule::AppAbsolutePath,
                                                         PrgNameSS, Version, install::SparkleFolder());
    const release::SigningOutcome outcome =
        release::SignArchive(signing, [this](const QString& command) -> std::optional<QString> {
            if (Execute(command) != 0) return std::nullopt;
            return Result;
        });
    if (outcome.signedInProcess) {
        AddText(release::SignedInProcessText(TamselBasic::Langage), false);
    } else if (outcome.keyProblem != release::PrivateKeyProblem::kNone) {
        platform::ShowMessage(
            release::PrivateKeyProblemText(TamselBasic::Langage, outcome.keyProblem, signing.privateKey), {},
            platform::MessageIcon::kCaution);
    } else if (!outcome.verified) {
        platform::ShowMessage(release::NotCorrectlySignedMessage(), {}, platform::MessageIcon::kCaution);
    }
    return outcome.signature;
}
