/*
 * Tests the about dialog: its fixed layout for several button heights, its texts in each interface
 * language when opened through the about command, and its two links. ApplyLanguage stores a
 * language index and applies it. ShowAboutBox scripts the modal showing through
 * ScriptedUserInteraction and records the shown texts before pressing Ok.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "app/app.h"
#include "build_version.h"
#include "logic/l10n/tamsel_basic.h"
#include "support/fake_network.h"
#include "support/scripted_user_interaction.h"
#include "ui/dialogs/about_dialog.h"

namespace {

const QString kEmailTo = "Anregungen und Anmerkungen schreiben Sie bitte an:";

// Index 0 gives the English texts, 1 the French and 2 the German, as the titles checked below
// show.
void ApplyLanguage(int language) {
    TamselBasic::Langage = language;
    TamselBasic::SetLangage();
}

TEST(AboutDialog, LaysTheLowerPartOutFromTheSiteLink) {
    ApplyLanguage(0);
    AboutDlg& about = AboutDlg::Instance();
    // 20 comes back after 32, so a second Init must undo the taller layout rather than keep it.
    for (int buttonHeight : {20, 32, 20}) {
        TamselBasic::PBHeight = buttonHeight;
        about.Init();
        // The labels stay where they are for every button height; only Ok's height and the
        // dialog's height follow it, so 32 gives a 342 x 529 dialog.
        EXPECT_EQ(about.STURL->y(), 357);
        EXPECT_EQ(about.STemailTo->y(), 377);
        EXPECT_EQ(about.STmailName->y(), 395);
        EXPECT_EQ(about.STSystem->y(), 420);
        EXPECT_EQ(about.STSystemName->y(), 445);
        EXPECT_EQ(about.PBOk->geometry(), QRect(131, 477, 80, buttonHeight));
        EXPECT_EQ(about.size(), QSize(342, 497 + buttonHeight)) << buttonHeight;
    }
    EXPECT_FALSE(about.STSystem->text().isEmpty());
    EXPECT_FALSE(about.STSystemName->text().isEmpty());
}

struct Shown {
    QString title, version, localIP, update, copyright, emailTo, mailName, about;
    bool visible = false;
};

// Shows the about box through the about command, as the user would, and notes what it shows.
Shown ShowAboutBox(ScriptedUserInteraction& ui) {
    Shown shown;
    // The action runs while the dialog is shown, so isVisible is recorded as true here.
    ui.OnModal("AboutDlg", [&shown](QDialog& dialog) {
        auto& about = static_cast<AboutDlg&>(dialog);
        shown = {about.windowTitle(),      about.STVersion->text(),      about.STLocalIP->text(),
                 about.STUpdate->text(),   about.STCopyright->text(),    about.STemailTo->text(),
                 about.STmailName->text(), about.EFAbout->toPlainText(), about.isVisible()};
        // Clicking Ok ends the scripted modal, so the check after the command finds the dialog
        // hidden.
        about.PBOk->click();
    });
    // The menu command reaches ShowModal, which takes the scripted step queued above.
    App::Instance()._AideApropos_Action();
    EXPECT_FALSE(AboutDlg::Instance().isVisible()) << "Ok hides the dialog";
    return shown;
}

TEST(AboutDialog, SpeaksTheCurrentLanguageOnEveryShowing) {
    ScriptedUserInteraction ui;
    FakeNetwork network;
    // A single fake interface gives the local IP line a known address.
    network.interfaces = {{"192.168.1.20", "00:1A:2B:3C:4D:5E", "255.255.255.0"}};
    App& app = App::Instance();
    ApplyLanguage(0);
    // The interfaces are read before the box is shown, so it can show the faked address.
    app.GetNetworkInterface();

    const Shown english = ShowAboutBox(ui);
    EXPECT_TRUE(english.visible);
    EXPECT_EQ(english.title, "About Feedsmith_II...");
    EXPECT_EQ(english.version, "Version " + App::LongVersionText(BuildVersion::kMajor, BuildVersion::kMinor,
                                                                 BuildVersion::kFix, BuildVersion::kBuild));
    EXPECT_EQ(english.localIP, "Local IP adress:192.168.1.20");
    EXPECT_EQ(english.update, "For updates, visit the site:");
    EXPECT_EQ(english.copyright, TamselBasic::STCopyrightText);
    EXPECT_EQ(english.about, TamselBasic::AboutStr);
    EXPECT_EQ(english.emailTo, kEmailTo);
    EXPECT_FALSE(english.mailName.isEmpty());

    // The same dialog instance is shown again after the language changes, so each showing must
    // refresh its texts.
    ApplyLanguage(2);
    const Shown german = ShowAboutBox(ui);
    EXPECT_EQ(german.title, "ÜberFeedsmith_II...");
    EXPECT_EQ(german.localIP, "lokale IP-Adresse:192.168.1.20");
    EXPECT_EQ(german.update, "Für die Aktualisierung der Website:");
    EXPECT_EQ(german.about, TamselBasic::AboutStr);
    EXPECT_NE(german.about, english.about);
    EXPECT_EQ(german.emailTo, kEmailTo);
    // The mail name does not change with the language.
    EXPECT_EQ(german.mailName, english.mailName);

    ApplyLanguage(1);
    EXPECT_EQ(ShowAboutBox(ui).title, "À propos de Feedsmith_II...");
    // All three scripted showings were used.
    EXPECT_TRUE(ui.ScriptDone());
}

TEST(AboutDialog, LinksOpenWithTheSystemsHandlerAndTheBoxStaysOpen) {
    ScriptedUserInteraction ui;
    ApplyLanguage(0);
    AboutDlg& about = AboutDlg::Instance();
    about.show();
    // Both links must show the hand cursor, an underline and blue text.
    for (QLabel* link : {about.STURL, about.STmailName}) {
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor) << link->objectName().toStdString();
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xFF));
    }
    EXPECT_EQ(about.STURL->text(), "Quillmarch");

    QTest::mouseClick(about.STURL, Qt::LeftButton);
    QTest::mouseClick(about.STmailName, Qt::LeftButton);
    // Each click opens its address through the user interaction, in click order, and the dialog
    // stays open.
    EXPECT_EQ(ui.openedAddresses, QStringList({TamselBasic::VantorSiteURL, TamselBasic::VantorSiteMail}));
    EXPECT_TRUE(about.isVisible());
    // Hidden by hand, since it was shown with show() and not as a modal.
    about.hide();
}

}  // namespace
