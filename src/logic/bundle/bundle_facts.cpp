/*
 * Gathers what is known of a bundle from its path and its Info.plist. Names and folders are
 * derived from the path alone, and the flags and version come from the dictionary's entries when
 * it can be read. The text is kept with the feed and public-key entries removed.
 */
#include "logic/bundle/bundle_facts.h"

#include <QFileInfo>

#include "logic/bundle/bundle_inspection.h"
#include "util/text_functions.h"

namespace bundle {

BundleFacts InspectBundle(const QString& bundlePath, const QString& publicKeyEntry) {
    BundleFacts facts;
    facts.bundleFolder = bundlePath;
    if (!facts.bundleFolder.endsWith('/') && QFileInfo(facts.bundleFolder).isDir()) facts.bundleFolder += '/';
    facts.exists = QFileInfo::exists(facts.bundleFolder);
    facts.releaseFolder = ReleaseFolderOf(facts.bundleFolder);
    facts.infoPlistPath = facts.bundleFolder + "Contents/Info.plist";
    facts.displayName = DisplayName(facts.bundleFolder);

    const std::optional<InfoPlist> info = ReadInfoPlist(facts.bundleFolder, &facts.problem);
    // A problem found while reading the dictionary takes precedence over the name's problem; the
    // name's problem is still recorded when the dictionary cannot be read at all.
    if (facts.problem.isEmpty()) facts.problem = NameProblem(facts.displayName);
    if (!info) return facts;
    facts.readable = true;
    bool hasFeedKey = false;
    bool hasKeyEntry = false;
    // If a key appears more than once, the last CFBundleVersion seen supplies the version.
    for (const auto& [key, value] : info->entries) {
        if (text::SameText(key, "CFBundlePackageType") && text::SameText(value, "APPL")) {
            facts.isApplication = true;
        } else if (text::SameText(key, "CFBundleVersion")) {
            facts.hasVersion = true;
            facts.version = VersionFromBundleVersion(value);
            facts.bundleVersion = value;
        } else if (text::SameText(key, "SUFeedURL")) {
            hasFeedKey = true;
        } else if (text::SameText(key, publicKeyEntry)) {
            hasKeyEntry = true;
        }
    }

    facts.prgName = ProgramName(facts.displayName);
    facts.prgNameSS = facts.prgName;
    facts.prgNameSS.replace(' ', '_');
    facts.plistText = info->text;
    // RemoveEntry takes out only the first matching entry of each key.
    if (hasFeedKey) facts.plistText = RemoveEntry(facts.plistText, "SUFeedURL");
    if (hasKeyEntry) facts.plistText = RemoveEntry(facts.plistText, publicKeyEntry);
    return facts;
}

}  // namespace bundle
