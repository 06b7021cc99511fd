// One whole release, from opening a bundle to the fourth save, with the real archiver, the real
// signing script and real keys.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "app/app.h"
#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/archive.h"
#include "logic/release/release_messages.h"
#include "logic/release/signing_texts.h"
#include "logic/selfupdate/sparkle_module.h"
#include "logic/signature/signature_scheme.h"
#include "support/bundle_fixture.h"
#include "support/manual_clock.h"
#include "support/release_expectations.h"
#include "support/report_styles.h"
#include "support/scripted_user_interaction.h"
#include "ui/info_window.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/version_numbers_dialog.h"
#include "ui/text_area.h"

namespace {

using Brisvane_II_Module::StrDone;
using expected::SignatureVerifies;
QString Hint(int i) { return Brisvane_II_Module::StrHint.value(i); }

// The report's red text: the piece of the last highlighted write, when nothing plain came after it.
QStringList RedInReport() { return report::RedPieces(WInfos::Instance().EFText); }
QStringList OneLine(const QString& hint) { return {hint.chopped(1)}; }  // without its line end

// What ReadFeed found in a feed; a field stays empty when its element or attribute is absent, and
// error stays empty when the XML parsed without fault.
struct FeedFacts {
    QString error;
    QString enclosureUrl;
    QString length;
    QString sparkleVersion;
    QString signature;
    QString notesLink;
};

// Walks every start element once; if several enclosures appear, the last one's attributes win. An
// enclosure is matched by local name in any namespace, but releaseNotesLink only in the Sparkle
// namespace.
FeedFacts ReadFeed(const QByteArray& bytes) {
    // Namespaced names are matched against this URI exactly, so a feed that binds the prefix to
    // any other URI gives empty version, signature and notes link.
    const QString sparkle = "http://www.andymatuschak.org/xml-namespaces/sparkle";
    FeedFacts facts;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        // Only start elements carry facts. On a parse error readNext makes atEnd true, so the loop
        // also ends there.
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        if (reader.name() == u"enclosure") {
            facts.enclosureUrl = reader.attributes().value("url").toString();
            facts.length = reader.attributes().value("length").toString();
            // The two-argument value matches the resolved namespace URI, not the prefix, so
            // sparkle:version is found under whatever prefix the feed binds to that URI.
            facts.sparkleVersion = reader.attributes().value(sparkle, "version").toString();
            facts.signature = reader.attributes().value(sparkle, "dsaSignature").toString();
        } else if (reader.name() == u"releaseNotesLink" && reader.namespaceUri() == sparkle) {
            // readElementText consumes up to the matching end element; trimming drops the line
            // ends and indentation around the link.
            facts.notesLink = reader.readElementText().trimmed();
        }
    }
    // Fields read before a parse error keep their values; the callers check error first so a
    // broken feed cannot pass on partial facts.
    if (reader.hasError()) facts.error = reader.errorString();
    return facts;
}

// Each test gets its own temporary folder, while the language, server names, Sparkle folder and
// settings file are set again on the global TamselBasic and App state so no earlier test leaks
// into the next.
class ReleaseWorkflow : public ::testing::Test {
protected:
    void SetUp() override {
        // The language index is reset to 0 and applied, so every text the expectations compare
        // comes from the same language.
        TamselBasic::Langage = 0;
        TamselBasic::SetLangage();
        // These two values show up in the expected output: "mySite/" as the host part of every URL
        // and "Actual site" on the release-notes page.
        TamselBasic::StrBBB = "mySite/";
        TamselBasic::ServerNickName = "Actual site";
        // Paths are built by plain concatenation throughout, so every folder string here ends with
        // a slash.
        root_ = temporary_.path() + "/";
        apps_ = root_ + "Releases/";
        // A Sparkle folder made under the temporary root; the flag and path below point the
        // application at it.
        sparkle_ = fixture::MakeSparkleCocoa(root_ + "Tools/");
        TamselBasic::SparkleFolderItemIsKnown = true;
        TamselBasic::SparkleFolderPath = sparkle_.framework;
        // Keeps the settings file inside the temporary folder for every test except the one that
        // calls Event_Open.
        App::Instance().PrefFile = root_ + "settings.txt";
        // The space in the name is kept on purpose: the release files come out as
        // "My_App_1.2.0.zip", "XMy_App.xml" and "My_App.xml", with the space turned to an
        // underscore, ".app" dropped and the version appended to the archive.
        spec_.name = "My App.app";
        spec_.bundleVersion = "1.2.0";
        bundle_ = fixture::MakeBundle(apps_, spec_);
    }

