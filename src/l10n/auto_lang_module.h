#pragma once

#include <QString>

// Finds the interface language of the system.
namespace AutoLangModule {

inline bool Automatic = false;  // the language follows the system
inline int AutoLangage = 0;     // the code found by the last GetAutomaticLangage

// The system's language code as text ("0" English, "1" French, "2" German); empty when unknown.
QString kAutoLangage();

// AutoLangage = the numeric value of kAutoLangage; Automatic = true; returns AutoLangage.
int GetAutomaticLangage();

}  // namespace AutoLangModule
