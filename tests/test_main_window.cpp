/*
 * Checks the main window and the report it writes. DoResize places the controls for a content
 * size, and every control starts in a known state. AddText appends to the information window's
 * report and colours highlights red. TextArea gives back the line ends it was given, and the
 * information window's text area follows the window's size. MW and WInfos are single shared
 * instances, so each test sets the size or text it checks against.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "app/app.h"
#include "support/report_styles.h"
#include "ui/info_window.h"
#include "ui/main_window/main_window.h"
#include "ui/text_area.h"

namespace {

QRect Rect(const QWidget* w) { return w->geometry(); }

// Sizes the content area, not the frame: the frame's extra width and height are kept by adding the
// difference. If a 655×549 window has 635×529 content, asking for 900×700 makes it 920×720.
// DoResize is then called directly so the layout is applied at once.
void ResizeContent(MW& mw, int width, int height) {
    const QSize content = mw.ContentSize();
    mw.resize(mw.width() + width - content.width(), mw.height() + height - content.height());
    mw.DoResize();
}

// 635×529 is the design content size; at it every control stands at the fixed position listed.
TEST(DoResize, DesignSizeGivesTheDocumentedPositions) {
    MW& mw = MW::Instance();
    ResizeContent(mw, 635, 529);
    ASSERT_EQ(mw.ContentSize(), QSize(635, 529));

    EXPECT_EQ(mw.PBOpenApp->pos(), QPoint(20, 14));
    EXPECT_EQ(mw.PBChangeMainUrl->pos(), QPoint(20, 44));
    EXPECT_EQ(Rect(mw.STNameVersion), QRect(20, 74, 595, 20));
    EXPECT_EQ(Rect(mw.STURLPath), QRect(20, 104, 595, 20));
    EXPECT_EQ(mw.STFolderName->pos(), QPoint(20, 134));
    EXPECT_EQ(mw.EFFolderName->pos(), QPoint(112, 134));
    EXPECT_EQ(mw.PBUpdate->pos(), QPoint(349, 134));
    EXPECT_EQ(mw.PBSave->pos(), QPoint(475, 134));
    EXPECT_EQ(Rect(mw.EditField1), QRect(20, 176, 595, 333));
}

// Wide controls take the width less 20 on each side: 900 - 40 = 860. EditField1 runs from y 176 to
// 20 above the bottom, 700 - 20 - 176 = 504 high. At 300×200 the same rules give 260 wide and 200
// - 20 - 176 = 4 high.
TEST(DoResize, ResizingKeepsTheMarginsAndStretchesTheWideControls) {
    MW& mw = MW::Instance();
    ResizeContent(mw, 900, 700);
    EXPECT_EQ(Rect(mw.STNameVersion), QRect(20, 74, 860, 20));
    EXPECT_EQ(mw.STURLPath->width(), 860);
    EXPECT_EQ(Rect(mw.EditField1), QRect(20, 176, 860, 700 - 20 - 176));
    EXPECT_EQ(mw.PBSave->pos(), QPoint(475, 134));  // the buttons keep their place

    ResizeContent(mw, 300, 200);
    EXPECT_EQ(Rect(mw.EditField1), QRect(20, 176, 260, 4));
}

TEST(MainWindow, StartsWithTheDesignStateOfEveryControl) {
    MW& mw = MW::Instance();
    EXPECT_EQ(mw.windowTitle(), "MyScreen");
    EXPECT_EQ(mw.PBOpenApp->text(), "Open an application");
    EXPECT_TRUE(mw.PBOpenApp->isEnabled());
    EXPECT_TRUE(mw.PBChangeMainUrl->isEnabled());
    EXPECT_TRUE(mw.EFFolderName->isEnabled());
    EXPECT_FALSE(mw.PBUpdate->isEnabled());
    EXPECT_FALSE(mw.PBSave->isEnabled());
    EXPECT_FALSE(mw.EditField1->isReadOnly());
    EXPECT_EQ(mw.EditField1->font().pointSize(), 10);
    EXPECT_EQ(mw.STFolderName->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(mw.STNameVersion->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // These four controls exist but start hidden; objectName is printed so a failure names the
    // control.
    for (QWidget* hidden : {static_cast<QWidget*>(mw.EditField2), static_cast<QWidget*>(mw.EFXMLMod1),
                            static_cast<QWidget*>(mw.EFXMLMod2), static_cast<QWidget*>(mw.EFDescription)}) {
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    }
    EXPECT_FALSE(mw.EFXMLMod1->isEnabled());
    EXPECT_FALSE(mw.EFXMLMod2->isEnabled());

    // Keyboard focus follows the documented order through the controls that take focus.
    EXPECT_EQ(mw.PBOpenApp->nextInFocusChain(), mw.EditField1);
}

using report::RedPieces;
using report::Runs;
using report::StyledRun;

// Highlighting means red at 12 points; RedPieces returns the red runs, here only the second line
// without its line end.
TEST(AddText, AppendsToTheReportAndHighlightsInRedAtSizeTwelve) {
    MW& mw = MW::Instance();
    mw.AddText("First line\n", false);
    mw.AddText("Watch this\n", true);
    EXPECT_EQ(mw.AllHints, "First line\nWatch this\n");
    EXPECT_EQ(WInfos::Instance().EFText->toPlainText(), "First line\nWatch this\n");
    EXPECT_EQ(RedPieces(WInfos::Instance().EFText), QStringList{"Watch this"});
}

// A plain text appended after a highlight leaves no red anywhere, the earlier highlight included.
TEST(AddText, APlainTextAfterAHighlightLeavesNothingRed) {
    MW& mw = MW::Instance();
    mw.AddText("Watch this\n", true);
    mw.AddText("Done.\n", false);
    EXPECT_TRUE(RedPieces(WInfos::Instance().EFText).isEmpty());
}

// The highlighted text is matched against the report without regard to case. Its earlier
// occurrence, "Check the FILE.", turns red at size 12, while the newly appended copy stays black.
TEST(AddText, AHighlightedTextThatOccursEarlierColoursTheEarlierOccurrence) {
    MW& mw = MW::Instance();
    mw.AddText("Check the FILE.\n", false);
    mw.AddText("more\n", false);
    mw.AddText("check the file.", true);
    const std::vector<StyledRun> runs = Runs(WInfos::Instance().EFText);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().text, "Check the FILE.");
    EXPECT_EQ(runs.front().colour, QColor(0xFF, 0, 0));
    EXPECT_EQ(runs.front().size, 12);
    EXPECT_EQ(runs.back().text, "check the file.");
    EXPECT_EQ(runs.back().colour, QColor(Qt::black));
}

// CR, LF and CR-LF endings and a non-breaking space come back exactly as set. After SetText with
// lone CRs, an inserted line feed and a Shift+Return both come back as CR.
TEST(TextArea, GivesBackTheLineEndsItWasGiven) {
    TextArea area;
    for (const QString& text : {QString("a\rb\r\r"), QString("a\nb\n"), QString("a\r\nb\r\n"),
                                QString::fromUtf8("non\u00a0breaking\nspace")}) {
        area.SetText(text);
        EXPECT_EQ(area.Text(), text);
    }
    area.SetText("one\rtwo");
    area.moveCursor(QTextCursor::End);
    area.insertPlainText("\nthree");
    QTest::keyClick(&area, Qt::Key_Return, Qt::ShiftModifier);
    area.insertPlainText("four");
    EXPECT_EQ(area.Text(), "one\rtwo\rthree\rfour");
}

}  // namespace

namespace {
// The report keeps 21 left, 18 top and 20 right and bottom: 384 - 41 = 343 and 446 - 38 = 408,
// then 500 - 41 = 459 and 300 - 38 = 262. sendPostedEvents lets the resize reach the layout before
// the geometry is read.
TEST(InformationWindow, TheReportFollowsTheWindowOnAllFourSides) {
    WInfos& infos = WInfos::Instance();
    EXPECT_EQ(infos.size(), QSize(384, 446));
    infos.show();
    EXPECT_EQ(infos.EFText->geometry(), QRect(21, 18, 343, 408));
    infos.resize(500, 300);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(infos.EFText->geometry(), QRect(21, 18, 459, 262));
}
}  // namespace
