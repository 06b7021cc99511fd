/*
 * Widens labels and push buttons so their whole caption fits: the needed width is the caption's
 * advance in the control's font plus the room the control keeps outside its text. WidenTo only
 * grows a control, keeping its left edge or its centre in place.
 */
#include "ui/caption_fit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace caption_fit {

namespace {

void WidenTo(QWidget& widget, int needed, Keep keep) {
    const int width = std::max(widget.width(), needed);
    // Centre: an 80-wide control needing 100 grows by 20 and moves 10 to the left.
    const int left = keep == Keep::Centre ? widget.x() - (width - widget.width()) / 2 : widget.x();
    widget.setGeometry(left, widget.y(), width, widget.height());
}

QString WithoutAccessKeys(QString text) {
    // "&&" shows a literal & while a lone & only marks the access key; 0x1 holds the literal ones
    // aside, so "Save && &Quit" is measured as "Save & Quit".
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove('&');
    text.replace(QChar(0x1), '&');
    return text;
}

}  // namespace

void Widen(QLabel& label, Keep keep) {
    const int frame =
        label.width() - label.contentsRect().width() + 2 * label.margin() + std::max(0, label.indent());
    WidenTo(label, label.fontMetrics().horizontalAdvance(label.text()) + frame, keep);
}

void Widen(QPushButton& button, Keep keep) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const int frame = button.width() - contents.width();
    WidenTo(button, button.fontMetrics().horizontalAdvance(WithoutAccessKeys(button.text())) + frame, keep);
}

}  // namespace caption_fit
