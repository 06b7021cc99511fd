#pragma once

#include <QPlainTextEdit>

// A plain multi-line text area that gives back its text with the line ends it was given: the
// release templates end their lines with a carriage return, an Info.plist usually with a line feed,
// and what is saved must keep them. Lines typed by the user get the same line end.
class TextArea : public QPlainTextEdit {
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

    QString Text() const;
    void SetText(const QString& text);

private:
    QString lineEnd_ = QStringLiteral("\n");
};
