#include "app/app.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStandardPaths>

#include "build_version.h"
#include "logic/help/help_manual.h"
#include "logic/l10n/auto_lang_module.h"
#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/selfupdate/sparkle_module.h"
#include "platform/user_interaction.h"
#include "ui/info_window.h"
#include "ui/main_menu_bar.h"
#include "ui/main_window/main_window.h"

App& App::Instance() {
    static App* instance = new App();
    return *instance;
}

QString App::VersionText(int major, int minor, int fix, int build) {
    return QStringLiteral("Version %1.%2.%3 (Build %4)").arg(major).arg(minor).arg(fix).arg(build);
}

QString App::WindowTitle(const QString& versionText) { return "Feedsmith_II  " + versionText; }

QPoint App::CentredPosition(const QRect& availableArea, const QSize& windowSize) {
    const double left = availableArea.left() + (availableArea.width() - windowSize.width()) / 2.0;
    const double top = availableArea.top() + 20 + (availableArea.height() - windowSize.height()) / 2.0;
    return {static_cast<int>(left), static_cast<int>(top)};
}

int App::InfoWindowLeft(int mainWindowLeft, int infoWindowWidth) {
    return mainWindowLeft - infoWindowWidth - 5;
}

QString App::ResourcesFolder() {
    QDir contents(QCoreApplication::applicationDirPath());
    if (!contents.cdUp()) return {};
    return contents.absolutePath() + "/Resources/";
}

void App::Event_Open() {
    const QString title = WindowTitle(
        VersionText(BuildVersion::kMajor, BuildVersion::kMinor, BuildVersion::kFix, BuildVersion::kBuild));
    MW& mw = MW::Instance();
    MainMenuBar& menuBar = MainMenuBar::Instance();

    PrefVersion = 4;
    menuBar.Item("MenuTools")->setVisible(false);
    Quitter = false;
    SetBgkPicture(ADog(), nullptr);

    TamselBasic::PaperScaling = false;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        mw.move(CentredPosition(screen->availableGeometry(), mw.size()));
    }

    PreferencesFileName = QStringLiteral("MacPrefsFeedsmith_IIA.txt");
    const QString preferences = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    PrefsFolder = preferences + "/Quillmarch/";
    QDir().mkpath(PrefsFolder);  // a failure shows later, when the settings file is read or written
    PrefFile = PrefsFolder + PreferencesFileName;

    DefaultLength = 135.0;
    Longueur = DefaultLength;
    TamselBasic::Langage = 0;
    Unit = 0;
    Orientation = 1;
    TamselBasic::Langage = AutoLangModule::GetAutomaticLangage();
    TamselBasic::SetLangage();
    SparkleModule::CheckAtStart = false;
    TamselBasic::MWLeft = mw.x();
    TamselBasic::MWTop = mw.y();
    TamselBasic::StrBBB = TamselBasic::StrAAA;
    RootAdr = {TamselBasic::StrBBB};
    NickName = {QStringLiteral("Actual site")};
    UseRoot(0);
    PreferencesFileInUse = false;
    TamselBasic::SparkleFolderItemIsKnown = true;

    ReadPreferences();
    Scale = Longueur / 500;
    TamselBasic::SetLangage();

    // There is no splash window yet: the main window is shown here.
    mw.show();

    DefaultPrinter();
    if (Scale > 0) {  // a damaged settings file can hold a length of 0
        VirtualPaperHeightInit_InPixels = static_cast<int>((PrintableHeightInPixels / 72.0) * 25.4 / Scale);
        VirtualPaperWidthInit_InPixels = static_cast<int>((PrintableWidthInPixels / 72.0) * 25.4 / Scale);
    }
    GetNetworkInterface();

    mw.setWindowTitle(title);
    SomeThingHasChanged = false;
    menuBar.Item("MenuShowHideTools")->setVisible(false);
    SparkleModule::SettingsFolder = PrefsFolder;
    SparkleModule::QuitProgram = [this] { return RequestQuit(); };
    SparkleModule::ShowCheckUpdateItem = [](bool shown) {
        MainMenuBar::Instance().Item("MenuCheckUpdate")->setVisible(shown);
    };
    SparkleModule::InitSparkle();
    mw.DoResize();

    QString address = TamselBasic::StrPlistPath;
    const qsizetype placeholder = address.indexOf("aaa/", 0, Qt::CaseInsensitive);
    if (placeholder >= 0) address.replace(placeholder, 4, TamselBasic::StrBBB);
    mw.STURLPath->setText(address + "Program_X.X.X.zip");

    WInfos& infos = WInfos::Instance();
    infos.move(InfoWindowLeft(mw.x(), infos.width()), mw.y());
    infos.show();

    mw.StartReport();
}

bool App::Event_CancelClose() { return DoClose(); }

bool App::DoClose() {
    WritePreferences();
    bool cancel = false;
    if (SomeThingHasChanged) {
        const int answer =
            platform::ShowMessage(TamselBasic::LastWarningBeforeLiving, TamselBasic::Warning + "!",
                                  platform::MessageIcon::kCaution, platform::MessageButtons::kYesNoCancel);
        if (answer == platform::kYesPressed) {
            SomeThingHasChanged = false;
        } else if (answer == platform::kCancelPressed) {
            cancel = true;
        }
    }
    UpdateMenus();
    Quitter = !cancel;
    return cancel;
}

bool App::RequestQuit() {
    if (Event_CancelClose()) return false;
    platform::UI().Quit();
    return true;
}

QPixmap App::LoadResourcePicture(QPixmap& cache, const QString& fileName) {
    if (cache.isNull()) {
        const QString folder = ResourcesFolder();
        if (!folder.isEmpty()) cache.load(folder + fileName);
    }
    return cache;
}

QPixmap App::ADog() { return LoadResourcePicture(dogPicture_, QStringLiteral("A Dog.jpg")); }

QPixmap App::Icon128() { return LoadResourcePicture(iconPicture_, QStringLiteral("Icon128.jpg")); }

bool App::_MenuCheckUpdate_Action() { return SparkleModule::MenuCheckUpdate(); }

// --- Commands of features that the program does not have yet: they do nothing. ---

bool App::_AidePreferences_Action() {
    DoPrefs();
    return false;
}
bool App::_AideApropos_Action() { return false; }
bool App::_FilePrtOptions_Action() {
    PrinterSetUp();
    return false;
}
bool App::_AideHelp_Action() { return DoHelp(); }
bool App::_MenuShowHideTools_Action() { return false; }
void App::PrinterSetUp() {}
void App::DefaultPrinter() {}
void App::UpdateMenus() {}
void App::SetBgkPicture(const QPixmap&, QWidget*) {}
void App::DoPrefs() {}
void App::GetNetworkInterface() {}
bool App::DoHelp() {
    help::OpenManual(QCoreApplication::applicationDirPath());
    return false;
}
