/*
 * Maps the system's first preferred interface language to a numeric code, kept as text.
 * GetAutomaticLangage stores that code and turns automatic mode on.
 */
#include "l10n/auto_lang_module.h"

#include <QLocale>

#include "app/text_functions.h"

namespace AutoLangModule {

QString kAutoLangage() {
    const QStringList preferred = QLocale::system().uiLanguages();
    if (preferred.isEmpty()) return {};
    // Only the part before the first dash counts: "fr-CA" gives "fr".
    const QString language = preferred.first().section('-', 0, 0).toLower();
    if (language == "en") return QStringLiteral("0");
    if (language == "fr") return QStringLiteral("1");
    if (language == "de") return QStringLiteral("2");
    return {};
}

int GetAutomaticLangage() {
    AutoLangage = text::LeadingInteger(kAutoLangage());
    Automatic = true;
    return AutoLangage;
}

}  // namespace AutoLangModule
