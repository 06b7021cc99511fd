/*
 * Turns the settings file's values and the run's overrides into one Resolved, where an override
 * comes first, then the settings file, then a default. Resolve picks the language, the root and
 * its nickname, the Sparkle folder and the signatures. A root named for the run goes through
 * NormalisedRoot, and RootNote later turns the flags that it left into text for the user.
 * LanguageCode reads a language name given on the command line.
 */
#include "logic/settings/resolved_settings.h"

#include <QFileInfo>

#include "logic/bundle/sparkle_installation.h"
#include "logic/l10n/auto_lang_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/settings/root_urls.h"
#include "util/text_functions.h"

namespace settings {

namespace {

// As the windows choose it: the system's, then the settings file's.
int LanguageOf(const std::optional<ReadValues>& read) {
    const int system = text::LeadingInteger(AutoLangModule::kAutoLangage());
    if (!read) return system;
    // An automatic flag that is set wins over the stored langage; an absent or false flag leaves
    // the stored value in force.
    if (read->automatic && *read->automatic) return system;
    return read->langage;
}

QString FrameworkFolder(const std::optional<ReadValues>& read, const Overrides& overrides) {
    QString folder;
    if (overrides.sparkle) {
        folder = QFileInfo(*overrides.sparkle).absoluteFilePath();
        if (!folder.endsWith('/')) folder += '/';
        // A folder named for the run that is not accepted itself, but holds a Sparkle.framework
        // folder, is replaced by that inner folder, so either the framework or its parent may be
        // given.
        if (!install::IsAcceptedFrameworkPath(folder) && QFileInfo(folder + "Sparkle.framework").isDir())
            folder += "Sparkle.framework/";
    } else if (read && read->sparkleFolderPath && read->sparkleFolderKnown.value_or(true)) {
        // A stored path counts when the file said it is known, or did not say at all, as older
        // versions do.
        folder = *read->sparkleFolderPath;
    }
    // Whatever its source, the folder must still exist and be accepted; otherwise the result is
    // empty.
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !install::IsAcceptedFrameworkPath(folder))
        return {};
    return folder.endsWith('/') ? folder : folder + '/';
}

}  // namespace

Resolved Resolve(const std::optional<ReadValues>& read, const Overrides& overrides) {
    Resolved resolved;
    resolved.language = overrides.language.value_or(LanguageOf(read));

    RootUrls roots;
    roots.RootAdr = {TamselBasic::kDefaultRoot};
    roots.NickName = {QStringLiteral("Actual site")};
    if (read && read->roots && !read->roots->RootAdr.isEmpty()) roots = *read->roots;
    // A selection outside the list falls back to root 0: with three roots and SelectedRoot 5, root
    // 0 is used.
    const int selected =
        roots.SelectedRoot >= 0 && roots.SelectedRoot < roots.RootAdr.size() ? roots.SelectedRoot : 0;
    resolved.root = roots.RootAdr.at(selected);
    resolved.nickname = roots.NickName.value(selected);
    if (overrides.root) {
        const TypedRoot named = NormalisedRoot(*overrides.root);
        resolved.namedRoot = *overrides.root;
        resolved.root = named.root;
        resolved.rootChanged = named.changed;
        resolved.rootRefused = !named.usable;
        // The nickname is looked up by the normalised root, then by the text as given; when
        // neither is listed, indexOf gives -1 and value(-1) gives an empty nickname.
        qsizetype listed = roots.RootAdr.indexOf(named.root);
        if (listed < 0) listed = roots.RootAdr.indexOf(*overrides.root);
        resolved.nickname = roots.NickName.value(listed);
    }
    if (overrides.nickname) resolved.nickname = *overrides.nickname;

    resolved.frameworkFolder = FrameworkFolder(read, overrides);
    resolved.signatures =
        overrides.signatures.value_or(read ? read->signatures.value_or(Signatures::kDsa) : Signatures::kDsa);
    return resolved;
}

QString RootNote(const Resolved& resolved) {
    // Refused is tested first; a refused root also has rootChanged false, so at most one text
    // results.
    if (resolved.rootRefused) return RootRefusedText(resolved.language, resolved.namedRoot);
    if (resolved.rootChanged) return RootChangedText(resolved.language, resolved.namedRoot, resolved.root);
    return {};
}

std::optional<int> LanguageCode(const QString& name) {
    // Case is ignored, so "FR" and "fr" both give 1; any other text, such as "es" or "3", gives
    // nothing.
    const QString code = name.toLower();
    if (code == "en" || code == "0") return 0;
    if (code == "fr" || code == "1") return 1;
    if (code == "de" || code == "2") return 2;
    return std::nullopt;
}

}  // namespace settings