    // Opens the bundle and answers the workflow until the Info.plist text is under review.
    // keysOffered: the key script makes no keys and the offer to make them is accepted.
    void OpenTheBundle(ScriptedUserInteraction& ui, bool keysOffered = false) {
        OpenBundle(ui, bundle_, keysOffered);
    }

    // Queues the answers in the order the workflow asks: the bundle to open, OK to the first
    // message, Yes to the key offer when asked for, then the versions dialog.
    void OpenBundle(ScriptedUserInteraction& ui, const QString& bundle, bool keysOffered = false) {
        ui.ChooseItem(bundle).AnswerMessage(platform::kOKPressed);
        if (keysOffered) ui.AnswerMessage(platform::kYesPressed);
        // The versions dialog is modal, so its answer is a callback that fills both version fields
        // and presses OK while the dialog is up.
        ui.OnModal("WAskVersions", [](QDialog& dialog) {
            auto& versions = static_cast<WAskVersions&>(dialog);
            versions.TFLinux->setText("1.2.0");
            versions.TFWindows->setText("1.2.0");
            versions.PBOk->click();
        });
        mw_.PBOpenApp_Action();
        // ScriptDone asserts that every queued answer was used, so a question the workflow skipped
        // or added fails here.
        ASSERT_TRUE(ui.ScriptDone());
        // Stage 1 is the Info.plist text under review; each Save moves it to 2, 3 and 4, and the
        // fourth brings it back to 1.
        ASSERT_EQ(mw_.gEdit, 1);
        ASSERT_EQ(mw_.AllVersions, expected::kAllVersions);
        // Cleared so that later checks of ui.messages see only what the saves show.
        ui.messages.clear();
    }

    // Declared first, so it is destroyed last, after every member that holds one of its paths.
    QTemporaryDir temporary_;
    QString root_;
    QString apps_;
    QString bundle_;
    fixture::BundleSpec spec_;
    fixture::SparkleFolder sparkle_;
    // A reference to the one main window, which outlives each test; every test reopens a bundle to
    // put it into a known stage.
    MW& mw_ = MW::Instance();
    // Advancing it lets a test show that a later save keeps the release's date rather than the
    // current time.
    ManualClock clock_;  // the feeds' date
};

