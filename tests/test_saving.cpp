/*
 * Exercises the save step of a release and the change of root, through MW::Instance() and
 * App::Instance(), with messages and modal dialogs answered in order by a ScriptedUserInteraction.
 * gEdit holds the stage: 1 saves the Info.plist to FolderPLIST, 2 the first feed XMy_App.xml, 3
 * the second feed My_App.xml, and 4 the page DescriptionMy_App.html, after which the release ends
 * at stage 1. A successful PBSave_Action writes the shown text and puts the next text under
 * review; a failed write of the Info.plist, the first feed or the page keeps the stage and the
 * text. The Saving fixture points SparkleModule::AppAbsolutePath at a fresh temporary folder and
 * sets the globals the addresses are built from, and ChangeRoot gives App a two-root list and a
 * temporary settings file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <utility>
#include <vector>

#include "app/app.h"
#include "logic/bundle/bundle_inspection.h"
#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/release_messages.h"
#include "logic/release/release_templates.h"
#include "logic/selfupdate/sparkle_module.h"
#include "logic/settings/root_urls.h"
#include "support/manual_clock.h"
#include "support/release_expectations.h"
#include "support/scripted_user_interaction.h"
#include "ui/dialogs/root_url_dialog.h"
#include "ui/main_window/main_window.h"
#include "ui/text_area.h"
#include "util/files.h"

namespace {

// A file that cannot be opened reads as "<missing>", so a comparison fails with a readable value,
// not by matching an empty file.
QByteArray Contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
}

// An ASSERT in a void helper only returns from the helper, so the test goes on after a failed open
// and fails later on its own checks.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The text a failed write reports: the localized message, "n°" and the code, with no path.
QString WriteError(int code) {
    return TamselBasic::WriteFileError + QString::fromUtf8("n°") + QString::number(code);
}

// A main window in the middle of a release of "My App" 1.2.0 whose release folder is a fresh
// temporary folder.
class Saving : public ::testing::Test {
protected:
    void SetUp() override {
        TamselBasic::SetLangage();
        ASSERT_TRUE(folder_.isValid());
        release_ = folder_.path() + "/";
        // The release folder ends with a slash because the file names are appended to it directly,
        // as in release_ + "XMy_App.xml".
        SparkleModule::AppAbsolutePath = release_;
        mw_.PrgName = "My App";
        mw_.PrgNameSS = "My_App";
        mw_.Version = "1.2.0";
        mw_.AllVersions = expected::kAllVersions;
        mw_.EFFolderName->setText("MyApp");
        TamselBasic::StrBBB = "mySite/";
        TamselBasic::ServerNickName = "Actual site";
        mw_.LLLLLLChange = "123456";
        mw_.PBSave->setEnabled(true);
    }

    QTemporaryDir folder_;
    QString release_;
    MW& mw_ = MW::Instance();
    // The clock is held still so the date written into the generated feeds does not vary from run
    // to run.
    ManualClock clock_;  // the feeds' date
};

TEST_F(Saving, InfoPlistThatCannotBeWrittenStaysUnderReviewAndTheOldFileStaysWhole) {
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed);
    const QString plist = release_ + "Info.plist";
    Write(plist, "old contents\n");
    mw_.FolderPLIST = plist;
    mw_.gEdit = 1;
    const QString text =
        "<plist>\n<dict>\n<key>SUFeedURL</key>\n<string>https://mySite/MyApp/XMy_App.xml</string>\n"
        "<key>SUPublicDSAKeyFile</key>\n<string>dsa_pub.pem</string>\n</dict>\n</plist>\n";
    mw_.YYYYYYChange = "https://mySite/MyApp/XMy_App.xml";
    mw_.EditField1->SetText(text);
    mw_.PBUpdate->setEnabled(true);

    // Files may not grow past a few bytes: the new text cannot be written, whoever runs the test.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // 64 bytes holds the 13 bytes of "old contents\n" but not the longer plist text, so the new
    // text is what fails.
    small.rlim_cur = 64;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit and the handler are restored right after the save, before any check, so later
    // writes by this process are not cut short.
    mw_.PBSave_Action();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    // The EFBIG from the write comes through files::ErrorCodeFromErrno, and the Info.plist stage
    // stays open with the message shown as a caution.
    EXPECT_EQ(ui.MessageTexts(), QStringList{WriteError(files::ErrorCodeFromErrno(EFBIG))});
    EXPECT_EQ(ui.messages.at(0).icon, platform::MessageIcon::kCaution);
    EXPECT_EQ(mw_.gEdit, 1);
    EXPECT_EQ(Contents(plist), "old contents\n");
    EXPECT_EQ(mw_.EditField1->Text(), text);
    EXPECT_EQ(expected::ControlStates(mw_), (expected::Controls{true, true, true, true}));
    // The old file is whole and no other file, hidden ones included, is left in the folder, so
    // nothing written along the way survives the failure.
    EXPECT_EQ(QDir(release_).entryList(QDir::Files | QDir::Hidden), QStringList{"Info.plist"});
}

// The entries of the top-level dictionary as a strict XML reader finds them (comments are no entries);
// values that are not strings read as empty.
std::vector<std::pair<QString, QString>> StrictEntries(const QString& text) {
    std::vector<std::pair<QString, QString>> entries;
    QXmlStreamReader reader(text);
    // depth counts open elements: plist is 1 and dict 2, so 3 is an element directly in the top
    // dictionary.
    int depth = 0;
    QString key;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement()) --depth;
        // The end tag is counted before this test, so an element after a closed one is seen at the
        // right depth.
        if (!reader.isStartElement() || ++depth != 3) continue;
        if (reader.name() == u"key") {
            // readElementText reads past the end tag, so isEndElement never sees it and depth is
            // lowered here instead.
            key = reader.readElementText();
            --depth;
        } else if (reader.name() == u"string") {
            entries.emplace_back(key, reader.readElementText());
            --depth;
        } else {
            // Any other element, such as an array, stays open at depth 3 and is closed by its own
            // end tag; its contents sit deeper and are skipped.
            entries.emplace_back(key, QString());
        }
    }
    // A parse error becomes a last entry, so a text that is not well-formed fails the comparison
    // and shows why.
    if (reader.hasError()) entries.emplace_back("not well-formed", reader.errorString());
    return entries;
}

// A list built for folder "MyApp" on root "mySite/" is refused once either input changes without
// Update: the file keeps its bytes, the text stays under review, and Update is enabled so the user
// can rebuild it.
TEST_F(Saving, AnInfoPlistMadeForOtherAddressesIsSavedOnlyOnceUpdated) {
    const QString plist = release_ + "Info.plist";
    mw_.FolderPLIST = plist;
    mw_.gEdit = 1;
    mw_.EditField2->SetText("<plist>\n<dict>\n</dict>\n</plist>\n");
    // The two ways the addresses change: a folder name typed without pressing Update, and a root
    // chosen elsewhere.
    const std::function<void()> changes[] = {
        [this] { mw_.EFFolderName->setText("Elsewhere"); },  // typed, Update not pressed
        [] { TamselBasic::StrBBB = "other.org/"; },          // chosen in the preferences
    };
    for (const auto& change : changes) {
        Write(plist, "the bundle's list\n");
        // Both inputs go back to their first values and the list is rebuilt, so each change is
        // tried on its own.
        mw_.EFFolderName->setText("MyApp");
        TamselBasic::StrBBB = "mySite/";
        mw_.SetUpInfoPLIST();
        const QString made = mw_.EditField1->Text();
        ASSERT_TRUE(made.contains("<string>https://mySite/MyApp/XMy_App.xml</string>"));
        // Update is turned off so that the refused save is what turns it back on.
        mw_.PBUpdate->setEnabled(false);
        change();

        ScriptedUserInteraction ui;
        ui.AnswerMessage(platform::kOKPressed);
        mw_.PBSave_Action();
        EXPECT_EQ(ui.MessageTexts(), QStringList{release::AddressesChangedText()});
        EXPECT_EQ(ui.messages.at(0).icon, platform::MessageIcon::kCaution);
        EXPECT_EQ(Contents(plist), "the bundle's list\n");
        EXPECT_EQ(mw_.gEdit, 1);
        EXPECT_EQ(mw_.EditField1->Text(), made);
        EXPECT_TRUE(mw_.PBUpdate->isEnabled());
    }

    // The loop left StrBBB at "other.org/" and the folder at "MyApp", so Update builds the feed
    // address from those.
    mw_.PBUpdate_Action();
    ASSERT_TRUE(mw_.EditField1->Text().contains("<string>https://other.org/MyApp/XMy_App.xml</string>"));
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed);  // this window has no bundle to archive
    mw_.PBSave_Action();
    // The file now holds exactly the shown text, as UTF-8.
    EXPECT_EQ(Contents(plist), mw_.EditField1->Text().toUtf8());
    EXPECT_EQ(ui.MessageTexts(), QStringList{SparkleModule::StrErrorInCompression});
}

// The feed and key entries are set in the parsed dictionary, so each text still yields exactly one
// of each, next to the bundle's own entries: an old entry inside a comment, a "<dict >" with a
// space, and a "<dict>" named in a comment before the list.
TEST_F(Saving, SparkleEntriesThatAStrictReaderWouldMissAreSetInTheParsedListOrNeverSaved) {
    const QString feed = "https://mySite/MyApp/XMy_App.xml";
    const char* const texts[] = {
        // An old entry commented out above the real one: the textual removal takes the comment's.
        "<plist>\n<dict>\n<!--\n<key>SUFeedURL</key>\n<string>http://older/</string>\n-->\n"
        "<key>SUFeedURL</key>\n<string>http://old/</string>\n<key>CFBundleName</key>\n<string>My "
        "App</string>\n"
        "</dict>\n</plist>\n",
        "<plist>\n<dict >\n<key>CFBundleName</key>\n<string>My App</string>\n</dict>\n</plist>\n",
        "<!-- the list's <dict> follows -->\n<plist>\n<dict>\n<key>CFBundleName</key>\n<string>My "
        "App</string>\n"
        "</dict>\n</plist>\n",
    };
    mw_.gEdit = 1;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        mw_.EditField2->SetText(bundle::RemoveEntry(QString::fromUtf8(text), "SUFeedURL"));
        mw_.SetUpInfoPLIST();
        auto entries = StrictEntries(mw_.EditField1->Text());
        // Sorted because only which entries there are matters, not their order in the text.
        std::sort(entries.begin(), entries.end());
        const std::vector<std::pair<QString, QString>> expected = {
            {"CFBundleName", "My App"}, {"SUFeedURL", feed}, {"SUPublicDSAKeyFile", "dsa_pub.pem"}};
        EXPECT_EQ(entries, expected) << mw_.EditField1->Text().toStdString();
    }

    // A text edited by hand into two feed entries is refused, and the bundle's file stays as it was.
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed);
    mw_.FolderPLIST = release_ + "Info.plist";
    Write(mw_.FolderPLIST, "the bundle's list\n");
    // Two feed entries cannot be reduced to one address, so the save is refused with the text kept
    // for the user to mend.
    const QString twice =
        "<plist>\n<dict>\n<key>SUFeedURL</key>\n<string>http://old/</string>\n<key>SUFeedURL</key>\n"
        "<string>" +
        feed +
        "</string>\n<key>SUPublicDSAKeyFile</key>\n<string>dsa_pub.pem</string>\n"
        "</dict>\n</plist>\n";
    mw_.EditField1->SetText(twice);
    mw_.PBSave_Action();
    EXPECT_EQ(ui.MessageTexts(), QStringList{bundle::SparkleEntriesMissingMessage()});
    EXPECT_EQ(Contents(mw_.FolderPLIST), "the bundle's list\n");
    EXPECT_EQ(mw_.gEdit, 1);
    EXPECT_EQ(mw_.EditField1->Text(), twice);
}

TEST_F(Saving, TheAppcastFeedIsWrittenAsShownAndTheSecondFeedFollows) {
    ScriptedUserInteraction ui;
    mw_.gEdit = 2;
    // The shown text holds a non-ASCII letter and carriage returns, and the file must get exactly
    // these as UTF-8.
    const QString shown = "feed \u00e9\rline two\r\r";
    mw_.EditField1->SetText(shown);
    // An older, longer file is there first, so the check also shows no tail of it is left after
    // the shorter text.
    Write(release_ + "XMy_App.xml", "an older, longer feed of an earlier release");
    // AllHints is cleared so the hints this stage adds can be compared exactly.
    mw_.AllHints.clear();

    mw_.PBSave_Action();

    EXPECT_EQ(Contents(release_ + "XMy_App.xml"), shown.toUtf8());
    EXPECT_EQ(mw_.gEdit, 3);
    EXPECT_FALSE(mw_.PBUpdate->isEnabled());
    EXPECT_TRUE(mw_.PBSave->isEnabled());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(mw_.EditField1->Text(), expected::SecondFeed("123456"));
    EXPECT_EQ(mw_.AllHints,
              Brisvane_II_Module::StrHint.value(9) + " My App.xml\n" + Brisvane_II_Module::StrHint.value(13));
}

TEST_F(Saving, TheFeedAddressesFollowTheFolderNameAndTheRootAsTheyAre) {
    struct Case {
        QString folder, root, link;
    };
    const Case cases[] = {
        {"", "mySite/", "https://mySite/My_App.xml"},
        {"MyApp", "mySite", "https://mySiteMyApp/My_App.xml"},
        {"", "mySite", "https://mySiteMy_App.xml"},
    };
    for (const Case& c : cases) {
        ScriptedUserInteraction ui;
        mw_.EFFolderName->setText(c.folder);
        TamselBasic::StrBBB = c.root;
        mw_.gEdit = 2;
        mw_.PBSave_Action();
        // The sixth line of the second feed, split on carriage returns, is the link line with its
        // indentation and trailing space.
        EXPECT_EQ(mw_.EditField1->Text().split('\r').value(5), "        <link>" + c.link + "</link> ")
            << c.folder.toStdString() << " " << c.root.toStdString();
    }
}

// The first feed goes with the archive it describes, so it stays under review until it is written; the
// second feed can be written by hand later, and the release goes on.
TEST_F(Saving, AFeedThatCannotBeWrittenIsReported) {
    ScriptedUserInteraction ui;
    // Two answers, one for each failed write below.
    ui.AnswerMessage(platform::kOKPressed).AnswerMessage(platform::kOKPressed);
    // "gone/" does not exist, so the first feed cannot be written and the stage stays at 2.
    SparkleModule::AppAbsolutePath = release_ + "gone/";
    mw_.gEdit = 2;
    mw_.EditField1->SetText("first feed\r");
    mw_.PBSave_Action();
    EXPECT_EQ(mw_.gEdit, 2);
    EXPECT_EQ(mw_.EditField1->Text(), "first feed\r");
    SparkleModule::AppAbsolutePath = release_;
    mw_.PBSave_Action();
    EXPECT_EQ(mw_.gEdit, 3);
    SparkleModule::AppAbsolutePath = release_ + "gone/";
    mw_.EditField1->SetText("second feed\r");
    mw_.PBSave_Action();
    EXPECT_EQ(mw_.gEdit, 4);
    // Only the failed first feed's message names the file; the failed second feed reports the code
    // alone and the stage still moves to 4.
    EXPECT_EQ(ui.MessageTexts(),
              (QStringList{WriteError(100) + " " + release_ + "gone/XMy_App.xml", WriteError(100)}));
    // The second feed's failed write left the first feed as it was.
    EXPECT_EQ(Contents(release_ + "XMy_App.xml"), "first feed\r");
}

TEST_F(Saving, TheEndOfTheReleaseListsTheFilesWrittenAndNoneThatFailed) {
    const QString bundle = release_ + "My App.app/";
    mw_.ReleaseFiles = {bundle + "Contents/Info.plist", release_ + "My_App_1.2.0.zip"};
    ASSERT_TRUE(QDir().mkpath(release_ + "My_App.xml"));  // a folder in the way of the second feed
    QString reportWhileShown;
    ScriptedUserInteraction ui;
    // This callback runs while the second message, the end of the release, is shown, so it sees
    // the report before AllHints is reset.
    ui.AnswerMessage(platform::kOKPressed).AnswerMessage(platform::kOKPressed, [&] {
        reportWhileShown = mw_.AllHints;
    });
    mw_.gEdit = 2;
    // Saves stages 2, 3 and 4 in turn, each moving gEdit on.
    for (int save = 2; save <= 4; ++save) mw_.PBSave_Action();

    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages.at(1).text, TamselBasic::StrAbetterHTML);
    // The report groups the files by folder, ReleaseFiles first, and leaves out My_App.xml, whose
    // write failed.
    EXPECT_TRUE(reportWhileShown.endsWith(
        "\nWritten in " + bundle + "Contents/:\n   Info.plist\nWritten in " + release_ +
        ":\n   My_App_1.2.0.zip\n   XMy_App.xml\n   DescriptionMy_App.html\n"))
        << reportWhileShown.toStdString();
    EXPECT_EQ(mw_.AllHints, Brisvane_II_Module::StrHint.value(0) + Brisvane_II_Module::StrHint.value(1));
}

TEST_F(Saving, TheSecondFeedIsWrittenAndTheReleaseNotesPageComesUnderReview) {
    ScriptedUserInteraction ui;
    mw_.gEdit = 3;
    mw_.EditField1->SetText("second\rfeed\r");
    mw_.PBSave_Action();
    // The second feed goes to My_App.xml, without the X of the first.
    EXPECT_EQ(Contents(release_ + "My_App.xml"), "second\rfeed\r");
    EXPECT_EQ(mw_.gEdit, 4);
    // The page under review is built from StrUpDateSource and the nickname in use.
    EXPECT_EQ(mw_.EditField1->Text(),
              expected::ReleaseNotesPage(TamselBasic::StrUpDateSource, "Actual site"));
    EXPECT_TRUE(mw_.AllHints.endsWith(Brisvane_II_Module::StrHint.value(12)));
    EXPECT_FALSE(mw_.PBUpdate->isEnabled());
    EXPECT_TRUE(mw_.PBSave->isEnabled());
}

TEST_F(Saving, SavingThePageEndsTheReleaseAndOpensTheReleaseFolder) {
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed);
    mw_.gEdit = 4;
    // An old line in the report shows that ending the release resets AllHints to its first two
    // hints.
    mw_.AddText("an old report line\n", false);
    // The template's TTTTTT is replaced so the saved page is one no stage would build by itself.
    const QString page = release::ReleaseNotesTemplate().replace("TTTTTT", "edited by hand");
    mw_.EditField1->SetText(page);

    mw_.PBSave_Action();

    EXPECT_EQ(Contents(release_ + "DescriptionMy_App.html"), page.toUtf8());
    EXPECT_EQ(ui.MessageTexts(), QStringList{TamselBasic::StrAbetterHTML});
    EXPECT_EQ(mw_.EditField1->Text(), TamselBasic::StrNextApp);
    EXPECT_EQ(mw_.AllHints, Brisvane_II_Module::StrHint.value(0) + Brisvane_II_Module::StrHint.value(1));
    // The release folder is shown once, only after the page is written.
    EXPECT_EQ(ui.shownFolders, QStringList{release_});
    EXPECT_EQ(mw_.gEdit, 1);
    EXPECT_EQ(expected::ControlStates(mw_), (expected::Controls{true, true, false, false}));
}

TEST_F(Saving, APageThatCannotBeWrittenStaysUnderReviewUntilASaveSucceeds) {
    ScriptedUserInteraction ui;
    ui.AnswerMessage(platform::kOKPressed).AnswerMessage(platform::kOKPressed);
    const QString folder = release_ + "later/";
    // This folder does not exist yet, so the page cannot be written at first.
    SparkleModule::AppAbsolutePath = folder;
    mw_.gEdit = 4;
    mw_.EditField1->SetText("the page\r");
    mw_.FolderPLIST = release_ + "Info.plist";
    Write(mw_.FolderPLIST, "plist");

    mw_.PBSave_Action();
    EXPECT_EQ(ui.MessageTexts(), QStringList{WriteError(100)});
    EXPECT_EQ(mw_.gEdit, 4);
    EXPECT_EQ(mw_.EditField1->Text(), "the page\r");
    EXPECT_TRUE(mw_.PBSave->isEnabled());
    // A failed page keeps the release open: stage 4, the text, Save enabled, and no folder shown.
    EXPECT_TRUE(ui.shownFolders.isEmpty());

    ASSERT_TRUE(QDir().mkpath(folder));
    mw_.PBSave_Action();
    EXPECT_EQ(Contents(folder + "DescriptionMy_App.html"), "the page\r");
    // Ending the release leaves the Info.plist untouched.
    EXPECT_EQ(Contents(mw_.FolderPLIST), "plist");
    EXPECT_EQ(mw_.gEdit, 1);
    EXPECT_EQ(ui.shownFolders, QStringList{folder});
}

TEST_F(Saving, WithoutAReleaseFolderOrAStageNothingHappens) {
    ScriptedUserInteraction ui;
    SparkleModule::AppAbsolutePath.clear();
    // With no release folder, stages 2 to 4 write nothing, and stages 0 and 5 have nothing to
    // save; the stage and the text stay.
    for (int stage : {0, 2, 3, 4, 5}) {
        mw_.gEdit = stage;
        mw_.EditField1->SetText("text");
        mw_.PBSave_Action();
        EXPECT_EQ(mw_.gEdit, stage);
        EXPECT_EQ(mw_.EditField1->Text(), "text");
    }
    EXPECT_TRUE(QDir(release_).isEmpty());
}

// Typing the folder name enables Update only while CanChange is true; PBUpdate_Action turns it off
// again.
TEST(FolderName, EditingEnablesUpdateOnlyOnceTheBundleIsReady) {
    MW& mw = MW::Instance();
    mw.EFFolderName->setText("typed before any bundle");
    EXPECT_FALSE(mw.PBUpdate->isEnabled());
    mw.CanChange = true;
    mw.EFFolderName->setText("MyApp");
    EXPECT_TRUE(mw.PBUpdate->isEnabled());
    mw.PBUpdate_Action();
    EXPECT_FALSE(mw.PBUpdate->isEnabled());
}

class ChangeRoot : public ::testing::Test {
protected:
    void SetUp() override {
        TamselBasic::SetLangage();
        app_.RootAdr = {"a.com/", "b.com/"};
        app_.NickName = {"A", "B"};
        app_.SelectedRoot = 0;
        TamselBasic::StrBBB = "a.com/";
        TamselBasic::ServerNickName = "A";
        // The settings file goes to a temporary folder, so a change of root writes there, not into
        // the user's settings.
        app_.PrefFile = settingsFolder_.path() + "/settings.txt";
    }
    QTemporaryDir settingsFolder_;
    App& app_ = App::Instance();
};

// The dialog gets App's list and selection; Ok with the added row selected makes its root and its
// nickname "Site new" the ones in use.
TEST_F(ChangeRoot, OkMakesTheChosenRootCurrent) {
    ScriptedUserInteraction ui;
    ui.OnModal("DlgRootUrlChange", [](QDialog& shown) {
        auto& dialog = static_cast<DlgRootUrlChange&>(shown);
        EXPECT_EQ(dialog.RootAdr, (QStringList{"a.com/", "b.com/"}));
        EXPECT_EQ(dialog.NickName, (QStringList{"A", "B"}));
        EXPECT_EQ(dialog.SelectedRoot, 0);
        dialog.PBAdd->click();
        dialog.LBRoot->item(2, 0)->setText("c.org/");
        // SelectedRoot is set directly here; the row's selection in the table is not what Ok
        // reads.
        dialog.SelectedRoot = 2;
        dialog.PBOk->click();
    });
    MW::Instance().PBChangeMainUrl_Action();
    EXPECT_EQ(app_.RootAdr, (QStringList{"a.com/", "b.com/", "c.org/"}));
    EXPECT_EQ(app_.NickName, (QStringList{"A", "B", "Site new"}));
    EXPECT_EQ(app_.SelectedRoot, 2);
    EXPECT_EQ(TamselBasic::StrBBB, "c.org/");
    EXPECT_EQ(TamselBasic::ServerNickName, "Site new");
}

// The root in use, "b.com/my apps/", cannot be normalised, so the refusal is shown as a caution
// and the dialog comes back as the user left it. After it is mended, both roots are stored in
// their normalised form, and one message lists each change on its own line.
TEST_F(ChangeRoot, RootsAreTakenAsTheAddressesNeedThemAndOneInUseThatCannotBeIsRefused) {
    ScriptedUserInteraction ui;
    ui.OnModal("DlgRootUrlChange",
               [](QDialog& shown) {
                   auto& dialog = static_cast<DlgRootUrlChange&>(shown);
                   dialog.LBRoot->item(0, 0)->setText("https://a.com/apps");
                   dialog.LBRoot->item(1, 0)->setText("b.com/my apps/");
                   // LBRoot_CellClick is the handler a click on the cell runs, called directly to
                   // make row 1 the root in use.
                   dialog.LBRoot_CellClick(1, 0);
                   dialog.PBOk->click();
               })
        .AnswerMessage(platform::kOKPressed)
        .OnModal("DlgRootUrlChange",
                 [](QDialog& shown) {
                     // Back as the user left it, to mend the root chosen.
                     auto& dialog = static_cast<DlgRootUrlChange&>(shown);
                     EXPECT_EQ(dialog.RootAdr, (QStringList{"https://a.com/apps", "b.com/my apps/"}));
                     EXPECT_EQ(dialog.SelectedRoot, 1);
                     dialog.LBRoot->item(1, 0)->setText("HTTP://b.com/my-apps");
                     dialog.PBOk->click();
                 })
        .AnswerMessage(platform::kOKPressed);
    MW::Instance().PBChangeMainUrl_Action();

    EXPECT_EQ(ui.MessageTexts(),
              (QStringList{settings::RootRefusedText(0, "b.com/my apps/"),
                           settings::RootChangedText(0, "https://a.com/apps", "a.com/apps/") + "\n" +
                               settings::RootChangedText(0, "HTTP://b.com/my-apps", "b.com/my-apps/")}));
    EXPECT_EQ(ui.messages.at(0).icon, platform::MessageIcon::kCaution);
    EXPECT_EQ(app_.RootAdr, (QStringList{"a.com/apps/", "b.com/my-apps/"}));
    EXPECT_EQ(app_.SelectedRoot, 1);
    EXPECT_EQ(TamselBasic::StrBBB, "b.com/my-apps/");
}

// In stage 1 a new root rebuilds the shown Info.plist from EditField2 at once, dropping the hand
// edit, and sets the archive address and the nickname in use.
TEST_F(ChangeRoot, InTheInfoPlistStageTheFeedAddressAndTheSettingsFileChangeAtOnce) {
    MW& mw = MW::Instance();
    mw.PrgNameSS = "My_App";
    mw.Version = "1.2.0";
    mw.EFFolderName->setText("MyApp");
    mw.gEdit = 1;
    mw.EditField2->SetText("<plist>\n<dict>\n\t<key>CFBundleName</key>\n</dict>\n</plist>\n");
    mw.EditField1->SetText("edited by hand");

    ScriptedUserInteraction ui;
    ui.OnModal("DlgRootUrlChange", [](QDialog& shown) {
        auto& dialog = static_cast<DlgRootUrlChange&>(shown);
        dialog.LBRoot_CellClick(1, 0);
        dialog.PBOk->click();
    });
    mw.PBChangeMainUrl_Action();

    // The feed and key entries go first in the dictionary, ahead of the bundle's own entry, which
    // keeps its tab.
    EXPECT_EQ(
        mw.EditField1->Text(),
        "<plist>\n<dict>\n   <key>SUFeedURL</key>\n   <string>https://b.com/MyApp/XMy_App.xml</string>\n"
        "<key>SUPublicDSAKeyFile</key>\n<string>dsa_pub.pem</string>\n\t<key>CFBundleName</key>\n"
        "</dict>\n</plist>\n");
    EXPECT_EQ(mw.STURLPath->text(), "https://b.com/MyApp/My_App_1.2.0.zip");
    EXPECT_EQ(TamselBasic::ServerNickName, "B");
    QFile settings(app_.PrefFile);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // The settings file now holds the list, each root followed by its nickname.
    EXPECT_TRUE(settings.readAll().contains("\n1\na.com/\nA\nb.com/\nB\n1\n"));
}

TEST_F(ChangeRoot, CancelOrTheCloseBoxChangesNothing) {
    ScriptedUserInteraction ui;
    // Add, Delete and a new SelectedRoot are all made before leaving, so both ways of leaving are
    // shown to drop real edits.
    auto edit = [](QDialog& shown, bool closeBox) {
        auto& dialog = static_cast<DlgRootUrlChange&>(shown);
        dialog.PBAdd->click();
        dialog.PBDelete->click();
        dialog.SelectedRoot = 1;
        closeBox ? (void)dialog.close() : dialog.PBCancel->click();
    };
    // The two handlers run in turn, one for each of the two calls below.
    ui.OnModal("DlgRootUrlChange", [&](QDialog& d) { edit(d, false); });
    ui.OnModal("DlgRootUrlChange", [&](QDialog& d) { edit(d, true); });
    MW::Instance().PBChangeMainUrl_Action();
    MW::Instance().PBChangeMainUrl_Action();
    EXPECT_EQ(app_.RootAdr, (QStringList{"a.com/", "b.com/"}));
    EXPECT_EQ(app_.SelectedRoot, 0);
    EXPECT_EQ(TamselBasic::StrBBB, "a.com/");
    EXPECT_EQ(TamselBasic::ServerNickName, "A");
}

// Ok on an empty list leaves the list empty and the root and nickname in use unchanged.
TEST_F(ChangeRoot, AnEmptyListLeavesTheRootInUse) {
    app_.RootAdr.clear();
    app_.NickName.clear();
    ScriptedUserInteraction ui;
    ui.OnModal("DlgRootUrlChange",
               [](QDialog& shown) { static_cast<DlgRootUrlChange&>(shown).PBOk->click(); });
    MW::Instance().PBChangeMainUrl_Action();
    EXPECT_TRUE(app_.RootAdr.isEmpty());
    EXPECT_EQ(TamselBasic::StrBBB, "a.com/");
    EXPECT_EQ(TamselBasic::ServerNickName, "A");
}

}  // namespace
