/*
 * Answers SystemInformation from QSysInfo as the seam's fallback, and the two free functions ask
 * whichever object the seam gives. When Qt gives an empty or "unknown" value, the name falls back
 * to the kernel's type and the version to the kernel's type and version, e.g. "linux 6.1.0".
 */
#include "platform/system_information.h"

#include <QSysInfo>

namespace platform {

namespace {

bool Known(const QString& text) { return !text.isEmpty() && text != QLatin1String("unknown"); }

class RunningSystem final : public SystemInformation {
public:
    QString OperatingSystemName() override {
        const QString name = QSysInfo::prettyProductName();
        if (Known(name)) return name;
        return QSysInfo::kernelType();
    }

    QString OperatingSystemVersion() override {
        const QString version = QSysInfo::productVersion();
        if (Known(version)) return version;
        return QSysInfo::kernelType() + ' ' + QSysInfo::kernelVersion();
    }
};

}  // namespace

template <>
SystemInformation& Seam<SystemInformation>::Fallback() {
    static RunningSystem system;
    return system;
}

QString OperatingSystemName() { return Seam<SystemInformation>::Get().OperatingSystemName(); }

QString OperatingSystemVersion() { return Seam<SystemInformation>::Get().OperatingSystemVersion(); }

}  // namespace platform
