#pragma once

#include <QPlainTextEdit>

class QMenu;
class SpellHighlighter;

// A plain multi-line text area that gives back its text with the line ends it was given: the
// release templates end their lines with a carriage return, an Info.plist usually with a line feed,
// and what is saved must keep them. Lines typed by the user get the same line end.
class TextArea : public QPlainTextEdit {
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;
    ~TextArea() override;

    QString Text() const;
    void SetText(const QString& text);

    // Underlines misspelt words in the language of the interface, following it when it changes, and
    // offers corrections on a right click.
    void SetSpellCheck(bool on);
    SpellHighlighter* Spelling() const { return spelling_; }

    // The context menu of a right click at pos (in the viewport): the standard one, headed by the
    // corrections of a misspelt word under pos. The caller owns it.
    QMenu* CreateContextMenu(const QPoint& pos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FollowLanguage();

    QString lineEnd_ = QStringLiteral("\n");
    SpellHighlighter* spelling_ = nullptr;
    QMetaObject::Connection languageConnection_;
};
