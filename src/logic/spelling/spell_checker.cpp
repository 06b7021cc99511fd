/*
 * Wraps one Hunspell dictionary behind QString words. The constructor keeps the first dictionary
 * whose .aff and .dic both exist and whose stated encoding Qt can both encode and decode. Words
 * pass through that encoder before Hunspell sees them, and suggestions are decoded back. IsCorrect
 * remembers each answer per word, and ForLanguage shares one checker per language and folder list
 * while someone holds it.
 */
#include "logic/spelling/spell_checker.h"

#include <hunspell.hxx>

#include <QFileInfo>
#include <QMap>

namespace spelling {

QStringList DictionaryNames(int language) {
    switch (language) {
        case 1: return {QStringLiteral("fr_FR"), QStringLiteral("fr")};
        case 2: return {QStringLiteral("de_DE"), QStringLiteral("de_DE_frami"), QStringLiteral("de")};
        default: return {QStringLiteral("en_US"), QStringLiteral("en_GB"), QStringLiteral("en")};
    }
}

SpellChecker::SpellChecker(const QStringList& names) {
    for (const QString& name : names) {
        for (const QString& folder : DictionaryFolders) {
            const QString aff = folder + name + ".aff";
            const QString dic = folder + name + ".dic";
            // Names come first and folders second, so en_US in the second folder wins over en_GB
            // in the first.
            if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile()) continue;
            auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                                       QFile::encodeName(dic).constData());
            const QString encoding = QString::fromStdString(hunspell->get_dict_encoding());
            QStringEncoder encoder(encoding.toLatin1().constData());
            QStringDecoder decoder(encoding.toLatin1().constData());
            if (!encoder.isValid() || !decoder.isValid()) continue;  // a text encoding Qt cannot write
            hunspell_ = std::move(hunspell);
            encoder_ = std::move(encoder);
            decoder_ = std::move(decoder);
            return;
        }
    }
}

SpellChecker::~SpellChecker() = default;

bool SpellChecker::IsCorrect(const QString& word) {
    if (!hunspell_) return true;
    const auto found = known_.constFind(word);
    if (found != known_.cend()) return *found;
    const QByteArray encoded = encoder_.encode(word);
    // A word the dictionary's encoding cannot hold is not the dictionary's to judge.
    const bool correct = encoder_.hasError() || hunspell_->spell(encoded.toStdString());
    // Reset after each word so that an encoding error in one word does not mark the next.
    encoder_.resetState();
    known_.insert(word, correct);
    return correct;
}

QStringList SpellChecker::Suggestions(const QString& word) {
    QStringList suggestions;
    if (!hunspell_) return suggestions;
    const QByteArray encoded = encoder_.encode(word);
    const bool unencodable = encoder_.hasError();
    encoder_.resetState();
    if (unencodable) return suggestions;
    for (const std::string& suggestion : hunspell_->suggest(encoded.toStdString())) {
        suggestions << decoder_.decode(QByteArray::fromStdString(suggestion));
        decoder_.resetState();
    }
    return suggestions;
}

std::shared_ptr<SpellChecker> SpellChecker::ForLanguage(int language) {
    static QMap<QString, std::weak_ptr<SpellChecker>> loaded;
    // The key joins the language and the folder list, so changing DictionaryFolders loads a fresh
    // checker instead of reusing one built from other folders.
    const QString key = QString::number(language) + '\n' + DictionaryFolders.join('\n');
    // Only weak references are kept: once every holder lets go the dictionary is freed, lock
    // yields null, and it is loaded again.
    std::shared_ptr<SpellChecker> checker = loaded.value(key).lock();
    if (!checker) {
        checker = std::make_shared<SpellChecker>(DictionaryNames(language));
        loaded.insert(key, checker);
    }
    return checker;
}

}  // namespace spelling
