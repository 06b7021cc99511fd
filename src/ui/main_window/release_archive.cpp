#include <QFileInfo>

#include "logic/bundle/sparkle_installation.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/archive.h"
#include "logic/release/dsa_keys.h"
#include "logic/release/dsa_signature.h"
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
    const QString releaseFolder = SparkleModule::AppAbsolutePath;
    const QString archive = releaseFolder + PrgNameSS + "_" + Version + ".zip";
    // The private key stays in the Sparkle folder, out of the release folder that gets published.
    const QString sparkleFolder = install::SparkleFolder();
    const QString privateKey = sparkleFolder.isEmpty() ? QString() : sparkleFolder + "dsa_priv.pem";

    QString signature;
    const QString script = sparkleFolder.isEmpty() ? QString() : sparkleFolder + "sign_update.rb";
    if (Execute(release::SigningCommand(releaseFolder, script, archive, privateKey)) == 0) {
        signature = Result.chopped(Result.isEmpty() ? 0 : 1);
    }

    // The key the application carries is the one its users' copies check the update with.
    const QString bundle = AppFolderItem.endsWith('/') ? AppFolderItem : AppFolderItem + '/';
    const QString publicKey = bundle + "Contents/Resources/dsa_pub.pem";
    if (!AppFolderItem.isEmpty() && release::VerifyDsaSignature(archive, signature, publicKey))
        return signature;

    // The signing script of the framework's 1.x releases prints an empty line on current OpenSSL
    // versions: the archive is then signed here, the same way.
    if (!AppFolderItem.isEmpty() && QFileInfo(archive).isFile()) {
        const release::DsaSigning signing = release::SignFileWithDsa(archive, privateKey);
        if (signing.keyProblem != release::PrivateKeyProblem::kNone) {
            platform::ShowMessage(
                release::PrivateKeyProblemText(TamselBasic::Langage, signing.keyProblem, privateKey), {},
                platform::MessageIcon::kCaution);
            return signature;
        }
        if (release::VerifyDsaSignature(archive, signing.signature, publicKey)) {
            AddText(release::SignedInProcessText(TamselBasic::Langage), false);
            return signing.signature;
        }
    }
    platform::ShowMessage(release::NotCorrectlySignedMessage(), {}, platform::MessageIcon::kCaution);
    return signature;
}
