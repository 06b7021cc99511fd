#pragma once

#include <QString>

namespace platform {

// The operating system's debug log.
class SystemLog {
public:
    virtual ~SystemLog() = default;
    // Writes the line as it stands, at debug priority, under the program's name.
    virtual void Debug(const QString& line) = 0;
};

SystemLog& SystemLogger();
void SetSystemLog(SystemLog* log);

}  // namespace platform
