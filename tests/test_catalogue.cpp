/*
 * Checks the string catalogues that a language code fills. The code goes into TamselBasic::Langage
 * and SetLangage applies it; each test then compares the interface, workflow and self-update
 * globals, and the captions of menus, windows and dialogs, with literal texts. Codes 0, 1 and 2
 * give English, French and German; another code keeps the interface and workflow texts already
 * set, while the self-update texts fall back to English. The tests share process-wide globals and
 * window singletons. The AutomaticLanguage tests inject the system's preferred languages through a
 * scoped guard and check which code wins.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <vector>

#include "app/app.h"
#include "logic/l10n/auto_lang_module.h"
#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/selfupdate/sparkle_module.h"
#include "support/scripted_user_interaction.h"
#include "ui/dialogs/root_url_dialog.h"
#include "ui/info_window.h"
#include "ui/main_menu_bar.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/version_numbers_dialog.h"

namespace {

// Reads a literal as UTF-8, so accented expectations are compared as QStrings.
QString U(const char* text) { return QString::fromUtf8(text); }

// Applies a code the way the program does: the global is set first, then SetLangage fills the
// catalogues and captions from it.
void Apply(int language) {
    TamselBasic::Langage = language;
    TamselBasic::SetLangage();
}

// Gives the caption of the main menu bar's item known under the given name, access-key mark
// included (the English file menu reads "&File").
QString MenuText(const char* name) { return MainMenuBar::Instance().Item(name)->text(); }

// Makes the system prefer the given languages for the length of a test.
class PreferredLanguages {
public:
    // The list is copied into the lambda, so the source keeps answering with it after the caller's
    // list is gone. The destructor hands back an empty function, so later tests do not see this
    // list.
    explicit PreferredLanguages(QStringList languages) {
        AutoLangModule::SetPreferredLanguagesSource([languages] { return languages; });
    }
    ~PreferredLanguages() { AutoLangModule::SetPreferredLanguagesSource({}); }
};

struct LanguageCase {
    // Each code is applied in turn; the expected texts are those the last code leaves.
    std::vector<int> codes;  // applied one after the other
    // Interface catalogue
    const char* notAnApp;
    const char* unknownError;
    const char* whereIsSparkle;
    const char* installOk;
    // Workflow catalogue
    const char* firstHint;
    const char* done;
    const char* nowDifferent;
    const char* infoTitle;
    // Self-update catalogue
    const char* compressionFailed;
    const char* notConnected;
    // Captions
    const char* fileMenu;
    const char* openButton;
    const char* rootDialogTitle;
};

TEST(Catalogue, EachLanguageFillsEveryCatalogueAndAnUnknownCodeKeepsThePreviousTexts) {
    const LanguageCase english = {
        {0},
        " is not an application...",
        "Unknown error I/O ",
        "Where is Sparkle ?",
        "The installation  of Sparkle.FrameWork in the application is successfull.",
        "Make sure your URL root is well defined.\nDid you copy Sparkle.framework, generate_keys.rb and "
        "sign_update.rb in your Documents folder: Cocoa Sparkle: ?\n",
        "Done.\n",
        "\nLinux and Windows versions can now be different from the Macintosh version.\n",
        "Hints",
        "The compression of the application has failed.",
        "You are not connected to a network.\nYou cannot check for update...",
        "&File",
        "Open an application",
        "Change root URL"};
    const LanguageCase french = {
        {1},
        " n'est pas une application...",
        "Erreur inconnue E/S ",
        "Où est Sparkle ?",
        "Installation  de Sparkle.FrameWork dans l'application est réussie.",
        "Assurez-vous que votre URL racine est bien définie.\nAvez vous placé Sparkle.framework, "
        "generate_keys.rb et sign_update.rb dans votre répertoire Documents:Sparkle Cocoa: ?\n",
        "Fait.\n",
        "\nLes versions Linux et Windows peuvent maintenant être différentes de la version Macintosh.\n",
        "Rapport",
        "Échec de la compression de l'application.",
        "Vous n'êtes pas connectés à un réseau.\nVous ne pouvez vérifier les mises à jour...",
        "&Fichier",
        "Ouvrir une application",
        "Changement d'URL racine"};
    const LanguageCase german = {
        {2},
        " ist keine Anwendung...",
        "Unknown error I / O",
        "Où est Sparkle ?",
        "Installation von Sparkle.FrameWork in der Anwendung erfolgreich ist.",
        "Stellen Sie sicher, dass Stamm-URL festgelegt ist.\nHaben Sie Platz Sparkle.framework, "
        "generate_keys.rb und sign_update.rb in Ihrem Verzeichnis Dokumente: Sparkle Cocoa:\n",
        "Fertig.\n",
        "\nLinux-und Windows-Versionen kann nun anders sein als der Macintosh-Version.\n",
        "Bericht",
        "Fehler bei der Komprimierung der Anwendung.",
        "Sie sind nicht mit einem Netzwerk verbunden sind.\nSie können nicht nach Updates suchen...",
        "& Datei",
        "Öffnen einer Anwendung",
        "Änderung der Stamm-URL"};

    // An unknown code keeps the interface and workflow texts; the self-update texts fall back to English.
    LanguageCase germanThenThree = german;
    // Code 3 has no texts. Applied after German, it leaves the interface and workflow fields
    // German and makes the two self-update fields English; code -1 after French behaves the same
    // way.
    germanThenThree.codes = {2, 3};
    germanThenThree.compressionFailed = english.compressionFailed;
    germanThenThree.notConnected = english.notConnected;
    LanguageCase frenchThenMinusOne = french;
    frenchThenMinusOne.codes = {1, -1};
    frenchThenMinusOne.compressionFailed = english.compressionFailed;
    frenchThenMinusOne.notConnected = english.notConnected;

    // Each case applies its codes on top of whatever the previous case left, which the two chained
    // cases depend on.
    for (const LanguageCase& c : {english, french, german, germanThenThree, frenchThenMinusOne}) {
        for (int code : c.codes) Apply(code);
        // The trace is opened after the codes are applied and names the last code, the one the
        // expectations belong to.
        SCOPED_TRACE(::testing::Message() << "codes ending with " << c.codes.back());
        EXPECT_EQ(TamselBasic::StrNotAnApp, U(c.notAnApp));
        EXPECT_EQ(TamselBasic::UnKnownError, U(c.unknownError));
        EXPECT_EQ(TamselBasic::StrWhereIsSparkle, U(c.whereIsSparkle));
        EXPECT_EQ(TamselBasic::StrSparkleInstallOk, U(c.installOk));
        // Fourteen hints are expected in every language; this check stops the case before
        // StrHint[0] is read from a shorter list.
        ASSERT_EQ(Brisvane_II_Module::StrHint.size(), 14);
        EXPECT_EQ(Brisvane_II_Module::StrHint[0], U(c.firstHint));
        EXPECT_EQ(Brisvane_II_Module::StrDone, U(c.done));
        EXPECT_EQ(Brisvane_II_Module::StrNowDiffVer, U(c.nowDifferent));
        EXPECT_EQ(WInfos::Instance().windowTitle(), U(c.infoTitle));
        EXPECT_EQ(SparkleModule::StrErrorInCompression, U(c.compressionFailed));
        EXPECT_EQ(SparkleModule::StrNotWebConnected, U(c.notConnected));
        EXPECT_EQ(MenuText("FichierMenu"), U(c.fileMenu));
        EXPECT_EQ(MW::Instance().PBOpenApp->text(), U(c.openButton));
        EXPECT_EQ(DlgRootUrlChange::Instance().windowTitle(), U(c.rootDialogTitle));
    }
}

// A code with no texts, applied before any language in this case, leaves the texts empty. It still
// sizes the hint list to fourteen empty strings and sets the values that do not depend on the
// language.
TEST(Catalogue, AnUnknownCodeBeforeAnyLanguageLeavesTheTextsEmptyAndTheHintsReady) {
    Apply(7);
    EXPECT_TRUE(TamselBasic::StrNotAnApp.isEmpty());
    EXPECT_EQ(Brisvane_II_Module::StrHint, QStringList(14, QString()));
    EXPECT_TRUE(Brisvane_II_Module::StrDone.isEmpty());
    EXPECT_EQ(SparkleModule::StrSparkleInitError, "Failed to initialize Sparkle");
    EXPECT_EQ(TamselBasic::HelpFileName, "MacHelp");
    EXPECT_EQ(TamselBasic::StrPlistPath, "https://aaa/");
}

// Applying the same code twice must not add to the help file name. The name is rebuilt from
// "MacHelp" on each call, so French gives "MacHelp" + "Feedsmith_IIFrench.pdf" once, not twice.
TEST(Catalogue, TheHelpFileNamesStartAfreshOnEveryCall) {
    Apply(1);
    Apply(1);
    EXPECT_EQ(TamselBasic::HelpFileName, "MacHelpFeedsmith_IIFrench.pdf");
    EXPECT_TRUE(TamselBasic::URLHelpFileName.endsWith("/Contents/Feedsmith_II/MacHelpFeedsmith_IIFrench.pdf"))
        << TamselBasic::URLHelpFileName.toStdString();
    EXPECT_TRUE(TamselBasic::URLHelpFileName.startsWith("https://"));
    // The joined address has a single slash between the web part and "Contents".
    EXPECT_FALSE(TamselBasic::URLHelpFileName.contains("//Contents"));

    Apply(2);
    EXPECT_EQ(TamselBasic::HelpFileName, "MacHelpFeedsmith_IIGerman.pdf");
    // A code without texts keeps the German texts, so the help still names the German manual.
    Apply(3);
    EXPECT_EQ(TamselBasic::HelpFileName, "MacHelpFeedsmith_IIGerman.pdf");
    EXPECT_TRUE(TamselBasic::URLHelpFileName.endsWith("/MacHelpFeedsmith_IIGerman.pdf"));
}

// The doubled blank in the English and French captions is kept as written; the German caption has
// a single one.
TEST(Catalogue, TheAboutMenuItemAndAboutTextKeepTheirBlanks) {
    const std::pair<int, const char*> items[] = {
        {0, "About  Feedsmith_II..."}, {1, "À propos de  Feedsmith_II..."}, {2, "Über Feedsmith_II..."}};
    for (const auto& [language, caption] : items) {
        Apply(language);
        EXPECT_EQ(MenuText("AideApropos"), U(caption));
    }

    Apply(0);
    EXPECT_EQ(TamselBasic::AboutStr,
              "     Feedsmith_II is a patch for an application (created by RealBasic) using "
              "Sparkle.framework v1.5b6 interface Cocoa (from Monkeybread Software).\n"
              "     Type F1 for access to the help file.\n"
              "     Modificaion date: July 1 2012\n"
              "     Creation date     : July 31 2009");
    Apply(2);
    // Only the start and the end of the German text are pinned.
    EXPECT_TRUE(TamselBasic::AboutStr.startsWith("   Feedsmith_IIist ein Programm"));
    EXPECT_TRUE(
        TamselBasic::AboutStr.endsWith(U("\nDatum der Änderung: 1. Juli 2012\nErstellt: 31. Juli 2009")));
}

TEST(Catalogue, SetsTheCaptionsOfMenusWindowsAndTheRootUrlDialog) {
    // French also recaptions the edit, help and update menus, two main-window controls, the
    // version dialog's title and the root dialog's buttons.
    Apply(1);
    EXPECT_EQ(MenuText("EditMenu"), U("Édition"));
    EXPECT_EQ(MenuText("AideHelp"), U("Aide de Feedsmith_II..."));
    EXPECT_EQ(MenuText("MenuCheckUpdate"), U("Vérifier les mises à jour"));
    EXPECT_EQ(MW::Instance().STFolderName->text(), U("URL répertoire"));
    EXPECT_EQ(MW::Instance().PBChangeMainUrl->text(), U("Changer l'URL racine"));
    EXPECT_EQ(WAskVersions::Instance().windowTitle(), U("Demande les numéros de version"));

    DlgRootUrlChange& dialog = DlgRootUrlChange::Instance();
    EXPECT_EQ(dialog.PBOk->text(), "Ok");
    EXPECT_EQ(dialog.PBCancel->text(), "Annuler");

    // Back in English, the root dialog's table headers and Cancel button are recaptioned; "Root
    // URL " keeps its trailing blank.
    Apply(0);
    EXPECT_EQ(dialog.LBRoot->horizontalHeaderItem(0)->text(), "Root URL ");
    EXPECT_EQ(dialog.LBRoot->horizontalHeaderItem(1)->text(), "Nickname");
    EXPECT_EQ(dialog.PBCancel->text(), "Cancel");
    EXPECT_EQ(MenuText("FilePrtOptions"), "Printer options...");
    EXPECT_EQ(MenuText("MenuShowHideTools"), "Show tools");
}

// Code 5 has no texts, yet the button result codes, the button height, the plist key line and the
// site values are set all the same.
TEST(Catalogue, SetsTheLanguageIndependentValuesOnEveryCall) {
    Apply(5);
    EXPECT_EQ(TamselBasic::OKPressed, 1);
    EXPECT_EQ(TamselBasic::CancelPressed, 2);
    EXPECT_EQ(TamselBasic::AbortPressed, 3);
    EXPECT_EQ(TamselBasic::RetryPressed, 4);
    EXPECT_EQ(TamselBasic::IgnorePressed, 5);
    EXPECT_EQ(TamselBasic::YesPressed, 6);
    EXPECT_EQ(TamselBasic::NoPressed, 7);
    EXPECT_EQ(TamselBasic::PBHeight, 20);
    EXPECT_EQ(TamselBasic::StrPlistKey, "   <key>SUFeedURL</key>");
    EXPECT_EQ(TamselBasic::StrPlistPath, "https://aaa/");
    EXPECT_EQ(TamselBasic::StrAAA, "mySite/");
    EXPECT_EQ(TamselBasic::WebFolder, "Feedsmith_II");
    EXPECT_TRUE(TamselBasic::VantorSiteMail.startsWith("mailto:"));
    EXPECT_TRUE(TamselBasic::VantorSiteURL.endsWith("/index.html"));
    EXPECT_FALSE(TamselBasic::STCopyrightText.isEmpty());
}

// After French then English, every self-update text and the update menu item are English again,
// with nothing left over from French.
TEST(Catalogue, BackToEnglishLeavesNoFrenchSelfUpdateText) {
    Apply(1);
    Apply(0);
    EXPECT_EQ(SparkleModule::StrNotWebConnected,
              "You are not connected to a network.\nYou cannot check for update...");
    EXPECT_EQ(SparkleModule::StrSparkleInitError, "Failed to initialize Sparkle");
    EXPECT_EQ(SparkleModule::StrWarningForUpdate,
              "If the web link you seem blocked, during the audit of updates, click the menu Feedsmith_II");
    EXPECT_EQ(MenuText("MenuCheckUpdate"), "Check for update");
}

// Text already added to the report stays in the language it was added in; only what comes after
// the switch is German. Here the report is "Analysis of the pList file:", then "Done.\n", then the
// German third hint.
TEST(Catalogue, ChangingLanguageMidWorkflowKeepsTheReportAndRetitlesTheWindows) {
    Apply(0);
    MW& mw = MW::Instance();
    mw.AddText(Brisvane_II_Module::StrHint[2], false);
    mw.AddText(Brisvane_II_Module::StrDone, false);
    Apply(2);
    mw.AddText(Brisvane_II_Module::StrHint[3], false);
    EXPECT_EQ(mw.AllHints, U("Analysis of the pList file:Done.\nÄndern der plist-Datei:"));
    EXPECT_EQ(WInfos::Instance().windowTitle(), "Bericht");
    EXPECT_EQ(WAskVersions::Instance().windowTitle(), "Anwendungs den Versionsnummern");
}

// A regional variant written with "-" or "_" matches its language, and a language without texts is
// passed over for the next one. A list where no language has texts, or an empty list, gives
// English (0).
TEST(AutomaticLanguage, TheFirstPreferredLanguageWithTextsWins) {
    const std::pair<QStringList, int> cases[] = {
        {{"en-US"}, 0},       {{"fr-CH", "en"}, 1}, {{"de"}, 2},        {{"de_AT"}, 2},
        {{"es-ES", "de"}, 2}, {{"ja-JP"}, 0},       {QStringList{}, 0},
    };
    for (const auto& [languages, code] : cases) {
        PreferredLanguages preferred(languages);
        // The flag is cleared before each call, so finding it set again shows that the call set
        // it, together with AutoLangage.
        AutoLangModule::Automatic = false;
        EXPECT_EQ(AutoLangModule::GetAutomaticLangage(), code) << languages.join(',').toStdString();
        EXPECT_EQ(AutoLangModule::AutoLangage, code);
        EXPECT_TRUE(AutoLangModule::Automatic);
    }
    // With only a language that has no texts, kAutoLangage gives back an empty name.
    PreferredLanguages none({"pt-BR"});
    EXPECT_EQ(AutoLangModule::kAutoLangage(), "");
}

// With French preferred, opening the program applies code 1: the help menu, the report's title and
// the report itself, which holds the first two hints, are French.
TEST(AutomaticLanguage, TheProgramStartsInTheSystemsLanguage) {
    PreferredLanguages preferred({"fr-FR"});
    ScriptedUserInteraction ui;
    App::Instance().Event_Open();

    EXPECT_EQ(TamselBasic::Langage, 1);
    EXPECT_EQ(MenuText("AideMenu"), "Aide");
    EXPECT_EQ(WInfos::Instance().windowTitle(), "Rapport");
    EXPECT_EQ(MW::Instance().AllHints, Brisvane_II_Module::StrHint[0] + Brisvane_II_Module::StrHint[1]);
    EXPECT_TRUE(MW::Instance().AllHints.startsWith("Assurez-vous"));
    // The URL path field begins with the scheme followed by "mySite/".
    EXPECT_TRUE(MW::Instance().STURLPath->text().startsWith("https://mySite/"));
}

}  // namespace
