/*
 * Reads a bundle's Info.plist and edits its text around the entries Sparkle needs: the feed
 * address and one key entry per signature scheme. Reading checks the size, decodes the text to
 * UTF-8 when it declares another encoding, runs CheckPlistShape before libplist parses it, and
 * keeps the result as XML text, converting a binary list. Problems the user should see come back
 * as messages in the current language through a QString pointer; other failures simply give an
 * empty result. The edits either change the text directly or rebuild the list through libplist,
 * and ReadDictionaryStrictly checks the result with Qt's XML reader.
 */
#include "logic/bundle/bundle_inspection.h"

#include <plist/plist.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>

#include "logic/bundle/plist_shape.h"
#include "logic/bundle/xml_encoding.h"
#include "logic/l10n/tamsel_basic.h"
#include "util/text_functions.h"

namespace bundle {

namespace {

// Owners for what libplist hands out: nodes are freed with plist_free and strings with std::free,
// so every early return releases them.
struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistHolder = std::unique_ptr<void, PlistDeleter>;

struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};
using CString = std::unique_ptr<char, FreeDeleter>;

// By language: 0 English, 1 French, 2 German.
const catalogue::Texts kTooLargeText = {
    "The file \"%1\" is too large for an Info.plist (more than 8 MB).",
    "Le fichier « %1 » est trop grand pour un Info.plist (plus de 8 Mo).",
    "Die Datei „%1“ ist zu groß für eine Info.plist (mehr als 8 MB).",
};

const catalogue::Texts kTooComplexText = {
    "The file \"%1\" is nested too deeply or holds too many elements for an Info.plist.",
    "Le fichier « %1 » est trop profondément imbriqué ou contient trop d'éléments pour un Info.plist.",
    "Die Datei „%1“ ist zu tief verschachtelt oder enthält zu viele Elemente für eine Info.plist.",
};

const catalogue::Texts kTooLargeAsXmlText = {
    "The file \"%1\" would become an Info.plist text of more than 8 MB: it holds too many elements, or "
    "uses its shared parts too often.",
    "Le fichier « %1 » donnerait un texte d'Info.plist de plus de 8 Mo : il contient trop d'éléments, ou "
    "utilise trop souvent ses parties partagées.",
    "Die Datei „%1“ ergäbe einen Info.plist-Text von mehr als 8 MB: Sie enthält zu viele Elemente oder "
    "verwendet ihre gemeinsamen Teile zu oft.",
};

const catalogue::Texts kUnwritableText = {
    "The file \"%1\" holds a control character that an XML property list cannot carry: it cannot be "
    "shown or saved as text.",
    "Le fichier « %1 » contient un caractère de contrôle qu'une liste de propriétés XML ne peut pas "
    "porter : il ne peut être ni affiché ni enregistré comme texte.",
    "Die Datei „%1“ enthält ein Steuerzeichen, das eine XML-Eigenschaftsliste nicht tragen kann: Sie kann "
    "nicht als Text angezeigt oder gespeichert werden.",
};

const catalogue::Texts kUnreadableEncodingText = {
    "The file \"%1\" cannot be read as %2, the encoding it declares.",
    "Le fichier « %1 » ne peut pas être lu comme %2, l'encodage qu'il déclare.",
    "Die Datei „%1“ kann nicht als %2 gelesen werden, die Kodierung, die sie angibt.",
};

// Chosen instead of the previous text when the encoding DecodeXmlText reports is UTF-8.
const catalogue::Texts kNotUtf8Text = {
    "The file \"%1\" cannot be read as %2, the encoding of an XML text that declares no other: it holds "
    "bytes that are not valid in it.",
    "Le fichier « %1 » ne peut pas être lu comme %2, l'encodage d'un texte XML qui n'en déclare pas "
    "d'autre : il contient des octets qui n'y sont pas valides.",
    "Die Datei „%1“ kann nicht als %2 gelesen werden, die Kodierung eines XML-Textes, der keine andere "
    "angibt: Sie enthält Bytes, die darin nicht gültig sind.",
};

// %1 is the one key, besides SUFeedURL, that the message names.
const catalogue::Texts kSparkleEntriesMissingText = {
    "This Info.plist text is not saved: as Sparkle reads it, it must hold exactly one SUFeedURL entry "
    "with the feed address and one %1 entry. Press Update to have them set again.",
    "Ce texte d'Info.plist n'est pas enregistré : tel que Sparkle le lit, il doit contenir exactement une "
    "entrée SUFeedURL avec l'adresse du flux et une entrée %1. Cliquez sur Mise à jour pour "
    "les remettre en place.",
    "Dieser Info.plist-Text wird nicht gesichert: So wie Sparkle ihn liest, muss er genau einen "
    "SUFeedURL-Eintrag mit der Adresse des Feeds und einen %1-Eintrag enthalten. Klicken "
    "Sie auf Aktualisieren, um sie neu setzen zu lassen.",
};

// Used for two or more keys; only the first two are named.
const catalogue::Texts kSparkleEntriesMissingTwoText = {
    "This Info.plist text is not saved: as Sparkle reads it, it must hold exactly one SUFeedURL entry "
    "with the feed address, one %1 entry and one %2 entry. Press Update to have them set again.",
    "Ce texte d'Info.plist n'est pas enregistré : tel que Sparkle le lit, il doit contenir exactement une "
    "entrée SUFeedURL avec l'adresse du flux, une entrée %1 et une entrée %2. Cliquez sur Mise à jour "
    "pour les remettre en place.",
    "Dieser Info.plist-Text wird nicht gesichert: So wie Sparkle ihn liest, muss er genau einen "
    "SUFeedURL-Eintrag mit der Adresse des Feeds, einen %1-Eintrag und einen %2-Eintrag enthalten. "
    "Klicken Sie auf Aktualisieren, um sie neu setzen zu lassen.",
};

const catalogue::Texts kLineBreakInNameText = {
    "The name of \"%1\" holds a line break: it cannot be used in the addresses of a release. Rename the "
    "application first.",
    "Le nom de « %1 » contient un saut de ligne : il ne peut pas servir dans les adresses d'une "
    "publication. Renommez d'abord l'application.",
    "Der Name von „%1“ enthält einen Zeilenumbruch: Er kann nicht in den Adressen einer Veröffentlichung "
    "stehen. Benennen Sie das Programm zuerst um.",
};

// Without a pointer to fill, the problem is dropped; otherwise the text is chosen for the current
// language and given the path.
void Report(QString* problem, const catalogue::Texts& texts, const QString& path) {
    if (problem != nullptr) *problem = TamselBasic::InLanguage(texts).arg(path);
}

// Read with its length: a string may hold U+0000, which the library's copying getter asserts on.
QString StringValue(plist_t node) {
    // Anything but a string node, including a missing node, reads as an empty text.
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return {};
    uint64_t length = 0;
    const char* value = plist_get_string_ptr(node, &length);
    // A length beyond what a QString can hold also gives an empty text rather than a truncated
    // one.
    if (value == nullptr || length > static_cast<uint64_t>(std::numeric_limits<qsizetype>::max())) return {};
    return QString::fromUtf8(value, static_cast<qsizetype>(length));
}

// The whole of a regular file, at most limit bytes; a pipe, device or folder is not read at all, so
// that a FIFO named Info.plist cannot hold the program.
enum class ReadOutcome { kRead, kNotAFile, kTooLarge };
ReadOutcome ReadRegularFile(const QString& path, qint64 limit, QByteArray& content) {
    // The type is checked with fstat on the opened descriptor, not on the path, so the file whose
    // type was checked is the same file that is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ReadOutcome::kNotAFile;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ReadOutcome::kNotAFile;
    }
    // A file whose stat size is already over the limit is refused before anything is read.
    if (info.st_size > limit) {
        ::close(fd);
        return ReadOutcome::kTooLarge;
    }
    content.clear();
    char buffer[1 << 16];
    for (;;) {  // the file may grow meanwhile: the limit holds for what is read
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        content.append(buffer, n);
        // Checked again while reading because st_size may be out of date; at most one buffer
        // beyond the limit is ever held.
        if (content.size() > limit) {
            ::close(fd);
            return ReadOutcome::kTooLarge;
        }
    }
    ::close(fd);
    return ReadOutcome::kRead;
}

