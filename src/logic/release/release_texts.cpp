/*
 * Expands the templates' tokens into finished feeds and the release-notes page. ReleaseBaseAddress
 * gives the folder address, and FeedValuesFor joins to it each percent-encoded file name. The
 * caller then sets length and publicationDate (from PublicationDate) before FillFirstFeed or
 * FillSecondFeed run. Feeds get first-occurrence replacement with HTML-escaped values; the page
 * gets every occurrence.
 */
#include "logic/release/release_texts.h"

#include <QLocale>

#include <initializer_list>
#include <utility>

#include "util/text_functions.h"

namespace release {

namespace {

using Replacements = std::initializer_list<std::pair<const char*, QString>>;

// The content of the first <pubDate> element, which holds no token.
QString WithPublicationDate(QString text, const QString& date) {
    // An empty date, or a missing opening or closing tag, leaves the template's date.
    if (date.isEmpty()) return text;
    const QLatin1String open("<pubDate>");
    const qsizetype start = text.indexOf(open);
    if (start < 0) return text;
    const qsizetype end = text.indexOf(QLatin1String("</pubDate>"), start);
    if (end < 0) return text;
    // Only the content between the tags changes: with "<pubDate>" (9 characters) at 10, the
    // content starts at 19 and runs end - 19 characters.
    return text.replace(start + open.size(), end - start - open.size(), date);
}

QString ReplaceEachFirst(QString text, Replacements replacements) {
    for (const auto& [token, value] : replacements) {
        // Escaping comes before insertion, so "A&B" goes in as "A&amp;B".
        text = text::ReplaceFirst(text, QLatin1String(token), value.toHtmlEscaped());
    }
    return text;
}

}  // namespace

QString UrlPathSegment(const QString& name) {
    // Unreserved characters, sub-delimiters, ":" and "@" pass; "/" and "%" are encoded, so a name
    // stays one segment.
    static const QByteArray kLegal = "-._~!$&'()*+,;=:@";
    QString segment;
    // The loop runs over UTF-8 bytes: "é" is two bytes and gives "%C3%A9".
    for (const char byte : name.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            kLegal.contains(byte)) {
            segment += QLatin1Char(byte);
        } else {
            // Two hex digits with a leading zero: byte 10 gives "%0A".
            segment += QStringLiteral("%%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return segment;
}

QString ReleaseBaseAddress(const QString& addressTemplate, const QString& folderName, const QString& root) {
    // The folder is appended before the first "aaa/" is replaced: "aaa/", "v 2" and root "R/" give
    // "R/v%202/".
    const QString base =
        folderName.isEmpty() ? addressTemplate : addressTemplate + UrlPathSegment(folderName) + "/";
    return text::ReplaceFirst(base, "aaa/", root);
}

QString PublicationDate(const QDateTime& when) {
    // The C locale keeps day and month names English on any system; converting to UTC makes the
    // fixed "+0000" true.
    return QLocale::c().toString(when.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")) +
           QStringLiteral(" +0000");
}

FeedValues FeedValuesFor(const QString& base, const QString& prgNameSS, const QString& version) {
    FeedValues values;
    values.name = prgNameSS;
    // "My_App" and "1.2" give the title "My_App Version 1.2".
    values.title = prgNameSS + " Version " + version;
    values.notesAddress = base + UrlPathSegment("Description" + prgNameSS + ".html");
    values.feedAddress = base + UrlPathSegment("X" + prgNameSS + ".xml");
    values.secondFeedAddress = base + UrlPathSegment(prgNameSS + ".xml");
    values.archiveAddress = base + UrlPathSegment(prgNameSS + "_" + version + ".zip");
    return values;
}

QString FillFirstFeed(const QString& feedTemplate, const FeedValues& values, const QString& version,
                      const QString& signature) {
    return ReplaceEachFirst(WithPublicationDate(feedTemplate, values.publicationDate),
                            {{"XXXXXX", values.name},
                             {"VVVVVV", values.title},
                             {"DDDDDD", values.notesAddress},
                             {"YYYYYY", values.feedAddress},
                             {"ZZZZZZ", values.archiveAddress},
                             {"LLLLLL", values.length},
                             {"SSSSSS", signature},
                             {"VSVSVS", version}});
}

QString FillSecondFeed(const QString& feedTemplate, const FeedValues& values) {
    return ReplaceEachFirst(WithPublicationDate(feedTemplate, values.publicationDate),
                            {{"XXXXXX", values.name},
                             {"VVVVVV", values.title},
                             {"DDDDDD", values.notesAddress},
                             {"AAAAAA", values.secondFeedAddress},
                             {"ZZZZZZ", values.archiveAddress},
                             {"LLLLLL", values.length}});
}

QString ReleaseNotesHeading(const QString& updateSource, const QString& nickName) {
    // Both parts are escaped here, because FillReleaseNotes inserts the heading as given.
    return "<h3>" + updateSource.toHtmlEscaped() + ": " + nickName.toHtmlEscaped() + "</h3>";
}

QString FillReleaseNotes(const QString& pageTemplate, const QString& heading, const QString& allVersions,
                         const QString& prgName) {
    QString page = text::ReplaceAll(pageTemplate, QStringLiteral("SSSSSS"), heading);
    page = text::ReplaceAll(page, QStringLiteral("TTTTTT"), allVersions.toHtmlEscaped());
    // PPPPPP takes the name with the versions, escaped together: "My App (Linux version:1/…)".
    return text::ReplaceAll(page, QStringLiteral("PPPPPP"),
                            (prgName + " (" + allVersions + ")").toHtmlEscaped());
}

}  // namespace release
