#include "app/guarded_application.h"

#include <exception>

#include "platform/user_interaction.h"

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        platform::ShowMessage(
            QString::fromUtf8("An unexpected error occurred: ") + QString::fromUtf8(error.what()),
            QStringLiteral("Feedsmith_II"), platform::MessageIcon::kStop);
    } catch (...) {
        platform::ShowMessage(QStringLiteral("An unexpected error occurred."), QStringLiteral("Feedsmith_II"),
                              platform::MessageIcon::kStop);
    }
    return false;
}
