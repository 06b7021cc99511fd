#pragma once

#include <QString>

namespace platform {

// The operating system's name, e.g. "Debian GNU/Linux 12 (bookworm)" or "macOS Ventura (13.2)".
QString OperatingSystemName();
// Its version, e.g. "12"; the kernel's name and version where the system gives nothing else.
QString OperatingSystemVersion();

}  // namespace platform
