#pragma once

#include <QString>

// What opening and releasing a bundle need to know of it, read once from its Info dictionary.
namespace bundle {

struct BundleFacts {
    QString bundleFolder;   // the bundle, ending with "/"
    QString releaseFolder;  // the folder that holds the bundle, ending with "/"
    QString infoPlistPath;  // Contents/Info.plist
    QString displayName;    // the bundle's own name, as the user knows it
    bool exists = false;    // there is an item at the bundle's path
    bool readable = false;  // the Info dictionary could be read
    // Why the bundle is refused before its dictionary is looked at: an Info.plist too large or too
    // complex to read, or a name that cannot go into the release files; empty when there is none.
    QString problem;
    bool isApplication = false;
    QString prgName;          // the display name up to ".app"
    QString prgNameSS;        // the same with blanks made "_"
    bool hasVersion = false;  // the dictionary has a CFBundleVersion
    QString version;          // from CFBundleVersion, in three fields: titles and file names
    QString bundleVersion;    // CFBundleVersion as it stands, which the installed copy compares
    // The Info.plist text without the feed and public-key entries it may hold already.
    QString plistText;

    // The bundle can be opened and released: its dictionary says it is an application.
    bool IsReleasable() const { return problem.isEmpty() && readable && isApplication; }
};

// Reads the bundle at bundlePath (a folder; a trailing "/" is added when missing). publicKeyEntry is the
// Info.plist key through which the application names its public key: an entry of it is removed from the
// text, as is the feed's, so that the release puts them back once.
BundleFacts InspectBundle(const QString& bundlePath, const QString& publicKeyEntry);

}  // namespace bundle
