#include "platform/system_information.h"

#include <QSysInfo>

namespace platform {

namespace {
bool Known(const QString& text) { return !text.isEmpty() && text != QLatin1String("unknown"); }
}  // namespace

QString OperatingSystemName() {
    const QString name = QSysInfo::prettyProductName();
    if (Known(name)) return name;
    return QSysInfo::kernelType();
}

QString OperatingSystemVersion() {
    const QString version = QSysInfo::productVersion();
    if (Known(version)) return version;
    return QSysInfo::kernelType() + ' ' + QSysInfo::kernelVersion();
}

}  // namespace platform
