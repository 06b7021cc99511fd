#include "ui/text_area.h"

#include <QTextDocument>

QString TextArea::Text() const {
    // toPlainText() would also turn non-breaking spaces into blanks; the raw text keeps every
    // character and marks each line end with a paragraph separator, or a line separator where the
    // user pressed Shift+Return.
    QString shown = document()->toRawText();
    shown.replace(QChar::ParagraphSeparator, lineEnd_);
    shown.replace(QChar::LineSeparator, lineEnd_);
    return shown;
}

void TextArea::SetText(const QString& text) {
    if (text.contains(QLatin1String("\r\n"))) {
        lineEnd_ = QStringLiteral("\r\n");
    } else if (text.contains('\r')) {
        lineEnd_ = QStringLiteral("\r");
    } else {
        lineEnd_ = QStringLiteral("\n");
    }
    setPlainText(text);
}
