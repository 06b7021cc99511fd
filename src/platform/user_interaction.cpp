#include "platform/user_interaction.h"

#include <QtGlobal>

namespace platform {

namespace {
UserInteraction* g_default = nullptr;
UserInteraction* g_installed = nullptr;
}  // namespace

UserInteraction& UI() {
    UserInteraction* interaction = g_installed != nullptr ? g_installed : g_default;
    if (interaction == nullptr) qFatal("platform::UI: no user interaction has been set up");
    return *interaction;
}

void SetDefaultUserInteraction(UserInteraction* interaction) { g_default = interaction; }

void SetUserInteraction(UserInteraction* interaction) { g_installed = interaction; }

int ShowMessage(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons) {
    return UI().ShowMessage(MessageBoxRequest{text, title, icon, buttons});
}

}  // namespace platform
