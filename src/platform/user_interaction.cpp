/*
 * Ties UI() to the UserInteraction seam: a scope's object first, then the default set with
 * SetDefaultUserInteraction, and with neither the program stops with a fatal error.
 */
#include "platform/user_interaction.h"

#include <QtGlobal>

namespace platform {

template <>
UserInteraction& Seam<UserInteraction>::Fallback() {
    qFatal("platform::UI: no user interaction has been set up");
}

UserInteraction& UI() { return Seam<UserInteraction>::Get(); }

void SetDefaultUserInteraction(UserInteraction* interaction) {
    Seam<UserInteraction>::SetDefault(interaction);
}

int ShowMessage(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons) {
    return UI().ShowMessage(MessageBoxRequest{text, title, icon, buttons});
}

}  // namespace platform
