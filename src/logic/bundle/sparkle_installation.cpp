#include "logic/bundle/sparkle_installation.h"

#include <QStandardPaths>

#include "logic/l10n/tamsel_basic.h"

namespace install {

QString DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.endsWith('/') ? documents : documents + '/';
}

bool IsAcceptedFrameworkPath(const QString& path) {
    return path.indexOf("Sparkle Cocoa/Sparkle.framework", 0, Qt::CaseInsensitive) > 0;
}

QString SparkleFolder() {
    QString framework = TamselBasic::SparkleFolderPath;
    while (framework.endsWith('/')) framework.chop(1);
    return framework.left(framework.lastIndexOf('/') + 1);
}

}  // namespace install
