#include <gtest/gtest.h>
#include <plist/plist.h>

#include <QTemporaryDir>

#include "logic/bundle/bundle_inspection.h"
#include "support/bundle_fixture.h"

namespace {

using Entries = std::vector<std::pair<QString, QString>>;

TEST(BundleNames, VersionKeepsTheFirstThreeFieldsOfCFBundleVersion) {
    const std::pair<QString, QString> cases[] = {
        {"2.0.5", "2.0.5"}, {"1.2", "1.2."}, {"1", "1.."}, {"1.2.3.4", "1.2.3"}, {"", ".."}, {"3b1", "3b1.."},
    };
    for (const auto& [bundleVersion, expected] : cases) {
        EXPECT_EQ(bundle::VersionFromBundleVersion(bundleVersion), expected) << bundleVersion.toStdString();
    }
}

TEST(BundleNames, ProgramNameEndsBeforeTheFirstDotApp) {
    const std::pair<QString, QString> cases[] = {
        {"Foo.apple.app", "Foo"}, {"My App.app", "My App"},
        {"My App", "My App"},  // a display name that hides the extension
        {"Shout.APP", "Shout"},   {QString::fromUtf8("Café Crème.app"), QString::fromUtf8("Café Crème")},
    };
    for (const auto& [displayName, expected] : cases) {
        EXPECT_EQ(bundle::ProgramName(displayName), expected) << displayName.toStdString();
    }
}

TEST(BundleNames, DisplayNameAndReleaseFolderOfBundlesAndDocuments) {
    EXPECT_EQ(bundle::DisplayName("/home/me/Apps/My App.app/"), "My App.app");
    EXPECT_EQ(bundle::DisplayName("/home/me/Apps/Notes.txt"), "Notes.txt");
    EXPECT_EQ(bundle::ReleaseFolderOf("/home/me/Apps/My App.app/"), "/home/me/Apps/");
    // A document's path has no final separator: the folder above its parent, as the rule counts fields.
    EXPECT_EQ(bundle::ReleaseFolderOf("/home/me/Apps/Notes.txt"), "/home/me/");
}

TEST(RemoveEntry, RemovesTheKeyAndItsValueWithTheirLines) {
    const struct {
        const char* text;
        const char* key;
        const char* expected;
    } cases[] = {
        {"<dict>\n\t<key>SUFeedURL</key>\n\t<string>http://x</string>\n\t<key>A</key>\n</dict>\n",
         "SUFeedURL", "<dict>\n\t<key>A</key>\n</dict>\n"},
        {"<dict>\r\n<key>sufeedurl</key>\r\n<string>x</string>\r\n</dict>\r\n", "SUFeedURL",
         "<dict>\r\n</dict>\r\n"},
        {"<dict>\r<key>SUFeedURL</key>\r<string>x</string>\r</dict>", "SUFeedURL", "<dict>\r</dict>"},
        {"<key>SUFeedURL</key>\n<string>x</string>", "SUFeedURL", ""},
        {"<dict>\n  <key>SUPublicDSAKeyFile</key>\n  <string/>\n</dict>", "SUPublicDSAKeyFile",
         "<dict>\n</dict>"},
        // Key and value on one line: only that line goes; the next entry stays whole.
        {"<dict>\n<key>SUFeedURL</key><string>http://x</string>\n<key>A</key>\n<string>a</string>\n",
         "SUFeedURL", "<dict>\n<key>A</key>\n<string>a</string>\n"},
        // A whole list on one line loses the entry only.
        {"<plist><dict><key>A</key><string>a</string><key>SUFeedURL</key> <string>x</string><key>B</key>"
         "<true/></dict></plist>",
         "SUFeedURL", "<plist><dict><key>A</key><string>a</string><key>B</key><true/></dict></plist>"},
        // The name elsewhere, in a comment or a value, is no entry.
        {"<!-- SUFeedURL is set below -->\n<dict>\n<key>Help</key>\n<string>see SUFeedURL</string>\n"
         "<key>SUFeedURL</key>\n<string>x</string>\n</dict>\n",
         "SUFeedURL",
         "<!-- SUFeedURL is set below -->\n<dict>\n<key>Help</key>\n<string>see "
         "SUFeedURL</string>\n</dict>\n"},
        {"<dict>\n<key>Other</key>\n<string>SUFeedURL</string>\n", "SUFeedURL",
         "<dict>\n<key>Other</key>\n<string>SUFeedURL</string>\n"},
        // Only the first entry.
        {"<key>SUFeedURL</key>\n<string>1</string>\n<key>SUFeedURL</key>\n<string>2</string>\n", "SUFeedURL",
         "<key>SUFeedURL</key>\n<string>2</string>\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bundle::RemoveEntry(QString::fromUtf8(c.text), c.key), QString::fromUtf8(c.expected))
            << c.text;
    }
}

class ReadInfoPlist : public ::testing::Test {
protected:
    QTemporaryDir folder;
};

TEST_F(ReadInfoPlist, ReadsEveryEntryOfAnXmlListAsText) {
    fixture::BundleSpec spec;
    spec.oldSparkleKeys = true;
    const QString bundle = fixture::MakeBundle(folder.path(), spec);
    const auto info = bundle::ReadInfoPlist(bundle);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->text, QString::fromUtf8(fixture::InfoPlistXml(spec)));
    const Entries expected = {
        {"CFBundleDevelopmentRegion", "English"},
        {"CFBundleExecutable", "My App"},
        {"CFBundleName", "My App"},
        {"SUFeedURL", "http://old.example/feed.xml"},
        {"SUPublicDSAKeyFile", "old_pub.pem"},
        {"CFBundlePackageType", "APPL"},
        {"CFBundleSignature", "????"},
        {"CFBundleVersion", "1.2.3"},
        {"CFBundleIdentifier", "com.example.MyApp"},
    };
    EXPECT_EQ(info->entries, expected);
}

TEST_F(ReadInfoPlist, TurnsABinaryListIntoItsXmlText) {
    fixture::BundleSpec spec;
    spec.format = fixture::PlistFormat::kBinary;
    spec.name = QString::fromUtf8("Café Crème.app");
    const QString bundle = fixture::MakeBundle(folder.path(), spec);
    const auto info = bundle::ReadInfoPlist(bundle);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->text.startsWith("<?xml")) << info->text.left(40).toStdString();
    EXPECT_TRUE(info->text.contains(QString::fromUtf8("<string>Café Crème</string>")));
    EXPECT_FALSE(info->text.contains("bplist"));
    ASSERT_EQ(info->entries.size(), 7u);
    EXPECT_EQ(info->entries[1],
              std::make_pair(QString("CFBundleExecutable"), QString::fromUtf8("Café Crème")));
}

