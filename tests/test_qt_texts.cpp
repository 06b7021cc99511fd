// Qt's own texts (message-box buttons, the editors' context menus) in the interface language.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

#include "logic/l10n/tamsel_basic.h"

namespace {

struct QtTexts {
    QString yes;
    QString cancel;
    QStringList menu;  // a text field's context menu, without the shortcuts
};

QtTexts QtTextsNow() {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList items;
    for (const QAction* action : menu->actions()) items << action->text().section('\t', 0, 0);
    return {box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::Cancel)->text(), items};
}

TEST(QtTexts, FollowEveryLanguageApplied) {
    const struct {
        int language;
        const char* yes;
        const char* cancel;
        const char* copy;
    } steps[] = {
        {1, "&Oui", "Annuler", "Cop&ier"},
        {2, "&Ja", "Abbrechen", "&Kopieren"},
        {0, "&Yes", "Cancel", "&Copy"},
        {1, "&Oui", "Annuler", "Cop&ier"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.language);
        TamselBasic::ApplyLanguage(step.language);
        const QtTexts texts = QtTextsNow();
        EXPECT_EQ(texts.yes, QString::fromUtf8(step.yes));
        EXPECT_EQ(texts.cancel, QString::fromUtf8(step.cancel));
        EXPECT_TRUE(texts.menu.contains(QString::fromUtf8(step.copy))) << texts.menu.join('|').toStdString();
    }
}

// A language code without texts keeps the texts of the language in force, Qt's as the program's.
TEST(QtTexts, StayWithTheLanguageInForceForACodeWithoutTexts) {
    TamselBasic::ApplyLanguage(2);
    TamselBasic::ApplyLanguage(7);
    EXPECT_EQ(QtTextsNow().yes, "&Ja");
}

}  // namespace
