#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <utility>

#include "app/app.h"
#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/signing_texts.h"
#include "logic/selfupdate/sparkle_module.h"
#include "platform/user_interaction.h"
#include "support/bundle_fixture.h"
#include "support/scripted_user_interaction.h"
#include "ui/info_window.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/version_numbers_dialog.h"
#include "ui/text_area.h"

namespace {

using platform::kNoPressed;
using platform::kOKPressed;
using platform::kYesPressed;

QString Hint(int i) { return QString("[hint %1]\n").arg(i); }
const QString kDone = "[done]\n";
const QString kNowDiffVer = "[now different versions]\n";
const QString kCheckVersion = "[check version]\n";
const QString kErrorA = "[error A]";
const QString kErrorB = "[error B]";
const QString kCannotFind = "[cannot find Sparkle]";
const QString kInstallOk = "[install ok]";
const QString kAlreadyThere = "[already there]";
const QString kNotAnApp = " [is not an application]";
const QString kNoPublicKey = "You need a dsa_pub.pem file with your public key";
const QString kOffer = "[offer to make the key pair]";  // stands for the text with its folder and output

// Texts of their own for every catalogue entry the workflow shows, so that each one is told apart.
void UseMarkerTexts() {
    TamselBasic::SetLangage();
    Brisvane_II_Module::StrHint.clear();
    for (int i = 0; i < 14; ++i) Brisvane_II_Module::StrHint << Hint(i);
    Brisvane_II_Module::StrDone = kDone;
    Brisvane_II_Module::StrNowDiffVer = kNowDiffVer;
    Brisvane_II_Module::StrCheckVersion = kCheckVersion;
    Brisvane_II_Module::StrErrorA = kErrorA;
    Brisvane_II_Module::StrErrorB = kErrorB;
    Brisvane_II_Module::StrCannotFoundSparkle = kCannotFind;
    TamselBasic::StrSparkleInstallOk = kInstallOk;
    TamselBasic::StrSparkleAlereadyThere = kAlreadyThere;
    TamselBasic::StrNotAnApp = kNotAnApp;
    TamselBasic::Warning = "[warning]";
    TamselBasic::StrWhereIsSparkle = "[where is Sparkle]";
    TamselBasic::StrFindSparkle = "[find Sparkle]";
    TamselBasic::StrOk = "[ok]";
    TamselBasic::StrPlistKey = "   <key>SUFeedURL</key>";
    TamselBasic::StrPlistPath = "http://aaa/";
    TamselBasic::StrBBB = "mySite/";
}

// The Info.plist text with the two Sparkle entries inserted after "<dict>".
QString WithSparkleEntries(const QByteArray& xml, const QString& feedAddress) {
    QString text = QString::fromUtf8(xml);
    text.replace("<dict>\n", "<dict>\n   <key>SUFeedURL</key>\n   <string>" + feedAddress +
                                 "</string>\n<key>SUPublicDSAKeyFile</key>\n<string>dsa_pub.pem</string>\n");
    return text;
}

class OpenApplication : public ::testing::Test {
protected:
    void SetUp() override {
        UseMarkerTexts();
        root = temporary.path() + "/";
        apps = root + "Mes Applis/";
        ASSERT_TRUE(QDir().mkpath(apps));
    }

    // A Sparkle folder that the settings already name.
    fixture::SparkleFolder KnownSparkle(const fixture::SparkleSpec& spec = {}) {
        fixture::SparkleFolder sparkle = fixture::MakeSparkleCocoa(root + "Tools/", spec);
        TamselBasic::SparkleFolderItemIsKnown = true;
        TamselBasic::SparkleFolderPath = sparkle.framework;
        return sparkle;
    }

    // A key pair of marker files, so that no real generation is needed.
    fixture::SparkleFolder KnownSparkleWithKeys() {
        fixture::SparkleSpec spec;
        spec.privateKey = true;
        spec.publicKey = true;
        return KnownSparkle(spec);
    }

    // The answers of a run that goes to the end once the bundle is chosen.
    static void ScriptFullRun(ScriptedUserInteraction& ui, const QString& item) {
        ui.ChooseItem(item).AnswerMessage(kOKPressed).OnModal("WAskVersions", [](QDialog& dialog) {
            static_cast<WAskVersions&>(dialog).PBOk->click();
        });
    }

    // keysMade: what the report says of a key pair made on the way.
    QString FullReport(const QString& keysMade = {}) const {
        return Hint(0) + Hint(2) + kDone + Hint(3) + kDone + Hint(4) + kDone + Hint(5) + keysMade + Hint(6) +
               kDone + kNowDiffVer + kCheckVersion + Hint(7);
    }

