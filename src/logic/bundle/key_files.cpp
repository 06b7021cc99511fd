#include <QFileInfo>

#include "app/app.h"
#include "logic/l10n/brisvane_ii_module.h"
#include "util/file_copy.h"
#include "ui/main_window/main_window.h"
#include "logic/bundle/sparkle_installation.h"
#include "platform/shell.h"
#include "platform/user_interaction.h"
#include "logic/selfupdate/sparkle_module.h"

namespace install {

namespace {

bool IsFile(const QString& path) { return QFileInfo(path).isFile(); }

void Fatal(const QString& message) {
    platform::ShowMessage(message);
    App::Instance().RequestQuit();
}

}  // namespace

bool EnsureKeyPair(MW& mw) {
    const QString folder = SparkleFolder();
    if (!IsFile(folder + "generate_keys.rb") || !IsFile(folder + "sign_update.rb")) {
        Fatal(Brisvane_II_Module::StrErrorA);
        return false;
    }
    if (!IsFile(folder + "dsa_priv.pem") && !IsFile(folder + "dsa_pub.pem")) {
        const QString shellFolder = platform::ShellPath(folder);
        mw.Execute("cd " + shellFolder + ";" + shellFolder + "/generate_keys.rb");
    }
    if (!IsFile(folder + "dsa_priv.pem") || !IsFile(folder + "dsa_pub.pem")) {
        Fatal(Brisvane_II_Module::StrErrorB);
        return false;
    }
    return true;
}

void PlaceReleaseFiles(const QString& releaseFolder) {
    const QString folder = SparkleFolder();
    for (const char* name : {"dsa_pub.pem", "sign_update.rb"}) {
        CopyFileNoReplace(folder + name, releaseFolder + name);  // a file already there is kept
    }
}

}  // namespace install

void MW::AddPubKey() {
    const QString publicKey = SparkleModule::AppAbsolutePath + "dsa_pub.pem";
    if (!QFileInfo(publicKey).isFile()) {
        platform::ShowMessage(QStringLiteral("You need a dsa_pub.pem file with your public key"));
        return;
    }
    const QString bundle = AppFolderItem.endsWith('/') ? AppFolderItem : AppFolderItem + '/';
    install::CopyFileNoReplace(publicKey, bundle + "Contents/Resources/dsa_pub.pem");
}
