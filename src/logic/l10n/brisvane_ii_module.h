#pragma once

#include <QString>
#include <QStringList>

// The texts of the patch workflow's report and messages.
namespace Brisvane_II_Module {

inline QStringList StrHint;  // indices 0 to 13 once a language has been applied
inline QString StrDone;
inline QString StrErrorA;
inline QString StrErrorB;
inline QString StrCannotFoundSparkle;
inline QString StrCheckVersion;
inline QString StrNowDiffVer;

// Fills the texts above for TamselBasic::Langage and titles the information and version windows.
void SetLangageBrisvane_II();

}  // namespace Brisvane_II_Module
