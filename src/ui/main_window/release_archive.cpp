#include "logic/bundle/sparkle_installation.h"
#include "logic/release/archive.h"
#include "logic/release/dsa_signature.h"
#include "logic/selfupdate/sparkle_module.h"
#include "platform/user_interaction.h"
#include "ui/main_window/main_window.h"

QString MW::ReleaseArchiveName(const QString& toolArchiveName, const QString& suffix) const {
    return release::ReleaseArchiveName(toolArchiveName, {PrgName, PrgNameSS}, suffix);
}

QString MW::CompressFile(const QString& suffix) {
    return release::CompressBundle(AppFolderItem, {PrgName, PrgNameSS}, suffix);
}

QString MW::ZipAppFile(const QString& suffix) {
    return release::RenameToReleaseName(CompressFile(suffix), {PrgName, PrgNameSS}, suffix);
}

QString MW::SignReleaseArchive() {
    const QString releaseFolder = SparkleModule::AppAbsolutePath;
    const QString archive = releaseFolder + PrgNameSS + "_" + Version + ".zip";
    // The private key stays in the Sparkle folder, out of the release folder that gets published.
    const QString sparkleFolder = install::SparkleFolder();
    const QString privateKey = sparkleFolder.isEmpty() ? QString() : sparkleFolder + "dsa_priv.pem";

    QString signature;
    if (Execute(release::SigningCommand(releaseFolder, archive, privateKey)) == 0) {
        signature = Result.chopped(Result.isEmpty() ? 0 : 1);
    }

    // The key the application carries is the one its users' copies check the update with.
    const QString bundle = AppFolderItem.endsWith('/') ? AppFolderItem : AppFolderItem + '/';
    const QString publicKey = bundle + "Contents/Resources/dsa_pub.pem";
    if (AppFolderItem.isEmpty() || !release::VerifyDsaSignature(archive, signature, publicKey)) {
        platform::ShowMessage(release::NotCorrectlySignedMessage(), {}, platform::MessageIcon::kCaution);
    }
    return signature;
}