    QStringList Entries(const QString& path) const {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir temporary;
    QString root;
    QString apps;
    MW& mw = MW::Instance();
};

TEST_F(OpenApplication, MainRoadPatchesTheBundleAndPreparesTheInfoPlistStage) {
    // Blanks, an apostrophe and accents in every path that goes into a command or a copy.
    const fixture::SparkleFolder sparkle =
        fixture::MakeSparkleCocoa(root + QString::fromUtf8("Bob's Tools é/"));
    fixture::BundleSpec spec;
    spec.name = QString::fromUtf8("Bob's Café App.app");
    spec.bundleVersion = "2.0.5";
    spec.oldSparkleKeys = true;
    const QString bundle = fixture::MakeBundle(apps, spec);

    App::Instance().PrefFile = root + "settings.txt";

    ScriptedUserInteraction ui;
    ui.ChooseFolderAnswer(sparkle.framework)
        .ChooseItem(bundle)
        .AnswerMessage(kOKPressed)
        .OnModal("WAskVersions", [](QDialog& dialog) {
            auto& versions = static_cast<WAskVersions&>(dialog);
            EXPECT_EQ(versions.VerMac->text(), "Version Mac:2.0.5");
            versions.TFLinux->setText("2.1");
            versions.PBOk->click();
            EXPECT_FALSE(versions.isVisible());
        });
    mw.PBOpenApp_Action();

    EXPECT_TRUE(ui.ScriptDone());
    EXPECT_EQ(ui.quitRequests, 0);
    ASSERT_EQ(ui.folderRequests.size(), 1u);
    EXPECT_EQ(ui.folderRequests[0].title, "[where is Sparkle]");
    EXPECT_EQ(ui.folderRequests[0].prompt, "[find Sparkle]");
    EXPECT_EQ(ui.folderRequests[0].actionCaption, "Ok");
    ASSERT_EQ(ui.openRequests.size(), 1u);
    EXPECT_EQ(ui.openRequests[0].title, mw.PBOpenApp->text());
    EXPECT_EQ(ui.openRequests[0].initialFolder, ui.folderRequests[0].initialFolder);
    EXPECT_TRUE(ui.openRequests[0].initialFolder.endsWith("/"));
    EXPECT_EQ(ui.MessageTexts(), QStringList{kInstallOk});
    // The new private key is named, to be backed up.
    EXPECT_EQ(mw.AllHints, FullReport(release::KeyPairMadeText(0, sparkle.folder + "dsa_priv.pem")));

    // The Sparkle folder is remembered, in the settings file too.
    EXPECT_TRUE(TamselBasic::SparkleFolderItemIsKnown);
    EXPECT_EQ(TamselBasic::SparkleFolderPath, sparkle.framework);
    EXPECT_TRUE(fixture::ReadFile(root + "settings.txt").contains(sparkle.framework.toUtf8()));

    // Names, version and the Info.plist stage.
    const QString nameSS = QString::fromUtf8("Bob's_Café_App");
    EXPECT_EQ(mw.PrgName, QString::fromUtf8("Bob's Café App"));
    EXPECT_EQ(mw.PrgNameSS, nameSS);
    EXPECT_EQ(mw.Version, "2.0.5");
    EXPECT_EQ(mw.STNameVersion->text(), QString::fromUtf8("Bob's Café App Version 2.0.5"));
    EXPECT_EQ(mw.EFFolderName->text(), nameSS);
    // In addresses the name's "é" is percent-encoded, as RFC 3986 asks of a path.
    const QString inAddress = "Bob's_Caf%C3%A9_App";
    EXPECT_EQ(mw.STURLPath->text(), "http://mySite/" + inAddress + "/" + inAddress + "_2.0.5.zip");
    EXPECT_EQ(SparkleModule::AppAbsolutePath, apps);
    EXPECT_EQ(mw.AppFolderItem, bundle);
    EXPECT_EQ(mw.FolderPLIST, bundle + "Contents/Info.plist");
    fixture::BundleSpec cleaned = spec;
    cleaned.oldSparkleKeys = false;
    EXPECT_EQ(mw.EditField2->Text(), QString::fromUtf8(fixture::InfoPlistXml(cleaned)));
    EXPECT_EQ(mw.EditField1->Text(),
              WithSparkleEntries(fixture::InfoPlistXml(cleaned),
                                 "http://mySite/" + inAddress + "/X" + inAddress + ".xml"));
    EXPECT_EQ(mw.gEdit, 1);
    EXPECT_TRUE(mw.CanChange);
    EXPECT_TRUE(mw.PBSave->isEnabled());
    EXPECT_TRUE(mw.PBChangeMainUrl->isEnabled());
    EXPECT_TRUE(mw.EFFolderName->isEnabled());
    EXPECT_FALSE(mw.PBUpdate->isEnabled());
    EXPECT_EQ(mw.AllVersions, "Linux version:2.1/Mac version:2.0.5/Windows version:2.0.5");

    // The framework, whole, with its links.
    EXPECT_EQ(fixture::DescribeTree(bundle + "Contents/MacOS/Sparkle.framework"),
              fixture::DescribeTree(sparkle.framework));
    EXPECT_EQ(Entries(bundle + "Contents/MacOS"), (QStringList{"Bob's Café App", "Sparkle.framework"}));

    // A real key pair, made by the folder's script; the private key stays in the Sparkle folder.
    const QByteArray publicKey = fixture::ReadFile(sparkle.folder + "dsa_pub.pem");
    EXPECT_TRUE(publicKey.startsWith("-----BEGIN PUBLIC KEY-----"));
    EXPECT_TRUE(fixture::ReadFile(sparkle.folder + "dsa_priv.pem").startsWith("-----BEGIN PRIVATE KEY-----"));
    EXPECT_EQ(fixture::ReadFile(apps + "dsa_pub.pem"), publicKey);
    EXPECT_EQ(fixture::ReadFile(apps + "sign_update.rb"),
              fixture::ReadFile(sparkle.folder + "sign_update.rb"));
    EXPECT_FALSE(QFile::exists(apps + "dsa_priv.pem"));
    EXPECT_EQ(fixture::ReadFile(bundle + "Contents/Resources/dsa_pub.pem"), publicKey);
}

TEST_F(OpenApplication, OpeningTheSameBundleTwiceInsertsTheEntriesOnceAndReusesTheKeys) {
    const fixture::SparkleFolder sparkle = KnownSparkle();
    const QString bundle = fixture::MakeBundle(apps);
    {
        ScriptedUserInteraction ui;
        ScriptFullRun(ui, bundle);
        mw.PBOpenApp_Action();
        EXPECT_EQ(ui.MessageTexts(), QStringList{kInstallOk});
    }
    const QString firstText = mw.EditField1->Text();
    const QByteArray privateKey = fixture::ReadFile(sparkle.folder + "dsa_priv.pem");
    ASSERT_FALSE(privateKey.isEmpty());
    // As if the Info.plist stage had been saved: the bundle now carries the entries.
    fixture::WriteFile(bundle + "Contents/Info.plist", firstText.toUtf8());

    ScriptedUserInteraction ui;
    ScriptFullRun(ui, bundle);
    mw.PBOpenApp_Action();

    EXPECT_EQ(ui.MessageTexts(), QStringList{kAlreadyThere});  // no "Error code": no generation either
    EXPECT_EQ(ui.quitRequests, 0);
    EXPECT_EQ(mw.AllHints, FullReport());
    EXPECT_EQ(mw.EditField1->Text(), firstText);
    EXPECT_EQ(mw.EditField1->Text().count("SUFeedURL"), 1);
    EXPECT_EQ(mw.EditField1->Text().count("SUPublicDSAKeyFile"), 1);
    EXPECT_EQ(fixture::ReadFile(sparkle.folder + "dsa_priv.pem"), privateKey);
    EXPECT_EQ(fixture::DescribeTree(bundle + "Contents/MacOS/Sparkle.framework"),
              fixture::DescribeTree(sparkle.framework));
}

TEST_F(OpenApplication, ABinaryInfoPlistIsShownAsXmlWithTheEntriesInserted) {
    KnownSparkleWithKeys();
    fixture::BundleSpec spec;
    spec.format = fixture::PlistFormat::kBinary;
    spec.oldSparkleKeys = true;
    const QString bundle = fixture::MakeBundle(apps, spec);

    ScriptedUserInteraction ui;
    ScriptFullRun(ui, bundle);
    mw.PBOpenApp_Action();

    const QString text = mw.EditField1->Text();
    EXPECT_TRUE(text.startsWith("<?xml")) << text.left(40).toStdString();
    EXPECT_TRUE(text.contains(
        "<dict>\n   <key>SUFeedURL</key>\n   <string>http://mySite/My_App/XMy_App.xml</string>\n"
        "<key>SUPublicDSAKeyFile</key>\n<string>dsa_pub.pem</string>\n"));
    EXPECT_EQ(text.count("SUFeedURL"), 1);
    EXPECT_FALSE(text.contains("old_pub.pem"));
    EXPECT_TRUE(text.contains("<string>APPL</string>"));
    EXPECT_EQ(mw.Version, "1.2.3");
    EXPECT_EQ(mw.AllHints, FullReport());
}

TEST_F(OpenApplication, TheFirstFeedComparesTheBundleVersionAsItStands) {
    KnownSparkleWithKeys();
    fixture::BundleSpec spec;
    spec.bundleVersion = "1.5";
    const QString bundle = fixture::MakeBundle(apps, spec);

    ScriptedUserInteraction ui;
    ScriptFullRun(ui, bundle);
    mw.PBOpenApp_Action();

    EXPECT_EQ(mw.Version, "1.5.");
    EXPECT_EQ(mw.BundleVersion, "1.5");
    const QString feed = mw.ReleasePlan().FirstFeed("10", "MC0=");
    EXPECT_TRUE(feed.contains("sparkle:version=\"1.5\"\r")) << feed.toStdString();
    EXPECT_TRUE(feed.contains("<title>My_App Version 1.5.</title>")) << feed.toStdString();
}

TEST_F(OpenApplication, CancellingTheChooserLeavesTheWindowReset) {
    KnownSparkleWithKeys();
    mw.EditField1->SetText("earlier text");
    mw.STNameVersion->setText("Earlier Version 1");
    mw.PBSave->setEnabled(true);
    mw.PBUpdate->setEnabled(true);
    mw.CanChange = true;
    mw.gEdit = 3;
    SparkleModule::AppAbsolutePath = "/earlier/";

    ScriptedUserInteraction ui;
    ui.ChooseItem("");
    mw.PBOpenApp_Action();

    EXPECT_EQ(mw.AllHints, Hint(0));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(mw.EditField1->Text(), "");
    EXPECT_EQ(mw.STNameVersion->text(), "");
    EXPECT_FALSE(mw.CanChange);
    EXPECT_EQ(mw.gEdit, 1);
    for (QWidget* control :
         std::initializer_list<QWidget*>{mw.PBSave, mw.PBUpdate, mw.PBChangeMainUrl, mw.EFFolderName}) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
    EXPECT_TRUE(mw.PBOpenApp->isEnabled());
    EXPECT_EQ(SparkleModule::AppAbsolutePath, "/earlier/");
}

TEST_F(OpenApplication, ABundleGivenAtStartOpensOnceTheWindowShowsAfterTheSparkleFolderWithoutTheChooser) {
    const fixture::SparkleFolder sparkle =
        fixture::MakeSparkleCocoa(root + "Tools/", {.privateKey = true, .publicKey = true});
    const QString bundle = fixture::MakeBundle(apps);
    App::Instance().PrefFile = root + "settings.txt";
    TamselBasic::SparkleFolderItemIsKnown = false;

    ScriptedUserInteraction ui;
    // As the command line gives it: an absolute path without the final "/".
    mw.OpenOnceShown(QDir::cleanPath(bundle));
    QCoreApplication::processEvents();
    EXPECT_EQ(mw.gEdit, Stage::None) << "opened behind the splash";

    ui.ChooseFolderAnswer(sparkle.framework)
        .AnswerMessage(kOKPressed)
        .OnModal("WAskVersions", [](QDialog& dialog) { static_cast<WAskVersions&>(dialog).PBOk->click(); });
    mw.show();
    EXPECT_TRUE(QTest::qWaitFor([&ui] { return ui.ScriptDone(); }, 10000));
    EXPECT_EQ(ui.folderRequests.size(), 1u);
    EXPECT_TRUE(ui.openRequests.empty());
    EXPECT_EQ(mw.AppFolderItem, bundle);
    EXPECT_EQ(mw.gEdit, Stage::InfoPlist);
    EXPECT_EQ(mw.AllHints, FullReport());

    // Once: shown again, the window opens nothing more (the scripted user would fail the case).
    mw.hide();
    mw.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.folderRequests.size(), 1u);
}

TEST_F(OpenApplication, AClosedReportShowsAgainWhenAnApplicationIsOpened) {
    KnownSparkleWithKeys();
    WInfos& report = WInfos::Instance();
    report.show();
    report.close();
    ASSERT_FALSE(report.isVisible());

    ScriptedUserInteraction ui;
    ui.ChooseItem("");
    mw.PBOpenApp_Action();

    EXPECT_TRUE(report.isVisible());
    EXPECT_EQ(report.EFText->toPlainText(), Hint(0));
}

TEST_F(OpenApplication, AnItemThatIsNoApplicationStopsTheWorkflow) {
    KnownSparkleWithKeys();
    fixture::BundleSpec framework;
    framework.name = "Plug.bundle";
    framework.packageType = "BNDL";
    fixture::BundleSpec untyped;
    untyped.name = "Untyped.app";
    untyped.packageType = std::nullopt;
    fixture::BundleSpec bare;
    bare.name = "Bare.app";
    bare.withInfoPlist = false;
    fixture::BundleSpec broken;
    broken.name = "Broken.app";
    const QString brokenBundle = fixture::MakeBundle(apps, broken);
    fixture::WriteFile(brokenBundle + "Contents/Info.plist", "not a property list");

    const std::pair<QString, QString> items[] = {
        {fixture::MakeDocument(apps, "Read Me.txt"), "Read Me.txt"},
        {fixture::MakeBundle(apps, framework), "Plug.bundle"},
        {fixture::MakeBundle(apps, untyped), "Untyped.app"},
        {fixture::MakeBundle(apps, bare), "Bare.app"},
        {brokenBundle, "Broken.app"},
    };
    for (const auto& [item, displayName] : items) {
        ScriptedUserInteraction ui;
        ui.ChooseItem(item).AnswerMessage(kOKPressed);
        mw.PBOpenApp_Action();
        EXPECT_EQ(ui.MessageTexts(), QStringList{displayName + kNotAnApp});
        EXPECT_EQ(mw.AllHints, Hint(0) + Hint(2) + kDone) << displayName.toStdString();
        EXPECT_FALSE(mw.PBSave->isEnabled());
        EXPECT_FALSE(mw.EFFolderName->isEnabled());
        EXPECT_FALSE(mw.CanChange);
    }
    EXPECT_FALSE(QFile::exists(apps + "dsa_pub.pem"));
    EXPECT_FALSE(QFile::exists(apps + "Untyped.app/Contents/MacOS/Sparkle.framework"));
}

TEST_F(OpenApplication, ARefusedInfoPlistOrANameWithALineBreakStopsTheWorkflowWithItsMessage) {
    KnownSparkleWithKeys();
    fixture::BundleSpec deep;
    deep.name = "Deep.app";
    const QString deepBundle = fixture::MakeBundle(apps, deep);
    fixture::WriteFile(deepBundle + "Contents/Info.plist",
                       "<plist><dict><key>CFBundlePackageType</key><string>APPL</string><key>A</key>" +
                           QByteArray("<array>").repeated(100000) + "</plist>");
    fixture::BundleSpec broken;
    broken.name = "Two\nLines.app";

    const std::pair<QString, QString> items[] = {
        {deepBundle,
         "The file \"" + deepBundle +
             "Contents/Info.plist\" is nested too deeply or holds too many elements for an Info.plist."},
        {fixture::MakeBundle(apps, broken),
         "The name of \"Two Lines.app\" holds a line break: it cannot be used in the addresses of a release. "
         "Rename the application first."},
    };
    for (const auto& [item, message] : items) {
        ScriptedUserInteraction ui;
        ui.ChooseItem(item).AnswerMessage(kOKPressed);
        mw.PBOpenApp_Action();
        EXPECT_EQ(ui.MessageTexts(), QStringList{message});
        EXPECT_FALSE(mw.PBSave->isEnabled());
        EXPECT_FALSE(mw.CanChange);
        EXPECT_FALSE(QFile::exists(item + "Contents/MacOS/Sparkle.framework"));
    }
}

// A document's path has no final separator: by the field rule, the folder above its parent.
TEST_F(OpenApplication, ADocumentNamesTheFolderAboveItsParentAsReleaseFolder) {
    KnownSparkleWithKeys();
    ScriptedUserInteraction ui;
    ui.ChooseItem(fixture::MakeDocument(apps, "Notes.txt")).AnswerMessage(kOKPressed);
    mw.PBOpenApp_Action();
    EXPECT_EQ(SparkleModule::AppAbsolutePath, root);
}

TEST_F(OpenApplication, VersionKeepsItsValueWithoutCFBundleVersionAndAnXmlByteOrderMarkIsRead) {
    KnownSparkleWithKeys();
    fixture::BundleSpec spec;
    spec.name = "Plain.app";
    spec.bundleVersion = std::nullopt;
    spec.byteOrderMark = true;
    const QString bundle = fixture::MakeBundle(apps, spec);
    mw.Version = "9.8.7";
    mw.BundleVersion = "9.8.7";

    ScriptedUserInteraction ui;
    ScriptFullRun(ui, bundle);
    mw.PBOpenApp_Action();

    EXPECT_EQ(mw.Version, "9.8.7");
    EXPECT_EQ(mw.BundleVersion, "") << "another bundle's version is never compared with this one's";
    EXPECT_EQ(mw.STNameVersion->text(), "Plain Version 9.8.7");
    EXPECT_EQ(mw.AllHints, FullReport());
    EXPECT_TRUE(mw.EditField1->Text().contains("<string>http://mySite/Plain/XPlain.xml</string>"));
}

TEST_F(OpenApplication, AStoredSparkleFolderThatIsGoneIsAskedForAgain) {
    const fixture::SparkleFolder sparkle = fixture::MakeSparkleCocoa(root + "Tools/");
    TamselBasic::SparkleFolderItemIsKnown = true;
    TamselBasic::SparkleFolderPath = root + "Moved away/Sparkle Cocoa/Sparkle.framework/";
    App::Instance().PrefFile = root + "settings.txt";

    ScriptedUserInteraction ui;
    ui.AnswerMessage(kYesPressed).ChooseFolderAnswer(sparkle.framework).ChooseItem("");
    mw.PBOpenApp_Action();

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, kCannotFind);
    EXPECT_EQ(ui.messages[0].title, "[warning] !");
    EXPECT_EQ(ui.messages[0].icon, platform::MessageIcon::kCaution);
    EXPECT_EQ(ui.messages[0].buttons, platform::MessageButtons::kYesNo);
    EXPECT_TRUE(TamselBasic::SparkleFolderItemIsKnown);
    EXPECT_EQ(TamselBasic::SparkleFolderPath, sparkle.framework);
    EXPECT_EQ(ui.quitRequests, 0);

