#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Finds the interface language of the system.
namespace AutoLangModule {

inline bool Automatic = false;  // the language follows the system
inline int AutoLangage = 0;     // the code found by the last GetAutomaticLangage

// The system's language code as text ("0" English, "1" French, "2" German); empty when the system
// prefers none of the three.
QString kAutoLangage();

// AutoLangage = the numeric value of kAutoLangage; Automatic = true; returns AutoLangage.
int GetAutomaticLangage();

// Where the user's preferred interface languages come from, most preferred first, as language tags
// ("fr-CH", "de", "en_US"). By default the system's list; an empty function restores it.
using PreferredLanguagesSource = std::function<QStringList()>;
void SetPreferredLanguagesSource(PreferredLanguagesSource source);

}  // namespace AutoLangModule
