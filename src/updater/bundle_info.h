#pragma once

#include <QString>

namespace updater {

// What an application bundle's Contents/Info.plist (XML or binary) declares for its updates.
struct BundleInfo {
    bool readable = false;  // the file exists and is a property list holding a dictionary
    QString identifier;     // CFBundleIdentifier
    QString version;        // CFBundleVersion
    QString shortVersion;   // CFBundleShortVersionString
    QString executable;     // CFBundleExecutable
    QString name;           // CFBundleName
    QString feedUrl;        // SUFeedURL
    QString publicKeyFile;  // SUPublicDSAKeyFile, a file name in Contents/Resources
};

// bundlePath may end with "/" or not.
BundleInfo ReadBundleInfo(const QString& bundlePath);

}  // namespace updater
