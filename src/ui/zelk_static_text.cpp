#include "ui/zelk_static_text.h"

#include <QFontMetrics>

#include <algorithm>
#include <climits>

TZelkStaticText::TZelkStaticText(const QString& caption, QWidget* parent)
    : QLabel(caption, parent), designCaption_(caption) {}

void TZelkStaticText::Event_Open() { SetCaption(designCaption_); }

void TZelkStaticText::SetCaption(const QString& caption) {
    // Measured with the label's own font alone: the window's font, which other controls inherit, is
    // never borrowed for the measure.
    const QFontMetrics metrics(font());
    const int textHeight =
        metrics.boundingRect(QRect(0, 0, 1000, INT_MAX), Qt::TextWordWrap, caption).height();
    const int textWidth = metrics.horizontalAdvance(caption);

    const int height = textHeight + 4;
    const int wanted = textWidth + 2 * height;
    const int oldWidth = width();
    const int newWidth = std::max(wanted, oldWidth);
    const int left = anchoredRight_ ? x() + oldWidth - newWidth : x();
    setGeometry(left, y(), newWidth, height);
    setText(caption);
}
