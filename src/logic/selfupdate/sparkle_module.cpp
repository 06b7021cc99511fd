/*
 * Holds the self-update texts and connects the application to the updater. SetLangageSparkle fills
 * the shared Str strings and LangageInForce. InitSparkle loads the component and creates the
 * global updater, and MenuCheckUpdate runs a check from the menu. Problems are passed to the
 * caller's NoticeHandler rather than shown here, and gSparkleOn records whether the updater may be
 * used. Relaunch is handed to the updater so the program can start again after an install.
 */
#include "logic/selfupdate/sparkle_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "platform/network.h"
#include "platform/shell.h"
#include "util/catalogue.h"
#include "util/text_functions.h"

namespace SparkleModule {

namespace {

using catalogue::Entry;
using catalogue::Texts;

// clang-format off
const Entry kTexts[] = {
    {&StrSparkleInitError, {"Failed to initialize Sparkle", "Echec à l'initialisation de Sparkle",
                            "Fehler bei der Initialisierung von Sparkle"}},
    {&StrWarningForUpdate,
     {"If the web link you seem blocked, during the audit of updates, click the menu Feedsmith_II",
      "Si la liaison web vous parait bloquée, durant la vérification des mises à jour, cliquez sur le menu "
      "Feedsmith_II",
      "Wenn die Web-Link scheinen stecken, bei der Überprüfung von Updates, klicken Sie auf das Menü "
      "Feedsmith_II"}},
    {&StrNotWebConnected,
     {"You are not connected to a network.⏎You cannot check for update...",
      "Vous n'êtes pas connectés à un réseau.⏎Vous ne pouvez vérifier les mises à jour...",
      "Sie sind nicht mit einem Netzwerk verbunden sind.⏎Sie können nicht nach Updates suchen..."}},
    {&StrErrorInCompression, {"The compression of the application has failed.",
                              "Échec de la compression de l'application.",
                              "Fehler bei der Komprimierung der Anwendung."}},
};

// Kept out of kTexts because Caption picks these wordings on demand instead of storing them in
// shared strings.
const Texts kCheckUpdateItem = {"Check for update", "Vérifier les mises à jour", "Nach Updates suchen"};
const Texts kCheckAtStartBox = {"Check for updates at start", "Vérifier les mises à jour au démarrage",
                                "Nach Updates beim Start"};
// clang-format on

}  // namespace

void SetLangageSparkle(int code) {
    // Only the French and German codes are kept; any other value, including a negative one, falls
    // back to English.
    const bool translated = code == catalogue::kFrench || code == catalogue::kGerman;
    const int language = translated ? code : catalogue::kEnglish;
    catalogue::Assign(kTexts, language);
    LangageInForce = language;
    // A running updater follows the change at once; before InitSparkle no updater exists and only
    // the stored language changes.
    if (Sparkle) Sparkle->SetLanguage(language);
}

QString Caption(const QString& name) {
    // Before any language has been applied there is no wording to choose, so every name gets a
    // null string.
    if (LangageInForce < 0) return {};
    if (name == QLatin1String("MenuCheckUpdate")) return catalogue::Text(kCheckUpdateItem, LangageInForce);
    if (name == QLatin1String("CBUpdAtStart")) return catalogue::Text(kCheckAtStartBox, LangageInForce);
    return {};
}

namespace {

// After an update is in place: the program ends as the quit command ends it, then the new bundle's
// executable starts on its own.
bool Relaunch(const QString& executable) {
    // An unset quit command counts as a refusal, and no new process starts while the old program
    // stays open.
    if (!QuitProgram || !QuitProgram()) return false;
    // The trailing "&" and the redirections detach the new process from the shell and its output,
    // so Run does not wait for the program it starts.
    platform::SystemShell().Run(platform::ShellPath(executable) + " >/dev/null 2>&1 </dev/null &");
    return true;
}

}  // namespace

void InitSparkle(const NoticeHandler& tell) {
    // Set at the start and cleared on each failure path below, so it stays true only when an
    // updater was made.
    gSparkleOn = true;
    const QString executable =
        ProgramExecutablePath.isEmpty() ? QCoreApplication::applicationFilePath() : ProgramExecutablePath;
    if (executable.isEmpty()) {
        gSparkleOn = false;
        tell({NoticeKind::kNoExecutable, {}});
        return;
    }
    // This is the bundle's Contents/MacOS folder, where the framework is looked for.
    const QString macOSFolder = QFileInfo(executable).absolutePath();
    try {
        if (!UpdaterComponent::LoadFramework(macOSFolder + "/Sparkle.framework")) {
            tell({NoticeKind::kComponentMissing, {}});
            gSparkleOn = false;
            return;
        }
        UpdaterComponent::Options options;
        // Two levels up from the executable's folder gives the bundle. For example,
        // "/Apps/X.app/Contents/MacOS" gives "/Apps/X.app/".
        options.bundlePath = QDir::cleanPath(macOSFolder + "/../..") + "/";
        options.settingsFolder = SettingsFolder;
        // Falls back to English when InitSparkle runs before any language was applied.
        options.language = LangageInForce < 0 ? catalogue::kEnglish : LangageInForce;
        options.extraCaCertificates = ExtraTrustedCertificates;
        options.relaunch = Relaunch;
        options.ui = UpdaterUserInteraction;
        // Replacing the unique_ptr destroys any updater made by an earlier call.
        Sparkle = std::make_unique<TSUUpdater>(options);
        // Its windows must go before Qt does.
        static const bool cleanedUp = (qAddPostRoutine([] { Sparkle.reset(); }), true);
        (void)cleanedUp;
        // The static initializer registers the Qt post routine only on the first call, however
        // often InitSparkle runs. The advice notice is sent before the check starts because the
        // handler blocks until it returns.
        if (CheckAtStart) {
            tell({NoticeKind::kCheckAtStartAdvice, {}});
            Sparkle->checkForUpdates();
        }
        // Runs only when every step above succeeded; when an exception occurs, the menu item is
        // left as it was.
        if (ShowCheckUpdateItem) ShowCheckUpdateItem(gSparkleOn);
    } catch (const UpdaterException& failure) {
        // Without an updater the command must not reach for one.
        if (!Sparkle) gSparkleOn = false;
        // An updater that exists but refused the check at start keeps gSparkleOn true, so the menu
        // command can still use it.
        tell({NoticeKind::kUpdaterFailed, failure.message()});
    }
}

bool MenuCheckUpdate(const NoticeHandler& tell) {
    if (!platform::Network().IsConnected()) {
        tell({NoticeKind::kNotConnected, {}});
        // Counts as handled: the user got the notice and nothing more is needed.
        return true;
    }
    try {
        // Without a loaded updater the command does nothing and still reports success.
        if (gSparkleOn && Sparkle) Sparkle->checkForUpdates();
    } catch (const UpdaterException& failure) {
        tell({NoticeKind::kUpdaterFailed, failure.message()});
        return false;
    }
    return true;
}

void WriteCheckStartPrefs(QTextStream& out) {
    out << "CheckAtStart" << '\n' << (CheckAtStart ? "true" : "false") << '\n';
}

void ReadCheckStartPrefs(QTextStream& in) {
    // The label line is skipped without being checked. Any second line other than "true" as judged
    // by SameText, including an empty read at the end of the stream, turns the check off.
    in.readLine();
    CheckAtStart = text::SameText(in.readLine(), QStringLiteral("true"));
}

}  // namespace SparkleModule
