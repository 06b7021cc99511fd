#pragma once

#include <QString>

namespace updater {

// Orders two version texts as feeds of the update framework expect: runs of digits compare as
// numbers, runs of letters as text, "." and other punctuation or blanks separate, and a number wins
// over letters at the same place ("1.0" is newer than "1.0b1"). Negative when a is older than b, zero
// when equal, positive when a is newer.
int CompareVersions(const QString& a, const QString& b);

}  // namespace updater
