/*
 * Picks a row's UTF-8 text for an interface language, turns each U+23CE mark into text::kLineEnd,
 * and fills every global of a table with its text.
 */
#include "util/catalogue.h"

#include "util/text_functions.h"

namespace catalogue {

bool IsLanguage(int code) { return code >= 0 && code < kLanguageCount; }

QString Text(const Texts& texts, int language) {
    QString text = QString::fromUtf8(texts[static_cast<size_t>(IsLanguage(language) ? language : kEnglish)]);
    text.replace(QChar(0x23CE), text::kLineEnd);
    return text;
}

void Assign(std::span<const Entry> entries, int language) {
    for (const Entry& entry : entries) *entry.global = Text(entry.texts, language);
}

}  // namespace catalogue
