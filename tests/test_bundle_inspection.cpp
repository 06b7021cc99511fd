/*
 * Tests the reading and editing of an application bundle's Info.plist. Several helpers derive
 * names from the bundle path and version, and RemoveEntry removes one key with its value from the
 * text. ReadInfoPlist gives the list's XML text with its top-level entries as key and text pairs,
 * or nothing, optionally with a message, and HasSparkleEntries checks two keys strictly. Bundles
 * come from the fixture's MakeBundle, and their Info.plist is then overwritten with the content
 * under test. A small builder assembles binary property lists object by object, so that hostile
 * shapes such as shared references and deep nesting fit in a few hundred bytes. Messages are
 * compared in the language set by TamselBasic::Langage, English at 0 and French at 1.
 */
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <sys/stat.h>

#include <QTemporaryDir>

#include <cstdint>
#include <optional>

#include "logic/bundle/bundle_inspection.h"
#include "logic/l10n/tamsel_basic.h"
#include "support/bundle_fixture.h"

namespace {

using Entries = std::vector<std::pair<QString, QString>>;

TEST(BundleNames, VersionKeepsTheFirstThreeFieldsOfCFBundleVersion) {
    // Each case gives three dot-separated fields: missing ones are empty, so "1.2" gives "1.2."
    // and "" gives "..". A fourth field is dropped, and fields are not checked to be numbers, as
    // "3b1" shows.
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
    // A bundle path ends with a separator, so the release folder is the one that holds the bundle.
    EXPECT_EQ(bundle::ReleaseFolderOf("/home/me/Apps/My App.app/"), "/home/me/Apps/");
    // A document's path has no final separator: the folder above its parent, as the rule counts fields.
    EXPECT_EQ(bundle::ReleaseFolderOf("/home/me/Apps/Notes.txt"), "/home/me/");
}

TEST(RemoveEntry, RemovesTheKeyAndItsValueWithTheirLines) {
    // The key matches without regard to case, so "sufeedurl" goes. Lines may end in LF, CRLF or
    // CR, and what remains keeps its own endings. A text that is only the entry becomes empty, and
    // a self-closing <string/> counts as a value.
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
        // The result must match byte for byte, indentation and line endings included.
        EXPECT_EQ(bundle::RemoveEntry(QString::fromUtf8(c.text), c.key), QString::fromUtf8(c.expected))
            << c.text;
    }
}

class ReadInfoPlist : public ::testing::Test {
protected:
    // Each test's bundles are made inside this folder and deleted with it.
    QTemporaryDir folder;
};

TEST_F(ReadInfoPlist, ReadsEveryEntryOfAnXmlListAsText) {
    fixture::BundleSpec spec;
    spec.oldSparkleKeys = true;
    const QString bundle = fixture::MakeBundle(folder.path(), spec);
    const auto info = bundle::ReadInfoPlist(bundle);
    ASSERT_TRUE(info);
    // For an XML list the text is the file's own text, unchanged.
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
    // Compared as an ordered vector, so the order of entries counts as well as their values; the
    // two Sparkle keys asked for by oldSparkleKeys appear among them.
    EXPECT_EQ(info->entries, expected);
}

TEST_F(ReadInfoPlist, TurnsABinaryListIntoItsXmlText) {
    fixture::BundleSpec spec;
    spec.format = fixture::PlistFormat::kBinary;
    spec.name = QString::fromUtf8("Café Crème.app");
    const QString bundle = fixture::MakeBundle(folder.path(), spec);
    const auto info = bundle::ReadInfoPlist(bundle);
    ASSERT_TRUE(info);
    // A binary list comes back as XML text, with no trace of the binary form left.
    EXPECT_TRUE(info->text.startsWith("<?xml")) << info->text.left(40).toStdString();
    EXPECT_TRUE(info->text.contains(QString::fromUtf8("<string>Café Crème</string>")));
    EXPECT_FALSE(info->text.contains("bplist"));
    ASSERT_EQ(info->entries.size(), 7u);
    // The accented value survives the conversion from binary to text.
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
    // The list is overwritten with one holding an integer and an array among its values.
    fixture::WriteFile(typed + "Contents/Info.plist",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                       "<key>CFBundleVersion</key><integer>3</integer>\n"
                       "<key>LSItems</key><array><string>x</string></array>\n"
                       "<key>CFBundlePackageType</key><string>APPL</string>\n</dict>\n</plist>\n");
    const auto info = bundle::ReadInfoPlist(typed);
    ASSERT_TRUE(info);
    // Non-string values keep their key but read as empty text, and the string after them still
    // reads.
    const Entries expected = {{"CFBundleVersion", ""}, {"LSItems", ""}, {"CFBundlePackageType", "APPL"}};
    EXPECT_EQ(info->entries, expected);
}

