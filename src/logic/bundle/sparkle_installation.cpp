/*
 * Helpers that find where the user's Sparkle folder is and check a chosen Sparkle.framework path,
 * working on plain path text.
 */
#include "logic/bundle/sparkle_installation.h"

#include <QStandardPaths>

namespace install {

QString DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.endsWith('/') ? documents : documents + '/';
}

bool IsAcceptedFrameworkPath(const QString& path) {
    // A match at index 0 is refused as well as no match, so the phrase must follow at least one
    // character.
    return path.indexOf("Sparkle Cocoa/Sparkle.framework", 0, Qt::CaseInsensitive) > 0;
}

QString SparkleFolderOf(const QString& frameworkFolder) {
    QString framework = frameworkFolder;
    while (framework.endsWith('/')) framework.chop(1);
    // For "/u/Sparkle Cocoa/Sparkle.framework/" the trailing "/" is chopped, leaving "/u/Sparkle
    // Cocoa/". With no "/" at all, lastIndexOf gives -1 and the result is empty.
    return framework.left(framework.lastIndexOf('/') + 1);
}

}  // namespace install
