/*
 * Underlines misspelt words with a red wavy line as Qt highlights each block. A block starts in
 * the markup state the previous block ended in, or kText for the first block.
 * spelling::WordsToCheck updates that state and returns the words to check. MisspeltWordAt repeats
 * the same search on one block to find the word under a position.
 */
#include "ui/spell_highlighter.h"

#include <QTextBlock>
#include <QTextDocument>

#include "logic/spelling/spell_checker.h"
#include "util/spell_words.h"

SpellHighlighter::SpellHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    misspelt_.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    misspelt_.setUnderlineColor(Qt::red);
}

SpellHighlighter::~SpellHighlighter() = default;

void SpellHighlighter::SetChecker(std::shared_ptr<spelling::SpellChecker> checker) {
    // The same checker returns early, avoiding a recheck of the whole document.
    if (checker == checker_) return;
    checker_ = std::move(checker);
    rehighlight();
}

void SpellHighlighter::highlightBlock(const QString& text) {
    const int previous = previousBlockState();
    auto state = previous < 0 ? spelling::Markup::kText : static_cast<spelling::Markup>(previous);
    const QList<spelling::WordSpan> words = spelling::WordsToCheck(text, state);
    // The state is stored before the checker test, so the chain of states stays right while
    // checking is off.
    setCurrentBlockState(static_cast<int>(state));
    if (!checker_ || !checker_->IsAvailable()) return;
    for (const spelling::WordSpan& word : words) {
        if (!checker_->IsCorrect(text.mid(word.start, word.length))) {
            setFormat(static_cast<int>(word.start), static_cast<int>(word.length), misspelt_);
        }
    }
}

bool SpellHighlighter::MisspeltWordAt(int position, int& start, int& length) const {
    if (!checker_ || !checker_->IsAvailable() || !document()) return false;
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid()) return false;
    const QTextBlock previousBlock = block.previous();
    // This is the state highlightBlock stored for the previous block, or -1 when there is none.
    const int previous = previousBlock.isValid() ? previousBlock.userState() : -1;
    auto state = previous < 0 ? spelling::Markup::kText : static_cast<spelling::Markup>(previous);
    const QString text = block.text();
    const int offset = position - block.position();
    for (const spelling::WordSpan& word : spelling::WordsToCheck(text, state)) {
        // The end is inclusive, so a position just after the last letter still counts, e.g. offset
        // 5 for a word at 0 of length 5.
        if (offset < word.start || offset > word.start + word.length) continue;
        // The first word that holds the offset decides; a correct word gives false without looking
        // further.
        if (checker_->IsCorrect(text.mid(word.start, word.length))) return false;
        start = block.position() + static_cast<int>(word.start);
        length = static_cast<int>(word.length);
        return true;
    }
    return false;
}
