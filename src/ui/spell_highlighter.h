#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <memory>

namespace spelling {
class SpellChecker;
}

// Underlines the misspelt words of a document, skipping its markup. Like every syntax highlighter it
// rechecks only the lines that changed (and the ones after them while the markup state they end in
// changes), so typing stays quick in a long text.
class SpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit SpellHighlighter(QTextDocument* document);
    ~SpellHighlighter() override;

    // nullptr, or a checker without a dictionary, underlines nothing.
    void SetChecker(std::shared_ptr<spelling::SpellChecker> checker);
    spelling::SpellChecker* Checker() const { return checker_.get(); }

    // True when position (in the document) lies in a word that the checker rejects; gives its extent.
    bool MisspeltWordAt(int position, int& start, int& length) const;

protected:
    void highlightBlock(const QString& text) override;

private:
    std::shared_ptr<spelling::SpellChecker> checker_;
    QTextCharFormat misspelt_;
};
