/*
 * Tests the preferences dialog as App::DoPrefs shows it, with the user's part played by a scripted
 * action. That action runs while the modal named "PrefsDlg" is up. Each test queues its dialog
 * action and any message or folder-chooser answers before DoPrefs runs. Afterwards it checks the
 * program-wide state (TamselBasic, App, SparkleModule, the main window) and the settings file that
 * OK writes. The fixture resets the interface to English chosen by hand before every test. In this
 * setup the language pop-up shows Automatic at index 0 and a hand-chosen Langage n at index n + 1.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/app.h"
#include "logic/l10n/auto_lang_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/selfupdate/sparkle_module.h"
#include "logic/settings/root_urls.h"
#include "logic/settings/settings_file.h"
#include "support/scripted_printer.h"
#include "support/scripted_user_interaction.h"
#include "ui/main_window/main_window.h"
#include "ui/preferences/preferences_dialog.h"
#include "ui/zelk_static_text.h"

namespace {

// Collects the item texts in order, so a whole pop-up can be compared with one QStringList.
QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

// Reads back what the program last wrote to its preferences file. EXPECT rather than ASSERT lets a
// test go on and parse whatever was read.
settings::ReadValues StoredSettings() {
    QFile file(App::Instance().PrefFile);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return settings::Parse(file.readAll());
}

// The program started in English, the language chosen by hand, no printer.
class Preferences : public ::testing::Test {
protected:
    // Langage 0 is English, so the pop-up is expected at index 1.
    void SetUp() override {
        App::Instance().Event_Open();
        AutoLangModule::Automatic = false;
        TamselBasic::Langage = 0;
        TamselBasic::SetLangage();
    }

    // Opens the preferences; the action plays the user's part while the dialog is up.
    void OpenPreferences(ScriptedUserInteraction::DialogAction action) {
        ui.OnModal("PrefsDlg", std::move(action));
        App::Instance().DoPrefs();
        EXPECT_TRUE(ui.ScriptDone());
    }

    ScriptedPrinter printer;
    ScriptedUserInteraction ui;
};

// Has the DialogAction signature, so it can be passed as a whole action when the test only needs
// OK.
void PressOk(QDialog& dialog) { static_cast<PrefsDlg&>(dialog).PBOk->click(); }

TEST_F(Preferences, TheWindowAndItsControlsAfterInit) {
    OpenPreferences([](QDialog& shown) {
        auto& dialog = static_cast<PrefsDlg&>(shown);
        EXPECT_EQ(dialog.size(), QSize(539, 274));
        // Equal minimum and maximum sizes keep the window from being resized.
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(dialog.windowTitle(), "Preferences");
        EXPECT_EQ(dialog.STLangage->text(), "Langage choice");
        EXPECT_EQ(dialog.STRootName->text(), "Root  URL");
        EXPECT_EQ(dialog.CBUpdAtStart->text(), "Check for updates at start");
        EXPECT_EQ(Items(dialog.PPLangage), (QStringList{"Automatic", "English", "French", "German"}));
        EXPECT_EQ(dialog.PPLangage->currentIndex(), 1);

        // Centred left of the picture well, whose left is 391.
        EXPECT_EQ(dialog.STLangage->geometry(), QRect(125, 44, 140, 20));
        EXPECT_EQ(dialog.PPLangage->geometry(), QRect(125, 68, 140, 20));
        EXPECT_EQ(dialog.CBUpdAtStart->pos(), QPoint(42, 14));
        EXPECT_TRUE(dialog.CBUpdAtStart->isVisible());
        // The orientation controls exist on the dialog but are expected hidden.
        for (QWidget* hidden :
             {static_cast<QWidget*>(dialog.STOrientation), static_cast<QWidget*>(dialog.CBPortrait),
              static_cast<QWidget*>(dialog.CBLandscape)}) {
            EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
        }
        EXPECT_EQ(dialog.STFramework->text(), "Sparkle.framework");
        EXPECT_EQ(dialog.BBFramwork->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(dialog.PBOk->isDefault());
        PressOk(dialog);
    });
}

// The signatures of the releases: chosen in the dialog, kept in the settings file, in the interface
// language; Cancel keeps the choice before.
TEST_F(Preferences, TheSignaturesChoiceIsSavedAndCancelKeepsIt) {
    OpenPreferences([](QDialog& shown) {
        auto& dialog = static_cast<PrefsDlg&>(shown);
        EXPECT_EQ(dialog.STSignatures->text(), "Signatures");
        EXPECT_EQ(
            Items(dialog.PPSignatures),
            (QStringList{"DSA (Sparkle 1.x)", "DSA and EdDSA (moving to Sparkle 2)", "EdDSA (Sparkle 2)"}));
        EXPECT_EQ(dialog.PPSignatures->currentIndex(), 0);
        // Index 1 is expected to be stored as Signatures::kBoth and as SignatureChoice 1.
        dialog.PPSignatures->setCurrentIndex(1);
        PressOk(dialog);
    });
    EXPECT_EQ(TamselBasic::SignatureChoice, 1);
    EXPECT_EQ(StoredSettings().signatures, settings::Signatures::kBoth);

    OpenPreferences([](QDialog& shown) {
        auto& dialog = static_cast<PrefsDlg&>(shown);
        EXPECT_EQ(dialog.PPSignatures->currentIndex(), 1);
        dialog.PPSignatures->setCurrentIndex(2);
        // The change to index 2 is made but cancelled, so the stored choice stays 1.
        dialog.PBCancel->click();
    });
    EXPECT_EQ(TamselBasic::SignatureChoice, 1);
    EXPECT_EQ(StoredSettings().signatures, settings::Signatures::kBoth);

    // Switching to Langage 2 outside the dialog; the next opening must show German labels and
    // still select the saved choice.
    TamselBasic::Langage = 2;
    TamselBasic::SetLangage();
    OpenPreferences([](QDialog& shown) {
        auto& dialog = static_cast<PrefsDlg&>(shown);
        EXPECT_EQ(dialog.STSignatures->text(), "Signaturen");
        EXPECT_EQ(dialog.PPSignatures->itemText(1), "DSA und EdDSA (Wechsel zu Sparkle 2)");
        EXPECT_EQ(dialog.PPSignatures->currentIndex(), 1);
        PressOk(dialog);
    });
}

TEST_F(Preferences, ReturnIsOkAndEscapeIsCancel) {
    OpenPreferences([](QDialog& shown) {
        auto& dialog = static_cast<PrefsDlg&>(shown);
        // Return in the root field reaches the default OK button, which closes the dialog with Ok
        // set.
        dialog.EFRoot->setFocus();
        QTest::keyClick(dialog.EFRoot, Qt::Key_Return);
        EXPECT_TRUE(dialog.Ok);
        EXPECT_FALSE(dialog.isVisible());
    });
    OpenPreferences([](QDialog& shown) {
        auto& dialog = static_cast<PrefsDlg&>(shown);
        EXPECT_FALSE(dialog.Ok);  // DoPrefs starts every opening with Ok false
        // Ok is forced true so the check below shows that Escape clears it.
        dialog.Ok = true;
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.Ok);
        EXPECT_FALSE(dialog.isVisible());
    });
}

TEST_F(Preferences, FrenchShowsAtOnceEverywhereAndCancelBringsEnglishBack) {
    MW& mw = MW::Instance();
    OpenPreferences([&mw](QDialog& shown) {
        auto& dialog = static_cast<PrefsDlg&>(shown);
        // The user moves the pop-up from English down to French with the keyboard.
        dialog.PPLangage->setFocus();
        // One step down from English (index 1) reaches French (index 2). That is applied at once
        // as Langage 1, before OK or Cancel.
        QTest::keyClick(dialog.PPLangage, Qt::Key_Down);
        ASSERT_EQ(dialog.PPLangage->currentIndex(), 2);

        EXPECT_EQ(TamselBasic::Langage, 1);
        EXPECT_FALSE(AutoLangModule::Automatic);
        EXPECT_EQ(mw.PBSave->text(), "Enregistrer");
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Préférences"));
        EXPECT_EQ(dialog.STLangage->text(), "Choix du langage");
        EXPECT_EQ(dialog.STRootName->text(), "URL racine");
        EXPECT_EQ(dialog.PBCancel->text(), "Annuler");
        EXPECT_EQ(dialog.CBUpdAtStart->text(), QString::fromUtf8("Vérifier les mises à jour au démarrage"));
        EXPECT_EQ(Items(dialog.PPLangage),
                  (QStringList{"Automatique", "Anglais", QString::fromUtf8("Français"), "Allemand"}));
        EXPECT_EQ(dialog.PPLangage->currentIndex(), 2);
        dialog.PBCancel->click();
    });
    // Cancel undoes the live change: Langage returns to 0 and both the main window and the dialog
    // show English again.
    EXPECT_EQ(TamselBasic::Langage, 0);
    EXPECT_FALSE(AutoLangModule::Automatic);
    EXPECT_EQ(mw.PBSave->text(), "Save");
    EXPECT_EQ(PrefsDlg::Instance().PBCancel->text(), "Cancel");
}

TEST_F(Preferences, FillingThePopUpFromCodeIsNotAChoice) {
    OpenPreferences([](QDialog& shown) {
        auto& dialog = static_cast<PrefsDlg&>(shown);
        // setCurrentIndex from code must not apply a language.
        dialog.PPLangage->setCurrentIndex(3);
        EXPECT_EQ(TamselBasic::Langage, 0);
        // Every activation refills the pop-up from the settings, and applies no language either.
        QEvent activate(QEvent::WindowActivate);
        // Activation refills the pop-up from Langage 0, which puts it back to index 1.
        QCoreApplication::sendEvent(&dialog, &activate);
        EXPECT_EQ(dialog.PPLangage->currentIndex(), 1);
        EXPECT_EQ(TamselBasic::Langage, 0);
        EXPECT_EQ(MW::Instance().PBSave->text(), "Save");
        PressOk(dialog);
    });
}

TEST_F(Preferences, AutomaticTakesTheSystemLanguageAndIsSelectedOnReopening) {
    // The system's preferred languages are replaced by a German one, so choosing Automatic
    // resolves to Langage 2.
    AutoLangModule::SetPreferredLanguagesSource([] { return QStringList{"de-CH"}; });
    OpenPreferences([](QDialog& shown) {
        auto& dialog = static_cast<PrefsDlg&>(shown);
        dialog.PPLangage->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // test emits it to act as the user.
        emit dialog.PPLangage->activated(0);
        EXPECT_EQ(TamselBasic::Langage, 2);
        EXPECT_TRUE(AutoLangModule::Automatic);
        EXPECT_EQ(dialog.windowTitle(), "Einstellungen");
        PressOk(dialog);
    });
    // The source is reset before any check can fail, so later tests see the default again.
    AutoLangModule::SetPreferredLanguagesSource({});
    EXPECT_EQ(TamselBasic::Langage, 2);
    EXPECT_EQ(StoredSettings().automatic, std::optional<bool>(true));
    EXPECT_EQ(StoredSettings().langage, 2);

    OpenPreferences([](QDialog& shown) {
        auto& dialog = static_cast<PrefsDlg&>(shown);
        EXPECT_EQ(dialog.PPLangage->currentIndex(), 0);
        EXPECT_EQ(dialog.PPLangage->currentText(), "Auto");
        dialog.PBCancel->click();
    });
}

TEST_F(Preferences, OkTakesTheFieldsAsTypedAndWritesTheSettings) {
    App& app = App::Instance();
    // Two stored roots with the second one selected, so the field starts as "two.com/" and the
    // nickname comes from index 1.
    app.RootAdr = {"one.com/", "two.com/"};
    app.NickName = {"One", "Two"};
    app.UseRoot(1);
    app.Longueur = 200;
    app.Unit = 1;
    SparkleModule::CheckAtStart = false;
    TamselBasic::SparkleFolderItemIsKnown = true;
    TamselBasic::SparkleFolderPath = "/stored/Sparkle Cocoa/Sparkle.framework/";

    OpenPreferences([](QDialog& shown) {
        auto& dialog = static_cast<PrefsDlg&>(shown);
        EXPECT_EQ(dialog.EFRoot->text(), "two.com/");
        EXPECT_EQ(dialog.EFFramework->text(), "/stored/Sparkle Cocoa/Sparkle.framework/");
        EXPECT_FALSE(dialog.CBUpdAtStart->isChecked());
        dialog.EFRoot->setText("typed.org/releases/");
        dialog.EFFramework->setText("/typed/elsewhere");
        // click toggles the box from false to true, which OK must carry into CheckAtStart.
        dialog.CBUpdAtStart->click();
        PressOk(dialog);
    });

    // The typed root goes to StrBBB only; the RootAdr list and the selection are expected
    // unchanged.
    EXPECT_EQ(TamselBasic::StrBBB, "typed.org/releases/");
    EXPECT_EQ(TamselBasic::ServerNickName, "Two");
    EXPECT_EQ(app.RootAdr, (QStringList{"one.com/", "two.com/"}));
    EXPECT_EQ(app.SelectedRoot, 1);
    EXPECT_TRUE(SparkleModule::CheckAtStart);
    EXPECT_EQ(TamselBasic::SparkleFolderPath, "/typed/elsewhere");
    EXPECT_TRUE(TamselBasic::SparkleFolderItemIsKnown);
    EXPECT_EQ(app.Longueur, 200);
    // Scale is expected to be Longueur divided by 500, here 200 / 500 = 0.4.
    EXPECT_EQ(app.Scale, 200.0 / 500);
    EXPECT_EQ(app.Unit, 1);

    const settings::ReadValues stored = StoredSettings();
    ASSERT_TRUE(stored.roots.has_value());
    EXPECT_EQ(stored.roots->RootAdr, (QStringList{"one.com/", "two.com/"}));
    EXPECT_EQ(stored.sparkleFolderPath, std::optional<QString>("/typed/elsewhere"));
    EXPECT_EQ(stored.longueur, 200);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Preferences, ARootTypedIsTakenAsTheAddressesNeedItOrRefusedUntilMended) {
    // Queued directly rather than through OpenPreferences, because two message answers must also
    // be queued before DoPrefs runs.
    ui.OnModal("PrefsDlg", [](QDialog& shown) {
        auto& dialog = static_cast<PrefsDlg&>(shown);
        dialog.EFRoot->setText("my site.org");
        // A root with a space is refused: the dialog stays open with Ok false and focus back in
        // the root field.
        PressOk(dialog);
        EXPECT_FALSE(dialog.Ok);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), dialog.EFRoot);
        // A leading space, a scheme and a missing trailing slash are accepted, and the root is
        // expected to be stored as "my-site.org/apps/". A notice names both the typed text and the
        // stored form.
        dialog.EFRoot->setText(" https://my-site.org/apps");
        PressOk(dialog);
        EXPECT_TRUE(dialog.Ok);
        EXPECT_FALSE(dialog.isVisible());
    });
    ui.AnswerMessage(platform::kOKPressed).AnswerMessage(platform::kOKPressed);
    App::Instance().DoPrefs();
    EXPECT_TRUE(ui.ScriptDone());
    EXPECT_EQ(ui.MessageTexts(),
              (QStringList{settings::RootRefusedText(0, "my site.org"),
                           settings::RootChangedText(0, " https://my-site.org/apps", "my-site.org/apps/")}));
    EXPECT_EQ(ui.messages.at(0).icon, platform::MessageIcon::kCaution);
    EXPECT_EQ(TamselBasic::StrBBB, "my-site.org/apps/");
}

TEST_F(Preferences, AnUnknownFrameworkLocationShowsEmptyAndOkStoresItEmpty) {
    // An unknown location with a leftover path: the field must show empty, and OK must clear the
    // path.
    TamselBasic::SparkleFolderItemIsKnown = false;
    TamselBasic::SparkleFolderPath = "/left/over/";
    OpenPreferences([](QDialog& shown) {
        auto& dialog = static_cast<PrefsDlg&>(shown);
        EXPECT_EQ(dialog.EFFramework->text(), "");
        PressOk(dialog);
    });
    EXPECT_EQ(TamselBasic::SparkleFolderPath, "");
    EXPECT_FALSE(TamselBasic::SparkleFolderItemIsKnown);
}

TEST_F(Preferences, TheFrameworkButtonWithAKnownLocationOpensNoChooser) {
    QTemporaryDir home;
    const QString framework = home.path() + "/Sparkle Cocoa/Sparkle.framework/";
    ASSERT_TRUE(QDir().mkpath(framework));
    TamselBasic::SparkleFolderItemIsKnown = true;
    TamselBasic::SparkleFolderPath = framework;
    OpenPreferences([&framework](QDialog& shown) {
        auto& dialog = static_cast<PrefsDlg&>(shown);
        // With a known location the button only puts the stored path back in the field,
        // overwriting what was typed, and asks no folder.
        dialog.EFFramework->setText("typed over");
        dialog.BBFramwork->click();
        EXPECT_EQ(dialog.EFFramework->text(), framework);
        dialog.PBCancel->click();
    });
    EXPECT_TRUE(ui.folderRequests.empty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(TamselBasic::SparkleFolderPath, framework);
}

TEST_F(Preferences, TheFrameworkButtonAsksForAnUnknownLocation) {
    QTemporaryDir home;
    const QString framework = home.path() + "/Sparkle Cocoa/Sparkle.framework/";
    ASSERT_TRUE(QDir().mkpath(framework));
    // With the location unknown the button opens the chooser once and takes the queued folder as
    // the answer. OK then marks the location known.
    TamselBasic::SparkleFolderItemIsKnown = false;
    ui.OnModal("PrefsDlg", [&framework](QDialog& shown) {
        auto& dialog = static_cast<PrefsDlg&>(shown);
        dialog.BBFramwork->click();
        EXPECT_EQ(dialog.EFFramework->text(), framework);
        PressOk(dialog);
    });
    ui.ChooseFolderAnswer(framework);
    App::Instance().DoPrefs();
    EXPECT_TRUE(ui.ScriptDone());
    EXPECT_EQ(ui.folderRequests.size(), 1u);
    EXPECT_TRUE(TamselBasic::SparkleFolderItemIsKnown);
    EXPECT_EQ(TamselBasic::SparkleFolderPath, framework);
}

TEST_F(Preferences, OkRecomputesThePrintMetricsForTheOrientation) {
    struct Case {
        const char* what;
        bool printer;
        int orientation;
        int printableWidth;
        int printableHeight;
        int resolution;
    };
    // Without a printer the metrics are expected at 72 per inch, 559 × 783 in portrait and swapped
    // in landscape. With the printer the expected sizes are 4600 × 6800 in portrait, swapped in
    // landscape, at 600.
    const Case cases[] = {
        {"no printer, portrait", false, 1, 559, 783, 72},
        {"no printer, landscape", false, 2, 783, 559, 72},
        {"printer, portrait", true, 1, 4600, 6800, 600},
        {"printer, landscape: crosswise", true, 2, 6800, 4600, 600},
    };
    for (const Case& c : cases) {
        App& app = App::Instance();
        // Cleared for every case, so the cases without a printer really have none.
        printer.metrics.reset();
        if (c.printer) printer.metrics = platform::PageMetrics{-60, -70, 7016, 4960, 6800, 4600, 600, 600};
        app.Orientation = c.orientation;
        app.DefaultPrinter();
        // Cleared after DefaultPrinter, so only the calls made while the preferences are applied
        // are recorded.
        printer.landscapeSet.clear();
        OpenPreferences(PressOk);
        EXPECT_EQ(app.Orientation, c.orientation) << c.what;
        EXPECT_EQ(app.PrintableWidthInPixels, c.printableWidth) << c.what;
        EXPECT_EQ(app.PrintableHeightInPixels, c.printableHeight) << c.what;
        EXPECT_EQ(app.HorizontalResolution, c.resolution) << c.what;
        EXPECT_EQ(app.VerticalResolution, c.resolution) << c.what;
        // Pixels per millimetre are the resolution divided by 25.4 millimetres per inch, e.g. 600
        // / 25.4 ≈ 23.62.
        EXPECT_DOUBLE_EQ(app.HPixelsPerMM, c.resolution / 25.4) << c.what;
        EXPECT_DOUBLE_EQ(app.VPixelsPerMM, c.resolution / 25.4) << c.what;
        if (c.printer) {
            // Exactly one landscape call is expected per OK, true only for orientation 2.
            EXPECT_EQ(printer.landscapeSet, std::vector<bool>{c.orientation == 2}) << c.what;
        }
    }
}

}  // namespace
