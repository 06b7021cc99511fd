/*
 * Checks how TZelkStaticText fits itself to a new caption. The height becomes the wrapped text
 * height plus 4. The width grows to the text width plus twice that new height, but never shrinks,
 * and a right-anchored label keeps its right edge. The measuring uses the label's own font, which
 * differs from the window's, and leaves both fonts as they were.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

#include <climits>

#include "ui/zelk_static_text.h"

namespace {

struct Measure {
    int width;
    int height;
};

// Width is the single-line advance; height is the bounding height when wrapped at 1000 pixels with
// no height limit.
Measure TextMeasure(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text),
            metrics.boundingRect(QRect(0, 0, 1000, INT_MAX), Qt::TextWordWrap, text).height()};
}

class CaptionFittingLabel : public ::testing::Test {
protected:
    // The window's 13.5 pt font and the label's bold 10 pt font differ, so measuring with the
    // wrong one would give other numbers.
    void SetUp() override {
        window.resize(600, 200);
        QFont font = window.font();
        font.setPointSizeF(13.5);
        window.setFont(font);
        label = new TZelkStaticText("x", &window);
        QFont own = label->font();
        own.setPointSize(10);
        own.setBold(true);
        label->setFont(own);
    }

    QWidget window;
    TZelkStaticText* label = nullptr;
};

TEST_F(CaptionFittingLabel, WidensToTheTextAndAMarginOfTwiceItsNewHeight) {
    const QString caption = "A caption that needs a good deal more room";
    label->setGeometry(50, 30, 40, 20);
    label->SetCaption(caption);
    const Measure text = TextMeasure(label->font(), caption);
    EXPECT_EQ(label->text(), caption);
    EXPECT_EQ(label->height(), text.height + 4);
    // For text 300 wide and 16 high, the height is 20 and the width 300 + 40 = 340.
    EXPECT_EQ(label->width(), text.width + 2 * (text.height + 4));
    EXPECT_EQ(label->pos(), QPoint(50, 30));  // not anchored right: grows to the right
}

TEST_F(CaptionFittingLabel, NeverShrinksButAlwaysTakesTheTextHeight) {
    label->setGeometry(50, 30, 500, 40);
    label->SetCaption("Short");
    // 500 is wider than "Short" needs, so the width stays. The height drops from 40 to the text
    // height plus 4, as height always follows the text.
    EXPECT_EQ(label->geometry(), QRect(50, 30, 500, TextMeasure(label->font(), "Short").height + 4));
}

TEST_F(CaptionFittingLabel, AnchoredRightKeepsItsRightEdge) {
    label->SetAnchoredRight(true);
    label->setGeometry(400, 30, 60, 20);
    label->SetCaption("A caption wider than sixty pixels");
    EXPECT_GT(label->width(), 60);
    // The right edge 400 + 60 = 460 is kept, so the label grows to the left.
    EXPECT_EQ(label->x() + label->width(), 460);
}

TEST_F(CaptionFittingLabel, OpeningFitsTheDesignCaption) {
    auto* designed = new TZelkStaticText("Sparkle.framework", &window);
    designed->setGeometry(206, 145, 10, 20);
    // Event_Open fits the caption given at construction, widening the 10-pixel label.
    designed->Event_Open();
    const Measure text = TextMeasure(designed->font(), "Sparkle.framework");
    EXPECT_EQ(designed->size(), QSize(text.width + 2 * (text.height + 4), text.height + 4));
}

TEST_F(CaptionFittingLabel, LeavesTheFontsOfTheWindowAndTheLabelAsTheyWere) {
    const QFont windowFont = window.font();
    const QFont labelFont = label->font();
    label->SetCaption("Measured with the label's own font");
    EXPECT_EQ(window.font(), windowFont);
    // EXPECT_DOUBLE_EQ checks that the fractional 13.5 point size survived, not just a rounded
    // one.
    EXPECT_DOUBLE_EQ(window.font().pointSizeF(), 13.5);
    EXPECT_EQ(label->font(), labelFont);
}

}  // namespace
