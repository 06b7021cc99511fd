#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

#include "logic/signature/signature_scheme.h"

// Reading an application bundle: its Info dictionary, its Info.plist as text, and the names and
// version that the workflow derives from them.
namespace bundle {

struct InfoPlist {
    // Every top-level entry in the file's order; values that are not strings are empty.
    std::vector<std::pair<QString, QString>> entries;
    // The text to show and edit: the file as UTF-8 text, or the XML form of a binary property list.
    QString text;
};

// Far above any real Info dictionary; a larger Info.plist is refused with a message.
inline constexpr qint64 kMaxInfoPlistSize = 8 << 20;

// The Info dictionary of the bundle at bundlePath (Contents/Info.plist, XML or binary); nothing
// when the item is not a folder or has no readable dictionary. Only a regular file is read. When the
// file is there but refused (too large, too deeply nested or too large once its shared parts are
// counted, or holding text that XML cannot carry), problem receives a message naming the file.
std::optional<InfoPlist> ReadInfoPlist(const QString& bundlePath, QString* problem = nullptr);

// The same for the file's bytes, read from path.
std::optional<InfoPlist> ParseInfoPlist(QByteArrayView raw, const QString& path, QString* problem = nullptr);

// The message refusing a bundle whose name cannot go into the release files' addresses and lines (it
// holds a line break); empty when the name is fine.
QString NameProblem(const QString& displayName);

// "2.0.5" -> "2.0.5", "1.2" -> "1.2.", "1" -> "1..", "1.2.3.4" -> "1.2.3".
QString VersionFromBundleVersion(const QString& bundleVersion);

// The display name up to the first ".app", letter case ignored; the whole name without one.
QString ProgramName(const QString& displayName);

// The item's name as shown to the user: its last path component.
QString DisplayName(const QString& itemPath);

// The path up to and including the separator before the item's own name, counted on "/" fields as
// the rest of the program does: the parent of a bundle path ending with "/", the folder above the
// parent of a file path.
QString ReleaseFolderOf(const QString& itemPath);

// Removes the dictionary entry of key (letter case ignored) from an Info.plist text: its key element
// and the value element after it. When the two stand on lines of their own, as property-list
// writers put them, those lines go with their line ends (LF, CR LF or CR); other entries and the
// layout around them are untouched. The text is unchanged when it has no such entry.
QString RemoveEntry(const QString& text, const QString& key);

// The Sparkle entries: the feed address (SUFeedURL) and the public key entries of the signatures in use.
// A public key entry: its key and the string it holds (a file name, or the key itself).
struct SparkleEntry {
    QString key;
    QString value;
};

// The scheme's public key entry.
SparkleEntry SparkleEntryOf(const signature::Scheme& scheme);

// The Info.plist text with the Sparkle entries inserted after its first "<dict>": the feed key line as
// given, the feed address (escaped for XML, since names and roots come from the user) and each public key
// entry in the order given, each on a line of its own.
QString InsertSparkleEntries(const QString& text, const QString& feedKeyLine, const QString& feedAddress,
                             const std::vector<SparkleEntry>& entries);
QString InsertSparkleEntries(const QString& text, const QString& feedKeyLine, const QString& feedAddress,
                             const signature::Scheme& scheme = signature::Dsa());

// Whether a strict reader of the Info.plist text (comments are no keys, letter case counts) finds in its
// dictionary exactly one SUFeedURL, a string holding feedAddress, and exactly one entry of each key given.
bool HasSparkleEntries(const QString& text, const QString& feedAddress, const QStringList& keys);
bool HasSparkleEntries(const QString& text, const QString& feedAddress,
                       const signature::Scheme& scheme = signature::Dsa());

// The string of the dictionary's entry key as a strict reader finds it; empty when there is none, it is no
// string, or the text is not a well-formed dictionary.
QString StringEntry(const QString& text, const QString& key);

// Shown instead of saving an Info.plist text that fails HasSparkleEntries for these public key entries.
QString SparkleEntriesMissingMessage(const QStringList& keys);
QString SparkleEntriesMissingMessage(const signature::Scheme& scheme = signature::Dsa());

// The Info.plist text rebuilt from its parsed dictionary, every SUFeedURL and every entry of the keys given
// replaced by the new ones; for texts whose layout the textual insertion misreads. Empty when the text is
// no dictionary.
QString RebuiltWithSparkleEntries(const QString& text, const QString& feedAddress,
                                  const std::vector<SparkleEntry>& entries);
QString RebuiltWithSparkleEntries(const QString& text, const QString& feedAddress,
                                  const signature::Scheme& scheme = signature::Dsa());

}  // namespace bundle
