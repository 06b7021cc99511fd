#include "logic/release/archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>

#include "logic/archive/zip_archive.h"
#include "platform/shell.h"
#include "util/text_functions.h"

namespace {

QString WithoutTrailingSlash(const QString& path) {
    return path.size() > 1 && path.endsWith('/') ? path.chopped(1) : path;
}

// Runs the task on another thread and tells its progress from this one, which waits for the task as it
// would for a synchronous command.
template <typename Task>
auto WithProgress(Task task, const release::ArchiveProgress& progress,
                  const release::ArchiveProgressCallback& onProgress) {
    auto running = std::async(std::launch::async, std::move(task));
    while (running.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        if (onProgress)
            onProgress(static_cast<qint64>(progress.bytesDone.load()),
                       static_cast<qint64>(progress.bytesTotal.load()));
    }
    return running.get();
}

QString Decoded(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// The archiver's failure, named by its cause and the file it concerns.
void SetFailure(release::ArchiveOutcome& outcome, int errorNumber, const QString& path,
                const QString& error) {
    using Failure = release::ArchiveOutcome::Failure;
    switch (errorNumber) {
        case ENOSPC:
        case EDQUOT: outcome.failure = Failure::kNoSpace; break;
        case EFBIG: outcome.failure = Failure::kSizeLimit; break;
        case EACCES:
        case EPERM: outcome.failure = Failure::kAccessDenied; break;
        default: outcome.failure = Failure::kArchiver; break;
    }
    outcome.path = path;
    outcome.detail = error;
}

std::vector<QString> Decoded(const std::vector<std::string>& paths) {
    std::vector<QString> decoded;
    decoded.reserve(paths.size());
    for (const std::string& path : paths) decoded.push_back(Decoded(path));
    return decoded;
}

}  // namespace

namespace release {

QString DittoProgram = QStringLiteral("/usr/bin/ditto");

ArchiveOutcome CompressBundle(const QString& bundleFolder, const QString& releaseArchive,
                              const ArchiveProgressCallback& onProgress,
                              const ArchiveBytesObserver& observer) {
    ArchiveOutcome outcome;
    if (bundleFolder.isEmpty()) {
        outcome.failure = ArchiveOutcome::Failure::kNoBundle;
        return outcome;
    }
    const QString bundle = WithoutTrailingSlash(bundleFolder);
    const std::filesystem::path folder(QFile::encodeName(bundle).toStdString());
    const std::filesystem::path released(QFile::encodeName(releaseArchive).toStdString());

    // The new archive gets a name of the program's own beside the release archive, which stays until a
    // complete and signed new one takes its place; no file of the user's is written over meanwhile.
    RemoveStaleTemporaries(released);
    // Earlier versions made the archive as "<bundle>.zip" first: parts an interruption left of it go too.
    RemoveStaleTemporaries(QFile::encodeName(bundle + ".zip").toStdString());
    const std::filesystem::path archive = TemporaryPathBeside(released);
    const QString target = QFile::decodeName(QByteArray::fromStdString(archive.string()));
    ArchiveProgress progress;
    if (QFileInfo(DittoProgram).isFile()) {
        const QString& temporary = target;
        const QString command = platform::ShellPath(DittoProgram) + " -c -k --rsrc --keepParent " +
                                platform::ShellPath(bundle) + " " + platform::ShellPath(temporary);
        const platform::ShellResult run =
            WithProgress([command] { return platform::SystemShell().Run(command); }, progress, onProgress);
        if (run.exitStatus != 0 || QFileInfo(temporary).size() == 0) {
            QFile::remove(temporary);
            outcome.failure = ArchiveOutcome::Failure::kTool;
            outcome.exitStatus = run.exitStatus;
            outcome.detail = QString::fromLocal8Bit(run.standardError).trimmed();
            return outcome;
        }
    } else {
        const auto archiving = [folder, archive, &progress, &observer] {
            ArchiveOptions options;
            options.observer = observer;
            return WriteFolderArchive(folder, archive, options, &progress);
        };
        const ArchiveResult result = WithProgress(archiving, progress, onProgress);
        outcome.skipped = Decoded(result.skipped);
        outcome.rawNames = Decoded(result.rawNames);
        if (!result.ok) {
            // A full disk is told of the release archive, not of the temporary name it was written under.
            const QString path = result.errorPath == archive.string() || result.errorPath.empty()
                                     ? releaseArchive
                                     : Decoded(result.errorPath);
            SetFailure(outcome, result.errorNumber, path, QString::fromStdString(result.error));
            return outcome;
        }
    }
    outcome.path = target;
    return outcome;
}

}  // namespace release
