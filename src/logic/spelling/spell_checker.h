#pragma once

#include <QHash>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

#include <memory>

class Hunspell;

namespace spelling {

// The folders searched for dictionaries (NAME.aff and NAME.dic), in order.
inline QStringList DictionaryFolders = {QStringLiteral("/usr/share/hunspell/"),
                                        QStringLiteral("/usr/share/myspell/dicts/")};

// The dictionary names of an interface language (TamselBasic::Langage: 0 English, 1 French, 2 German),
// the preferred first.
QStringList DictionaryNames(int language);

// One Hunspell dictionary. Without its files every word counts as correct, so that a missing
// dictionary underlines nothing.
class SpellChecker {
public:
    // Loads the first of names found in DictionaryFolders.
    explicit SpellChecker(const QStringList& names);
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    bool IsAvailable() const { return hunspell_ != nullptr; }
    bool IsCorrect(const QString& word);
    QStringList Suggestions(const QString& word);

    // One checker per language, loaded on first use and shared by every text area.
    static std::shared_ptr<SpellChecker> ForLanguage(int language);

private:
    std::unique_ptr<Hunspell> hunspell_;
    QStringEncoder encoder_;
    QStringDecoder decoder_;
    QHash<QString, bool> known_;  // words already looked up: typing rechecks the same words again and again
};

}  // namespace spelling