    // Also when the framework alone went away from its folder.
    QDir(sparkle.framework).removeRecursively();
    ScriptedUserInteraction again;
    again.AnswerMessage(kNoPressed);
    mw.PBOpenApp_Action();
    EXPECT_EQ(again.MessageTexts(), QStringList{kCannotFind});
    EXPECT_EQ(again.quitRequests, 1);
    EXPECT_FALSE(TamselBasic::SparkleFolderItemIsKnown);
    EXPECT_EQ(TamselBasic::SparkleFolderPath, "");
    EXPECT_FALSE(fixture::ReadFile(root + "settings.txt").contains("Sparkle.framework"));
}

TEST_F(OpenApplication, AFolderOutsideSparkleCocoaIsRefusedUntilTheUserGivesUp) {
    const fixture::SparkleFolder sparkle = fixture::MakeSparkleCocoa(root + "Tools/");
    const QString elsewhere = root + "Elsewhere/Sparkle.framework/";
    ASSERT_TRUE(QDir().mkpath(elsewhere));

    ScriptedUserInteraction ui;
    ui.ChooseFolderAnswer(elsewhere)
        .AnswerMessage(kYesPressed)
        .ChooseFolderAnswer("")  // cancelled
        .AnswerMessage(kNoPressed);
    mw.PBOpenApp_Action();  // no open chooser follows: the handler returns at once

    EXPECT_EQ(ui.MessageTexts(), (QStringList{kCannotFind, kCannotFind}));
    EXPECT_EQ(ui.folderRequests.size(), 2u);
    EXPECT_EQ(ui.quitRequests, 1);
    EXPECT_FALSE(TamselBasic::SparkleFolderItemIsKnown);
    EXPECT_EQ(TamselBasic::SparkleFolderPath, "");
    EXPECT_EQ(mw.AllHints, Hint(0));
}

