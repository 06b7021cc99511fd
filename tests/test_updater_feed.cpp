// Reading the program's own update feed and ordering the versions it offers.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include "logic/signature/signature_scheme.h"
#include "updater/appcast_feed.h"
#include "updater/version_order.h"

namespace {

using updater::AppcastItem;
using updater::BestNewerItem;
using updater::CompareVersions;
using updater::FeedError;
using updater::ReadAppcast;

// Each line that is neither blank nor a # comment holds tab-separated a, b and an optional third
// field. A third field of "=" demands equality in both orders. Anything else demands that a sorts
// strictly before b, checked both ways.
TEST(VersionOrder, AgreesWithEveryLineOfTheSharedTable) {
    QFile table(QStringLiteral(TEST_SOURCE_DIR "/fixtures/version-order/cases.tsv"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly | QIODevice::Text));
    int cases = 0;
    while (!table.atEnd()) {
        const QString line = QString::fromUtf8(table.readLine()).chopped(1);
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QStringList fields = line.split('\t');
        // A line with fewer than two fields ends the test, as it names nothing to compare.
        ASSERT_GE(fields.size(), 2) << line.toStdString();
        const QString& a = fields.at(0);
        const QString& b = fields.at(1);
        if (fields.size() > 2 && fields.at(2) == "=") {
            EXPECT_EQ(CompareVersions(a, b), 0) << line.toStdString();
            EXPECT_EQ(CompareVersions(b, a), 0) << line.toStdString();
        } else {
            EXPECT_LT(CompareVersions(a, b), 0) << line.toStdString();
            EXPECT_GT(CompareVersions(b, a), 0) << line.toStdString();
        }
        ++cases;
    }
    // Guards against a table that opens but holds only comments or blank lines, which would
    // otherwise pass without a single check.
    EXPECT_GT(cases, 0) << "the table was read";
}

// Components compare by numeric value whatever their length. 99999999999999999999 (20 digits)
// sorts before 100000000000000000000 (21 digits), though both overflow 64 bits. Leading zeros
// don't count, so 007 equals 7. The empty version equals itself and sorts before "1".
TEST(VersionOrder, NumbersLongerThanAnyIntegerStillCompare) {
    EXPECT_LT(CompareVersions("1.99999999999999999999", "1.100000000000000000000"), 0);
    EXPECT_EQ(CompareVersions("1.007", "1.7"), 0);
    EXPECT_EQ(CompareVersions("", ""), 0);
    EXPECT_LT(CompareVersions("", "1"), 0);
}

// Wraps item markup in a minimal RSS 2.0 channel that declares the sparkle prefix, so each test
// writes only its items.
QByteArray Feed(const QByteArray& items) {
    return "<?xml version=\"1.0\"?><rss version=\"2.0\" "
           "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><title>T</title>" +
           items + "</channel></rss>";
}

// Only the second item is read. The first has no enclosure, and the third gives its version only
// as an unprefixed attribute. From the second, CDATA comes through as raw markup, spaces around
// the minimum system version and the URL are trimmed, and the length "oops" becomes -1.
TEST(AppcastFeed, ReadsItemFieldsAndSkipsItemsWithoutEnclosure) {
    const auto appcast = ReadAppcast(
        Feed("<item><title>no file</title><sparkle:version>9</sparkle:version></item>"
             "<item><title>A</title><description><![CDATA[<b>notes</b>]]></description>"
             "<sparkle:version>3.1</sparkle:version><sparkle:shortVersionString>3.1 "
             "beta</sparkle:shortVersionString>"
             "<sparkle:minimumSystemVersion> 11 </sparkle:minimumSystemVersion>"
             "<enclosure url=\" https://h/a.zip \" length=\"oops\" sparkle:dsaSignature=\"sig\"/></item>"
             "<item><title>other namespace</title><enclosure url=\"https://h/b.zip\" version=\"7\"/></item>"),
        signature::Dsa());
    ASSERT_EQ(appcast.error, FeedError::kNone);
    ASSERT_EQ(appcast.items.size(), 1) << "an item needs a file and a version";
    const AppcastItem& item = appcast.items.front();
    EXPECT_EQ(item.itemDescription, "<b>notes</b>");
    EXPECT_EQ(item.versionString, "3.1");
    EXPECT_EQ(item.displayVersionString, "3.1 beta");
    EXPECT_EQ(item.minimumSystemVersion, "11");
    EXPECT_EQ(item.fileUrl, "https://h/a.zip");
    EXPECT_EQ(item.length, -1);
    EXPECT_EQ(item.signature, "sig");
}

// Input the XML reader can't finish gives kNotXml: empty text, unclosed tags or control bytes.
// Well-formed XML without an rss channel, such as an HTML page or a bare rss element, gives
// kNotFeed. Neither gives items.
TEST(AppcastFeed, TellsBrokenXmlFromXmlThatIsNoFeed) {
    struct Case {
        QByteArray text;
        FeedError error;
    };
    const Case cases[] = {
        {"", FeedError::kNotXml},
        {"<html><body>Not found</body></html>", FeedError::kNotFeed},
        {"<rss><channel><item>", FeedError::kNotXml},
        {Feed("<item>") + "", FeedError::kNotXml},
        {"<rss version=\"2.0\"/>", FeedError::kNotFeed},
        {"garbage \x01\x02", FeedError::kNotXml},
    };
    for (const Case& c : cases) {
        const auto appcast = ReadAppcast(c.text, signature::Dsa());
        EXPECT_EQ(appcast.error, c.error) << c.text.toStdString();
        EXPECT_TRUE(appcast.items.isEmpty()) << c.text.toStdString();
    }
}

TEST(AppcastFeed, BestItemIsTheNewestThatTheSystemCanRun) {
    auto item = [](const char* version, const char* minimum = "") {
        AppcastItem i;
        i.versionString = version;
        i.minimumSystemVersion = minimum;
        i.fileUrl = "https://h/x.zip";
        return i;
    };
    const QList<AppcastItem> items = {item("1.2"), item("1.10", "99"), item("1.9"), item("1.3b2")};
    EXPECT_EQ(BestNewerItem(items, "1.0", "12")->versionString, "1.9");
    EXPECT_EQ(BestNewerItem(items, "1.0", "99.1")->versionString, "1.10");
    // From 1.9 on system 12 the only newer item needs 99. From 2.0 nothing is newer. An empty list
    // offers nothing.
    EXPECT_FALSE(BestNewerItem(items, "1.9", "12").has_value());
    EXPECT_FALSE(BestNewerItem(items, "2.0", "100").has_value());
    EXPECT_FALSE(BestNewerItem({}, "1.0", "12").has_value());
}

}  // namespace