bool IsLineEnd(QChar c) { return c == '\n' || c == '\r'; }
bool IsBlank(QChar c) { return c == ' ' || c == '\t'; }

// The position just after the line end that closes the line holding position, or the text's size.
qsizetype StartOfNextLine(const QString& text, qsizetype position) {
    while (position < text.size() && !IsLineEnd(text[position])) ++position;
    if (position < text.size()) {
        // A CR LF pair counts as one line end: in "a\r\nb", starting from position 0, the result
        // is 3, the start of "b".
        if (text[position] == '\r' && position + 1 < text.size() && text[position + 1] == '\n') ++position;
        ++position;
    }
    return position;
}

}  // namespace

std::optional<InfoPlist> ReadInfoPlist(const QString& bundlePath, QString* problem) {
    // A missing bundle, or an Info.plist that is not a regular file, gives no dictionary and no
    // problem message.
    if (!QFileInfo(bundlePath).isDir()) return std::nullopt;
    const QString folder = bundlePath.endsWith('/') ? bundlePath : bundlePath + '/';
    const QString path = folder + "Contents/Info.plist";
    QByteArray raw;
    switch (ReadRegularFile(path, kMaxInfoPlistSize, raw)) {
        case ReadOutcome::kRead: break;
        case ReadOutcome::kNotAFile: return std::nullopt;
        case ReadOutcome::kTooLarge: Report(problem, kTooLargeText, path); return std::nullopt;
    }
    return ParseInfoPlist(raw, path, problem);
}

