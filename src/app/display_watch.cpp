#include "app/display_watch.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// The context's strings are Qt's literals, which outlive the watch.
struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

std::mutex watchMutex;
QtMessageHandler previousHandler = nullptr;
QString noDisplay;
std::vector<HeldMessage> held;

// Qt decides on a display while the application object is made: it tries the platform of "-platform", of
// QT_QPA_PLATFORM or of the session, and ends with a fatal message when none of them starts.
void Watch(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(watchMutex);
    if (type == QtFatalMsg) {
        std::fputs(qPrintable(noDisplay + '\n'), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    held.push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

DisplayWatch::DisplayWatch(QString noDisplayMessage) {
    const std::lock_guard lock(watchMutex);
    noDisplay = std::move(noDisplayMessage);
    previousHandler = qInstallMessageHandler(Watch);
}

DisplayWatch::~DisplayWatch() {
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(watchMutex);
        qInstallMessageHandler(previousHandler);
        messages = std::exchange(held, {});
    }
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(message.file, message.line, message.function, message.category);
        qt_message_output(message.type, context, message.text);
    }
}
