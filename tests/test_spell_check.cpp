/*
 * Tests spell checking. spelling::SpellChecker judges words and suggests corrections with a
 * dictionary it finds through DictionaryNames and DictionaryFolders. TextArea draws the
 * spell-check underline as layout formats, so the text stays unchanged. The SpellCheck fixture
 * sets the interface language to English and shows a fresh TextArea, and UnderlinedWords reads
 * back which words are underlined. The tests cover markup spread over lines, rechecking after
 * edits and typing, following the interface language, a missing dictionary, the correction menu,
 * and which main window fields check spelling.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

#include "logic/l10n/tamsel_basic.h"
#include "logic/spelling/spell_checker.h"
#include "ui/main_window/main_window.h"
#include "ui/spell_highlighter.h"
#include "ui/text_area.h"

namespace {

// The words drawn with the spell-check underline, in document order.
QStringList UnderlinedWords(const TextArea& area) {
    // The underlines are read from the extra formats on each block's layout, where syntax
    // highlighting is drawn. The text of every range with the spell-check underline style is kept.
    QStringList words;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline) {
                words << block.text().mid(range.start, range.length);
            }
        }
    }
    return words;
}

class SpellCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // Language 0 is English. SetLangage applies it, and the spell check follows it.
        TamselBasic::Langage = 0;
        TamselBasic::SetLangage();
        area_ = std::make_unique<TextArea>();
        // Shown so the widget is laid out and has the cursor rectangles the menu test needs.
        area_->resize(400, 300);
        area_->show();
    }

    std::unique_ptr<TextArea> area_;
};

// Needs the English, French and German dictionaries. Each ASSERT stops the test when one of them
// is missing.
TEST(SpellChecker, JudgesAndCorrectsWordsInEachLanguage) {
    spelling::SpellChecker english(spelling::DictionaryNames(0));
    ASSERT_TRUE(english.IsAvailable());
    EXPECT_TRUE(english.IsCorrect("version"));
    // A capitalised form of a dictionary word is accepted.
    EXPECT_TRUE(english.IsCorrect("Release"));
    EXPECT_FALSE(english.IsCorrect("lastt"));
    EXPECT_TRUE(english.Suggestions("lastt").contains("last"));

    spelling::SpellChecker french(spelling::DictionaryNames(1));
    ASSERT_TRUE(french.IsAvailable());
    EXPECT_TRUE(french.IsCorrect(QString::fromUtf8("dernière")));
    EXPECT_FALSE(french.IsCorrect(QString::fromUtf8("dernièrre")));
    EXPECT_TRUE(french.Suggestions(QString::fromUtf8("dernièrre")).contains(QString::fromUtf8("dernière")));

    spelling::SpellChecker german(spelling::DictionaryNames(2));
    ASSERT_TRUE(german.IsAvailable());
    EXPECT_TRUE(german.IsCorrect(QString::fromUtf8("Größe")));
    EXPECT_FALSE(german.IsCorrect("Verzion"));
}

TEST(SpellChecker, WithoutADictionaryEveryWordPasses) {
    QTemporaryDir empty;
    // DictionaryFolders lists the folders searched. With only an empty folder, no dictionary is
    // found.
    spelling::DictionaryFolders = {empty.path() + "/"};
    spelling::SpellChecker checker(spelling::DictionaryNames(0));
    EXPECT_FALSE(checker.IsAvailable());
    // Without a dictionary, nothing is wrong and nothing is suggested.
    EXPECT_TRUE(checker.IsCorrect("lastt"));
    EXPECT_TRUE(checker.Suggestions("lastt").isEmpty());
}

TEST_F(SpellCheck, UnderlinesMisspeltWordsOutsideTheMarkupOnly) {
    area_->SetSpellCheck(true);
    // Attribute values, the address and the run of capital X's are left alone. Only the two
    // misspelt words of the text are underlined.
    area_->SetText(
        "<p class=\"wrongg\">This is the lastt version of XXXXXX.</p>\n"
        "<a href=\"https://dl.example.org/lastt\">Downlod</a>");
    EXPECT_EQ(UnderlinedWords(*area_), (QStringList{"lastt", "Downlod"}));
    // The underline is drawn, not written: the text and its undo history stay as they were.
    EXPECT_EQ(area_->Text(),
              "<p class=\"wrongg\">This is the lastt version of XXXXXX.</p>\n"
              "<a href=\"https://dl.example.org/lastt\">Downlod</a>");
    EXPECT_FALSE(area_->document()->isUndoAvailable());
}

TEST_F(SpellCheck, RechecksWhatTheUserTypesAndTheLinesWhoseMarkupItChanges) {
    area_->SetSpellCheck(true);
    // The tag is still open at the end of the first line, so wrongg, inside the quoted attribute
    // on the second line, counts as markup.
    area_->SetText("<a title=\"\nwrongg\">textt");
    EXPECT_EQ(UnderlinedWords(*area_), QStringList{"textt"});

    // Deleting the opening of the tag puts the next line back into plain text.
    QTextCursor cursor(area_->document());
    // Selects from the start of the document to the end of the first block, which is the opening
    // of the tag, and deletes it. The newline is left in place.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    EXPECT_EQ(UnderlinedWords(*area_), (QStringList{"wrongg", "textt"}));

    // Typing mends the word at the cursor.
    area_->setFocus();
    area_->moveCursor(QTextCursor::End);
    // Backspace at the end leaves text, a correct word, so its underline goes. Typing ure then
    // makes texture, which is correct too.
    QTest::keyClick(area_.get(), Qt::Key_Backspace);
    EXPECT_EQ(UnderlinedWords(*area_), QStringList{"wrongg"});
    QTest::keyClicks(area_.get(), "ure");
    EXPECT_EQ(area_->Text(), "\nwrongg\">texture");
    EXPECT_EQ(UnderlinedWords(*area_), QStringList{"wrongg"});
}

TEST_F(SpellCheck, FollowsTheLanguageOfTheInterface) {
    area_->SetSpellCheck(true);
    // A French line and an English line, checked first with the English dictionary, which flags
    // Ceci.
    area_->SetText(QString::fromUtf8("Ceci est la dernière versionn.\nThis is the last release."));
    EXPECT_TRUE(UnderlinedWords(*area_).contains("Ceci"));

    // Switching to French rechecks the text already shown: versionn becomes the first flagged
    // word, and release, an English word, is flagged now.
    TamselBasic::Langage = 1;
    TamselBasic::SetLangage();
    EXPECT_EQ(UnderlinedWords(*area_).first(), "versionn");
    EXPECT_TRUE(UnderlinedWords(*area_).contains("release"));
    EXPECT_FALSE(area_->document()->isModified());  // only the underlines changed

    // Turning the check off removes every underline.
    area_->SetSpellCheck(false);
    EXPECT_TRUE(UnderlinedWords(*area_).isEmpty());
}

TEST_F(SpellCheck, AMissingDictionaryUnderlinesNothing) {
    QTemporaryDir empty;
    spelling::DictionaryFolders = {empty.path() + "/"};
    area_->SetSpellCheck(true);
    area_->SetText("This is the lastt versionn.");
    EXPECT_TRUE(UnderlinedWords(*area_).isEmpty());
}

TEST_F(SpellCheck, ARightClickOnAMisspeltWordOffersItsCorrections) {
    area_->SetSpellCheck(true);
    area_->SetText("This is the lastt version.");
    QTextCursor inWord(area_->document());
    // This is the takes positions 0 to 11, so lastt runs from 12 to 16, and 14 falls between its a
    // and its s.
    inWord.setPosition(14);  // inside "lastt"
    const QPoint onWord = area_->cursorRect(inWord).center();

    // The caller owns the menu. Its first action is the first suggestion.
    std::unique_ptr<QMenu> menu(area_->CreateContextMenu(onWord));
    const QList<QAction*> actions = menu->actions();
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_EQ(actions.first()->text(), "last");
    // Triggering the suggestion replaces the word with an edit that a single undo reverses.
    actions.first()->trigger();
    EXPECT_EQ(area_->Text(), "This is the last version.");
    EXPECT_TRUE(UnderlinedWords(*area_).isEmpty());
    area_->undo();
    EXPECT_EQ(area_->Text(), "This is the lastt version.");

    // On a correct word, the standard menu alone.
    QTextCursor onCorrect(area_->document());
    // Position 2 is inside This, a correct word.
    onCorrect.setPosition(2);
    std::unique_ptr<QMenu> standard(area_->CreateContextMenu(area_->cursorRect(onCorrect).center()));
    std::unique_ptr<QMenu> plain(area_->createStandardContextMenu());
    // Same number of actions as the standard menu, so no suggestions were added.
    EXPECT_EQ(standard->actions().size(), plain->actions().size());
}

TEST(SpellCheckInTheMainWindow, OnlyTheTextUnderReviewIsChecked) {
    MW& mw = MW::Instance();
    // Only EditField1 has a spell checker. The other two fields return null.
    EXPECT_NE(mw.EditField1->Spelling(), nullptr);
    EXPECT_EQ(mw.EFXMLMod2->Spelling(), nullptr);
    EXPECT_EQ(mw.EditField2->Spelling(), nullptr);
}

}  // namespace
