#pragma once

#include <QString>
#include <QStringList>

// The texts of the patch workflow's report and messages.
namespace Brisvane_II_Module {

inline int LangageInForce = -1;  // the language of the texts below and of the window titles; -1 before any
inline QStringList StrHint;      // indices 0 to 13 once a language has been applied, in the order of Hint

// The hints of the report, by what each one says.
enum class Hint {
    CheckSetup,         // the root URL and the Sparkle folder must be ready
    OpenApplication,    // everything is ready: open an application
    AnalysePlist,       // analysis of the Info.plist file
    ChangePlist,        // changing the Info.plist file
    CopyFramework,      // copying Sparkle.framework
    CheckKeyFiles,      // the scripts and the key files
    CopyPublicKey,      // the public key into the resources
    CheckAndSave,       // check the URL settings, then save
    SparkleVersion,     // the first release stage begins
    CreateFile,         // "Creation of File " followed by the file's name
    CreateSignature,    // the signature is being made
    CheckFirstFeed,     // check the appcast feed and save
    CheckReleaseNotes,  // check the release-notes page and save
    CheckSecondFeed,    // check the second feed and save
};

inline QString HintText(Hint hint) { return StrHint.value(static_cast<int>(hint)); }
inline QString StrDone;
inline QString StrErrorA;
inline QString StrErrorB;
inline QString StrCannotFoundSparkle;
inline QString StrCheckVersion;
inline QString StrNowDiffVer;

// Fills the texts above for the language code (TamselBasic::Langage when the language is applied), with
// the titles of the information and version windows. A code without texts changes nothing.
void SetLangageBrisvane_II(int language);

// The title of the information window ("WInfos") or the version numbers dialog ("WAskVersions") in the
// language in force; null before a language was applied.
QString Caption(const QString& window);

}  // namespace Brisvane_II_Module
