#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "logic/settings/root_urls.h"

// The settings file: one value a line, each after a label line that the reader skips unread (the roots and
// the flags that follow them have no labels). UTF-8 with "\n" line ends; "\r\n" and "\r" are read as
// well. Decimal numbers use "." whatever the user's locale. The check-at-start setting is written and read
// by SparkleModule itself, in its place in the file. The signatures chosen, when not DSA alone, follow
// at the end under their label: older programs stop reading before them, and a file without them is DSA.
namespace settings {

// The signatures a release carries: DSA (the framework's 1.x), both (moving to 2.x), EdDSA (2.x).
enum class Signatures { kDsa, kBoth, kEdDsa };

// The choice's name in the settings file and on the command line ("dsa", "both", "eddsa"), and back.
QString SignaturesName(Signatures choice);
std::optional<Signatures> SignaturesNamed(const QString& name);

struct Values {
    int prefVersion = 4;
    double longueur = 0;  // screen-calibration length in millimetres
    int unit = 0;
    int langage = 0;
    int orientation = 1;
    int mwTop = 0;
    int mwLeft = 0;
    RootUrls roots;
    bool sparkleFolderKnown = false;
    QString sparkleFolderPath;
    bool automatic = false;
    Signatures signatures = Signatures::kDsa;
};

// The user's settings file: "Quillmarch/MacPrefsFeedsmith_IIA.txt" in the configuration folder.
inline const QString kFileName = QStringLiteral("MacPrefsFeedsmith_IIA.txt");
QString DefaultFolder();  // ending with "/"
QString DefaultFilePath();

QByteArray Format(const Values& values);

// What a reading found. Values that the file's version does not hold are absent.
struct ReadValues {
    int version = 0;
    double longueur = 0;
    int unit = 0;
    int langage = 0;
    int orientation = 1;
    int mwTop = 100;  // at least 100
    int mwLeft = 0;
    // Absent when the file's count of roots is damage (below 0, or more than the file could hold).
    std::optional<RootUrls> roots;
    // The selection was beyond the list: roots holds the list with root 0 in use. A damaged count or
    // selection makes the file unreadable from there on: the Sparkle folder is not read.
    bool rootsDamaged = false;
    std::optional<bool> sparkleFolderKnown;
    std::optional<QString> sparkleFolderPath;
    std::optional<bool> automatic;
    std::optional<Signatures> signatures;
};

ReadValues Parse(const QByteArray& content);

}  // namespace settings
