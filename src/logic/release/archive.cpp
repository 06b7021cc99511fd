#include "logic/release/archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>

#include "logic/archive/zip_archive.h"
#include "logic/l10n/tamsel_basic.h"
#include "platform/shell.h"
#include "platform/user_interaction.h"
#include "util/text_functions.h"

namespace {

// By language: 0 English, 1 French, 2 German.
const catalogue::Texts kArchivingText = {
    "Archiving the application…",
    "Archivage de l'application…",
    "Archivierung des Programms…",
};

const catalogue::Texts kNotSignedText = {
    "The archive is not correctly signed: its signature does not match the public key \"dsa_pub.pem\" of "
    "the application. The application's users would refuse this update.",
    "L'archive n'est pas correctement signée : sa signature ne correspond pas à la clé publique "
    "« dsa_pub.pem » de l'application. Les utilisateurs de l'application refuseraient cette mise à jour.",
    "Das Archiv ist nicht korrekt signiert: Seine Signatur passt nicht zum öffentlichen Schlüssel "
    "„dsa_pub.pem“ des Programms. Die Benutzer des Programms würden dieses Update ablehnen.",
};

const catalogue::Texts kNoSpaceText = {
    "There is not enough space left on the disk for the archive \"%1\".",
    "Il n'y a plus assez de place sur le disque pour l'archive « %1 ».",
    "Auf dem Datenträger ist nicht mehr genug Platz für das Archiv „%1“.",
};

const catalogue::Texts kAccessDeniedText = {
    "Permission denied: \"%1\".",
    "Permission refusée : « %1 ».",
    "Zugriff verweigert: „%1“.",
};

const catalogue::Texts kArchiveFailedText = {
    "The archive could not be made: %1",
    "L'archive n'a pas pu être créée : %1",
    "Das Archiv konnte nicht erstellt werden: %1",
};

const catalogue::Texts kToolFailedText = {
    "The archiving tool failed (exit status %1): %2",
    "L'outil d'archivage a échoué (code de sortie %1) : %2",
    "Das Archivierungsprogramm ist fehlgeschlagen (Exit-Status %1): %2",
};

const catalogue::Texts kRenameFailedText = {
    "The archive could not be given its release name \"%1\".",
    "L'archive n'a pas pu recevoir son nom de publication « %1 ».",
    "Das Archiv konnte nicht in „%1“ umbenannt werden.",
};

const catalogue::Texts kSkippedText = {
    "These items of the application cannot go into an archive and were left out:",
    "Ces éléments de l'application ne peuvent pas entrer dans une archive et ont été omis :",
    "Diese Elemente des Programms können nicht in ein Archiv und wurden ausgelassen:",
};

const catalogue::Texts kRawNamesText = {
    "These names are not valid UTF-8: they are archived as they are and may read differently once unpacked:",
    "Ces noms ne sont pas en UTF-8 valide : ils sont archivés tels quels et pourront se lire autrement une "
    "fois décompressés :",
    "Diese Namen sind kein gültiges UTF-8: Sie werden unverändert archiviert und können nach dem Entpacken "
    "anders lauten:",
};

QString WithoutTrailingSlash(const QString& path) {
    return path.size() > 1 && path.endsWith('/') ? path.chopped(1) : path;
}

// Runs the task on another thread while the interface shows its progress and stays painted; the
// workflow itself waits for the task, as it would for a synchronous command.
template <typename Task>
auto WithProgress(Task task, const release::ArchiveProgress& progress) {
    platform::UserInteraction& ui = platform::UI();
    ui.BeginProgress(TamselBasic::InLanguage(kArchivingText));
    auto running = std::async(std::launch::async, std::move(task));
    while (running.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        ui.SetProgress(static_cast<qint64>(progress.bytesDone.load()),
                       static_cast<qint64>(progress.bytesTotal.load()));
    }
    ui.EndProgress();
    return running.get();
}

QString Decoded(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// The user's words for a failure of the archiver, naming the file it concerns.
QString FailureMessage(const release::ArchiveResult& result) {
    const QString path = Decoded(result.errorPath);
    switch (result.errorNumber) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return TamselBasic::InLanguage(kNoSpaceText).arg(path);
        case EACCES:
        case EPERM: return TamselBasic::InLanguage(kAccessDeniedText).arg(path);
        default: return TamselBasic::InLanguage(kArchiveFailedText).arg(QString::fromStdString(result.error));
    }
}

void ShowList(const catalogue::Texts& intro, const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    QString text = TamselBasic::InLanguage(intro);
    for (const std::string& path : paths) text += text::kLineEnd + Decoded(path);
    platform::ShowMessage(text, {}, platform::MessageIcon::kCaution);
}

}  // namespace

