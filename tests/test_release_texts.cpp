/*
 * Tests the release texts: two update feeds and a release-notes page. Each template must equal a
 * table built here by Join, with lines separated by carriage returns. FillFirstFeed,
 * FillSecondFeed and FillReleaseNotes replace six-letter tokens with values from FeedValuesFor or
 * a ReleasePlan. The filled feeds are read back with QXmlStreamReader through Parse, and with
 * Python's expat through ReadWithExpat. Further tests pin the encoding of names into address path
 * segments, the English UTC publication date whatever the locale, and the date a ReleasePlan takes
 * from the clock when it is made.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>
#include <vector>

#include "logic/l10n/tamsel_basic.h"
#include "logic/release/release_plan.h"
#include "logic/release/release_templates.h"
#include "logic/release/release_texts.h"
#include "support/manual_clock.h"
#include "ui/main_window/main_window.h"
#include "ui/text_area.h"

namespace {

// Compared with release's own namespace constants and used to build the expected namespace
// declarations.
const QString kSparkle = "http://www.andymatuschak.org/xml-namespaces/sparkle";
const QString kDublinCore = "http://purl.org/dc/elements/1.1/";

// One line of a template as the format describes it: leading blanks, text, what follows the text.
struct Line {
    // Spaces put before the text, so {4, "<channel>", " "} gives "    <channel> ".
    int blanks;
    QString text;
    // Most feed lines end in one space; the German notes line ends in a tab; many lines end in
    // nothing.
    QString trailing;
};

// Lines are joined with '\r' and then end is appended, so each extra CR in end yields one more
// empty part when split. For example, the 21 first-feed lines plus "\r\r" split into 23 parts, and
// the last two are empty.
QString Join(const std::vector<Line>& lines, const QString& end) {
    QStringList joined;
    for (const Line& line : lines) joined << QString(line.blanks, ' ') + line.text + line.trailing;
    return joined.join('\r') + end;
}

const QString kBlank = " ";

// Tokens, as the fill tests show: XXXXXX name, YYYYYY first feed address, VVVVVV item title,
// DDDDDD notes address, ZZZZZZ archive address, VSVSVS Sparkle version, LLLLLL length, SSSSSS
// signature. The rss line has two blanks between declarations and no trailing one.
QString FirstFeedFromTable() {
    return Join(
        {
            {0, R"(<?xml version="1.0" encoding="utf-8"?>)", kBlank},
            {0,
             R"(<rss version="2.0" xmlns:sparkle=")" + kSparkle + R"("  xmlns:dc=")" + kDublinCore + R"(">)",
             ""},
            {4, "<channel>", kBlank},
            {8, "<title>XXXXXX Changelog</title>", kBlank},
            {8, "<link>YYYYYY</link>", kBlank},
            {8, "<description>Most recent changes with links to updates.</description>", kBlank},
            {8, "<language>en</language>", kBlank},
            {8, "<item>", kBlank},
            {12, "<title>VVVVVV</title>", kBlank},
            {12, "<sparkle:releaseNotesLink>", ""},
            {15, "DDDDDD", ""},
            {12, "</sparkle:releaseNotesLink>", ""},
            {12, "<pubDate>Wed, 20 Jan 2009 22:20:11 +0000</pubDate>", kBlank},
            {12, R"(<enclosure url="ZZZZZZ")", ""},
            {12, R"(sparkle:version="VSVSVS")", ""},
            {12, R"(length="LLLLLL")", kBlank},
            {12, R"(type="application/octet-stream")", kBlank},
            {12, R"(sparkle:dsaSignature="SSSSSS"/>)", kBlank},
            {8, "</item>", kBlank},
            {4, "</channel>", kBlank},
            {0, "</rss>", kBlank},
        },
        "\r\r");
}

// The namespace declarations span two lines, AAAAAA is this feed's own address, and the enclosure
// fits on one line with no version or signature.
QString SecondFeedFromTable() {
    return Join(
        {
            {0, R"(<?xml version="1.0" encoding="utf-8"?>)", kBlank},
            {0, R"(<rss version="2.0" xmlns:dc=")" + kDublinCore + R"(")", kBlank},
            {0, R"(xmlns:sparkle=")" + kSparkle + R"(">)", kBlank},
            {4, "<channel>", kBlank},
            {8, "<title>XXXXXX Changelog</title>", kBlank},
            {8, "<link>AAAAAA</link>", kBlank},
            {8, "<description>Most recent changes with links to updates.</description>", kBlank},
            {8, "<language>en</language>", kBlank},
            {8, "<item>", kBlank},
            {12, "<title>VVVVVV</title>", kBlank},
            {12, "<description>DDDDDD</description>", kBlank},
            {12, "<pubDate>Wed, 20 Jan 2009 22:20:11 +0000</pubDate>", kBlank},
            {12, R"(<enclosure url="ZZZZZZ" length="LLLLLL" type="application/octet-stream"/>)", kBlank},
            {8, "</item>", kBlank},
            {4, "</channel>", kBlank},
            {0, "</rss>", kBlank},
        },
        "\r");
}

// TTTTTT is the page title, SSSSSS the heading and PPPPPP the program name. Only the head's lines
// are indented, and the German sentence ends in a tab.
QString ReleaseNotesFromTable() {
    return Join(
        {
            {0, R"(<!DOCTYPE html PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">)", ""},
            {0, "<html>", ""},
            {0, "<head>", ""},
            {2, R"(<meta content="text/html; charset=UTF-8")", ""},
            {2, R"(http-equiv="content-type">)", ""},
            {2, "<title>TTTTTT</title>", ""},
            {0, "</head>", ""},
            {0, R"(<body style="direction: ltr; background-color: rgb(200, 250, 250);">)", ""},
            {0, "SSSSSS", ""},
            {0, "This is the last version of PPPPPP.<br>", ""},
            {0, "Last release.<br>", ""},
            {0, QString::fromUtf8("Ceci est la dernière version de PPPPPP.<br>"), ""},
            {0, QString::fromUtf8("Dernière version<br>"), ""},
            {0, "Dies ist die letze Version von PPPPPP.<br>", "\t"},
            {0, "Letze Version", ""},
            {0, "<br>", ""},
            {0, "</body>", ""},
            {0, "</html>", ""},
        },
        "\r");
}

TEST(ReleaseTemplates, AreExactlyTheDocumentedTexts) {
    EXPECT_EQ(release::FirstFeedTemplate(), FirstFeedFromTable());
    EXPECT_EQ(release::SecondFeedTemplate(), SecondFeedFromTable());
    EXPECT_EQ(release::ReleaseNotesTemplate(), ReleaseNotesFromTable());

    // Sizes count UTF-16 units, so each "è" in the notes counts once.
    EXPECT_EQ(release::FirstFeedTemplate().size(), 820);
    EXPECT_EQ(release::SecondFeedTemplate().size(), 661);
    EXPECT_EQ(release::ReleaseNotesTemplate().size(), 460);
    for (const QString& text :
         {release::FirstFeedTemplate(), release::SecondFeedTemplate(), release::ReleaseNotesTemplate()}) {
        // Carriage returns only; a '\n' would change both the split line counts and the exact
        // texts.
        EXPECT_FALSE(text.contains('\n'));
    }
    EXPECT_TRUE(release::FirstFeedTemplate().endsWith("</rss> \r\r"));
    EXPECT_EQ(release::kSparkleNamespace, kSparkle);
    EXPECT_EQ(release::kDublinCoreNamespace, kDublinCore);
}

TEST(ReleaseTemplates, TheMainWindowHoldsThemUnchanged) {
    MW& mw = MW::Instance();
    // The editor named Mod2 holds the first feed and Mod1 the second.
    EXPECT_EQ(mw.EFXMLMod2->Text(), FirstFeedFromTable());
    EXPECT_EQ(mw.EFXMLMod1->Text(), SecondFeedFromTable());
    EXPECT_EQ(mw.EFDescription->Text(), ReleaseNotesFromTable());
}

// Split on CR, so trailing CRs give trailing empty strings.
QStringList LinesOf(const QString& text) { return text.split('\r'); }

release::FeedValues WorkedExample() {
    // The base address ends in "/", and the file names are appended to it directly. The length is
    // set here because the tests expect "123456" in the feed.
    release::FeedValues values = release::FeedValuesFor("https://mySite/MyApp/", "My_App", "1.2.0");
    values.length = "123456";
    return values;
}

TEST(FeedExpansion, FillsTheFirstFeedOfTheWorkedExample) {
    // The extra arguments fill sparkle:version ("1.2.0") and the signature.
    const QString feed =
        release::FillFirstFeed(release::FirstFeedTemplate(), WorkedExample(), "1.2.0", "MCwCFAb+/c==");
    const QStringList lines = LinesOf(feed);
    ASSERT_EQ(lines.size(), 23);
    EXPECT_EQ(lines[3], "        <title>My_App Changelog</title> ");
    // The first feed's address is base + "X" + name + ".xml"; the second feed uses base + name +
    // ".xml".
    EXPECT_EQ(lines[4], "        <link>https://mySite/MyApp/XMy_App.xml</link> ");
    EXPECT_EQ(lines[8], "            <title>My_App Version 1.2.0</title> ");
    EXPECT_EQ(lines[10], "               https://mySite/MyApp/DescriptionMy_App.html");
    EXPECT_EQ(lines[13], R"(            <enclosure url="https://mySite/MyApp/My_App_1.2.0.zip")");
    EXPECT_EQ(lines[14], R"(            sparkle:version="1.2.0")");
    EXPECT_EQ(lines[15], R"(            length="123456" )");
    EXPECT_EQ(lines[17], R"(            sparkle:dsaSignature="MCwCFAb+/c=="/> )");
    EXPECT_EQ(lines[21], "");
    EXPECT_EQ(lines[22], "");
    // Nothing else of the template changes.
    const QStringList templateLines = LinesOf(release::FirstFeedTemplate());
    // Every line without a token must stay byte for byte as in the template.
    for (int i : {0, 1, 2, 5, 6, 7, 9, 11, 12, 16, 18, 19, 20}) EXPECT_EQ(lines[i], templateLines[i]) << i;
}

TEST(FeedExpansion, FillsTheSecondFeedOfTheWorkedExample) {
    const QString feed = release::FillSecondFeed(release::SecondFeedTemplate(), WorkedExample());
    const QStringList lines = LinesOf(feed);
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[4], "        <title>My_App Changelog</title> ");
    EXPECT_EQ(lines[5], "        <link>https://mySite/MyApp/My_App.xml</link> ");
    EXPECT_EQ(lines[9], "            <title>My_App Version 1.2.0</title> ");
    EXPECT_EQ(lines[10],
              "            <description>https://mySite/MyApp/DescriptionMy_App.html</description> ");
    EXPECT_EQ(lines[12],
              "            <enclosure url=\"https://mySite/MyApp/My_App_1.2.0.zip\" length=\"123456\" "
              "type=\"application/octet-stream\"/> ");
    EXPECT_EQ(lines[16], "");
    // The namespace address stays whole on the line the template gives it.
    EXPECT_EQ(lines[2], R"(xmlns:sparkle=")" + kSparkle + R"("> )");  // the address whole on its line
}

TEST(FeedExpansion, BothFeedsGiveTheReleaseDateAndNothingElseChanges) {
    const QString templateDate = "Wed, 20 Jan 2009 22:20:11 +0000";
    const QString date = "Tue, 05 Mar 2024 09:07:03 +0000";
    release::FeedValues dated = WorkedExample();
    dated.publicationDate = date;
    const QString first = release::FillFirstFeed(release::FirstFeedTemplate(), dated, "1.2.0", "MC0=");
    const QString second = release::FillSecondFeed(release::SecondFeedTemplate(), dated);
    EXPECT_EQ(LinesOf(first)[12], "            <pubDate>" + date + "</pubDate> ");
    EXPECT_EQ(LinesOf(second)[11], "            <pubDate>" + date + "</pubDate> ");
    // Putting the template's date back must give the fill from WorkedExample, whose pubDate line
    // thus reads the template's date. So publicationDate changes that line alone in both feeds.
    EXPECT_EQ(QString(first).replace(date, templateDate),
              release::FillFirstFeed(release::FirstFeedTemplate(), WorkedExample(), "1.2.0", "MC0="));
    EXPECT_EQ(QString(second).replace(date, templateDate),
              release::FillSecondFeed(release::SecondFeedTemplate(), WorkedExample()));
}

TEST(FeedExpansion, TheDateIsInEnglishAndInUtcWhateverTheLocale) {
    const QLocale before;
    // A German default locale would give German day and month names if the date used the default
    // locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        QDateTime when;
        const char* text;
    } cases[] = {
        {QDateTime(QDate(2009, 1, 20), QTime(22, 20, 11), Qt::UTC), "Tue, 20 Jan 2009 22:20:11 +0000"},
        {QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3), Qt::UTC), "Tue, 05 Mar 2024 09:07:03 +0000"},
        {QDateTime(QDate(2024, 12, 31), QTime(1, 30, 0), Qt::OffsetFromUTC, 2 * 3600),
         "Mon, 30 Dec 2024 23:30:00 +0000"},
    };
    for (const auto& c : cases) EXPECT_EQ(release::PublicationDate(c.when), c.text) << c.text;
    // before was built from the default locale in force when the test started, so this restores it
    // for later tests.
    QLocale::setDefault(before);
}

// What a namespace-aware reader built on expat (Python's) makes of a feed: one line per namespace
// declared, "prefix uri", or its error.
QString ReadWithExpat(const QString& feed) {
    QProcess python;
    // With namespace_separator set, expat handles namespaces and reports each declaration as
    // "prefix uri" in document order; a parse error is printed instead.
    python.start("python3", {"-c",
                             "import sys, xml.parsers.expat as expat\n"
                             "p = expat.ParserCreate(namespace_separator=' ')\n"
                             "p.StartNamespaceDeclHandler = lambda prefix, uri: print(prefix, uri)\n"
                             "try:\n"
                             "    p.Parse(sys.stdin.buffer.read(), True)\n"
                             "except expat.ExpatError as e:\n"
                             "    print('error:', e)\n"});
    // The feed goes in through standard input as UTF-8, the encoding its XML declaration states.
    python.write(feed.toUtf8());
    python.closeWriteChannel();
    // A missing python3 or a nonzero exit gives this text, which matches no expected output.
    if (!python.waitForFinished(-1) || python.exitCode() != 0) return "python3 failed";
    return QString::fromUtf8(python.readAllStandardOutput());
}

TEST(FeedExpansion, ANamespaceAwareReaderAcceptsBothFeeds) {
    // The first feed declares sparkle before dc and the second dc before sparkle, as in their
    // templates.
    EXPECT_EQ(ReadWithExpat(release::FillFirstFeed(release::FirstFeedTemplate(), WorkedExample(), "1.2.0",
                                                   "MCwCFAb+/c==")),
              "sparkle " + kSparkle + "\ndc " + kDublinCore + "\n");
    EXPECT_EQ(ReadWithExpat(release::FillSecondFeed(release::SecondFeedTemplate(), WorkedExample())),
              "dc " + kDublinCore + "\nsparkle " + kSparkle + "\n");
}

TEST(FeedExpansion, ATokenInTheProgramNameIsHitByTheLaterReplacement) {
    // Replacement runs on the current text and ignores letter case: the name put in for XXXXXX holds
    // "vvvvvv", so VVVVVV replaces that and the item title keeps its token.
    const release::FeedValues values = release::FeedValuesFor("https://r/", "My_vvvvvv", "1.0.0");
    const QStringList lines = LinesOf(release::FillSecondFeed(release::SecondFeedTemplate(), values));
    // Trace: XXXXXX turns the channel title into "My_vvvvvv Changelog". VVVVVV then finds "vvvvvv"
    // there first and puts in "My_vvvvvv Version 1.0.0", giving "My_My_vvvvvv Version 1.0.0
    // Changelog".
    EXPECT_EQ(lines[4], "        <title>My_My_vvvvvv Version 1.0.0 Changelog</title> ");
    EXPECT_EQ(lines[9], "            <title>VVVVVV</title> ");
}

TEST(FeedExpansion, OnlyTheFirstOccurrenceOfATokenIsReplaced) {
    const QString feedTemplate = "XXXXXX xxxxxx LLLLLL LLLLLL";
    release::FeedValues values;
    values.name = "N";
    values.length = "9";
    // Only the first of each token is replaced, and the lower-case "xxxxxx" after it stays.
    EXPECT_EQ(release::FillSecondFeed(feedTemplate, values), "N xxxxxx 9 LLLLLL");
}

// Everything a feed reader gets from a feed: the channel and item texts and the enclosure.
struct ParsedFeed {
    // Stays false when the reader stopped on an error.
    bool wellFormed = false;
    QString channelTitle;
    QString itemTitle;
    QString enclosureUrl;
    QString sparkleVersion;
    QString signature;
    QString notesLink;
};

// path holds the names of the open elements, so a title can be told apart as the item's or the
// channel's.
ParsedFeed Parse(const QString& feed) {
    ParsedFeed parsed;
    QXmlStreamReader reader(feed);
    QStringList path;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path << reader.name().toString();
            // An empty element such as the enclosure still produces an end element, so its name is
            // popped below like any other.
            if (reader.name() == u"enclosure") {
                const QXmlStreamAttributes attributes = reader.attributes();
                parsed.enclosureUrl = attributes.value("url").toString();
                // version and dsaSignature are read only in the Sparkle namespace; a prefix bound
                // to another namespace would give empty strings.
                parsed.sparkleVersion = attributes.value(kSparkle, "version").toString();
                parsed.signature = attributes.value(kSparkle, "dsaSignature").toString();
            } else if (reader.name() == u"releaseNotesLink" && reader.namespaceUri() == kSparkle) {
                // The template puts the address on its own indented line, so trimmed() drops the
                // spaces and CRs around it.
                parsed.notesLink = reader.readElementText().trimmed();
                // readElementText consumes the end element, so it is popped here; the branch below
                // never sees it.
                path.removeLast();
            } else if (reader.name() == u"title") {
                (path.contains("item") ? parsed.itemTitle : parsed.channelTitle) = reader.readElementText();
                path.removeLast();
            }
        } else if (reader.isEndElement()) {
            path.removeLast();
        }
    }
    parsed.wellFormed = !reader.hasError();
    return parsed;
}

TEST(FeedExpansion, FeedsStayWellFormedForNamesThatAreSpecialInXml) {
    // Holds &, <, > and ", which must be escaped in XML text and attributes or the feed would not
    // parse.
    const QString name = R"(Tom_&_Jerry_<3_"Pro")";
    release::FeedValues values = release::FeedValuesFor("https://mySite/a&b/", name, "2.0.1");
    values.length = "77";
    const ParsedFeed first =
        Parse(release::FillFirstFeed(release::FirstFeedTemplate(), values, "2.0.1", "MC0CFQ=="));
    ASSERT_TRUE(first.wellFormed);
    EXPECT_EQ(first.channelTitle, name + " Changelog");
    EXPECT_EQ(first.itemTitle, name + " Version 2.0.1");
    // In the address, < and " are percent-encoded while & and _ stay, since they are legal in a
    // path segment.
    const QString inAddress = "Tom_&_Jerry_%3C3_%22Pro%22";
    EXPECT_EQ(first.enclosureUrl, "https://mySite/a&b/" + inAddress + "_2.0.1.zip");
    EXPECT_EQ(first.sparkleVersion, "2.0.1");
    EXPECT_EQ(first.signature, "MC0CFQ==");
    EXPECT_EQ(first.notesLink, "https://mySite/a&b/Description" + inAddress + ".html");

    const ParsedFeed second = Parse(release::FillSecondFeed(release::SecondFeedTemplate(), values));
    ASSERT_TRUE(second.wellFormed);
    EXPECT_EQ(second.itemTitle, name + " Version 2.0.1");
    EXPECT_EQ(second.enclosureUrl, "https://mySite/a&b/" + inAddress + "_2.0.1.zip");
}

release::ReleasePlan PlanOf(const QString& version, const QString& bundleVersion,
                            const QDateTime& releaseDate = {}) {
    // Sets the interface language to English, the language whose texts the expected strings below
    // use.
    TamselBasic::ApplyLanguage(0);
    bundle::BundleFacts bundle;
    bundle.releaseFolder = "/releases/";
    bundle.prgName = "My App";
    bundle.prgNameSS = "My_App";
    bundle.version = version;
    bundle.bundleVersion = bundleVersion;
    release::ReleaseSettings settings;
    settings.root = "mySite/";
    settings.folderName = "MyApp";
    settings.releaseDate = releaseDate;
    // A default QDateTime is invalid, and a plan given one takes the current clock time, as
    // BothFeedsGiveTheDateTheReleaseWasPlanned shows.
    return {bundle, settings};
}

TEST(ReleasePlanFeeds, SparkleComparesTheBundleVersionAsItStandsAndTheNamesKeepThreeFields) {
    const struct {
        const char* bundleVersion;
        const char* version;
    } cases[] = {{"1.5", "1.5."}, {"17", "17.."}, {"1.2.3.4", "1.2.3"}, {"2.0.5", "2.0.5"}};
    for (const auto& c : cases) {
        const ParsedFeed feed = Parse(PlanOf(c.version, c.bundleVersion).FirstFeed("10", "MC0="));
        ASSERT_TRUE(feed.wellFormed) << c.bundleVersion;
        EXPECT_EQ(feed.sparkleVersion, c.bundleVersion);
        EXPECT_EQ(feed.itemTitle, QString("My_App Version ") + c.version);
        EXPECT_EQ(feed.enclosureUrl, QString("https://mySite/MyApp/My_App_") + c.version + ".zip");
    }
}

TEST(ReleasePlanFeeds, BothFeedsGiveTheDateTheReleaseWasPlanned) {
    // The manual clock fixes "now" for plans made while it exists.
    ManualClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3), Qt::UTC));
    const release::ReleasePlan plan = PlanOf("1.2.0", "1.2.0");
    // 90,000 ms is 90 s, so a plan made after this reads 09:08:33 while the earlier plan keeps
    // 09:07:03.
    clock.Advance(90'000);
    const QString planned = "<pubDate>Tue, 05 Mar 2024 09:07:03 +0000</pubDate>";
    EXPECT_TRUE(plan.FirstFeed("10", "MC0=").contains(planned));
    EXPECT_TRUE(plan.SecondFeed("10").contains(planned));
    // A plan given the release's date keeps it; one made without takes the clock's.
    EXPECT_TRUE(PlanOf("1.2.0", "1.2.0", plan.ReleaseDate()).SecondFeed("10").contains(planned));
    EXPECT_TRUE(PlanOf("1.2.0", "1.2.0")
                    .SecondFeed("10")
                    .contains("<pubDate>Tue, 05 Mar 2024 09:08:33 +0000</pubDate>"));
}

// Each case shows the rule: letters, digits, "-._~", the sub-delimiters and ':' '@' stay; anything
// else becomes the %XX of its UTF-8 bytes. For example, "é" (C3 A9) gives "%C3%A9" and "%41" gives
// "%2541", so an existing escape is not taken as one.
TEST(Addresses, NamesAreEncodedAsPathSegmentsKeepingWhatIsLegal) {
    const struct {
        const char* name;
        const char* segment;
    } cases[] = {
        {"Bob's_Test_App", "Bob's_Test_App"},
        {"My_App(1)+x=y;z,w!$*:@~-.", "My_App(1)+x=y;z,w!$*:@~-."},
        {"C#_100%_?", "C%23_100%25_%3F"},
        {"Caf\xC3\xA9 \xC2\xA9", "Caf%C3%A9%20%C2%A9"},
        {"a/b\\c[d]{e}|^`<>\"", "a%2Fb%5Cc%5Bd%5D%7Be%7D%7C%5E%60%3C%3E%22"},
        {"%41", "%2541"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(release::UrlPathSegment(QString::fromUtf8(c.name)), c.segment) << c.name;
    }
}

TEST(Addresses, AHostileNameGivesAddressesThatNameItsFiles) {
    // The folder name's space, '#', '%' and '?' become %20, %23, %25 and %3F; unencoded, '#' and
    // '?' would start a fragment or a query.
    const QString base = release::ReleaseBaseAddress("https://aaa/", "C# 100% ?", "mySite/");
    EXPECT_EQ(base, "https://mySite/C%23%20100%25%20%3F/");
    const release::FeedValues values = release::FeedValuesFor(base, "C#_100%_?", "1.0");
    const struct {
        QString address;
        QString file;
    } files[] = {
        {values.archiveAddress, "C#_100%_?_1.0.zip"},
        {values.feedAddress, "XC#_100%_?.xml"},
        {values.secondFeedAddress, "C#_100%_?.xml"},
        {values.notesAddress, "DescriptionC#_100%_?.html"},
    };
    for (const auto& f : files) {
        // StrictMode rejects malformed percent escapes, so a '%' that was not encoded would make
        // the URL invalid.
        const QUrl url(f.address, QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << f.address.toStdString();
        EXPECT_TRUE(url.query().isEmpty() && url.fragment().isEmpty()) << f.address.toStdString();
        // Decoding the path must give back the folder and file names exactly.
        EXPECT_EQ(url.path(QUrl::FullyDecoded), "/C# 100% ?/" + f.file) << f.address.toStdString();
    }
}

TEST(ReleaseNotesExpansion, ReplacesEveryOccurrenceInOrder) {
    const QString allVersions = "Linux version:1.2.0/Mac version:1.2.0/Windows version:1.2.0";
    // The heading is built first and passed in as markup; the program name goes in as "name
    // (versions)".
    const QString page = release::FillReleaseNotes(
        release::ReleaseNotesTemplate(), release::ReleaseNotesHeading("Source of the update", "Actual site"),
        allVersions, "My App");
    const QStringList lines = LinesOf(page);
    ASSERT_EQ(lines.size(), 19);
    EXPECT_EQ(lines[5], "  <title>" + allVersions + "</title>");
    EXPECT_EQ(lines[8], "<h3>Source of the update: Actual site</h3>");
    // PPPPPP becomes "My App (" + versions + ")" at every occurrence, not just the first as in the
    // feeds.
    EXPECT_EQ(lines[9], "This is the last version of My App (" + allVersions + ").<br>");
    EXPECT_EQ(lines[11],
              QString::fromUtf8("Ceci est la dernière version de My App (") + allVersions + ").<br>");
    // The tab after this line survives the replacement.
    EXPECT_EQ(lines[13], "Dies ist die letze Version von My App (" + allVersions + ").<br>\t");
    EXPECT_EQ(lines[18], "");
}

TEST(ReleaseNotesExpansion, ANameTokenInTheVersionsTextIsReplacedToo) {
    // TTTTTT goes first, so the versions text put into the title is itself searched for PPPPPP.
    const QString page = release::FillReleaseNotes(release::ReleaseNotesTemplate(), "H", "v pppppp", "App");
    // TTTTTT puts "v pppppp" in the title; the case-blind PPPPPP pass then replaces that word too,
    // giving "v App (v pppppp)". The inserted text is not searched again.
    EXPECT_EQ(LinesOf(page)[5], "  <title>v App (v pppppp)</title>");
    EXPECT_EQ(LinesOf(page)[9], "This is the last version of App (v pppppp).<br>");
}

TEST(ReleaseNotesExpansion, EscapesTheTextsButKeepsTheHeadingMarkup) {
    // The heading's text parts are escaped, but its <h3> markup is not.
    EXPECT_EQ(release::ReleaseNotesHeading("Source", "R&D <main>"), "<h3>Source: R&amp;D &lt;main&gt;</h3>");
    const QString page =
        release::FillReleaseNotes(release::ReleaseNotesTemplate(), "<h3>x</h3>", "1 & 2", "A<B");
    EXPECT_EQ(LinesOf(page)[5], "  <title>1 &amp; 2</title>");
    EXPECT_EQ(LinesOf(page)[8], "<h3>x</h3>");
    EXPECT_EQ(LinesOf(page)[9], "This is the last version of A&lt;B (1 &amp; 2).<br>");
}

}  // namespace
