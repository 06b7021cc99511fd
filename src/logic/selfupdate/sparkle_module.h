#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

#include "logic/selfupdate/tsu_updater.h"

class QTextStream;

namespace platform {
class UserInteraction;
}

// The program's own updates, and the release-folder path shared with the patch workflow.
namespace SparkleModule {

inline bool CheckAtStart = false;
inline bool gSparkleOn = false;  // the update component is loaded and the updater exists
inline std::unique_ptr<TSUUpdater> Sparkle;
inline QString AppAbsolutePath;  // the folder holding the chosen bundle, ending with "/"

// The language of the self-update texts and captions: never unset once a language was applied, -1 before.
inline int LangageInForce = -1;
inline QString StrSparkleInitError;
inline QString StrWarningForUpdate;
inline QString StrNotWebConnected;
inline QString StrErrorInCompression;

// Fills the self-update texts for the language code (TamselBasic::Langage when the language is applied);
// any code but French and German gives English.
void SetLangageSparkle(int code);

// The caption of the "MenuCheckUpdate" menu item or of the preferences' "CBUpdAtStart" box in the
// self-update texts' language; null before any language and for other names.
QString Caption(const QString& name);

// Set by the application before InitSparkle.
inline QString SettingsFolder;             // ending with "/"; skipped versions are kept there
inline std::function<bool()> QuitProgram;  // runs the quit command; false when the user kept the program open
// The program's executable; empty takes the running process's. Tests point it into a bundle.
inline QString ProgramExecutablePath;
// PEM certificates trusted besides the system's for the update downloads; empty in the program.
inline QByteArray ExtraTrustedCertificates;
// Shows or hides the update command of the menu bar.
inline std::function<void(bool)> ShowCheckUpdateItem;
// The message boxes and modal windows of the updater made by InitSparkle.
inline platform::UserInteraction* UpdaterUserInteraction = nullptr;

// What the program's updates have to tell the user; the front end words it.
enum class NoticeKind {
    kNoExecutable,        // the program's own executable is unknown
    kComponentMissing,    // no usable update component beside the executable (StrSparkleInitError)
    kCheckAtStartAdvice,  // the check at start is about to begin (StrWarningForUpdate)
    kUpdaterFailed,       // the updater could not be made or refused to check; detail says why
    kNotConnected,        // no network for the update command (StrNotWebConnected)
};

struct Notice {
    NoticeKind kind;
    QString detail;
};

// Receives each notice when it arises; the work goes on once it returns, so that the user has read the
// advice before the check at start begins.
using NoticeHandler = std::function<void(const Notice&)>;

// Loads the update component from "Sparkle.framework" beside the executable, makes the updater for
// the program's own bundle and checks at once when the user asked for it.
void InitSparkle(const NoticeHandler& tell);

// The update command of the application menu: true when handled.
bool MenuCheckUpdate(const NoticeHandler& tell);

// The check-at-start setting in the settings file: a label line, then "true" or "false".
void WriteCheckStartPrefs(QTextStream& out);
void ReadCheckStartPrefs(QTextStream& in);

}  // namespace SparkleModule
