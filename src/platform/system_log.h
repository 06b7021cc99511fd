#pragma once

#include <QString>

#include "platform/seam.h"

namespace platform {

// The operating system's debug log.
class SystemLog {
public:
    virtual ~SystemLog() = default;
    // Writes the line as it stands, at debug priority, under the program's name.
    virtual void Debug(const QString& line) = 0;
};

// The log of the newest SystemLogScope (a test's), otherwise the system's (syslog).
template <>
SystemLog& Seam<SystemLog>::Fallback();
using SystemLogScope = Seam<SystemLog>::Scope;
SystemLog& SystemLogger();

}  // namespace platform
