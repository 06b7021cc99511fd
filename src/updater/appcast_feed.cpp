/*
 * Parses an RSS appcast into Appcast records and picks the release to offer. ReadAppcast walks
 * rss, then channel, then item with one QXmlStreamReader and hands each item element to ReadItem.
 * ReadItem reads the item's plain RSS children and the framework-namespaced ones, and passes the
 * enclosure's attributes to ReadEnclosure. Items that lack an enclosure address or a version are
 * dropped. BestNewerItem then filters the parsed list by minimum system version and current
 * version through CompareVersions.
 */
#include "updater/appcast_feed.h"

#include <QXmlStreamReader>

#include "updater/version_order.h"

namespace updater {

namespace {

// Elements and attributes are matched by this namespace URI, never by prefix, so a feed may bind
// it to any prefix.
const QString kSparkleNamespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

bool IsSparkle(const QXmlStreamReader& xml, QStringView name) {
    return xml.namespaceUri() == kSparkleNamespace && xml.name() == name;
}

// The scheme's attribute is written with the "sparkle:" prefix, which stands for the framework's
// namespace whatever prefix a feed binds to it.
void ReadEnclosure(const QXmlStreamAttributes& attributes, const QString& signatureAttribute,
                   AppcastItem& item) {
    item.fileUrl = attributes.value(QStringLiteral("url")).trimmed().toString();
    bool ok = false;
    const qint64 length = attributes.value(QStringLiteral("length")).trimmed().toLongLong(&ok);
    // A length that is missing, not a number or negative becomes -1: "abc" and "-5" both give -1,
    // while " 1024 " gives 1024 after trimming.
    item.length = ok && length >= 0 ? length : -1;
    auto sparkleAttribute = [&](const QString& name) {
        return attributes.value(kSparkleNamespace, name).trimmed().toString();
    };
    // An empty attribute leaves the field as it is, so a child element can still fill it; a
    // non-empty one overwrites whatever an earlier element set.
    if (const QString version = sparkleAttribute("version"); !version.isEmpty()) item.versionString = version;
    if (const QString shown = sparkleAttribute("shortVersionString"); !shown.isEmpty())
        item.displayVersionString = shown;
    // section(':', -1) keeps the text after the last colon, so a name "p:sig" is looked up as
    // "sig" in the framework's namespace; a name without a colon is used whole.
    if (const QString signature = sparkleAttribute(signatureAttribute.section(':', -1)); !signature.isEmpty())
        item.signature = signature;
}

AppcastItem ReadItem(QXmlStreamReader& xml, const QString& signatureAttribute) {
    AppcastItem item;
    bool hasEnclosure = false;
    // readNextStartElement returns false at the item's end tag, so the loop consumes exactly this
    // item; each branch must leave the reader past the child's end, which readElementText and
    // skipCurrentElement both do.
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri().isEmpty() && xml.name() == u"enclosure") {
            ReadEnclosure(xml.attributes(), signatureAttribute, item);
            hasEnclosure = true;
            xml.skipCurrentElement();
        } else if (xml.namespaceUri().isEmpty() && xml.name() == u"title") {
            item.title = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (xml.namespaceUri().isEmpty() && xml.name() == u"description") {
            item.itemDescription = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (xml.namespaceUri().isEmpty() && xml.name() == u"pubDate") {
            item.pubDate = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (IsSparkle(xml, u"releaseNotesLink")) {
            item.releaseNotesUrl = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (IsSparkle(xml, u"minimumSystemVersion")) {
            item.minimumSystemVersion = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (IsSparkle(xml, u"version") && item.versionString.isEmpty()) {
            item.versionString = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (IsSparkle(xml, u"shortVersionString") && item.displayVersionString.isEmpty()) {
            item.displayVersionString = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else {
            xml.skipCurrentElement();
        }
    }
    if (!hasEnclosure) item.fileUrl.clear();
    // The display version falls back to the comparable version, so an item with only
    // sparkle:version still shows one.
    if (item.displayVersionString.isEmpty()) item.displayVersionString = item.versionString;
    return item;
}

}  // namespace

Appcast ReadAppcast(const QByteArray& text, const signature::Scheme& scheme) {
    const QString signatureAttribute = scheme.FeedAttribute();
    Appcast feed;
    QXmlStreamReader xml(text);
    bool sawRss = false;
    bool sawChannel = false;
    // Only the first element is checked, and only by local name; any other root leaves sawRss
    // false and nothing is read.
    if (xml.readNextStartElement() && xml.name() == u"rss") {
        sawRss = true;
        while (xml.readNextStartElement()) {
            if (xml.name() != u"channel" || !xml.namespaceUri().isEmpty()) {
                xml.skipCurrentElement();
                continue;
            }
            sawChannel = true;
            while (xml.readNextStartElement()) {
                if (xml.namespaceUri().isEmpty() && xml.name() == u"item") {
                    AppcastItem item = ReadItem(xml, signatureAttribute);
                    // Items without an enclosure url or a version are dropped silently, so a feed
                    // whose items all lack them parses with no error and no items.
                    if (!item.fileUrl.isEmpty() && !item.versionString.isEmpty()) feed.items << item;
                } else if (xml.namespaceUri().isEmpty() && xml.name() == u"title") {
                    feed.channelTitle = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                } else {
                    xml.skipCurrentElement();
                }
            }
        }
    }
    // The loops above stop at the first error, but they leave the rest of the document unread;
    // draining it makes a syntax error after the rss element count as well.
    if (!xml.hasError()) {
        while (!xml.atEnd()) xml.readNext();  // the rest must be well-formed too
    }
    // Malformed XML discards every item, including those read before the error; channelTitle is
    // kept.
    if (xml.hasError()) {
        feed.error = FeedError::kNotXml;
        feed.items.clear();
    } else if (!sawRss || !sawChannel) {
        feed.error = FeedError::kNotFeed;
    }
    return feed;
}

// Skips items whose minimum system version is above systemVersion and items not strictly newer
// than currentVersion, then keeps the greatest of the rest. Only a strictly greater version
// replaces best, so the first of equal versions wins. For example, current 10 with items 9, 12 and
// 11 gives 12.
std::optional<AppcastItem> BestNewerItem(const QList<AppcastItem>& items, const QString& currentVersion,
                                         const QString& systemVersion) {
    std::optional<AppcastItem> best;
    for (const AppcastItem& item : items) {
        // An empty minimum means the item has no system requirement.
        if (!item.minimumSystemVersion.isEmpty() &&
            CompareVersions(systemVersion, item.minimumSystemVersion) < 0)
            continue;
        if (CompareVersions(item.versionString, currentVersion) <= 0) continue;
        if (!best || CompareVersions(item.versionString, best->versionString) > 0) best = item;
    }
    return best;
}

}  // namespace updater
