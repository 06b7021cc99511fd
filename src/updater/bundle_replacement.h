#pragma once

#include <QString>

namespace updater {

struct ReplacementResult {
    bool ok = false;
    QString error;
};

// Puts newBundle in the place of bundle (paths without a trailing "/", on one file system): the old
// bundle is renamed aside first, so that a failure to move the new one in can put it back whole.
// The old bundle is deleted once the new one is in place.
ReplacementResult ReplaceBundle(const QString& bundle, const QString& newBundle);

// The versions that the user chose to skip, one a line in a small file of their own.
class SkippedVersions {
public:
    explicit SkippedVersions(QString filePath) : path_(std::move(filePath)) {}
    bool Contains(const QString& version) const;
    bool Add(const QString& version);

private:
    QString path_;
};

}  // namespace updater
