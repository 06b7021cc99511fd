/*
 * Swaps an application bundle for a new one by two renames, and keeps the list of skipped
 * versions. ReplaceBundle moves the old bundle to a hidden free name from AsidePath, moves the new
 * one into place, and renames the old one back if the second move fails. SkippedVersions reads a
 * file with one version per line and rewrites it through QSaveFile.
 */
#include "updater/bundle_replacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace updater {

namespace {

bool Rename(const QString& from, const QString& to, QString& error) {
    // std::rename works only within one file system, which is why both paths must be on the same
    // one.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    error = QString::fromLocal8Bit(std::strerror(errno)) + ": " + from;
    return false;
}

// A free name beside the bundle, for the old one while the new one moves in.
QString AsidePath(const QString& bundle) {
    const QFileInfo info(bundle);
    for (int n = 1;; ++n) {
        // For /Apps/Foo.app the first candidate is /Apps/.Foo.app.old-1, then -2, and so on; a
        // dangling link counts as taken, because exists() follows links.
        const QString candidate = info.absolutePath() + "/." + info.fileName() + ".old-" + QString::number(n);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) return candidate;
    }
}

}  // namespace

ReplacementResult ReplaceBundle(const QString& bundle, const QString& newBundle) {
    ReplacementResult result;
    if (!QFileInfo(newBundle).isDir()) {
        result.error = newBundle;
        return result;
    }
    const QString aside = AsidePath(bundle);
    // Nothing has moved yet if this rename fails, so the result only carries the error.
    if (!Rename(bundle, aside, result.error)) return result;
    if (!Rename(newBundle, bundle, result.error)) {
        QString ignored;
        // The first error is the one kept; a failure to restore the old bundle is not reported.
        Rename(aside, bundle, ignored);
        return result;
    }
    // The removal is not checked: ok is set once the new bundle is in place, whether or not the
    // old copy goes.
    QDir(aside).removeRecursively();
    result.ok = true;
    return result;
}

bool SkippedVersions::Contains(const QString& version) const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    // Only the first 64 KiB is read, and each line is compared whole; the version asked for is
    // trimmed, but the lines are not.
    const QStringList lines = QString::fromUtf8(file.read(64 * 1024)).split('\n');
    return lines.contains(version.trimmed());
}

bool SkippedVersions::Add(const QString& version) {
    // A version that is already listed returns true without writing.
    if (Contains(version)) return true;
    QByteArray text;
    QFile existing(path_);
    if (existing.open(QIODevice::ReadOnly)) text = existing.read(64 * 1024);
    // A last line without a newline is ended first, so the new version starts a line of its own.
    if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
    text += version.trimmed().toUtf8() + '\n';
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    // QSaveFile writes to a temporary file and replaces the list only on commit, so a failed write
    // leaves the old list as it was.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

}  // namespace updater
