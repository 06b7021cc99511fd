/*
 * Builds the program's Qt application and registers the Qt-based user interaction, network and
 * page setup as the platform defaults, with App as the program the windows address. The destructor
 * withdraws every registration before the members it points to are destroyed. notify is the single
 * place where escaped exceptions become a stop message.
 */
#include "app/guarded_application.h"

#include <QIcon>

#include <exception>

#include "app/app.h"
#include "app/qt_translations.h"
#include "build_version.h"
#include "logic/l10n/language_events.h"
#include "logic/l10n/tamsel_basic.h"
#include "platform/network.h"
#include "platform/qt/qt_network.h"
#include "platform/qt/qt_page_setup.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/user_interaction.h"
#include "ui/program_control.h"

// Members are constructed after the QApplication base, so the Qt-based objects only exist once the
// application does.
GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      userInteraction_(std::make_unique<platform::QtUserInteraction>()),
      network_(std::make_unique<platform::QtNetwork>()),
      qtTranslations_(std::make_unique<QtTranslations>()) {
    // The desktop groups the windows under the menu entry by these names, and shows the icon.
    setApplicationName(QStringLiteral("Feedsmith_II"));
    setDesktopFileName(QString::fromLatin1(BuildVersion::kDesktopFileName));
    // ResourcesFolder reads the executable's folder, which Qt provides only once the application
    // object exists.
    setWindowIcon(App::WindowIcon(App::ResourcesFolder()));
    platform::SetDefaultUserInteraction(userInteraction_.get());
    platform::SetDefaultNetwork(network_.get());
    platform::SetDefaultPageSetupFactory([] { return std::make_unique<platform::QtPageSetup>(); });
    SetProgram(&App::Instance());
    l10n::FollowLanguage(this, [this] { SpeakLanguageInForce(); });
}

GuardedApplication::~GuardedApplication() {
    // Members are destroyed after this body, so the global defaults are cleared while the objects
    // they point to still exist.
    SetProgram(nullptr);
    platform::SetDefaultNetwork(nullptr);
    platform::SetDefaultPageSetupFactory(nullptr);
    platform::SetDefaultUserInteraction(nullptr);
}

void GuardedApplication::SpeakLanguageInForce() { qtTranslations_->Use(TamselBasic::LangageInForce); }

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
    // Reached only after an exception: the event counts as unhandled and the loop goes on with the
    // next one.
    return false;
}