std::optional<InfoPlist> ParseInfoPlist(QByteArrayView raw, const QString& path, QString* problem) {
    // The limit is checked here as well because ParseInfoPlist accepts any bytes; empty input
    // fails without a message.
    if (raw.isEmpty() || raw.size() > kMaxInfoPlistSize) return std::nullopt;

    // libplist refuses an XML property list that starts with a byte-order mark.
    QByteArrayView data(raw);
    if (data.startsWith("\xEF\xBB\xBF")) data = data.sliced(3);
    // The binary test looks at the bytes after any byte-order mark, while DecodeXmlText below is
    // given raw with the mark still in place.
    const bool binary = plist_is_binary(data.data(), static_cast<uint32_t>(data.size())) != 0;

    // The library reads XML as UTF-8 whatever its declaration says; a list in another encoding is
    // decoded first and parsed, shown and saved as UTF-8.
    std::optional<XmlText> xml;
    QByteArray decoded;
    if (!binary) {
        QString encoding;
        xml = DecodeXmlText(raw, &encoding);
        if (!xml) {
            // The declared encoding's name is returned even when decoding fails, and it decides
            // which of the two messages is shown.
            const bool utf8 = encoding.compare("UTF-8", Qt::CaseInsensitive) == 0;
            if (problem != nullptr)
                *problem = TamselBasic::InLanguage(utf8 ? kNotUtf8Text : kUnreadableEncodingText)
                               .arg(path, encoding);
            return std::nullopt;
        }
        // Only text converted from another encoding is encoded again; UTF-8 input is parsed from
        // its own bytes.
        if (!xml->convertedFrom.isEmpty()) {
            decoded = xml->text.toUtf8();
            data = decoded;
        }
    }
    PlistLimits limits;
    limits.maxXmlSize = kMaxInfoPlistSize;
    // The shape is checked before libplist parses anything, so its limits apply to the parse; a
    // malformed list fails without a message.
    switch (CheckPlistShape(data, limits)) {
        case PlistShape::kFine: break;
        case PlistShape::kTooComplex: Report(problem, kTooComplexText, path); return std::nullopt;
        case PlistShape::kTooLargeAsXml: Report(problem, kTooLargeAsXmlText, path); return std::nullopt;
        case PlistShape::kUnwritableCharacter: Report(problem, kUnwritableText, path); return std::nullopt;
        case PlistShape::kMalformed: return std::nullopt;
    }
    plist_t parsed = nullptr;
    plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &parsed);
    const PlistHolder root(parsed);
    // Success is judged by the root: it must exist and be a dictionary.
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;

    InfoPlist info;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(root.get(), &iterator);
    if (iterator != nullptr) {
        for (;;) {
            char* rawKey = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(root.get(), iterator, &rawKey, &value);
            // The key is taken into ownership before the end test, so the key from the last call
            // is freed as well.
            const CString key(rawKey);
            if (value == nullptr) break;
            // Entries keep the iterator's order; a value that is not a string is kept with an
            // empty text, so its key still counts as present.
            info.entries.emplace_back(key ? QString::fromUtf8(key.get()) : QString(), StringValue(value));
        }
        std::free(iterator);
    }

    if (binary) {
        // Shown and later saved as text: a binary list must become its XML form first.
        char* rawXml = nullptr;
        uint32_t length = 0;
        plist_to_xml(root.get(), &rawXml, &length);
        const CString converted(rawXml);
        if (!converted) return std::nullopt;
        if (length >
            kMaxInfoPlistSize) {  // the shape check's count errs on the large side; this is its guard
            Report(problem, kTooLargeAsXmlText, path);
            return std::nullopt;
        }
        info.text = QString::fromUtf8(converted.get(), static_cast<qsizetype>(length));
    } else {
        // XML input keeps its decoded text as it was written, layout included, rather than
        // libplist's rendering.
        info.text = std::move(xml->text);
    }
    return info;
}