TEST_F(ReadInfoPlist, GivesNothingForWhatIsNoBundleWithADictionary) {
    // A plain document and a path with nothing behind it both give nothing.
    EXPECT_FALSE(bundle::ReadInfoPlist(fixture::MakeDocument(folder.path())));
    EXPECT_FALSE(bundle::ReadInfoPlist(folder.path() + "/Missing.app/"));

    fixture::BundleSpec spec;
    spec.name = "Bare.app";
    spec.withInfoPlist = false;
    EXPECT_FALSE(bundle::ReadInfoPlist(fixture::MakeBundle(folder.path(), spec)));

    // Each is written into a bundle of its own: text no reader takes, an empty file, a list whose
    // top is an array rather than a dictionary, and a binary list cut after 20 bytes.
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

// A binary property list put together object by object: each object's bytes, with references to
// other objects as 4-byte indexes (Ref). The last object is the top one.
QByteArray Ref(std::uint32_t index) {
    QByteArray bytes;
    // Most significant byte first: Ref(258) gives the bytes 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((index >> shift) & 0xFF);
    return bytes;
}

QByteArray Marker(int type, std::uint32_t count) {
    // A count below 15 shares the byte with the type: Marker(0x5, 3) is the single byte 0x53. From
    // 15 up the low half is 0x0F and the count follows in four bytes after one more byte:
    // Marker(0xA, 20) gives AF 12 00 00 00 14.
    if (count < 15) return QByteArray(1, static_cast<char>((type << 4) | static_cast<int>(count)));
    return QByteArray(1, static_cast<char>((type << 4) | 0x0F)) + '\x12' + Ref(count);
}

QByteArray Ascii(const QByteArray& text) {
    // The count is text.size(), in bytes, so each character takes one byte.
    return Marker(0x5, static_cast<std::uint32_t>(text.size())) + text;
}

QByteArray Utf16(const std::u16string& text) {
    // The count is in UTF-16 units, and each unit is stored high byte first.
    QByteArray bytes = Marker(0x6, static_cast<std::uint32_t>(text.size()));
    for (const char16_t unit : text)
        bytes += static_cast<char>(unit >> 8) + QByteArray(1, static_cast<char>(unit & 0xFF));
    return bytes;
}

QByteArray Array(const std::vector<std::uint32_t>& items) {
    QByteArray bytes = Marker(0xA, static_cast<std::uint32_t>(items.size()));
    for (const std::uint32_t item : items) bytes += Ref(item);
    return bytes;
}

QByteArray Dict(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& entries) {
    QByteArray bytes = Marker(0xD, static_cast<std::uint32_t>(entries.size()));
    // All the keys' indexes come first, then the values' indexes in the same order.
    for (const auto& entry : entries) bytes += Ref(entry.first);
    for (const auto& entry : entries) bytes += Ref(entry.second);
    return bytes;
}

QByteArray BinaryList(const std::vector<QByteArray>& objects) {
    // Objects follow the eight-byte header; offsets record where each begins, the first at 8.
    QByteArray list = "bplist00";
    std::vector<std::uint32_t> offsets;
    for (const QByteArray& object : objects) {
        offsets.push_back(static_cast<std::uint32_t>(list.size()));
        list += object;
    }
    const auto table = static_cast<std::uint32_t>(list.size());
    // The offset table holds one four-byte position per object, in object order.
    for (const std::uint32_t offset : offsets) list += Ref(offset);
    // After a fixed eight-byte prefix, the trailer gives the object count, the index of the top
    // object (the last) and the table's position, each padded to eight bytes.
    list += QByteArray(6, '\0') + '\x04' + '\x04';
    list += QByteArray(4, '\0') + Ref(static_cast<std::uint32_t>(objects.size()));
    list += QByteArray(4, '\0') + Ref(static_cast<std::uint32_t>(objects.size() - 1));
    list += QByteArray(4, '\0') + Ref(table);
    return list;
}

// An application's dictionary whose "Extra" entry is the object at index extra; objects 0 to 2 are
// the texts it needs, so a list's own objects start at 3.
QByteArray ApplicationWith(std::vector<QByteArray> objects, std::uint32_t extra) {
    // Keys at 0 and 2 and values at 1 and extra: CFBundlePackageType is APPL, and Extra points at
    // the caller's object.
    objects.push_back(Dict({{0, 1}, {2, extra}}));
    return BinaryList(objects);
}

std::vector<QByteArray> ApplicationTexts() {
    return {Ascii("CFBundlePackageType"), Ascii("APPL"), Ascii("Extra")};
}

QByteArray XmlApplication(const QByteArray& extra) {
    // The same two entries as XML, with extra inserted raw as the Extra value, so it may carry any
    // bytes.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "<key>CFBundlePackageType</key>\n<string>APPL</string>\n<key>Extra</key>\n" +
           extra + "\n</dict>\n</plist>\n";
}

QByteArray SharedReferences(int levels, int uses = 2, const QByteArray& leaf = "leaf") {
    // Each array holds the next uses times: uses^levels leaves once the references are followed.
    std::vector<QByteArray> objects = ApplicationTexts();
    // With levels 2 and uses 2, the array at 3 holds 4 twice and the array at 4 holds 5 twice. The
    // leaf is 5 and the dictionary 6, so Extra expands to 2^2 = 4 leaves though only one is
    // stored.
    for (int i = 0; i < levels; ++i) {
        // objects.size() is this array's own index, so the +1 names the object pushed next.
        const auto next = static_cast<std::uint32_t>(objects.size() + 1);
        objects.push_back(Array(std::vector<std::uint32_t>(static_cast<std::size_t>(uses), next)));
    }
    objects.push_back(Ascii(leaf));
    return ApplicationWith(objects, 3);
}

QByteArray NestedBinaryArrays(int depth) {
    std::vector<QByteArray> objects = ApplicationTexts();
    for (int i = 0; i < depth; ++i)
        objects.push_back(Array({static_cast<std::uint32_t>(objects.size() + 1)}));
    objects.push_back(Array({}));
    return ApplicationWith(objects, 3);
}

TEST_F(ReadInfoPlist, HostileListsAreReadOrRefusedWithAMessageNeverACrash) {
    TamselBasic::Langage = 0;
    const QString tooComplex = "is nested too deeply or holds too many elements";
    const QString unwritable = "holds a control character that an XML property list cannot carry";
    const QString tooLargeAsXml = "would become an Info.plist text of more than 8 MB";
    // The NUL cases give their lengths, 20 bytes and 3 units, because a plain literal would end at
    // the NUL. The U+FFFF literal is split so that "b" is not read as one more hexadecimal digit
    // of the escape. The last case's dictionary points at object 7 when only three exist.
    const struct {
        const char* name;
        QByteArray content;
        bool read;        // a dictionary comes back
        QString problem;  // else: a piece of the message, or empty for the "not an application" path
        std::optional<QString> extraValue;  // when read and known: the value of "Extra"
    } cases[] = {
        // Refused when opened: no XML reader, nor the check at Save, would take the text back.
        {"NUL in an XML string",
         XmlApplication(QByteArray("<string>a\0b</string>", 20)),
         false,
         unwritable,
         {}},
        {"ESC in an XML string", XmlApplication("<string>a\x1B[0mb</string>"), false, unwritable, {}},
        {"NUL as a reference", XmlApplication("<string>a&#0;b</string>"), false, unwritable, {}},
        {"ESC as a hexadecimal reference",
         XmlApplication("<string>a&#x1b;b</string>"),
         false,
         unwritable,
         {}},
        {"U+FFFF in an XML string",
         XmlApplication("<string>a\xEF\xBF\xBF"
                        "b</string>"),
         false,
         unwritable,
         {}},
        {"characters XML carries, written out and as references",
         XmlApplication("<string>\tA&#233;&#xE9;&#x1F600;\xEF\xBF\xBD</string>"),
         true,
         {},
         QString::fromUtf8("\tAéé\U0001F600\uFFFD")},
        {"NUL in a binary UTF-16 string",
         ApplicationWith({Ascii("CFBundlePackageType"), Ascii("APPL"), Ascii("Extra"),
                          Utf16(std::u16string(u"a\u0000b", 3))},
                         3),
         false,
         unwritable,
         {}},
        {"control character in a binary key",
         BinaryList({Ascii("CFBundle\x01Type"), Ascii("APPL"), Dict({{0, 1}})}),
         false,
         unwritable,
         {}},
        {"100,000 nested XML arrays",
         XmlApplication(QByteArray("<array>").repeated(100000) + QByteArray("</array>").repeated(100000)),
         false,
         tooComplex,
         {}},
        {"100,000 nested binary arrays", NestedBinaryArrays(100000), false, tooComplex, {}},
        {"shared references worth 2^40 nodes", SharedReferences(40), false, tooLargeAsXml, {}},
        // 329 bytes that the library would turn into 3^12 strings: some 80 MB of XML.
        {"shared references worth 3^12 texts of 100 characters",
         SharedReferences(12, 3, QByteArray(100, 'x')),
         false,
         tooLargeAsXml,
         {}},
        {"shared references worth 4^8 texts of 20 characters, 3 MB as XML",
         SharedReferences(8, 4, QByteArray(20, 'x')),
         true,
         {},
         {}},
        {"shared references worth 2^10 nodes", SharedReferences(10), true, {}, {}},
        {"200 nested XML arrays, and arrays in a comment",
         XmlApplication("<!-- <array> <array> -->" + QByteArray("<array>").repeated(200) + "<array/><dict/>" +
                        QByteArray("</array>").repeated(200)),
         true,
         {},
         {}},
        {"a reference past the objects",
         BinaryList({Ascii("CFBundlePackageType"), Ascii("APPL"), Dict({{0, 7}})}),
         false,
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::BundleSpec spec;
        spec.name = "Hostile.app";
        // Each case has its own folder named after it, so no two bundles share a path.
        const QString bundle = fixture::MakeBundle(folder.path() + "/" + c.name, spec);
        fixture::WriteFile(bundle + "Contents/Info.plist", c.content);
        QString problem;
        const auto info = bundle::ReadInfoPlist(bundle, &problem);
        EXPECT_EQ(info.has_value(), c.read);
        if (c.read) {
            ASSERT_TRUE(info);
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            // A read list holds only the two top-level entries, however deep Extra's value goes.
            ASSERT_EQ(info->entries.size(), 2u);
            EXPECT_EQ(info->entries[0], std::make_pair(QString("CFBundlePackageType"), QString("APPL")));
            if (c.extraValue) {
                EXPECT_EQ(info->entries[1].second, *c.extraValue);
            }
        } else if (c.problem.isEmpty()) {
            // A refusal on the plain path brings no message at all.
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        } else {
            EXPECT_TRUE(problem.contains(c.problem)) << problem.toStdString();
            // The message names the file as well as the fault.
            EXPECT_TRUE(problem.contains(bundle + "Contents/Info.plist")) << problem.toStdString();
        }
    }
}

TEST_F(ReadInfoPlist, ABinaryListIsAdmittedOnlyWhenItsXmlTextCanBeSavedAndReadAgain) {
    TamselBasic::Langage = 0;
    // 4^8 texts: from some 3 MB of XML at 20 characters to some 12 MB at 160, across the limit.
    for (const int leaf : {20, 60, 100, 120, 160}) {
        SCOPED_TRACE(leaf);
        fixture::BundleSpec spec;
        spec.name = "Shared.app";
        const QString bundle = fixture::MakeBundle(folder.path() + "/" + QString::number(leaf), spec);
        const QString path = bundle + "Contents/Info.plist";
        // 4^8 = 65536 leaves of leaf characters each.
        fixture::WriteFile(path, SharedReferences(8, 4, QByteArray(leaf, 'x')));
        QString problem;
        const auto info = bundle::ReadInfoPlist(bundle, &problem);
        if (!info) {
            EXPECT_EQ(problem,
                      QString("The file \"%1\" would become an Info.plist text of more than 8 MB: it "
                              "holds too many elements, or uses its shared parts too often.")
                          .arg(path));
            // Only sizes above the smallest may be refused, and then with this exact message.
            EXPECT_GT(leaf, 20);
            continue;
        }
        const QByteArray saved = info->text.toUtf8();
        // What was admitted must fit the limit once saved as UTF-8, and reading the saved text
        // again must give the same entries.
        EXPECT_LE(saved.size(), bundle::kMaxInfoPlistSize);
        fixture::WriteFile(path, saved);
        const auto again = bundle::ReadInfoPlist(bundle, &problem);
        ASSERT_TRUE(again) << problem.toStdString();
        EXPECT_EQ(again->entries, info->entries);
    }
}

// An Info.plist whose one string value is name, in the encoding its declaration names.
QByteArray DeclaredList(const char* encoding, const QByteArray& name) {
    // The name's bytes are inserted unconverted, so each case supplies them already in the
    // declared encoding.
    return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding +
           "\"?>\n<plist version=\"1.0\">\n<dict>\n<key>CFBundleName</key>\n<string>" + name +
           "</string>\n</dict>\n</plist>\n";
}

QByteArray Utf16WithMark(const QString& text) {
    // The byte order mark of little-endian UTF-16; each unit then follows low byte first, so "A"
    // gives 41 00.
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text)
        bytes += QByteArray(1, static_cast<char>(c.unicode() & 0xFF)) + static_cast<char>(c.unicode() >> 8);
    return bytes;
}

TEST_F(ReadInfoPlist, AListInAnotherEncodingIsReadByItsDeclarationAndBecomesUtf8) {
    TamselBasic::Langage = 0;
    const QString cafe = QString::fromUtf8("Café © €");
    // An empty expected name marks a refusal whose message must name encodingInMessage. The last
    // case loses its encoding attribute and is read as UTF-8 by default.
    const struct {
        const char* name;
        QByteArray content;
        QString expectedName;  // empty: refused
        QString encodingInMessage;
    } cases[] = {
        {"Latin-1", DeclaredList("ISO-8859-1", "Caf\xE9 \xA9"), QString::fromUtf8("Café ©"), {}},
        {"Latin-1 in single quotes",
         DeclaredList("iso-8859-1", "Caf\xE9").replace('"', '\''),
         QString::fromUtf8("Café"),
         {}},
        {"Windows code page", DeclaredList("windows-1252", "Caf\xE9 \xA9 \x80"), cafe, {}},
        {"UTF-16 with its mark",
         Utf16WithMark(QString::fromUtf8(DeclaredList("UTF-16", cafe.toUtf8()))),
         cafe,
         {}},
        {"UTF-8 declared in lower case", DeclaredList("utf-8", cafe.toUtf8()), cafe, {}},
        {"an encoding nobody knows", DeclaredList("x-no-such-encoding", "Caf\xE9"), {}, "x-no-such-encoding"},
        {"bytes that are no ASCII", DeclaredList("US-ASCII", "Caf\xE9"), {}, "US-ASCII"},
        {"bytes that are no UTF-8", DeclaredList("UTF-8", "Caf\xE9"), {}, "UTF-8"},
        {"bytes that are no UTF-8, no encoding declared",
         QByteArray(DeclaredList("UTF-8", "Caf\xE9")).replace(" encoding=\"UTF-8\"", ""),
         {},
         "UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::BundleSpec spec;
        spec.name = "Encoded.app";
        const QString bundle = fixture::MakeBundle(folder.path() + "/" + c.name, spec);
        const QString path = bundle + "Contents/Info.plist";
        fixture::WriteFile(path, c.content);
        QString problem;
        const auto info = bundle::ReadInfoPlist(bundle, &problem);
        if (c.expectedName.isEmpty()) {
            EXPECT_FALSE(info);
            const QString expected =
                c.encodingInMessage == "UTF-8"
                    ? QString(
                          "The file \"%1\" cannot be read as %2, the encoding of an XML text that declares "
                          "no other: it holds bytes that are not valid in it.")
                    : QString("The file \"%1\" cannot be read as %2, the encoding it declares.");
            EXPECT_EQ(problem, expected.arg(path, c.encodingInMessage));
            continue;
        }
        ASSERT_TRUE(info) << problem.toStdString();
        EXPECT_EQ(info->entries, (Entries{{"CFBundleName", c.expectedName}}));
        // The first line is lowered and single quotes made double, so only the encoding's name is
        // compared, not its spelling.
        const QString declaration = info->text.section('\n', 0, 0).toLower().replace('\'', '"');
        EXPECT_EQ(declaration, "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
        EXPECT_TRUE(info->text.contains("<string>" + c.expectedName + "</string>"));

        // The text is saved as UTF-8: read again, it says the same and needs no conversion.
        fixture::WriteFile(path, info->text.toUtf8());
        const auto again = bundle::ReadInfoPlist(bundle);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->entries, info->entries);
        EXPECT_EQ(again->text, info->text);
    }
}

TEST_F(ReadInfoPlist, OnlyARegularFileOfAtMost8MiBIsRead) {
    // Messages in French for this test.
    TamselBasic::Langage = 1;
    fixture::BundleSpec spec;
    spec.name = "Fifo.app";
    const QString fifo = fixture::MakeBundle(folder.path(), spec);
    const QString fifoPath = fifo + "Contents/Info.plist";
    ASSERT_TRUE(QFile::remove(fifoPath));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifoPath).constData(), 0644), 0);
    QString problem;
    EXPECT_FALSE(bundle::ReadInfoPlist(fifo, &problem));  // returns at once: nothing writes to the pipe
    EXPECT_TRUE(problem.isEmpty());

    spec.name = "Huge.app";
    const QString huge = fixture::MakeBundle(folder.path(), spec);
    QFile plist(huge + "Contents/Info.plist");
    ASSERT_TRUE(plist.open(QIODevice::ReadWrite));
    ASSERT_TRUE(plist.resize(bundle::kMaxInfoPlistSize + 1));  // sparse: no 8 MiB written
    plist.close();
    EXPECT_FALSE(bundle::ReadInfoPlist(huge, &problem));
    EXPECT_EQ(problem,
              QString::fromUtf8("Le fichier « %1 » est trop grand pour un Info.plist (plus de 8 Mo).")
                  .arg(huge + "Contents/Info.plist"));

    ASSERT_TRUE(plist.open(QIODevice::ReadWrite));
    ASSERT_TRUE(plist.resize(0));
    plist.write(fixture::InfoPlistXml(spec));  // at the limit's side of the line, a real list reads
    plist.close();
    problem.clear();
    EXPECT_TRUE(bundle::ReadInfoPlist(huge, &problem));
    EXPECT_TRUE(problem.isEmpty());
    // Reset so later tests compare English messages.
    TamselBasic::Langage = 0;
}

