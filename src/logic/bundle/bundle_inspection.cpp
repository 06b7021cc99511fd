#include "logic/bundle/bundle_inspection.h"

#include <plist/plist.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

#include "util/text_functions.h"

namespace bundle {

namespace {

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistHolder = std::unique_ptr<void, PlistDeleter>;

struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};
using CString = std::unique_ptr<char, FreeDeleter>;

QString StringValue(plist_t node) {
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return {};
    char* raw = nullptr;
    plist_get_string_val(node, &raw);
    const CString value(raw);
    return value ? QString::fromUtf8(value.get()) : QString();
}

bool IsLineEnd(QChar c) { return c == '\n' || c == '\r'; }
bool IsBlank(QChar c) { return c == ' ' || c == '\t'; }

// The position just after the line end that closes the line holding position, or the text's size.
qsizetype StartOfNextLine(const QString& text, qsizetype position) {
    while (position < text.size() && !IsLineEnd(text[position])) ++position;
    if (position < text.size()) {
        if (text[position] == '\r' && position + 1 < text.size() && text[position + 1] == '\n') ++position;
        ++position;
    }
    return position;
}

}  // namespace

std::optional<InfoPlist> ReadInfoPlist(const QString& bundlePath) {
    if (!QFileInfo(bundlePath).isDir()) return std::nullopt;
    const QString folder = bundlePath.endsWith('/') ? bundlePath : bundlePath + '/';
    QFile file(folder + "Contents/Info.plist");
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray raw = file.readAll();
    if (raw.isEmpty() || raw.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;

    // libplist refuses an XML property list that starts with a byte-order mark.
    QByteArrayView data(raw);
    if (data.startsWith("\xEF\xBB\xBF")) data = data.sliced(3);
    plist_t parsed = nullptr;
    plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &parsed);
    const PlistHolder root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;

    InfoPlist info;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(root.get(), &iterator);
    if (iterator != nullptr) {
        for (;;) {
            char* rawKey = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(root.get(), iterator, &rawKey, &value);
            const CString key(rawKey);
            if (value == nullptr) break;
            info.entries.emplace_back(key ? QString::fromUtf8(key.get()) : QString(), StringValue(value));
        }
        std::free(iterator);
    }

    if (plist_is_binary(data.data(), static_cast<uint32_t>(data.size())) != 0) {
        // Shown and later saved as text: a binary list must become its XML form first.
        char* rawXml = nullptr;
        uint32_t length = 0;
        plist_to_xml(root.get(), &rawXml, &length);
        const CString xml(rawXml);
        if (!xml) return std::nullopt;
        info.text = QString::fromUtf8(xml.get(), static_cast<qsizetype>(length));
    } else {
        info.text = QString::fromUtf8(raw);
    }
    return info;
}

QString VersionFromBundleVersion(const QString& bundleVersion) {
    return text::NthField(bundleVersion, ".", 1) + "." + text::NthField(bundleVersion, ".", 2) + "." +
           text::NthField(bundleVersion, ".", 3);
}

QString ProgramName(const QString& displayName) {
    const qsizetype at = displayName.indexOf(".app", 0, Qt::CaseInsensitive);
    return at < 0 ? displayName : displayName.left(at);
}

QString DisplayName(const QString& itemPath) {
    QString path = itemPath;
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    return path.mid(path.lastIndexOf('/') + 1);
}

QString ReleaseFolderOf(const QString& itemPath) {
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
    const QRegularExpressionMatch match = entry.match(text);
    if (!match.hasMatch()) return text;

    qsizetype start = match.capturedStart();
    qsizetype end = match.capturedEnd();
    qsizetype lineStart = start;
    while (lineStart > 0 && IsBlank(text[lineStart - 1])) --lineStart;
    qsizetype lineEnd = end;
    while (lineEnd < text.size() && IsBlank(text[lineEnd])) ++lineEnd;
    const bool ownLines = (lineStart == 0 || IsLineEnd(text[lineStart - 1])) &&
                          (lineEnd == text.size() || IsLineEnd(text[lineEnd]));
    if (ownLines) {
        start = lineStart;
        end = StartOfNextLine(text, lineEnd);
    }
    return text.left(start) + text.mid(end);
}

QString InsertSparkleEntries(const QString& text, const QString& feedKeyLine, const QString& feedAddress) {
    const QString& end = text::kLineEnd;
    const QString feedLine = "   <string>" + feedAddress.toHtmlEscaped() + "</string>";
    const QString insertion = "<dict>" + end + feedKeyLine + end + feedLine + end +
                              "<key>SUPublicDSAKeyFile</key>" + end + "<string>dsa_pub.pem</string>";
    return text::ReplaceFirst(text, "<dict>", insertion);
}

}  // namespace bundle