QString NameProblem(const QString& displayName) {
    // Only CR and LF count; both are shown as blanks so the message stays on one line.
    if (!displayName.contains('\n') && !displayName.contains('\r')) return {};
    QString shown = displayName;
    shown.replace('\n', ' ').replace('\r', ' ');
    return TamselBasic::InLanguage(kLineBreakInNameText).arg(shown);
}

QString VersionFromBundleVersion(const QString& bundleVersion) {
    // Only the first three '.'-separated fields are used, so any fourth field is dropped.
    return text::NthField(bundleVersion, ".", 1) + "." + text::NthField(bundleVersion, ".", 2) + "." +
           text::NthField(bundleVersion, ".", 3);
}

QString ProgramName(const QString& displayName) {
    // The first ".app" anywhere in the name counts, in any letter case: "My.Apps Tool.app" gives
    // "My".
    const qsizetype at = displayName.indexOf(".app", 0, Qt::CaseInsensitive);
    return at < 0 ? displayName : displayName.left(at);
}

QString DisplayName(const QString& itemPath) {
    QString path = itemPath;
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    return path.mid(path.lastIndexOf('/') + 1);
}

QString ReleaseFolderOf(const QString& itemPath) {
    // Keeps every '/'-separated field except the last two, each followed by '/'.
    const int fields = text::CountFields(itemPath, "/");
    QString folder;
    for (int i = 1; i <= fields - 2; ++i) folder += text::NthField(itemPath, "/", i) + "/";
    return folder;
}