TEST(SparkleEntries, AStrictReaderFindsEachExactlyOnceWithTheFeedAddress) {
    // The feed as plain text; in the XML its & appears as &amp;, so the check compares decoded
    // values.
    const QString feed = "http://mySite/A&B/XMy_App.xml";
    const QString entries =
        "<key>SUFeedURL</key>\n<string>http://mySite/A&amp;B/XMy_App.xml</string>\n"
        "<key>SUPublicDSAKeyFile</key>\n<string>dsa_pub.pem</string>\n";
    // Found only in a well-formed list that holds each key once, spelt in exact case, with the
    // same feed. A DOCTYPE or a key left without a value elsewhere does not matter, but a comment
    // hides the entries and a second SUFeedURL makes them not found.
    const struct {
        QString text;
        bool found;
    } cases[] = {
        {"<plist>\n<dict>\n" + entries + "<key>A</key>\n<true/>\n</dict>\n</plist>\n", true},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE plist>\n<plist>\n<dict>\n<key>A</key>\n" + entries +
             "</dict>\n</plist>\n",
         true},
        {"<plist>\n<dict>\n" + entries + "\t<key>Dangling</key>\n</dict>\n</plist>\n", true},
        {"<plist>\n<dict>\n<!--" + entries + "-->\n</dict>\n</plist>\n", false},
        {"<plist>\n<dict>\n" + entries +
             "<key>SUFeedURL</key>\n<string>http://old/</string>\n</dict>\n</plist>\n",
         false},
        {"<plist>\n<dict>\n" + QString(entries).replace("A&amp;B", "C") + "</dict>\n</plist>\n", false},
        {"<plist>\n<dict>\n" + QString(entries).replace("SUFeedURL", "sufeedurl") + "</dict>\n</plist>\n",
         false},
        {"<plist>\n<dict>\n" + entries + "</dict>\n", false},  // not well-formed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bundle::HasSparkleEntries(c.text, feed), c.found) << c.text.toStdString();
    }
}

}  // namespace
