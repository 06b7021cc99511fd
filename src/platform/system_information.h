#pragma once

#include <QString>

#include "platform/seam.h"

namespace platform {

// What the system says about itself.
class SystemInformation {
public:
    virtual ~SystemInformation() = default;
    // The operating system's name, e.g. "Debian GNU/Linux 12 (bookworm)" or "macOS Ventura (13.2)".
    virtual QString OperatingSystemName() = 0;
    // Its version, e.g. "12"; the kernel's name and version where the system gives nothing else.
    virtual QString OperatingSystemVersion() = 0;
};

// The answers of the newest SystemInformationScope (a test's), otherwise the running system's.
template <>
SystemInformation& Seam<SystemInformation>::Fallback();
using SystemInformationScope = Seam<SystemInformation>::Scope;
QString OperatingSystemName();
QString OperatingSystemVersion();

}  // namespace platform
