#pragma once

#include <QString>

// The program's own updates, and the release-folder path shared with the patch workflow.
namespace SparkleModule {

inline bool CheckAtStart = false;
inline QString AppAbsolutePath;  // the folder holding the chosen bundle, ending with "/"

inline QString StrSparkleInitError;
inline QString StrWarningForUpdate;
inline QString StrNotWebConnected;
inline QString StrErrorInCompression;

// Fills the self-update texts for TamselBasic::Langage.
void SetLangageSparkle();

// Sets up the program's own update checking.
void InitSparkle();

}  // namespace SparkleModule