TEST_F(ReadInfoPlist, AcceptsAByteOrderMarkAndReadsNonStringValuesAsEmpty) {
    fixture::BundleSpec spec;
    spec.byteOrderMark = true;
    const QString bomBundle = fixture::MakeBundle(folder.path(), spec);
    const auto withBom = bundle::ReadInfoPlist(bomBundle);
    ASSERT_TRUE(withBom);
    EXPECT_EQ(withBom->entries.size(), 7u);
    EXPECT_TRUE(withBom->text.contains("<dict>"));

    spec.name = "Typed.app";
    const QString typed = fixture::MakeBundle(folder.path(), spec);
    fixture::WriteFile(typed + "Contents/Info.plist",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                       "<key>CFBundleVersion</key><integer>3</integer>\n"
                       "<key>LSItems</key><array><string>x</string></array>\n"
                       "<key>CFBundlePackageType</key><string>APPL</string>\n</dict>\n</plist>\n");
    const auto info = bundle::ReadInfoPlist(typed);
    ASSERT_TRUE(info);
    const Entries expected = {{"CFBundleVersion", ""}, {"LSItems", ""}, {"CFBundlePackageType", "APPL"}};
    EXPECT_EQ(info->entries, expected);
}

TEST_F(ReadInfoPlist, GivesNothingForWhatIsNoBundleWithADictionary) {
    EXPECT_FALSE(bundle::ReadInfoPlist(fixture::MakeDocument(folder.path())));
    EXPECT_FALSE(bundle::ReadInfoPlist(folder.path() + "/Missing.app/"));

    fixture::BundleSpec spec;
    spec.name = "Bare.app";
    spec.withInfoPlist = false;
    EXPECT_FALSE(bundle::ReadInfoPlist(fixture::MakeBundle(folder.path(), spec)));

    const std::pair<const char*, QByteArray> broken[] = {
        {"Garbage.app", "this is not a property list"},
        {"Empty.app", ""},
        {"Array.app",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>"},
        {"Truncated.app", fixture::InfoPlistBinary({}).left(20)},
    };
    for (const auto& [name, content] : broken) {
        spec.name = name;
        spec.withInfoPlist = true;
        const QString bundle = fixture::MakeBundle(folder.path(), spec);
        fixture::WriteFile(bundle + "Contents/Info.plist", content);
        EXPECT_FALSE(bundle::ReadInfoPlist(bundle)) << name;
    }
}

}  // namespace
