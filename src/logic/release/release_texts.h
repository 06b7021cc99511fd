#pragma once

#include <QDateTime>
#include <QString>

// Placeholder expansion of the release templates. Tokens are six capital letters; they are found
// without regard to letter case, and each replacement works on the text as the previous ones left it,
// so a value that itself holds a later token can be hit by the later replacement.
namespace release {

// The values of the feed placeholders that depend on the release addresses.
struct FeedValues {
    QString name;               // XXXXXX
    QString title;              // VVVVVV
    QString notesAddress;       // DDDDDD
    QString feedAddress;        // YYYYYY
    QString secondFeedAddress;  // AAAAAA
    QString archiveAddress;     // ZZZZZZ
    QString length;             // LLLLLL
    // The text of the feeds' <pubDate> element, in place of the template's; the template's when empty.
    QString publicationDate;
};

// The date of a release as feeds give it (RFC 822, four-digit year, in UTC): "Tue, 05 Mar 2024 09:07:03
// +0000".
QString PublicationDate(const QDateTime& when);

// A name as one segment of an address's path (RFC 3986): characters a segment may hold stay as they are,
// every other byte of its UTF-8 form is percent-encoded ("C# 100%" gives "C%23%20100%25"). A "%" is
// always encoded: the names are those of files, not addresses.
QString UrlPathSegment(const QString& name);

// The address of the release folder on the server: the feed address template (holding "aaa/" where the
// root goes) with the folder's name and "/" when one is named, the root in use put in its place.
QString ReleaseBaseAddress(const QString& addressTemplate, const QString& folderName, const QString& root);

// base is the address of the release folder on the server, ending with "/" when a folder is named; the
// file names joined to it are encoded as address segments.
FeedValues FeedValuesFor(const QString& base, const QString& prgNameSS, const QString& version);

// The feeds are XML: every value is escaped for it, so that a name with "&" or "<" still gives a feed
// that readers can parse. Replacement is first-occurrence only, in the order of the format; the first
// <pubDate> gets values.publicationDate before any token is replaced.
QString FillFirstFeed(const QString& feedTemplate, const FeedValues& values, const QString& version,
                      const QString& signature);
QString FillSecondFeed(const QString& feedTemplate, const FeedValues& values);

// The release-notes page: every occurrence of its tokens is replaced.
QString ReleaseNotesHeading(const QString& updateSource, const QString& nickName);
QString FillReleaseNotes(const QString& pageTemplate, const QString& heading, const QString& allVersions,
                         const QString& prgName);

}  // namespace release
