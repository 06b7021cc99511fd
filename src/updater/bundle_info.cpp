/*
 * Reads the update-related strings of an application bundle's Info.plist with libplist, and picks
 * the signature scheme that a bundle requires. ReadBundleInfo loads Contents/Info.plist, parses it
 * as XML or binary, and copies the named string entries into a BundleInfo. SchemeOfBundle calls
 * ReadBundleInfo once per scheme, in the order of signature::Schemes().
 */
#include "updater/bundle_info.h"

#include <plist/plist.h>

#include <QByteArray>
#include <QFile>

#include <cstdlib>
#include <memory>

namespace updater {

namespace {

constexpr qint64 kMaxInfoPlistSize = 4 * 1024 * 1024;

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};

QString StringEntry(plist_t dictionary, const char* key) {
    plist_t node = plist_dict_get_item(dictionary, key);
    // Missing keys and values that are not strings both give an empty string.
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return {};
    char* value = nullptr;
    plist_get_string_val(node, &value);
    const QString text = value != nullptr ? QString::fromUtf8(value).trimmed() : QString();
    // The caller owns the string that libplist returns, so it is freed here after copying.
    std::free(value);
    return text;
}

}  // namespace

BundleInfo ReadBundleInfo(const QString& bundlePath, const signature::Scheme& scheme) {
    BundleInfo info;
    QString base = bundlePath;
    if (!base.endsWith('/')) base += '/';
    QFile file(base + QStringLiteral("Contents/Info.plist"));
    // A missing file, or one above 4 MiB, returns info with readable still false.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxInfoPlistSize) return info;
    QByteArray data = file.readAll();
    // A UTF-8 byte order mark is dropped before parsing.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    plist_t parsed = nullptr;
    plist_from_memory(data.constData(), static_cast<uint32_t>(data.size()), &parsed);
    const std::unique_ptr<void, PlistFree> root(parsed);
    // A failed parse leaves nothing usable here, and the null and type check turns it into an
    // unreadable result.
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return info;
    // readable is set as soon as the root is a dictionary, even when none of the keys below is
    // present.
    info.readable = true;
    info.identifier = StringEntry(root.get(), "CFBundleIdentifier");
    info.version = StringEntry(root.get(), "CFBundleVersion");
    info.shortVersion = StringEntry(root.get(), "CFBundleShortVersionString");
    info.executable = StringEntry(root.get(), "CFBundleExecutable");
    info.name = StringEntry(root.get(), "CFBundleName");
    info.feedUrl = StringEntry(root.get(), "SUFeedURL");
    // The name of the key entry comes from the scheme, so the same file yields a different
    // publicKey for each scheme.
    info.publicKey = StringEntry(root.get(), scheme.InfoPlistKey().toUtf8().constData());
    return info;
}

const signature::Scheme& SchemeOfBundle(const QString& bundlePath) {
    // The first scheme in the list whose key entry is non-empty wins, so the list's order decides
    // precedence; with no match, or an unreadable Info.plist, the last scheme is returned.
    for (const signature::Scheme* scheme : signature::Schemes()) {
        if (!ReadBundleInfo(bundlePath, *scheme).publicKey.isEmpty()) return *scheme;
    }
    return *signature::Schemes().back();
}

}  // namespace updater
