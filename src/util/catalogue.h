#pragma once

#include <QString>

#include <array>
#include <span>

// Helpers shared by the program's text catalogues. A catalogue is a table: one row per text, one
// column per interface language, in the order English, French, German.
namespace catalogue {

inline constexpr int kEnglish = 0;
inline constexpr int kFrench = 1;
inline constexpr int kGerman = 2;
inline constexpr int kLanguageCount = 3;

// The texts of one row, UTF-8. A "⏎" in a text stands for the platform line end.
using Texts = std::array<const char*, kLanguageCount>;

struct Entry {
    QString* global;
    Texts texts;
};

bool IsLanguage(int code);

// The text of a row in one language; English for a code outside 0 to 2.
QString Text(const Texts& texts, int language);

// Sets every global of the table to its text in the language.
void Assign(std::span<const Entry> entries, int language);

}  // namespace catalogue
