/*
 * Builds the three fixed texts that release_texts.cpp fills: two RSS feeds and a release-notes
 * page, each a concatenation of literal lines ending with "\r" that hold six-capital-letter
 * tokens. Only the first feed varies, by the signature scheme, whose FeedAttribute names the
 * enclosure attribute that takes the SSSSSS token. The other two take no arguments and are always
 * the same text.
 */
#include "logic/release/release_templates.h"

namespace release {

// The double blank before xmlns:dc and the blanks before each "\r" are part of the bytes. The
// pubDate is fixed text that the fill step swaps for the release's date. The scheme's attribute is
// the enclosure's last, closed by "/>".
QString FirstFeedTemplate(const signature::Scheme& scheme) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?> \r") +
           QStringLiteral("<rss version=\"2.0\" xmlns:sparkle=\"") + kSparkleNamespace +
           QStringLiteral("\"  xmlns:dc=\"") + kDublinCoreNamespace + QStringLiteral("\">\r") +
           QStringLiteral(
               "    <channel> \r"
               "        <title>XXXXXX Changelog</title> \r"
               "        <link>YYYYYY</link> \r"
               "        <description>Most recent changes with links to updates.</description> \r"
               "        <language>en</language> \r"
               "        <item> \r"
               "            <title>VVVVVV</title> \r"
               "            <sparkle:releaseNotesLink>\r"
               "               DDDDDD\r"
               "            </sparkle:releaseNotesLink>\r"
               "            <pubDate>Wed, 20 Jan 2009 22:20:11 +0000</pubDate> \r"
               "            <enclosure url=\"ZZZZZZ\"\r"
               "            sparkle:version=\"VSVSVS\"\r"
               "            length=\"LLLLLL\" \r"
               "            type=\"application/octet-stream\" \r") +
           QStringLiteral("            ") + scheme.FeedAttribute() + QStringLiteral("=\"SSSSSS\"/> \r") +
           QStringLiteral(
               "        </item> \r"
               "    </channel> \r"
               "</rss> \r"
               "\r");
}

// This feed has no sparkle:version and no signature; its link token is AAAAAA, not YYYYYY, and the
// notes address goes into a <description> instead of sparkle:releaseNotesLink.
QString SecondFeedTemplate() {
    // The line breaks between the two namespace declarations: a line end inside the address would make
    // it no address at all, and namespace-aware readers refuse the whole feed.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?> \r") +
           QStringLiteral("<rss version=\"2.0\" xmlns:dc=\"") + kDublinCoreNamespace +
           QStringLiteral("\" \r") + QStringLiteral("xmlns:sparkle=\"") + kSparkleNamespace +
           QStringLiteral("\"> \r") +
           QStringLiteral(
               "    <channel> \r"
               "        <title>XXXXXX Changelog</title> \r"
               "        <link>AAAAAA</link> \r"
               "        <description>Most recent changes with links to updates.</description> \r"
               "        <language>en</language> \r"
               "        <item> \r"
               "            <title>VVVVVV</title> \r"
               "            <description>DDDDDD</description> \r"
               "            <pubDate>Wed, 20 Jan 2009 22:20:11 +0000</pubDate> \r"
               "            <enclosure url=\"ZZZZZZ\" length=\"LLLLLL\" "
               "type=\"application/octet-stream\"/> \r"
               "        </item> \r"
               "    </channel> \r"
               "</rss> \r");
}

QString ReleaseNotesTemplate() {
    // PPPPPP appears three times and TTTTTT and SSSSSS once each, which is why FillReleaseNotes
    // replaces every occurrence. The tab before the German line's "\r" is part of the text.
    return QStringLiteral(
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r"
        "<html>\r"
        "<head>\r"
        "  <meta content=\"text/html; charset=UTF-8\"\r"
        "  http-equiv=\"content-type\">\r"
        "  <title>TTTTTT</title>\r"
        "</head>\r"
        "<body style=\"direction: ltr; background-color: rgb(200, 250, 250);\">\r"
        "SSSSSS\r"
        "This is the last version of PPPPPP.<br>\r"
        "Last release.<br>\r"
        "Ceci est la dernière version de PPPPPP.<br>\r"
        "Dernière version<br>\r"
        "Dies ist die letze Version von PPPPPP.<br>\t\r"
        "Letze Version\r"
        "<br>\r"
        "</body>\r"
        "</html>\r");
}

}  // namespace release
