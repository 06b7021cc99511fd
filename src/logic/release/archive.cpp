#include "logic/release/archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <future>

#include "logic/l10n/tamsel_basic.h"
#include "logic/release/zip_archive.h"
#include "platform/shell.h"
#include "platform/user_interaction.h"
#include "util/text_functions.h"

namespace {

// By language: 0 English, 1 French, 2 German.
const char* const kArchivingText[] = {
    "Archiving the application…",
    "Archivage de l'application…",
    "Archivierung des Programms…",
};

const char* const kNotSignedText[] = {
    "The archive is not correctly signed: its signature does not match the public key \"dsa_pub.pem\" of "
    "the application. The application's users would refuse this update.",
    "L'archive n'est pas correctement signée : sa signature ne correspond pas à la clé publique "
    "« dsa_pub.pem » de l'application. Les utilisateurs de l'application refuseraient cette mise à jour.",
    "Das Archiv ist nicht korrekt signiert: Seine Signatur passt nicht zum öffentlichen Schlüssel "
    "„dsa_pub.pem“ des Programms. Die Benutzer des Programms würden dieses Update ablehnen.",
};

QString InLanguage(const char* const (&texts)[3]) {
    const int language = TamselBasic::Langage;
    return QString::fromUtf8(texts[language >= 0 && language < 3 ? language : 0]);
}

QString WithoutTrailingSlash(const QString& path) {
    return path.size() > 1 && path.endsWith('/') ? path.chopped(1) : path;
}

// Runs the task on another thread while the interface shows its progress and stays painted; the
// workflow itself waits for the task, as it would for a synchronous command.
template <typename Task>
auto WithProgress(Task task, const release::ArchiveProgress& progress) {
    platform::UserInteraction& ui = platform::UI();
    ui.BeginProgress(InLanguage(kArchivingText));
    auto running = std::async(std::launch::async, std::move(task));
    while (running.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        ui.SetProgress(static_cast<qint64>(progress.bytesDone.load()),
                       static_cast<qint64>(progress.bytesTotal.load()));
    }
    ui.EndProgress();
    return running.get();
}

// An item of the name given, whatever its kind; a folder only when empty.
void DeleteItem(const QString& path) {
    const QFileInfo item(path);
    if (item.isDir() && !item.isSymLink()) {
        QDir().rmdir(path);
    } else if (item.exists() || item.isSymLink()) {
        QFile::remove(path);
    }
}

}  // namespace

namespace release {

QString DittoProgram = QStringLiteral("/usr/bin/ditto");

QString NotCorrectlySignedMessage() { return InLanguage(kNotSignedText); }

QString ReleaseArchiveName(const QString& toolArchiveName, const ReleaseNames& names, const QString& suffix) {
    return text::ReplaceFirst(text::ReplaceFirst(toolArchiveName, ".app", suffix), names.prgName,
                              names.prgNameSS);
}

QString CompressBundle(const QString& bundleFolder, const ReleaseNames& names, const QString& suffix) {
    if (bundleFolder.isEmpty()) return {};
    const QString bundle = WithoutTrailingSlash(bundleFolder);
    const QString target = bundle + ".zip";

    // The release archive of an earlier run, named as RenameToReleaseName names the new one. The names are
    // changed in the archive's own name only: a folder above the bundle named like the program or like
    // a bundle ("My App/My App.app", "Apps.apple/") must not send the delete elsewhere and leave the
    // earlier archive in the way of the new one.
    const QFileInfo bundleItem(bundle);
    DeleteItem(bundleItem.absolutePath() + "/" +
               ReleaseArchiveName(bundleItem.fileName() + ".zip", names, suffix));
    // An archive left at the tool's target by an earlier run must not pass for this one if the tool fails.
    DeleteItem(target);

    ArchiveProgress progress;
    if (QFileInfo(DittoProgram).isFile()) {
        const QString command = platform::ShellPath(DittoProgram) + " -c -k --rsrc --keepParent " +
                                platform::ShellPath(bundle) + " " + platform::ShellPath(target);
        WithProgress([command] { return platform::SystemShell().Run(command); }, progress);
    } else {
        const std::filesystem::path folder(QFile::encodeName(bundle).toStdString());
        const std::filesystem::path archive(QFile::encodeName(target).toStdString());
        const auto archiving = [folder, archive, &progress] {
            return WriteFolderArchive(folder, archive, {}, &progress);
        };
        WithProgress(archiving, progress);
    }
    return target;
}

QString RenameToReleaseName(const QString& archivePath, const ReleaseNames& names, const QString& suffix) {
    const QFileInfo item(archivePath);
    if (archivePath.isEmpty() || !item.isFile()) return {};

    const QString newName = ReleaseArchiveName(item.fileName(), names, suffix);
    if (newName.contains('/') || newName == "." || newName == "..") return {};  // a name, not a path
    const QString renamed = item.absolutePath() + "/" + newName;
    // Like the Finder's rename, this never replaces another file.
    if (renamed != archivePath && !QFile::rename(archivePath, renamed)) return {};
    return QString::number(QFileInfo(renamed).size());
}

QString SigningCommand(const QString& releaseFolder, const QString& archive, const QString& privateKey) {
    const QString releaseShellPath = platform::ShellPath(releaseFolder);
    return "cd " + releaseShellPath + ";ruby  " + releaseShellPath + "/sign_update.rb  " +
           platform::ShellPath(archive) + " " + platform::ShellPath(privateKey);
}

}  // namespace release
