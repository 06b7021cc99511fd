/*
 * A plain-text editor that gives back its text with the line end it was given, and can spell-check
 * in the interface language. SetText records the kind of line end found, preferring CRLF, then CR,
 * then LF. Text puts that end back at every paragraph and line separator. SetSpellCheck creates or
 * deletes a SpellHighlighter on the document and keeps its checker in the interface language. The
 * context menu then lists up to eight corrections for a misspelt word above the standard entries.
 */
#include "ui/text_area.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextDocument>

#include "logic/l10n/language_events.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/spelling/spell_checker.h"
#include "ui/spell_highlighter.h"

namespace {
constexpr int kMostSuggestions = 8;
}

TextArea::~TextArea() = default;

QString TextArea::Text() const {
    // toPlainText() would also turn non-breaking spaces into blanks; the raw text keeps every
    // character and marks each line end with a paragraph separator, or a line separator where the
    // user pressed Shift+Return.
    QString shown = document()->toRawText();
    // A text given as "a\r\nb" is recorded as CRLF and comes back as "a\r\nb".
    shown.replace(QChar::ParagraphSeparator, lineEnd_);
    shown.replace(QChar::LineSeparator, lineEnd_);
    return shown;
}

void TextArea::SetText(const QString& text) {
    // CRLF is tested first because a text with CRLF also contains CR. With mixed ends, every end
    // is given back in the detected kind.
    if (text.contains(QLatin1String("\r\n"))) {
        lineEnd_ = QStringLiteral("\r\n");
    } else if (text.contains('\r')) {
        lineEnd_ = QStringLiteral("\r");
    } else {
        lineEnd_ = QStringLiteral("\n");
    }
    setPlainText(text);
}

void TextArea::SetSpellCheck(bool on) {
    // Returns when the state already matches, so repeated calls never create a second highlighter
    // or connection.
    if (on == (spelling_ != nullptr)) return;
    if (on) {
        spelling_ = new SpellHighlighter(document());
        languageConnection_ =
            connect(&l10n::LanguageEvents::Instance(), &l10n::LanguageEvents::LanguageApplied, this,
                    &TextArea::FollowLanguage);
        // Sets the checker now rather than waiting for the next language change.
        FollowLanguage();
    } else {
        disconnect(languageConnection_);
        delete spelling_;  // takes its underlines with it
        spelling_ = nullptr;
    }
}

void TextArea::FollowLanguage() {
    if (spelling_) spelling_->SetChecker(spelling::SpellChecker::ForLanguage(TamselBasic::Langage));
}

QMenu* TextArea::CreateContextMenu(const QPoint& pos) {
    QMenu* menu = createStandardContextMenu(pos);
    int start = 0;
    int length = 0;
    const int position = cursorForPosition(pos).position();
    // With no spell checking, or no misspelt word under the click, the standard menu is returned
    // unchanged.
    if (!spelling_ || !spelling_->MisspeltWordAt(position, start, length)) return menu;

    QTextCursor word(document());
    word.setPosition(start);
    word.setPosition(start + length, QTextCursor::KeepAnchor);
    QStringList suggestions = spelling_->Checker()->Suggestions(word.selectedText());
    if (suggestions.isEmpty()) return menu;
    // Keeps at most kMostSuggestions, i.e. the first 8.
    if (suggestions.size() > kMostSuggestions) suggestions.resize(kMostSuggestions);

    // Each suggestion goes in before the first standard action, so the suggestions keep their
    // order at the top. For an empty menu, value(0) is null and insertAction appends.
    QAction* first = menu->actions().value(0);
    for (const QString& suggestion : suggestions) {
        auto* action = new QAction(suggestion, menu);
        // The replaced range is the one found when the menu was built.
        connect(action, &QAction::triggered, this, [this, start, length, suggestion] {
            QTextCursor replaced(document());
            replaced.setPosition(start);
            replaced.setPosition(start + length, QTextCursor::KeepAnchor);
            replaced.insertText(suggestion);
        });
        menu->insertAction(first, action);
    }
    menu->insertSeparator(first);
    return menu;
}

void TextArea::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu(event->pos());
    menu->exec(event->globalPos());
    // Deleted here because CreateContextMenu leaves the menu to its caller.
    delete menu;
}