TEST_F(ReleaseWorkflow, FourSavesWriteTheWholeRelease) {
    ScriptedUserInteraction ui;
    OpenTheBundle(ui);

    // The release folder on the server gets a name of its own.
    mw_.EFFolderName->setText("MyApp");
    // Four control states; Update turns off only the third.
    EXPECT_EQ(expected::ControlStates(mw_), (expected::Controls{true, true, true, true}));
    mw_.PBUpdate_Action();
    EXPECT_EQ(expected::ControlStates(mw_), (expected::Controls{true, true, false, true}));
    EXPECT_EQ(mw_.STURLPath->text(), "https://mySite/MyApp/My_App_1.2.0.zip");

    // Save 1: Info.plist into the bundle; the archive, its signature and the appcast feed.
    const QString reportBefore = mw_.AllHints;
    mw_.PBSave_Action();
    // On failure the message texts, joined, say what stopped the save.
    ASSERT_TRUE(ui.messages.empty()) << ui.MessageTexts().join(" | ").toStdString();
    QString plist = QString::fromUtf8(fixture::InfoPlistXml(spec_));
    // The expected Info.plist is the fixture's own text with the feed URL and public key file keys
    // inserted right after the opening dict; the spacing must match byte for byte.
    plist.replace("<dict>\n",
                  "<dict>\n   <key>SUFeedURL</key>\n   <string>https://mySite/MyApp/XMy_App.xml</string>\n"
                  "<key>SUPublicDSAKeyFile</key>\n<string>dsa_pub.pem</string>\n");
    EXPECT_EQ(fixture::ReadFile(bundle_ + "Contents/Info.plist"), plist.toUtf8());
    EXPECT_EQ(mw_.gEdit, 2);
    EXPECT_EQ(expected::ControlStates(mw_), (expected::Controls{false, false, false, true}));
    // The report grows by exactly these pieces: StrDone after the archive and again after signing,
    // then the feed name and Hint(11).
    EXPECT_EQ(mw_.AllHints, reportBefore + Hint(8) + Hint(9) + "My_App_1.2.0.zip:" + StrDone + Hint(10) +
                                StrDone + Hint(9) + "  XMy App.xml\n" + Hint(11));
    EXPECT_EQ(RedInReport(), OneLine(Hint(11)));

    // The new archive waits under a temporary name for the feed that describes it.
    const QString archive = apps_ + "My_App_1.2.0.zip";
    // After the first save the archive exists only under the temporary name held in NewArchive.
    EXPECT_FALSE(QFileInfo::exists(archive));
    const QByteArray newArchive = fixture::ReadFile(mw_.NewArchive);
    const qint64 length = newArchive.size();
    ASSERT_GT(length, 0);
    // Captures the quoted signature from the feed under review; [^"]+ stops at the first quote and
    // rejects an empty value.
    const QRegularExpressionMatch signature =
        QRegularExpression("sparkle:dsaSignature=\"([^\"]+)\"").match(mw_.EditField1->Text());
    ASSERT_TRUE(signature.hasMatch());
    EXPECT_TRUE(SignatureVerifies(mw_.NewArchive, signature.captured(1),
                                  bundle_ + "Contents/Resources/dsa_pub.pem", root_));
    // The same signature must fail on another file, so it is bound to the archive's bytes.
    EXPECT_FALSE(SignatureVerifies(bundle_ + "Contents/Info.plist", signature.captured(1),
                                   bundle_ + "Contents/Resources/dsa_pub.pem", root_));
    // The reviewed feed must equal the expected one built from this archive's length and
    // signature.
    EXPECT_EQ(mw_.EditField1->Text(), expected::FirstFeed(QString::number(length), signature.captured(1)));

    // Save 2: the appcast feed and the archive take their places; the second feed comes under review, a
    // minute later but with the release's date.
    clock_.Advance(60'000);
    mw_.PBSave_Action();
    // The final archive has the same bytes as the one that was signed.
    EXPECT_EQ(fixture::ReadFile(archive), newArchive);
    // QDir::Hidden is needed because the temporary names start with a dot; none may be left once
    // the files have taken their places.
    EXPECT_TRUE(QDir(apps_).entryList({".fsmtmp-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    const QByteArray firstFeed = fixture::ReadFile(apps_ + "XMy_App.xml");
    EXPECT_EQ(firstFeed, expected::FirstFeed(QString::number(length), signature.captured(1)).toUtf8());
    // The written feed is also parsed, so it must be well-formed XML, not only equal to the
    // expected text.
    const FeedFacts facts = ReadFeed(firstFeed);
    EXPECT_TRUE(facts.error.isEmpty()) << facts.error.toStdString();
    EXPECT_EQ(facts.enclosureUrl, "https://mySite/MyApp/My_App_1.2.0.zip");
    EXPECT_EQ(facts.length, QString::number(length));
    EXPECT_EQ(facts.sparkleVersion, "1.2.0");
    EXPECT_EQ(facts.notesLink, "https://mySite/MyApp/DescriptionMy_App.html");
    EXPECT_TRUE(
        SignatureVerifies(archive, facts.signature, bundle_ + "Contents/Resources/dsa_pub.pem", root_));
    EXPECT_EQ(mw_.gEdit, 3);
    EXPECT_EQ(expected::ControlStates(mw_), (expected::Controls{false, false, false, true}));
    // The second feed has no signature argument, only the length.
    EXPECT_EQ(mw_.EditField1->Text(), expected::SecondFeed(QString::number(length)));
    EXPECT_EQ(RedInReport(), OneLine(Hint(13)));

    // Save 3: the second feed; the release-notes page comes under review.
    mw_.PBSave_Action();
    // The second feed is named without the X prefix.
    const QByteArray secondFeed = fixture::ReadFile(apps_ + "My_App.xml");
    EXPECT_EQ(secondFeed, expected::SecondFeed(QString::number(length)).toUtf8());
    EXPECT_TRUE(ReadFeed(secondFeed).error.isEmpty()) << ReadFeed(secondFeed).error.toStdString();
    EXPECT_EQ(ReadFeed(secondFeed).enclosureUrl, "https://mySite/MyApp/My_App_1.2.0.zip");
    EXPECT_EQ(mw_.gEdit, 4);
    EXPECT_EQ(expected::ControlStates(mw_), (expected::Controls{false, false, false, true}));
    EXPECT_EQ(mw_.EditField1->Text(), expected::ReleaseNotesPage("Source of the update", "Actual site"));
    // Only the tail is checked: the feed name, then Hint(13) and Hint(12).
    EXPECT_TRUE(mw_.AllHints.endsWith(Hint(9) + " My App.xml\n" + Hint(13) + Hint(12)));
    EXPECT_EQ(RedInReport(), OneLine(Hint(12)));

    // Save 4: the page; the release is over and the release folder opens. While the last message is up,
    // the report lists the files written.
    const QString reportBeforeLast = mw_.AllHints;
    // Filled from inside the last message's answer, the only moment the list of written files is
    // in the report.
    QString reportWhileShown;
    ui.AnswerMessage(platform::kOKPressed, [&] { reportWhileShown = mw_.AllHints; });
    mw_.PBSave_Action();
    // The list names the bundle's Contents folder first, then the four release files in the order
    // they were saved.
    EXPECT_EQ(reportWhileShown, reportBeforeLast + "\nWritten in " + bundle_ +
                                    "Contents/:\n   Info.plist\nWritten in " + apps_ +
                                    ":\n   My_App_1.2.0.zip\n   XMy_App.xml\n   My_App.xml\n"
                                    "   DescriptionMy_App.html\n");
    EXPECT_EQ(fixture::ReadFile(apps_ + "DescriptionMy_App.html"),
              expected::ReleaseNotesPage("Source of the update", "Actual site").toUtf8());
    // Exactly one message is shown on the last save.
    EXPECT_EQ(ui.MessageTexts(), QStringList{TamselBasic::StrAbetterHTML});
    EXPECT_EQ(mw_.EditField1->Text(), TamselBasic::StrNextApp);
    // After the release the report is reset to its first two hints.
    EXPECT_EQ(mw_.AllHints, Hint(0) + Hint(1));
    EXPECT_EQ(RedInReport(), OneLine(Hint(1)));
    // Exactly one folder is opened, the release folder.
    EXPECT_EQ(ui.shownFolders, QStringList{apps_});
    EXPECT_EQ(mw_.gEdit, 1);
    // All four controls go off, and only the open button stays on, ready for the next release.
    EXPECT_EQ(expected::ControlStates(mw_), (expected::Controls{false, false, false, false}));
    EXPECT_TRUE(mw_.PBOpenApp->isEnabled());
}

// The scripts of the framework's 1.x releases make no keys and no signature on OpenSSL 3: the keys
// are made and the archive signed in-process, and the release is the same.
TEST_F(ReleaseWorkflow, TheOldScriptsOnCurrentOpenSslStillGiveASignedRelease) {
    // Old-style scripts in a second Sparkle folder whose path contains a space.
    fixture::SparkleSpec old;
    old.legacyScripts = true;
    sparkle_ = fixture::MakeSparkleCocoa(root_ + "Old tools/", old);
    // SetUp pointed at the first Sparkle folder, so the path must be changed before the bundle is
    // opened.
    TamselBasic::SparkleFolderPath = sparkle_.framework;
    ScriptedUserInteraction ui;
    // True: the old key script makes no keys, so the offer to make them is answered Yes.
    OpenTheBundle(ui, true);
    const QString publicKey = bundle_ + "Contents/Resources/dsa_pub.pem";
    // The public key installed in the bundle must be the one kept in the Sparkle folder.
    ASSERT_EQ(fixture::ReadFile(publicKey), fixture::ReadFile(sparkle_.folder + "dsa_pub.pem"));

    mw_.EFFolderName->setText("MyApp");
    mw_.PBUpdate_Action();
    const QString reportBefore = mw_.AllHints;
    mw_.PBSave_Action();
    ASSERT_TRUE(ui.messages.empty()) << ui.MessageTexts().join(" | ").toStdString();
    // The only difference from the first test is the in-process signing text, placed between
    // Hint(10) and the second StrDone.
    EXPECT_EQ(mw_.AllHints, reportBefore + Hint(8) + Hint(9) + "My_App_1.2.0.zip:" + StrDone + Hint(10) +
                                release::SignedInProcessText(0) + StrDone + Hint(9) + "  XMy App.xml\n" +
                                Hint(11));
    const QString archive = apps_ + "My_App_1.2.0.zip";
    const QString length = QString::number(QFileInfo(mw_.NewArchive).size());
    const QRegularExpressionMatch signature =
        QRegularExpression("sparkle:dsaSignature=\"([^\"]+)\"").match(mw_.EditField1->Text());
    ASSERT_TRUE(signature.hasMatch());
    EXPECT_TRUE(SignatureVerifies(mw_.NewArchive, signature.captured(1), publicKey, root_));
    EXPECT_EQ(mw_.EditField1->Text(), expected::FirstFeed(length, signature.captured(1)));

    mw_.PBSave_Action();
    const FeedFacts facts = ReadFeed(fixture::ReadFile(apps_ + "XMy_App.xml"));
    EXPECT_TRUE(SignatureVerifies(archive, facts.signature, publicKey, root_));
    mw_.PBSave_Action();
    EXPECT_EQ(fixture::ReadFile(apps_ + "My_App.xml"), expected::SecondFeed(length).toUtf8());
    ui.AnswerMessage(platform::kOKPressed);
    mw_.PBSave_Action();
    EXPECT_EQ(ui.MessageTexts(), QStringList{TamselBasic::StrAbetterHTML});
    EXPECT_TRUE(QFileInfo(apps_ + "DescriptionMy_App.html").isFile());
    EXPECT_EQ(mw_.gEdit, 1);
    // The private key must not end up in the release folder.
    EXPECT_FALSE(QFile::exists(apps_ + "dsa_priv.pem"));
}

TEST_F(ReleaseWorkflow, TheFirstReleaseAfterInstallingNamesTheServer) {
    // A first start: no settings file, and nothing set by hand but the Sparkle folder the user chose.
    TamselBasic::ServerNickName.clear();
    const QString settings =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Quillmarch/";
    // The test needs a machine with no settings file at the standard place and stops here
    // otherwise.
    ASSERT_FALSE(QFileInfo::exists(settings + "MacPrefsFeedsmith_IIA.txt"));
    ScriptedUserInteraction ui;
    // Event_Open must set PrefFile to the standard settings file, replacing the one SetUp chose.
    App::Instance().Event_Open();
    EXPECT_EQ(App::Instance().PrefFile, settings + "MacPrefsFeedsmith_IIA.txt");
    // Set again after Event_Open, which ran after SetUp's assignment.
    TamselBasic::SparkleFolderPath = sparkle_.framework;

    OpenTheBundle(ui);
    mw_.EFFolderName->setText("MyApp");
    mw_.PBUpdate_Action();
    // Three saves take the stage from 1 to 4, leaving the release-notes page under review.
    for (int save = 1; save <= 3; ++save) mw_.PBSave_Action();
    ASSERT_TRUE(ui.messages.empty()) << ui.MessageTexts().join(" | ").toStdString();
    ASSERT_EQ(mw_.gEdit, 4);
    // The contains check prints the whole page on failure before the exact comparison.
    EXPECT_TRUE(mw_.EditField1->Text().contains("<h3>Source of the update: Actual site</h3>"))
        << mw_.EditField1->Text().toStdString();
    EXPECT_EQ(mw_.EditField1->Text(), expected::ReleaseNotesPage("Source of the update", "Actual site"));
}

TEST_F(ReleaseWorkflow, ASecondBundleInAnotherFolderReusesTheKeyPair) {
    ScriptedUserInteraction ui;
    // The keys made here are read back so later steps can compare bytes.
    OpenTheBundle(ui);  // the first bundle makes the key pair
    const QByteArray privateKey = fixture::ReadFile(sparkle_.folder + "dsa_priv.pem");
    const QByteArray publicKey = fixture::ReadFile(sparkle_.folder + "dsa_pub.pem");
    ASSERT_FALSE(privateKey.isEmpty());
    ASSERT_FALSE(publicKey.isEmpty());

    // A second release folder, also with a space in its name.
    const QString otherApps = root_ + "Other apps/";
    fixture::BundleSpec other = spec_;
    other.name = "Other App.app";
    other.bundleVersion = "1.2.0";
    const QString otherBundle = fixture::MakeBundle(otherApps, other);
    OpenBundle(ui, otherBundle);

    // Never a new pair: every user of the first application would lose its updates.
    EXPECT_EQ(fixture::ReadFile(sparkle_.folder + "dsa_priv.pem"), privateKey);
    EXPECT_EQ(fixture::ReadFile(sparkle_.folder + "dsa_pub.pem"), publicKey);
    // The second release folder gets its own copies of the public key and signing script, equal to
    // the Sparkle folder's.
    EXPECT_EQ(fixture::ReadFile(otherApps + "dsa_pub.pem"), publicKey);
    EXPECT_EQ(fixture::ReadFile(otherApps + "sign_update.rb"),
              fixture::ReadFile(sparkle_.folder + "sign_update.rb"));
    EXPECT_EQ(fixture::ReadFile(otherBundle + "Contents/Resources/dsa_pub.pem"), publicKey);

    mw_.EFFolderName->setText("OtherApp");
    mw_.PBUpdate_Action();
    mw_.PBSave_Action();
    ASSERT_TRUE(ui.messages.empty()) << ui.MessageTexts().join(" | ").toStdString();
    // One save takes the second bundle to stage 2 with a signed archive.
    ASSERT_EQ(mw_.gEdit, 2);
    const QString archive = mw_.NewArchive;
    ASSERT_TRUE(QFileInfo(archive).isFile());
    const QRegularExpressionMatch signature =
        QRegularExpression("sparkle:dsaSignature=\"([^\"]+)\"").match(mw_.EditField1->Text());
    ASSERT_TRUE(signature.hasMatch());
    // The signature verifies with both copies of the public key, since their bytes are equal.
    EXPECT_TRUE(SignatureVerifies(archive, signature.captured(1), sparkle_.folder + "dsa_pub.pem", root_));
    EXPECT_TRUE(SignatureVerifies(archive, signature.captured(1),
                                  otherBundle + "Contents/Resources/dsa_pub.pem", root_));
}

TEST_F(ReleaseWorkflow, WithoutAnArchiveTheReleaseStaysAtTheInfoPlistAndNothingIsLost) {
    ScriptedUserInteraction ui;
    OpenTheBundle(ui);
    // Files already published; the failing save must leave them as they are.
    fixture::WriteFile(apps_ + "My_App_1.2.0.zip", "the published archive");
    fixture::WriteFile(apps_ + "XMy_App.xml", "the published feed");
    // An archiver that writes nothing and says why.
    release::DittoProgram = root_ + "ditto";
    fixture::WriteFile(release::DittoProgram, "#!/bin/sh\necho 'No space left on device' >&2\nexit 1\n",
                       0755);
    // Kept to show that the text under review is unchanged after the failure.
    const QString plistText = mw_.EditField1->Text();

    // One OK is queued for the single error message.
    ui.AnswerMessage(platform::kOKPressed);
    mw_.PBSave_Action();
    // Restored before any check, so the retry below uses the real archiver.
    release::DittoProgram = "/usr/bin/ditto";

    // One message, with the cause; nothing is signed without an archive.
    EXPECT_EQ(ui.MessageTexts(),
              QStringList{SparkleModule::StrErrorInCompression + "\n" +
                          "The archiving tool failed (exit status 1): No space left on device"});
    EXPECT_EQ(mw_.gEdit, 1);
    EXPECT_EQ(mw_.EditField1->Text(), plistText);
    // Neither the signing hint nor the feed hint appears, since nothing was signed.
    EXPECT_FALSE(mw_.AllHints.contains(Hint(10)));
    EXPECT_FALSE(mw_.AllHints.contains(Hint(11)));
    EXPECT_EQ(fixture::ReadFile(apps_ + "My_App_1.2.0.zip"), "the published archive");
    EXPECT_TRUE(mw_.PBSave->isEnabled());
    EXPECT_TRUE(mw_.EFFolderName->isEnabled());
    EXPECT_TRUE(mw_.PBChangeMainUrl->isEnabled());

    // The next Save writes the Info.plist again and retries the archive; the feed is never overwritten
    // by the Info.plist text.
    ui.messages.clear();
    // The retry writes the Info.plist again and goes on to a new archive.
    mw_.PBSave_Action();
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join("|").toStdString();
    EXPECT_EQ(fixture::ReadFile(bundle_ + "Contents/Info.plist"), plistText.toUtf8());
    // The published feed keeps its bytes after the retry; only the next save replaces it.
    EXPECT_EQ(fixture::ReadFile(apps_ + "XMy_App.xml"), "the published feed");
    EXPECT_EQ(mw_.gEdit, 2);
    EXPECT_TRUE(mw_.EditField1->Text().contains("<enclosure url="));
    // The save after the retry replaces both published files.
    mw_.PBSave_Action();
    EXPECT_NE(fixture::ReadFile(apps_ + "My_App_1.2.0.zip"), "the published archive");
    EXPECT_NE(fixture::ReadFile(apps_ + "XMy_App.xml"), "the published feed");
}

// A signature that the installed copies would refuse stops the release before any of its files takes a
// place: the published archive and feed stay, the Info.plist text stays under review, and the next Save
// tries again.
TEST_F(ReleaseWorkflow, ASignatureThatWouldBeRefusedKeepsThePublishedRelease) {
    ScriptedUserInteraction ui;
    OpenTheBundle(ui);
    fixture::WriteFile(apps_ + "My_App_1.2.0.zip", "the published archive");
    fixture::WriteFile(apps_ + "XMy_App.xml", "the published feed");
    // The own private key is kept so it can be put back for the retry.
    const QByteArray ownKey = fixture::ReadFile(sparkle_.folder + "dsa_priv.pem");
    QTemporaryDir other;
    // A fresh pair in another temporary folder; written tells whether both files were made.
    ASSERT_TRUE(signature::Dsa().WriteKeyPair(other.path() + "/").written);
    // Only the private key is swapped, so the signature no longer matches the public key in the
    // bundle.
    fixture::WriteFile(sparkle_.folder + "dsa_priv.pem", fixture::ReadFile(other.path() + "/dsa_priv.pem"));
    const QString plistText = mw_.EditField1->Text();

    ui.AnswerMessage(platform::kOKPressed);
    mw_.PBSave_Action();

    // Exactly one message, the not-correctly-signed one.
    EXPECT_EQ(ui.MessageTexts(), QStringList{release::NotCorrectlySignedMessage()});
    EXPECT_EQ(mw_.gEdit, 1);
    EXPECT_EQ(mw_.EditField1->Text(), plistText);
    EXPECT_EQ(fixture::ReadFile(apps_ + "My_App_1.2.0.zip"), "the published archive");
    EXPECT_EQ(fixture::ReadFile(apps_ + "XMy_App.xml"), "the published feed");
    // No temporary file is left behind after the refused signature.
    EXPECT_TRUE(QDir(apps_).entryList({".fsmtmp-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_TRUE(mw_.PBSave->isEnabled());
    EXPECT_TRUE(mw_.EFFolderName->isEnabled());

    // With the own key back, the next Save signs correctly and moves to stage 2.
    fixture::WriteFile(sparkle_.folder + "dsa_priv.pem", ownKey);
    ui.messages.clear();
    mw_.PBSave_Action();
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join("|").toStdString();
    EXPECT_EQ(mw_.gEdit, 2);
}

}  // namespace
