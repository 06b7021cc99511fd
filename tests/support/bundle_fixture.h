#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Builds application bundles and a "Sparkle Cocoa" folder on disk for the tests. Every path given
// or returned is absolute; a folder's path ends with "/".
namespace fixture {

enum class PlistFormat { kXml, kBinary };

struct BundleSpec {
    QString name = QStringLiteral("My App.app");  // the bundle's folder name
    PlistFormat format = PlistFormat::kXml;
    std::optional<QString> packageType = QStringLiteral("APPL");     // nullopt: no CFBundlePackageType
    std::optional<QString> bundleVersion = QStringLiteral("1.2.3");  // nullopt: no CFBundleVersion
    bool oldSparkleKeys = false;  // SUFeedURL and SUPublicDSAKeyFile entries
    bool byteOrderMark = false;   // an XML Info.plist that starts with a UTF-8 byte-order mark
    bool withInfoPlist = true;
    bool withMacOSFolder = true;
    bool withResourcesFolder = true;
};

// The XML text of the Info.plist that MakeBundle writes for these settings: one entry a line pair, tab
// indented, line feeds, the old Sparkle entries (if any) right after CFBundleName.
QByteArray InfoPlistXml(const BundleSpec& spec);
// The same dictionary as a binary property list.
QByteArray InfoPlistBinary(const BundleSpec& spec);

// Makes the bundle inside parentFolder (created if needed); returns its path.
QString MakeBundle(const QString& parentFolder, const BundleSpec& spec = {});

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
void WriteFile(const QString& path, const QByteArray& content, int mode = 0644);

}  // namespace fixture