TEST_F(OpenApplication, AFolderInsideTheFrameworkIsAcceptedButItsScriptsAreMissing) {
    const fixture::SparkleFolder sparkle = fixture::MakeSparkleCocoa(root + "Tools/");
    const QString bundle = fixture::MakeBundle(apps);

    ScriptedUserInteraction ui;
    ui.ChooseFolderAnswer(sparkle.framework + "Versions/")
        .ChooseItem(bundle)
        .AnswerMessage(kOKPressed)
        .AnswerMessage(kOKPressed);
    mw.PBOpenApp_Action();

    EXPECT_EQ(TamselBasic::SparkleFolderPath, sparkle.framework + "Versions/");
    EXPECT_TRUE(QFileInfo(bundle + "Contents/MacOS/Versions/Current").isSymLink());
    EXPECT_EQ(ui.MessageTexts(), (QStringList{kInstallOk, kErrorA}));
    EXPECT_EQ(ui.quitRequests, 1);
    EXPECT_TRUE(ui.modalDialogs.isEmpty());
}

TEST_F(OpenApplication, AFrameworkAlreadyThereOrNoMacOSFolderIsReportedAndTheWorkflowGoesOn) {
    const fixture::SparkleFolder sparkle = KnownSparkleWithKeys();
    fixture::BundleSpec installed;
    installed.name = "Installed.app";
    const QString installedBundle = fixture::MakeBundle(apps, installed);
    ASSERT_TRUE(QDir().mkpath(installedBundle + "Contents/MacOS/Sparkle.framework/Own"));
    fixture::BundleSpec noMacOS;
    noMacOS.name = "NoMacOS.app";
    noMacOS.withMacOSFolder = false;

    const QString noMacOSBundle = fixture::MakeBundle(apps, noMacOS);
    TamselBasic::Langage = 0;
    const QString noFolder =
        "Sparkle.framework could not be copied into the application: " + noMacOSBundle +
        "Contents/MacOS: no such folder. Nothing of the copy was left in the application.";
    for (const auto& [bundle, message] :
         {std::pair{installedBundle, kAlreadyThere}, std::pair{noMacOSBundle, noFolder}}) {
        ScriptedUserInteraction ui;
        ScriptFullRun(ui, bundle);
        mw.PBOpenApp_Action();
        EXPECT_EQ(ui.MessageTexts(), QStringList{message});
        EXPECT_EQ(mw.AllHints, FullReport());
        EXPECT_EQ(fixture::ReadFile(bundle + "Contents/Resources/dsa_pub.pem"),
                  fixture::ReadFile(sparkle.folder + "dsa_pub.pem"));
    }
    EXPECT_EQ(Entries(installedBundle + "Contents/MacOS/Sparkle.framework"), QStringList{"Own"});
    EXPECT_FALSE(QFile::exists(apps + "NoMacOS.app/Contents/MacOS"));

    // A framework that cannot be copied whole (a pipe inside) is said so, and nothing of it is left.
    const QString pipe = sparkle.framework + "Versions/A/a pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    fixture::BundleSpec fresh;
    fresh.name = "Fresh.app";
    const QString freshBundle = fixture::MakeBundle(apps, fresh);
    const QStringList before = Entries(freshBundle + "Contents/MacOS");
    ScriptedUserInteraction ui;
    ScriptFullRun(ui, freshBundle);
    mw.PBOpenApp_Action();
    EXPECT_EQ(
        ui.MessageTexts(),
        QStringList{"Sparkle.framework could not be copied into the application: " + pipe +
                    ": a pipe, a device or a socket, which has no place in a framework. Nothing of the copy "
                    "was left in the application."});
    EXPECT_EQ(Entries(freshBundle + "Contents/MacOS"), before);
    ASSERT_TRUE(QFile::remove(pipe));
}

