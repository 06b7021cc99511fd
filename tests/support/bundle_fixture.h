#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Builds application bundles, frameworks and a "Sparkle Cocoa" folder on disk for the tests: the one
// place that knows how they are laid out. Every path given or returned is absolute; a folder's path
// returned ends with "/".
namespace fixture {

enum class PlistFormat { kXml, kBinary };

struct BundleSpec {
    QString name = QStringLiteral("My App.app");  // the bundle's folder name
    PlistFormat format = PlistFormat::kXml;
    std::optional<QString> packageType = QStringLiteral("APPL");     // nullopt: no CFBundlePackageType
    std::optional<QString> bundleVersion = QStringLiteral("1.2.3");  // nullopt: no CFBundleVersion
    std::optional<QString> shortVersion;  // CFBundleShortVersionString, after CFBundleVersion
    std::optional<QString> identifier;  // CFBundleIdentifier; by default "com.example.<name without blanks>"
    bool oldSparkleKeys = false;        // SUFeedURL and SUPublicDSAKeyFile entries of an earlier patch
    // SUFeedURL (this address) and SUPublicDSAKeyFile ("dsa_pub.pem") entries, as a patched bundle has them.
    std::optional<QString> feedUrl;
    bool byteOrderMark = false;           // an XML Info.plist that starts with a UTF-8 byte-order mark
    std::optional<QByteArray> infoPlist;  // written as it stands in place of the dictionary above
    bool withInfoPlist = true;
    bool withMacOSFolder = true;
    QByteArray executable = QByteArrayLiteral("#!/bin/sh\nexit 0\n");  // Contents/MacOS/<name>, mode 0755
    bool withResourcesFolder = true;
    QString publicKey;    // a key file copied into the resources as dsa_pub.pem; empty: none
    QString edPublicKey;  // the value of an SUPublicEDKey entry after the feed's entries; empty: none
    // A binary laid out as Contents/MacOS/Sparkle.framework (see MakeFramework), as the program carries
    // its update component; empty: none.
    QByteArray updateComponent;
};

// The XML text of the Info.plist that MakeBundle writes for these settings: one entry a line pair, tab
// indented, line feeds, the Sparkle entries (if any) right after CFBundleName.
QByteArray InfoPlistXml(const BundleSpec& spec);
// The same dictionary as a binary property list.
QByteArray InfoPlistBinary(const BundleSpec& spec);

// Makes the bundle inside parentFolder (created if needed); returns its path.
QString MakeBundle(const QString& parentFolder, const BundleSpec& spec = {});

// Makes <parentFolder><name>.framework as frameworks are laid out: the binary as Versions/A/<name> (mode
// 0755), the links Versions/Current -> A and <name> -> Versions/Current/<name>; with resources, the
// folder Versions/A/Resources and the link Resources -> Versions/Current/Resources. Returns its path.
QString MakeFramework(const QString& parentFolder, const QString& name, const QByteArray& binary,
                      bool resources = false);

// Writes a plain file (a document, not a bundle); returns its path.
QString MakeDocument(const QString& parentFolder, const QString& name = QStringLiteral("Notes.txt"));

struct SparkleSpec {
    bool generateKeysScript = true;  // the test script, executable
    bool signUpdateScript = true;
    // The scripts as the framework's 1.x releases behave on OpenSSL 3: no keys, an empty signature.
    bool legacyScripts = false;
    // Marker key files ("private key of <folder>" / "public key of <folder>") instead of real keys.
    bool privateKey = false;
    bool publicKey = false;
};

struct SparkleFolder {
    QString folder;     // ".../Sparkle Cocoa/"
    QString framework;  // ".../Sparkle Cocoa/Sparkle.framework/"
};

// Makes "Sparkle Cocoa" inside parentFolder: a Sparkle.framework tree with its symbolic links
// (Versions/Current -> A, Sparkle -> Versions/Current/Sparkle, Resources -> Versions/Current/Resources),
// and the test scripts generate_keys.rb and sign_update.rb.
SparkleFolder MakeSparkleCocoa(const QString& parentFolder, const SparkleSpec& spec = {});

// Runs the folder's generate_keys.rb for real (ruby and openssl); true when both key files exist after.
bool GenerateRealKeys(const SparkleFolder& sparkle);

// One line per item below root, sorted: relative path, kind and mode, and for a symbolic link its
// target ("Sparkle link -> Versions/Current/Sparkle", "Versions/A/Sparkle file 755 <size>").
QStringList DescribeTree(const QString& root);

QByteArray ReadFile(const QString& path);
// Writes the file, and the folders above it where missing.
void WriteFile(const QString& path, const QByteArray& content, int mode = 0644);
void MakeSymlink(const QString& target, const QString& linkPath);

}  // namespace fixture
