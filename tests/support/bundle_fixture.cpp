/*
 * Builds bundle, framework and plain-file trees on disk for tests, writes files with exact modes,
 * and reads a tree back as text. Entries turns a BundleSpec into ordered key/value pairs that both
 * InfoPlistXml and InfoPlistBinary serialize, so the two formats hold the same dictionary.
 * MakeBundle and MakeSparkleCocoa are built from MakeFolder, WriteFile, MakeSymlink and
 * MakeFramework, which report problems as gtest failures. DescribeTree lists a tree as sorted
 * lines so a test can compare a whole layout at once.
 */
#include "support/bundle_fixture.h"

#include <gtest/gtest.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

namespace fixture {

namespace {

namespace fs = std::filesystem;

QString WithSlash(const QString& path) { return path.endsWith('/') ? path : path + '/'; }

std::vector<std::pair<QString, QString>> Entries(const BundleSpec& spec) {
    QString baseName = spec.name;
    // ".app" is dropped case-insensitively, as MakeBundle does for the executable's name, so
    // CFBundleExecutable names the file in Contents/MacOS.
    if (baseName.endsWith(".app", Qt::CaseInsensitive)) baseName.chop(4);
    std::vector<std::pair<QString, QString>> entries = {
        {"CFBundleDevelopmentRegion", "English"},
        {"CFBundleExecutable", baseName},
        {"CFBundleName", baseName},
    };
    // With both oldSparkleKeys and feedUrl set, the list holds two SUFeedURL and two
    // SUPublicDSAKeyFile pairs, the old ones first.
    if (spec.oldSparkleKeys) {
        entries.emplace_back("SUFeedURL", "http://old.example/feed.xml");
        entries.emplace_back("SUPublicDSAKeyFile", "old_pub.pem");
    }
    if (spec.feedUrl) {
        entries.emplace_back("SUFeedURL", *spec.feedUrl);
        entries.emplace_back("SUPublicDSAKeyFile", "dsa_pub.pem");
    }
    if (!spec.edPublicKey.isEmpty()) entries.emplace_back("SUPublicEDKey", spec.edPublicKey);
    if (spec.packageType) entries.emplace_back("CFBundlePackageType", *spec.packageType);
    entries.emplace_back("CFBundleSignature", "????");
    if (spec.bundleVersion) entries.emplace_back("CFBundleVersion", *spec.bundleVersion);
    if (spec.shortVersion) entries.emplace_back("CFBundleShortVersionString", *spec.shortVersion);
    // simplified collapses blank runs to one space and remove drops the spaces: "My App" gives
    // "com.example.MyApp".
    entries.emplace_back("CFBundleIdentifier",
                         spec.identifier.value_or("com.example." + baseName.simplified().remove(' ')));
    return entries;
}

QString XmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// A gtest ASSERT in a void helper returns only from that helper, so its caller goes on after a
// failure.
void MakeFolder(const QString& path) { ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString(); }

}  // namespace

void MakeSymlink(const QString& target, const QString& linkPath) {
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(linkPath).constData()), 0)
        << linkPath.toStdString();
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void WriteFile(const QString& path, const QByteArray& content, int mode) {
    MakeFolder(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
    file.close();
    // The mode is set after writing and closing, so a read-only mode such as 0444 does not block
    // the write, and chmod gives the exact mode without the umask applied at creation.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)), 0);
}

QByteArray InfoPlistXml(const BundleSpec& spec) {
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n");
    for (const auto& [key, value] : Entries(spec)) {
        xml += "\t<key>" + XmlEscaped(key) + "</key>\n";
        xml += "\t<string>" + XmlEscaped(value) + "</string>\n";
    }
    xml += "</dict>\n</plist>\n";
    QByteArray bytes = xml.toUtf8();
    if (spec.byteOrderMark) bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

QByteArray InfoPlistBinary(const BundleSpec& spec) {
    plist_t root = plist_new_dict();
    for (const auto& [key, value] : Entries(spec)) {
        // The dictionary takes ownership of each new string node, so freeing root releases them
        // too.
        plist_dict_set_item(root, key.toUtf8().constData(), plist_new_string(value.toUtf8().constData()));
    }
    char* data = nullptr;
    uint32_t length = 0;
    // plist_to_bin allocates its output, which is copied into bytes before plist_to_bin_free
    // releases it.
    plist_to_bin(root, &data, &length);
    QByteArray bytes(data, static_cast<qsizetype>(length));
    plist_to_bin_free(data);
    plist_free(root);
    return bytes;
}

QString MakeBundle(const QString& parentFolder, const BundleSpec& spec) {
    const QString bundle = WithSlash(parentFolder) + spec.name + "/";
    MakeFolder(bundle + "Contents");
    // The framework goes inside Contents/MacOS, so updateComponent has an effect only with
    // withMacOSFolder.
    if (spec.withMacOSFolder) {
        MakeFolder(bundle + "Contents/MacOS");
        QString executable = spec.name;
        if (executable.endsWith(".app", Qt::CaseInsensitive)) executable.chop(4);
        WriteFile(bundle + "Contents/MacOS/" + executable, spec.executable, 0755);
        if (!spec.updateComponent.isEmpty())
            MakeFramework(bundle + "Contents/MacOS/", "Sparkle", spec.updateComponent);
    }
    if (spec.withResourcesFolder) {
        MakeFolder(bundle + "Contents/Resources");
        // ReadFile gives empty bytes for an unreadable path, and an empty dsa_pub.pem is then
        // written.
        if (!spec.publicKey.isEmpty())
            WriteFile(bundle + "Contents/Resources/dsa_pub.pem", ReadFile(spec.publicKey));
    }
    if (spec.withInfoPlist) {
        // A set infoPlist takes precedence over the generated dictionary in either format.
        const QByteArray plist = spec.infoPlist                     ? *spec.infoPlist
                                 : spec.format == PlistFormat::kXml ? InfoPlistXml(spec)
                                                                    : InfoPlistBinary(spec);
        WriteFile(bundle + "Contents/Info.plist", plist);
    }
    return bundle;
}

QString MakeFramework(const QString& parentFolder, const QString& name, const QByteArray& binary,
                      bool resources) {
    const QString framework = WithSlash(parentFolder) + name + ".framework/";
    WriteFile(framework + "Versions/A/" + name, binary, 0755);
    // The link targets are relative: Versions/Current points to its sibling A, and the top-level
    // links go through Versions/Current.
    MakeSymlink("A", framework + "Versions/Current");
    MakeSymlink("Versions/Current/" + name, framework + name);
    if (resources) {
        MakeFolder(framework + "Versions/A/Resources");
        MakeSymlink("Versions/Current/Resources", framework + "Resources");
    }
    return framework;
}

QString MakeDocument(const QString& parentFolder, const QString& name) {
    MakeFolder(parentFolder);
    const QString path = WithSlash(parentFolder) + name;
    WriteFile(path, "Just a document, not a bundle.\n");
    return path;
}

SparkleFolder MakeSparkleCocoa(const QString& parentFolder, const SparkleSpec& spec) {
    SparkleFolder sparkle;
    sparkle.folder = WithSlash(parentFolder) + "Sparkle Cocoa/";
    sparkle.framework = MakeFramework(sparkle.folder, "Sparkle", "not really a library\n", true);
    const QString resources = sparkle.framework + "Versions/A/Resources/";
    WriteFile(resources + "Info.plist", "<plist><dict></dict></plist>\n", 0644);
    WriteFile(resources + "en.lproj/Sparkle.strings", "\"OK\" = \"OK\";\n", 0444);

    const QString scripts =
        QStringLiteral(TEST_SOURCE_DIR) +
        (spec.legacyScripts ? "/fixtures/legacy_sparkle_scripts/" : "/fixtures/sparkle_scripts/");
    if (spec.generateKeysScript) {
        WriteFile(sparkle.folder + "generate_keys.rb", ReadFile(scripts + "generate_keys.rb"), 0755);
    }
    if (spec.signUpdateScript) {
        WriteFile(sparkle.folder + "sign_update.rb", ReadFile(scripts + "sign_update.rb"), 0755);
    }
    // Each marker key names its folder, so a test can tell which folder a copied key came from.
    if (spec.privateKey)
        WriteFile(sparkle.folder + "dsa_priv.pem", ("private key of " + sparkle.folder).toUtf8());
    if (spec.publicKey)
        WriteFile(sparkle.folder + "dsa_pub.pem", ("public key of " + sparkle.folder).toUtf8());
    return sparkle;
}

bool GenerateRealKeys(const SparkleFolder& sparkle) {
    QProcess process;
    process.setWorkingDirectory(sparkle.folder);
    // The script runs directly, so it needs the executable bit that WriteFile gave it.
    // waitForFinished(-1) has no time limit and returns false if the process never started.
    process.start(sparkle.folder + "generate_keys.rb", {});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) return false;
    return QFile::exists(sparkle.folder + "dsa_priv.pem") && QFile::exists(sparkle.folder + "dsa_pub.pem");
}

QStringList DescribeTree(const QString& root) {
    QStringList lines;
    const fs::path base(QFile::encodeName(root).toStdString());
    std::error_code error;
    // The iterator does not descend through symbolic links to folders, so a link shows as one
    // line; an iterator error ends the listing.
    for (auto it = fs::recursive_directory_iterator(base, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path relative = it->path().lexically_relative(base);
        struct stat info {};
        // lstat describes a link itself, not its target; an item it cannot read is left out.
        if (::lstat(it->path().c_str(), &info) != 0) continue;
        const QString mode = QString::number(info.st_mode & 07777, 8);
        QString line = QFile::decodeName(relative.c_str());
        if (S_ISLNK(info.st_mode)) {
            line += " link -> " + QFile::decodeName(fs::read_symlink(it->path(), error).c_str());
        } else if (S_ISDIR(info.st_mode)) {
            line += " folder " + mode;
        } else {
            const QByteArray content = ReadFile(QFile::decodeName(it->path().c_str()));
            // A file is told apart by the first 12 hex digits of the SHA-1 of its content, so
            // equal content gives equal lines.
            line += " file " + mode + " " +
                    QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex().left(12);
        }
        lines << line;
    }
    // Sorting makes the result independent of the order in which the file system returns entries.
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace fixture