TEST_F(OpenApplication, MissingScriptsQuitTheProgram) {
    for (const bool generate : {false, true}) {
        fixture::SparkleSpec spec;
        spec.generateKeysScript = generate;
        spec.signUpdateScript = !generate;
        QTemporaryDir tools;
        const fixture::SparkleFolder sparkle = fixture::MakeSparkleCocoa(tools.path(), spec);
        TamselBasic::SparkleFolderItemIsKnown = true;
        TamselBasic::SparkleFolderPath = sparkle.framework;
        fixture::BundleSpec bundleSpec;
        bundleSpec.name = QString("App %1.app").arg(generate);
        const QString bundle = fixture::MakeBundle(apps, bundleSpec);

        ScriptedUserInteraction ui;
        ui.ChooseItem(bundle).AnswerMessage(kOKPressed).AnswerMessage(kOKPressed);
        mw.PBOpenApp_Action();
        EXPECT_EQ(ui.MessageTexts(), (QStringList{kInstallOk, kErrorA}));
        EXPECT_EQ(ui.quitRequests, 1);
        EXPECT_TRUE(mw.AllHints.endsWith(kDone + Hint(5)));
        EXPECT_TRUE(ui.modalDialogs.isEmpty());
        EXPECT_FALSE(QFile::exists(sparkle.folder + "dsa_priv.pem"));
        EXPECT_FALSE(QFile::exists(apps + "dsa_pub.pem"));
    }
}