namespace release {

QString DittoProgram = QStringLiteral("/usr/bin/ditto");

QString NotCorrectlySignedMessage() { return TamselBasic::InLanguage(kNotSignedText); }

QString ReleaseArchiveName(const QString& toolArchiveName, const ReleaseNames& names, const QString& suffix) {
    return text::ReplaceFirst(text::ReplaceFirst(toolArchiveName, ".app", suffix), names.prgName,
                              names.prgNameSS);
}

ArchiveAttempt CompressBundle(const QString& bundleFolder) {
    if (bundleFolder.isEmpty()) return {};
    const QString bundle = WithoutTrailingSlash(bundleFolder);
    const QString target = bundle + ".zip";
    const std::filesystem::path folder(QFile::encodeName(bundle).toStdString());
    const std::filesystem::path archive(QFile::encodeName(target).toStdString());

    // The earlier release archive stays until a complete new one takes its place (RenameToReleaseName).
    ArchiveAttempt attempt;
    ArchiveProgress progress;
    if (QFileInfo(DittoProgram).isFile()) {
        RemoveStaleTemporaries(archive);
        const QString temporary = QFile::decodeName(QByteArray::fromStdString(TemporaryPathBeside(archive)));
        const QString command = platform::ShellPath(DittoProgram) + " -c -k --rsrc --keepParent " +
                                platform::ShellPath(bundle) + " " + platform::ShellPath(temporary);
        const platform::ShellResult run =
            WithProgress([command] { return platform::SystemShell().Run(command); }, progress);
        if (run.exitStatus != 0 || QFileInfo(temporary).size() == 0) {
            QFile::remove(temporary);
            attempt.failure = TamselBasic::InLanguage(kToolFailedText)
                                  .arg(run.exitStatus)
                                  .arg(QString::fromLocal8Bit(run.standardError).trimmed());
            return attempt;
        }
        if (std::rename(QFile::encodeName(temporary).constData(), archive.c_str()) != 0) {
            const int error = errno;
            QFile::remove(temporary);
            ArchiveResult failed;
            failed.errorNumber = error;
            failed.errorPath = archive.string();
            failed.error = "cannot write " + archive.string() + ": " + std::strerror(error);
            attempt.failure = FailureMessage(failed);
            return attempt;
        }
    } else {
        const auto archiving = [folder, archive, &progress] {
            return WriteFolderArchive(folder, archive, {}, &progress);
        };
        const ArchiveResult result = WithProgress(archiving, progress);
        ShowList(kSkippedText, result.skipped);
        ShowList(kRawNamesText, result.rawNames);
        if (!result.ok) {
            attempt.failure = FailureMessage(result);
            return attempt;
        }
    }
    attempt.path = target;
    return attempt;
}

QString RenameToReleaseName(const QString& archivePath, const ReleaseNames& names, const QString& suffix,
                            QString* failure) {
    const QFileInfo item(archivePath);
    if (archivePath.isEmpty() || !item.isFile()) return {};

    const QString newName = ReleaseArchiveName(item.fileName(), names, suffix);
    const QString renamed = item.absolutePath() + "/" + newName;
    const bool aName = !newName.contains('/') && newName != "." && newName != "..";
    // rename() replaces the earlier release archive in one step: there is always one complete archive.
    if (!aName || (renamed != archivePath && std::rename(QFile::encodeName(archivePath).constData(),
                                                         QFile::encodeName(renamed).constData()) != 0)) {
        if (failure != nullptr) *failure = TamselBasic::InLanguage(kRenameFailedText).arg(newName);
        return {};
    }
    return QString::number(QFileInfo(renamed).size());
}

QString SigningCommand(const QString& releaseFolder, const QString& script, const QString& archive,
                       const QString& privateKey) {
    return "cd " + platform::ShellPath(releaseFolder) + ";ruby  " + platform::ShellPath(script) + "  " +
           platform::ShellPath(archive) + " " + platform::ShellPath(privateKey);
}

}  // namespace release
