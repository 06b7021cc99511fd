#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace updater {

// One release offered by a feed.
struct AppcastItem {
    QString title;
    QString versionString;         // compared with the running bundle's CFBundleVersion
    QString displayVersionString;  // shown to the user
    QString dsaSignature;
    QString fileUrl;
    qint64 length = -1;  // -1 when the feed gives none
    QString releaseNotesUrl;
    QString itemDescription;
    QString pubDate;
    QString minimumSystemVersion;
};

enum class FeedError { kNone, kNotXml, kNotFeed };

struct Appcast {
    FeedError error = FeedError::kNone;
    QString channelTitle;
    QList<AppcastItem> items;  // only those with an enclosure address, in the feed's order
};

// Reads an RSS 2.0 feed with the update framework's namespace.
Appcast ReadAppcast(const QByteArray& xml);

// The newest item that is newer than currentVersion and whose minimum system version the running
// system meets; nullopt when there is none.
std::optional<AppcastItem> BestNewerItem(const QList<AppcastItem>& items, const QString& currentVersion,
                                         const QString& systemVersion);

}  // namespace updater