TEST_F(OpenApplication, KeyFilesMissingAfterTheKeyStepQuitTheProgram) {
    const struct {
        const char* what;
        bool privateKey;
        bool publicKey;
        QByteArray generator;  // empty: the working test script
        QStringList messages;
    } cases[] = {
        {"only the private key, no generation",
         true,
         false,
         "#!/bin/sh\ntouch generated\n",
         {kInstallOk, kErrorB}},
        {"only the public key, no generation",
         false,
         true,
         "#!/bin/sh\ntouch generated\n",
         {kInstallOk, kErrorB}},
        // The offer to make the pair in-process comes when the script left no key at all; refused here.
        {"generation fails",
         false,
         false,
         "#!/bin/sh\ntouch generated\nexit 3\n",
         {kInstallOk, "Error code: 3", kOffer, kErrorB}},
        {"generation makes no keys",
         false,
         false,
         "#!/bin/sh\ntouch generated\nexit 0\n",
         {kInstallOk, kOffer, kErrorB}},
        {"generation leaves half a pair",
         false,
         false,
         "#!/bin/sh\ntouch generated\necho key > dsa_priv.pem\n",
         {kInstallOk, kErrorB}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tools;
        fixture::SparkleSpec spec;
        spec.privateKey = c.privateKey;
        spec.publicKey = c.publicKey;
        const fixture::SparkleFolder sparkle = fixture::MakeSparkleCocoa(tools.path(), spec);
        fixture::WriteFile(sparkle.folder + "generate_keys.rb", c.generator, 0755);
        TamselBasic::SparkleFolderItemIsKnown = true;
        TamselBasic::SparkleFolderPath = sparkle.framework;
        QTemporaryDir bundles;
        const QString bundle = fixture::MakeBundle(bundles.path());

        ScriptedUserInteraction ui;
        ui.ChooseItem(bundle);
        QStringList messages = c.messages;
        for (QString& message : messages) {
            ui.AnswerMessage(message == kOffer ? kNoPressed : kOKPressed);
            if (message == kOffer)
                message = release::KeyPairOfferText(TamselBasic::Langage, sparkle.folder, "");
        }
        mw.PBOpenApp_Action();
        EXPECT_EQ(ui.MessageTexts(), messages);
        EXPECT_EQ(QFile::exists(sparkle.folder + "dsa_pub.pem"), c.publicKey);  // none made on refusal
        EXPECT_EQ(ui.quitRequests, 1);
        EXPECT_TRUE(ui.modalDialogs.isEmpty());
        // The script ran in the Sparkle folder, and only when neither key was there.
        EXPECT_EQ(QFile::exists(sparkle.folder + "generated"), !c.privateKey && !c.publicKey);
        EXPECT_FALSE(QFile::exists(bundles.path() + "/dsa_pub.pem"));
        EXPECT_FALSE(QFile::exists(bundle + "Contents/Resources/dsa_pub.pem"));
    }
}

TEST_F(OpenApplication, WhenTheOldKeyScriptMakesNoKeysThePairIsMadeInProcessOnConsent) {
    fixture::SparkleSpec spec;
    spec.legacyScripts = true;
    const fixture::SparkleFolder sparkle = KnownSparkle(spec);
    const QString bundle = fixture::MakeBundle(apps);

    ScriptedUserInteraction ui;
    ui.ChooseItem(bundle)
        .AnswerMessage(kOKPressed)
        .AnswerMessage(kYesPressed)
        .OnModal("WAskVersions", [](QDialog& dialog) { static_cast<WAskVersions&>(dialog).PBOk->click(); });
    mw.PBOpenApp_Action();

    ASSERT_TRUE(ui.ScriptDone());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, kInstallOk);
    // The offer shows what the script said, on both of its outputs, and why it failed.
    const platform::MessageBoxRequest& offer = ui.messages[1];
    EXPECT_TRUE(offer.text.startsWith(release::KeyPairOfferText(0, sparkle.folder, "").section("\n\n", 0, 0)))
        << offer.text.toStdString();
    EXPECT_TRUE(offer.text.contains("Generated private and public keys")) << offer.text.toStdString();
    EXPECT_TRUE(offer.text.contains("gendsa")) << offer.text.toStdString();
    EXPECT_TRUE(offer.text.contains("Current versions of OpenSSL no longer accept"));
    EXPECT_EQ(offer.buttons, platform::MessageButtons::kYesNo);
    EXPECT_EQ(offer.icon, platform::MessageIcon::kCaution);
    EXPECT_EQ(offer.title, "[warning] !");

    // The workflow went on as if the script had made the pair.
    EXPECT_EQ(ui.quitRequests, 0);
    EXPECT_EQ(mw.AllHints, FullReport(release::KeyPairMadeText(0, sparkle.folder + "dsa_priv.pem")));
    EXPECT_EQ(QFile::permissions(sparkle.folder + "dsa_priv.pem"),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    const QByteArray privateKey = fixture::ReadFile(sparkle.folder + "dsa_priv.pem");
    const QByteArray publicKey = fixture::ReadFile(sparkle.folder + "dsa_pub.pem");
    EXPECT_TRUE(privateKey.startsWith("-----BEGIN DSA PRIVATE KEY-----"));
    EXPECT_TRUE(publicKey.startsWith("-----BEGIN PUBLIC KEY-----"));
    EXPECT_EQ(fixture::ReadFile(apps + "dsa_pub.pem"), publicKey);
    EXPECT_EQ(fixture::ReadFile(bundle + "Contents/Resources/dsa_pub.pem"), publicKey);
    EXPECT_FALSE(QFile::exists(apps + "dsa_priv.pem"));

    // The next application uses the same pair: no script, no offer, no new key.
    QTemporaryDir others;
    const QString second = fixture::MakeBundle(others.path());
    ScriptedUserInteraction again;
    ScriptFullRun(again, second);
    mw.PBOpenApp_Action();
    EXPECT_EQ(again.MessageTexts(), QStringList{kInstallOk});
    EXPECT_EQ(mw.AllHints, FullReport());
    EXPECT_EQ(fixture::ReadFile(sparkle.folder + "dsa_priv.pem"), privateKey);
    EXPECT_EQ(fixture::ReadFile(second + "Contents/Resources/dsa_pub.pem"), publicKey);
}

TEST_F(OpenApplication, APairThatCannotBeWrittenIsReportedAndNothingIsReplaced) {
    fixture::SparkleSpec spec;
    spec.legacyScripts = true;
    const fixture::SparkleFolder sparkle = KnownSparkle(spec);
    // A link to nowhere under the private key's name: no key file, but a name that must not be taken over.
    ASSERT_EQ(::symlink("/nowhere/key.pem", QFile::encodeName(sparkle.folder + "dsa_priv.pem").constData()),
              0);
    const QString bundle = fixture::MakeBundle(apps);

    ScriptedUserInteraction ui;
    ui.ChooseItem(bundle)
        .AnswerMessage(kOKPressed)
        .AnswerMessage(kYesPressed)
        .AnswerMessage(kOKPressed)
        .AnswerMessage(kOKPressed);
    mw.PBOpenApp_Action();

    ASSERT_EQ(ui.messages.size(), 4u);
    EXPECT_TRUE(ui.messages[2].text.contains(sparkle.folder + "dsa_priv.pem"))
        << ui.messages[2].text.toStdString();
    EXPECT_EQ(ui.messages[3].text, kErrorB);
    EXPECT_EQ(ui.quitRequests, 1);
    EXPECT_EQ(QFileInfo(sparkle.folder + "dsa_priv.pem").symLinkTarget(), "/nowhere/key.pem");
    EXPECT_FALSE(QFile::exists(sparkle.folder + "dsa_pub.pem"));
}

TEST_F(OpenApplication, KeysAlreadyInTheReleaseFolderAndTheBundleAreKeptButTheScriptIsReplaced) {
    const fixture::SparkleFolder sparkle = KnownSparkleWithKeys();
    const QString bundle = fixture::MakeBundle(apps);
    fixture::WriteFile(apps + "dsa_pub.pem", "older public key");
    fixture::WriteFile(apps + "sign_update.rb", "older script");
    fixture::WriteFile(bundle + "Contents/Resources/dsa_pub.pem", "the bundle's own key");

    ScriptedUserInteraction ui;
    ScriptFullRun(ui, bundle);
    mw.PBOpenApp_Action();

    EXPECT_EQ(ui.MessageTexts(), QStringList{kInstallOk});
    EXPECT_EQ(fixture::ReadFile(apps + "dsa_pub.pem"), "older public key");
    // A script lying beside the bundle may be anything: the Sparkle folder's own takes its place.
    EXPECT_EQ(fixture::ReadFile(apps + "sign_update.rb"),
              fixture::ReadFile(sparkle.folder + "sign_update.rb"));
    EXPECT_EQ(fixture::ReadFile(bundle + "Contents/Resources/dsa_pub.pem"), "the bundle's own key");
    EXPECT_FALSE(QFile::exists(apps + "dsa_priv.pem"));
    EXPECT_EQ(mw.AllHints, FullReport());
}

TEST_F(OpenApplication, NoPublicKeyInTheReleaseFolderIsReportedAndTheWorkflowGoesOn) {
    KnownSparkleWithKeys();
    const QString bundle = fixture::MakeBundle(apps);
    // A dangling link of that name: the copy refuses it and there is still no key file.
    ASSERT_EQ(::symlink("/nowhere/dsa_pub.pem", QFile::encodeName(apps + "dsa_pub.pem").constData()), 0);

    ScriptedUserInteraction ui;
    ui.ChooseItem(bundle)
        .AnswerMessage(kOKPressed)
        .AnswerMessage(kOKPressed)
        .OnModal("WAskVersions", [](QDialog& dialog) { static_cast<WAskVersions&>(dialog).PBOk->click(); });
    mw.PBOpenApp_Action();

    EXPECT_EQ(ui.MessageTexts(), (QStringList{kInstallOk, kNoPublicKey}));
    EXPECT_EQ(ui.quitRequests, 0);
    EXPECT_EQ(mw.AllHints, FullReport());
    EXPECT_FALSE(QFile::exists(bundle + "Contents/Resources/dsa_pub.pem"));
}

TEST_F(OpenApplication, SetUpInfoPLISTBuildsTheAddressesFromFolderNameAndRoot) {
    const struct {
        const char* folderName;
        const char* root;
        const char* feed;
        const char* archive;
    } cases[] = {
        {"My_App", "mySite/", "http://mySite/My_App/XMy_App.xml", "http://mySite/My_App/My_App_1.2.3.zip"},
        {"", "mySite/", "http://mySite/XMy_App.xml", "http://mySite/My_App_1.2.3.zip"},
        {"Beta", "host.example/apps", "http://host.example/appsBeta/XMy_App.xml",
         "http://host.example/appsBeta/My_App_1.2.3.zip"},
        // A name that XML reads specially stays valid in the Info.plist; "<" and ">" cannot stand in an
        // address at all.
        {"Tom&Jerry<1>", "mySite/", "http://mySite/Tom&amp;Jerry%3C1%3E/XMy_App.xml",
         "http://mySite/Tom&Jerry%3C1%3E/My_App_1.2.3.zip"},
    };
    mw.PrgNameSS = "My_App";
    mw.Version = "1.2.3";
    mw.gEdit = 1;
    mw.EditField2->SetText("<plist>\n<dict>\n\t<key>A</key>\n</dict>\n</plist>\n");
    for (const auto& c : cases) {
        mw.EFFolderName->setText(c.folderName);
        TamselBasic::StrBBB = c.root;
        mw.EditField1->SetText("edits that the stage discards");
        mw.SetUpInfoPLIST();
        EXPECT_EQ(mw.EditField1->Text(),
                  QString("<plist>\n<dict>\n   <key>SUFeedURL</key>\n   <string>") + c.feed +
                      "</string>\n<key>SUPublicDSAKeyFile</key>\n<string>dsa_pub.pem</string>\n"
                      "\t<key>A</key>\n</dict>\n</plist>\n");
        EXPECT_EQ(mw.STURLPath->text(), c.archive);
    }

    // No "<dict>": the text as read; a CR LF text keeps its line ends.
    mw.EditField2->SetText("<plist><array/></plist>\n");
    mw.SetUpInfoPLIST();
    EXPECT_EQ(mw.EditField1->Text(), "<plist><array/></plist>\n");
    mw.EditField2->SetText("<plist>\r\n<dict>\r\n</dict>\r\n</plist>\r\n");
    mw.SetUpInfoPLIST();
    EXPECT_TRUE(mw.EditField1->Text().startsWith("<plist>\r\n<dict>\r\n   <key>SUFeedURL</key>\r\n"));
    EXPECT_FALSE(mw.EditField1->Text().contains(QRegularExpression("[^\r]\n")));

    // Other stages leave the Info.plist text alone.
    mw.gEdit = 0;
    mw.EditField1->SetText("kept");
    mw.SetUpInfoPLIST();
    EXPECT_EQ(mw.EditField1->Text(), "kept");
}

}  // namespace
