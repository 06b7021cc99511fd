#pragma once

#include <QString>

class MW;

// Locating the user's Sparkle folder, and the key files that live there.
namespace install {

// Where the choosers start: the user's Documents folder, ending with "/".
QString DocumentsFolder();

// A Sparkle.framework folder is accepted when its path runs through "Sparkle Cocoa/Sparkle.framework"
// (letter case ignored) somewhere after its first character.
bool IsAcceptedFrameworkPath(const QString& path);

// The folder above the accepted framework folder, which holds the scripts and the key pair.
QString SparkleFolder();

// Makes sure the scripts and a key pair are in the Sparkle folder, generating the pair when there
// is none. Returns false when a fatal situation quit the program; the workflow must then stop.
bool EnsureKeyPair(MW& mw);

// Copies the public key and the signing script into the release folder, never replacing a file
// there. The private key stays in the Sparkle folder: the release folder is published.
void PlaceReleaseFiles(const QString& releaseFolder);

}  // namespace install
