#include "logic/l10n/auto_lang_module.h"

#include <QLocale>

#include "util/text_functions.h"

namespace AutoLangModule {

namespace {

PreferredLanguagesSource& Source() {
    static PreferredLanguagesSource source;
    return source;
}

QStringList PreferredLanguages() {
    if (Source()) return Source()();
    return QLocale::system().uiLanguages();
}

// The program's localisation table: the language code of each language the interface speaks.
QString CodeOfLanguage(const QString& tag) {
    const QString language = tag.section('-', 0, 0).section('_', 0, 0).toLower();
    if (language == "en") return QStringLiteral("0");
    if (language == "fr") return QStringLiteral("1");
    if (language == "de") return QStringLiteral("2");
    return {};
}

}  // namespace

QString kAutoLangage() {
    // Like any localised lookup, the first preferred language the program has a table for wins.
    for (const QString& tag : PreferredLanguages()) {
        const QString code = CodeOfLanguage(tag);
        if (!code.isEmpty()) return code;
    }
    return {};
}

int GetAutomaticLangage() {
    AutoLangage = text::LeadingInteger(kAutoLangage());
    Automatic = true;
    return AutoLangage;
}

void SetPreferredLanguagesSource(PreferredLanguagesSource source) { Source() = std::move(source); }

}  // namespace AutoLangModule
