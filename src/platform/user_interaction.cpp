#include "platform/user_interaction.h"

#include "platform/qt/qt_user_interaction.h"

namespace platform {

namespace {
UserInteraction* g_installed = nullptr;
}

UserInteraction& UI() {
    if (g_installed == nullptr) {
        static QtUserInteraction qtInteraction;
        return qtInteraction;
    }
    return *g_installed;
}

void SetUserInteraction(UserInteraction* interaction) { g_installed = interaction; }

int ShowMessage(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons) {
    return UI().ShowMessage(MessageBoxRequest{text, title, icon, buttons});
}

}  // namespace platform
