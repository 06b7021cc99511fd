#pragma once

#include <QString>

class QTextStream;

// The program's own updates, and the release-folder path shared with the patch workflow.
namespace SparkleModule {

inline bool CheckAtStart = false;
inline QString AppAbsolutePath;  // the folder holding the chosen bundle, ending with "/"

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

// Sets up the program's own update checking.
void InitSparkle();

// The check-at-start setting in the settings file: a label line, then "true" or "false".
void WriteCheckStartPrefs(QTextStream& out);
void ReadCheckStartPrefs(QTextStream& in);

}  // namespace SparkleModule
