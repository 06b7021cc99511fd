#pragma once

#include <QString>

#include "logic/signature/signature_scheme.h"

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
    QString publicKey;      // the signature scheme's entry: for DSA a file name in Contents/Resources
};

// bundlePath may end with "/" or not; the public key is the entry of the scheme.
BundleInfo ReadBundleInfo(const QString& bundlePath, const signature::Scheme& scheme);

// The scheme that an update of the bundle must be signed with: the newest whose entry its Info.plist
// has (an application that names a newer key requires that signature), else the oldest.
const signature::Scheme& SchemeOfBundle(const QString& bundlePath);

}  // namespace updater
