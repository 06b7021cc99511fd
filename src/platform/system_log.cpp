#include "platform/system_log.h"

#include <syslog.h>

namespace platform {

namespace {

class Syslog final : public SystemLog {
public:
    void Debug(const QString& line) override {
        // openlog keeps the pointer: the identity must outlive every later call.
        static const char* const identity = "Feedsmith_II";
        static const bool opened = (openlog(identity, LOG_PID, LOG_USER), true);
        (void)opened;
        syslog(LOG_DEBUG, "%s", line.toUtf8().constData());
    }
};

}  // namespace

template <>
SystemLog& Seam<SystemLog>::Fallback() {
    static Syslog system;
    return system;
}

SystemLog& SystemLogger() { return Seam<SystemLog>::Get(); }

}  // namespace platform