QString RemoveEntry(const QString& text, const QString& key) {
    if (key.isEmpty()) return text;
    // The key element and a value element that cannot nest (a string, as both Sparkle keys have,
    // or another scalar), empty or not.
    const QRegularExpression entry(
        "<key>" + QRegularExpression::escape(key) +
            "</key>\\s*(?:<(?:string|data|date|integer|real|true|false)\\s*/>"
            "|<(string|data|date|integer|real)(?:\\s[^>]*)?>.*?</\\1\\s*>)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Only the first entry of the key is removed; any second entry stays.
    const QRegularExpressionMatch match = entry.match(text);
    if (!match.hasMatch()) return text;

    qsizetype start = match.capturedStart();
    qsizetype end = match.capturedEnd();
    qsizetype lineStart = start;
    while (lineStart > 0 && IsBlank(text[lineStart - 1])) --lineStart;
    qsizetype lineEnd = end;
    while (lineEnd < text.size() && IsBlank(text[lineEnd])) ++lineEnd;
    // When only blanks share the entry's first and last lines, whole lines are removed with their
    // line end, so "  <key>K</key>\n  <string>v</string>\n" leaves nothing; an entry that shares a
    // line with other text is cut out alone.
    const bool ownLines = (lineStart == 0 || IsLineEnd(text[lineStart - 1])) &&
                          (lineEnd == text.size() || IsLineEnd(text[lineEnd]));
    if (ownLines) {
        start = lineStart;
        end = StartOfNextLine(text, lineEnd);
    }
    return text.left(start) + text.mid(end);
}

SparkleEntry SparkleEntryOf(const signature::Scheme& scheme) {
    return {scheme.InfoPlistKey(), scheme.InfoPlistValue()};
}

QString InsertSparkleEntries(const QString& text, const QString& feedKeyLine, const QString& feedAddress,
                             const std::vector<SparkleEntry>& entries) {
    const QString& end = text::kLineEnd;
    // The address and each value are escaped for XML; the key line comes ready-made from the
    // caller, and keys are inserted as they are.
    const QString feedLine = "   <string>" + feedAddress.toHtmlEscaped() + "</string>";
    QString insertion = "<dict>" + end + feedKeyLine + end + feedLine;
    for (const SparkleEntry& entry : entries) {
        insertion += end + "<key>" + entry.key + "</key>" + end + "<string>" + entry.value.toHtmlEscaped() +
                     "</string>";
    }
    // The new entries go directly after the first "<dict>" of the text, so they come first in that
    // dictionary.
    return text::ReplaceFirst(text, "<dict>", insertion);
}

QString InsertSparkleEntries(const QString& text, const QString& feedKeyLine, const QString& feedAddress,
                             const signature::Scheme& scheme) {
    return InsertSparkleEntries(text, feedKeyLine, feedAddress, {SparkleEntryOf(scheme)});
}

QString SparkleEntriesMissingMessage(const QStringList& keys) {
    // Keys beyond the second are not named.
    if (keys.size() >= 2) return TamselBasic::InLanguage(kSparkleEntriesMissingTwoText).arg(keys[0], keys[1]);
    return TamselBasic::InLanguage(kSparkleEntriesMissingText).arg(keys.value(0));
}

QString SparkleEntriesMissingMessage(const signature::Scheme& scheme) {
    return SparkleEntriesMissingMessage(QStringList{scheme.InfoPlistKey()});
}

namespace {

// Reads the top-level dictionary of an Info.plist text strictly, calling onEntry with each key and the
// reader standing on its value's start element; onEntry may read the value. False when the text is not a
// well-formed property list holding a dictionary.
template <typename OnEntry>
bool ReadDictionaryStrictly(const QString& text, OnEntry onEntry) {
    QXmlStreamReader reader(text);
    // The first element must be plist and the next must be dict; anything else fails.
    if (!reader.readNextStartElement() || reader.name() != u"plist") return false;
    if (!reader.readNextStartElement() || reader.name() != u"dict") return false;
    std::optional<QString> key;  // the key waiting for its value
    while (reader.readNextStartElement()) {
        if (reader.name() == u"key") {
            // A key is remembered until the next element, which becomes its value; a second key in
            // a row replaces it, and a value with no key before it is skipped.
            key = reader.readElementText();
            continue;
        }
        if (key) onEntry(*key, reader);
        key.reset();
        // When onEntry has read the value, the reader already stands on its end element; otherwise
        // the value and everything nested in it are skipped, so only top-level entries are seen.
        if (!reader.isEndElement()) reader.skipCurrentElement();
    }
    while (!reader.atEnd()) reader.readNext();  // the rest must be well-formed too
    return !reader.hasError();
}

}  // namespace

bool HasSparkleEntries(const QString& text, const QString& feedAddress, const QStringList& keys) {
    int feeds = 0;
    bool feedMatches = false;
    std::vector<int> counts(keys.size(), 0);
    // Every occurrence is counted, so duplicate entries fail the check just as missing ones do.
    const bool read = ReadDictionaryStrictly(text, [&](const QString& key, QXmlStreamReader& reader) {
        if (key == u"SUFeedURL") {
            ++feeds;
            // The feed value must be a string equal to feedAddress exactly, with no trimming.
            feedMatches = reader.name() == u"string" && reader.readElementText() == feedAddress;
        } else if (const qsizetype at = keys.indexOf(key); at >= 0) {
            ++counts[static_cast<size_t>(at)];
        }
    });
    // A text that does not read as a property list fails even when the counts would pass.
    return read && feeds == 1 && feedMatches &&
           std::all_of(counts.begin(), counts.end(), [](int count) { return count == 1; });
}

bool HasSparkleEntries(const QString& text, const QString& feedAddress, const signature::Scheme& scheme) {
    return HasSparkleEntries(text, feedAddress, QStringList{scheme.InfoPlistKey()});
}

QString StringEntry(const QString& text, const QString& key) {
    QString value;
    const bool read = ReadDictionaryStrictly(text, [&](const QString& found, QXmlStreamReader& reader) {
        // The first string value of the key is taken; an empty one lets a later duplicate fill it,
        // and a value of another type is passed over.
        if (found == key && value.isEmpty() && reader.name() == u"string") value = reader.readElementText();
    });
    // An unreadable text gives an empty result, as does a missing key; a value that is found is
    // trimmed.
    return read ? value.trimmed() : QString();
}

QString RebuiltWithSparkleEntries(const QString& text, const QString& feedAddress,
                                  const std::vector<SparkleEntry>& entries) {
    const QByteArray raw = text.toUtf8();
    PlistLimits limits;
    limits.maxXmlSize = kMaxInfoPlistSize;
    // The same size and shape checks as in ParseInfoPlist guard the parse; any failure gives an
    // empty text.
    if (raw.isEmpty() || raw.size() > kMaxInfoPlistSize || CheckPlistShape(raw, limits) != PlistShape::kFine)
        return {};
    plist_t parsed = nullptr;
    plist_from_memory(raw.constData(), static_cast<uint32_t>(raw.size()), &parsed);
    const PlistHolder root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return {};
    std::vector<QByteArray> keys{QByteArrayLiteral("SUFeedURL")};
    for (const SparkleEntry& entry : entries) keys.push_back(entry.key.toUtf8());
    for (const QByteArray& key : keys) {
        // A list may hold a key more than once; each removal takes one.
        for (int i = 0; i < 1000 && plist_dict_get_item(root.get(), key.constData()) != nullptr; ++i) {
            plist_dict_remove_item(root.get(), key.constData());
        }
    }
    // Every old SUFeedURL and key entry has been removed by now, so each key is set exactly once.
    plist_dict_set_item(root.get(), "SUFeedURL", plist_new_string(feedAddress.toUtf8().constData()));
    for (const SparkleEntry& entry : entries) {
        plist_dict_set_item(root.get(), entry.key.toUtf8().constData(),
                            plist_new_string(entry.value.toUtf8().constData()));
    }
    char* rawXml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &rawXml, &length);
    const CString xml(rawXml);
    // The result is libplist's XML rendering of the whole list, not an edit of the text, so the
    // text's own layout is not kept; a failed conversion gives an empty text.
    return xml ? QString::fromUtf8(xml.get(), static_cast<qsizetype>(length)) : QString();
}

QString RebuiltWithSparkleEntries(const QString& text, const QString& feedAddress,
                                  const signature::Scheme& scheme) {
    return RebuiltWithSparkleEntries(text, feedAddress, {SparkleEntryOf(scheme)});
}

}  // namespace bundle
