/*
 * Checks how the manual is found and opened. help::FindManual builds the manual's path from an
 * executable folder and the language in force, and App::OpenManual opens that file. When the file
 * is absent, is a folder, or cannot be opened, a message names it and the web address
 * TamselBasic::URLHelpFileName is opened instead. ProgramBundle lays out a temporary bundle so the
 * lookup meets known files, and ScriptedUserInteraction records opened files, addresses and
 * messages.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/app.h"
#include "app/menu_commands.h"
#include "logic/help/help_manual.h"
#include "logic/l10n/tamsel_basic.h"
#include "support/scripted_user_interaction.h"
#include "ui/main_menu_bar.h"
#include "ui/main_window/main_window.h"

namespace {

// Indexed by language number, 0 English, 1 French, 2 German, as the tests pair
// kManuals[c.language] with UseLanguage(c.language).
const char* const kManuals[] = {"MacHelpFeedsmith_IIEnglish.pdf", "MacHelpFeedsmith_IIFrench.pdf",
                                "MacHelpFeedsmith_IIGerman.pdf"};

void UseLanguage(int language) {
    TamselBasic::Langage = language;
    TamselBasic::SetLangage();
}

// A program bundle of its own in a temporary folder, holding the manuals named.
class ProgramBundle {
public:
    // Creates the MacOS folder and the manual folder, then writes a short PDF header into each
    // named manual; an empty list leaves the manual folder empty. The files last only as long as
    // folder_, so the bundle must outlive the lookups.
    explicit ProgramBundle(std::initializer_list<const char*> manuals) {
        QDir().mkpath(ExecutableFolder());
        QDir().mkpath(ManualFolder());
        for (const char* manual : manuals) {
            QFile file(ManualFolder() + manual);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4\n");
        }
    }
    // The lookup is handed this folder; the manual folder is reached from it by going up to
    // Contents and down into Resources.
    QString ExecutableFolder() const { return folder_.path() + "/Feedsmith_II.app/Contents/MacOS"; }
    QString ManualFolder() const {
        return folder_.path() + "/Feedsmith_II.app/Contents/Resources/Documentation Mac/";
    }

private:
    // Deleted with everything in it when the bundle is destroyed, so each test starts from its own
    // files.
    QTemporaryDir folder_;
};

// Languages change between calls in the order 0, 2, 1 and the opened files follow that order, so
// the language is read at each call rather than once.
TEST(Help, OpensTheManualOfTheLanguageInForceAfterEveryLanguageChange) {
    ScriptedUserInteraction ui;
    ProgramBundle bundle({kManuals[0], kManuals[1], kManuals[2]});

    UseLanguage(0);
    App::OpenManual(bundle.ExecutableFolder());
    UseLanguage(2);
    App::OpenManual(bundle.ExecutableFolder());
    UseLanguage(1);
    App::OpenManual(bundle.ExecutableFolder());

    EXPECT_EQ(ui.openedFiles,
              QStringList({bundle.ManualFolder() + kManuals[0], bundle.ManualFolder() + kManuals[2],
                           bundle.ManualFolder() + kManuals[1]}));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.openedAddresses.isEmpty());
}

// Only the English manual exists while French is in force: it is not used in its place. The
// message names the French file, and the web address ends in the French file name under
// Contents/Feedsmith_II.
TEST(Help, AManualMissingInTheLanguageInForceIsNamedAndOpenedOnTheWeb) {
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed);
    ProgramBundle bundle({kManuals[0]});
    UseLanguage(1);

    App::OpenManual(bundle.ExecutableFolder());

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              QString::fromUtf8("Impossible de trouver le fichier MacHelpFeedsmith_IIFrench.pdf.\n"
                                "Essai pour localiser le fichier sur le web."));
    EXPECT_EQ(ui.messages[0].buttons, platform::MessageButtons::kOk);
    EXPECT_EQ(ui.openedAddresses, QStringList{TamselBasic::URLHelpFileName});
    EXPECT_TRUE(ui.openedAddresses[0].endsWith("/Contents/Feedsmith_II/MacHelpFeedsmith_IIFrench.pdf"));
    EXPECT_TRUE(ui.openedFiles.isEmpty());
}

TEST(Help, AManualThatNoProgramCanOpenFallsBackToTheWebManual) {
    ScriptedUserInteraction ui;
    // With filesOpen false the recorder reports that opening failed, so the found file is tried
    // first and the same message and web fallback as for a missing file follow.
    ui.filesOpen = false;
    ui.AnswerMessage(platform::kOKPressed);
    ProgramBundle bundle({kManuals[0], kManuals[1], kManuals[2]});
    UseLanguage(0);

    App::OpenManual(bundle.ExecutableFolder());

    EXPECT_EQ(ui.openedFiles, QStringList{bundle.ManualFolder() + kManuals[0]});
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Unable to find file MacHelpFeedsmith_IIEnglish.pdf.\n"
                                             "Try to locate the file on the web."});
    EXPECT_EQ(ui.openedAddresses, QStringList{TamselBasic::URLHelpFileName});
}

TEST(Help, AFolderInPlaceOfTheManualIsNotOpened) {
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed);
    ProgramBundle bundle({});
    // A folder carries the manual's name, so a mere existence check would pass; nothing must be
    // opened.
    QDir().mkpath(bundle.ManualFolder() + kManuals[0]);
    UseLanguage(0);

    App::OpenManual(bundle.ExecutableFolder());

    EXPECT_TRUE(ui.openedFiles.isEmpty());
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.openedAddresses.size(), 1);
}

// Only a file at the manual's path is found: nothing there, or a folder, is missing; the path and the
// web address are those of the language in force whatever the outcome.
TEST(Help, FindingTheManualTellsAFileFromNothingAndFromAFolder) {
    ProgramBundle bundle({kManuals[0]});
    QDir().mkpath(bundle.ManualFolder() + kManuals[2]);
    const struct {
        int language;
        help::ManualOutcome outcome;
    } cases[] = {
        {0, help::ManualOutcome::kFound},
        {1, help::ManualOutcome::kMissing},
        {2, help::ManualOutcome::kMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        UseLanguage(c.language);
        const help::ManualLookup lookup = help::FindManual(bundle.ExecutableFolder());
        EXPECT_EQ(lookup.outcome, c.outcome);
        EXPECT_EQ(lookup.path, bundle.ManualFolder() + kManuals[c.language]);
        EXPECT_TRUE(lookup.webAddress.endsWith(QString("/") + kManuals[c.language]))
            << lookup.webAddress.toStdString();
    }

    // From the root folder there is no bundle above the executable folder, so the path comes back
    // empty.
    const help::ManualLookup noBundle = help::FindManual(QStringLiteral("/"));
    EXPECT_EQ(noBundle.outcome, help::ManualOutcome::kMissing);
    EXPECT_TRUE(noBundle.path.isEmpty());
}

// The test program has no manual two levels above it, as a program installed without its
// documentation: the command reports that and returns false, in every language.
TEST(Help, TheCommandLooksInTheProgramsOwnBundleAndReturnsFalse) {
    // Guards the premise that the test program's own folder has no manual, so the command below
    // takes the missing branch.
    ASSERT_FALSE(QFileInfo::exists(help::ManualPath(QCoreApplication::applicationDirPath())));
    const struct {
        int language;
        const char* message;
    } cases[] = {
        {0, "Unable to find file MacHelpFeedsmith_IIEnglish.pdf.\nTry to locate the file on the web."},
        {2, "Datei nicht gefundenMacHelpFeedsmith_IIGerman.pdf.\nVersuch, um die Datei auf dem Web."},
    };
    for (const auto& c : cases) {
        ScriptedUserInteraction ui;
        ui.AnswerMessage(platform::kOKPressed);
        UseLanguage(c.language);
        EXPECT_FALSE(App::Instance()._AideHelp_Action());
        EXPECT_EQ(ui.MessageTexts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(ui.openedAddresses, QStringList{TamselBasic::URLHelpFileName});
        EXPECT_TRUE(ui.ScriptDone());
    }
    // The loop ends in German, so the path ends with the German file; cdUp from the program's
    // folder gives the bundle's Contents.
    QDir contents(QCoreApplication::applicationDirPath());
    contents.cdUp();
    EXPECT_EQ(help::ManualPath(QCoreApplication::applicationDirPath()),
              contents.absolutePath() + "/Resources/Documentation Mac/MacHelpFeedsmith_IIGerman.pdf");
}

TEST(Help, F1InTheMainWindowRunsTheHelpCommand) {
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed);
    // The handlers are registered and the window made active before F1 is sent, so the key has a
    // command to reach and a window to reach it from.
    RegisterMenuHandlers(MainMenuBar::Instance(), App::Instance());
    UseLanguage(1);
    MW& mw = MW::Instance();
    mw.show();
    QApplication::setActiveWindow(&mw);
    ASSERT_EQ(QApplication::activeWindow(), &mw);

    QTest::keyClick(&mw, Qt::Key_F1);

    EXPECT_EQ(ui.openedAddresses, QStringList{TamselBasic::URLHelpFileName});
    EXPECT_TRUE(ui.ScriptDone());
}

}  // namespace
