/*
 * Tests spelling::WordsToCheck, which splits one line into spans of words to check. A Markup
 * value, passed by reference, carries the state from one line to the next. Each Case gives a line,
 * the state it starts in, the words expected and the state left at its end, so a tag, quoted
 * attribute or comment left open on one line carries on into the next. Words turns the spans back
 * into text for comparison.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "util/spell_words.h"

namespace {

using spelling::Markup;

struct Case {
    const char* line;
    Markup before;
    QStringList words;
    Markup after;
};

// state is passed by reference, so the caller sees the state WordsToCheck leaves at the end of the
// line.
QStringList Words(const QString& line, Markup& state) {
    QStringList words;
    for (const spelling::WordSpan& span : spelling::WordsToCheck(line, state)) {
        words << line.mid(span.start, span.length);
    }
    return words;
}

TEST(SpellWords, SkipsMarkupAddressesNamesAndPlaceholders) {
    // The cases show what is skipped: tag names and attribute values, the XML declaration,
    // addresses, names with dots, slashes or underscores, words in capitals or with inner
    // capitals, words with digits, and entities. Entities still split text, so the single t
    // between two entities is a word. An apostrophe inside a word keeps it whole, while hyphens
    // split words. A < followed by a space opens no tag. An empty line keeps its state.
    const Case cases[] = {
        {"This is the lastt version.",
         Markup::kText,
         {"This", "is", "the", "lastt", "version"},
         Markup::kText},
        {"<title>XXXXXX Changelog</title>", Markup::kText, {"Changelog"}, Markup::kText},
        {"<enclosure url=\"ZZZZZZ\" length=\"LLLLLL\" type=\"application/octet-stream\"/>",
         Markup::kText,
         {},
         Markup::kText},
        {"<meta content=\"text/html; charset=UTF-8\"", Markup::kText, {}, Markup::kTag},
        {"  http-equiv=\"content-type\">Hello wrld", Markup::kTag, {"Hello", "wrld"}, Markup::kText},
        {"<rss xmlns:sparkle=\"http://www.example.org/", Markup::kText, {}, Markup::kTagDoubleQuote},
        {"xml-namespaces/sparkle\" > <channel> Nouvelle",
         Markup::kTagDoubleQuote,
         {"Nouvelle"},
         Markup::kText},
        {"<a title='it is' href='x'>link text</a>", Markup::kText, {"link", "text"}, Markup::kText},
        {"see https://dl.example.org/My_App.zip or www.example.org, mail me@example.org",
         Markup::kText,
         {"see", "or", "mail"},
         Markup::kText},
        {"Save Info.plist, dsa_pub.pem and My_App_1.2.0.zip in mySite/MyApp",
         Markup::kText,
         {"Save", "and", "in"},
         Markup::kText},
        {"SSSSSS PPPPPP VSVSVS NSApplication CFBundleVersion HTML Html",
         Markup::kText,
         {"Html"},
         Markup::kText},
        {"version 1.2.3 v2 x86", Markup::kText, {"version"}, Markup::kText},
        {"Ceci est la dernière version de l'été, aujourd’hui",
         Markup::kText,
         {"Ceci", "est", "la", "dernière", "version", "de", "l'été", "aujourd’hui"},
         Markup::kText},
        {"Dies ist die letze Version.<br>",
         Markup::kText,
         {"Dies", "ist", "die", "letze", "Version"},
         Markup::kText},
        {"Tom &amp; Jerry&nbsp;show &#233;t&eacute;",
         Markup::kText,
         {"Tom", "Jerry", "show", "t"},
         Markup::kText},
        {"a < b and c>d", Markup::kText, {"a", "b", "and", "c", "d"}, Markup::kText},
        {"before <!-- don't check", Markup::kText, {"before"}, Markup::kComment},
        {"still comment --> after", Markup::kComment, {"after"}, Markup::kText},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?> ", Markup::kText, {}, Markup::kText},
        {"<key>SUFeedURL</key><string>My Appp</string>", Markup::kText, {"My", "Appp"}, Markup::kText},
        {"word-with-hyphens well-known",
         Markup::kText,
         {"word", "with", "hyphens", "well", "known"},
         Markup::kText},
        {"", Markup::kTag, {}, Markup::kTag},
    };
    // Each case starts from its own state, so the order of the cases does not matter.
    for (const Case& c : cases) {
        Markup state = c.before;
        EXPECT_EQ(Words(QString::fromUtf8(c.line), state), c.words) << c.line;
        EXPECT_EQ(state, c.after) << c.line;
    }
}

TEST(SpellWords, SpansIndexTheLineItself) {
    // Spans count QString positions in the whole line: été starts at 5, after two spaces and the b
    // tag, and naïve at 13, after the closing tag and a space.
    const QString line = QString::fromUtf8("  <b>été</b> naïve");
    Markup state = Markup::kText;
    const QList<spelling::WordSpan> spans = spelling::WordsToCheck(line, state);
    ASSERT_EQ(spans.size(), 2);
    EXPECT_EQ(spans[0], (spelling::WordSpan{5, 3}));
    EXPECT_EQ(spans[1], (spelling::WordSpan{13, 5}));
}

}  // namespace
