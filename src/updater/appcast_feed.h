#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include "logic/signature/signature_scheme.h"

namespace updater {

// One release offered by a feed.
struct AppcastItem {
    QString title;
    QString versionString;         // compared with the running bundle's CFBundleVersion
    QString displayVersionString;  // shown to the user
    QString signature;             // the enclosure's attribute of the signature scheme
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

// Reads an RSS 2.0 feed with the update framework's namespace; the items' signatures are those of the
// scheme.
Appcast ReadAppcast(const QByteArray& xml, const signature::Scheme& scheme);

// The newest item that is newer than currentVersion and whose minimum system version the running
// system meets; nullopt when there is none.
std::optional<AppcastItem> BestNewerItem(const QList<AppcastItem>& items, const QString& currentVersion,
                                         const QString& systemVersion);

}  // namespace updater
