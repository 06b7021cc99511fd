/*
 * Runs the application object's start-up and closing procedures and its menu actions, with pure
 * helpers for window placement and picture cropping that start-up uses. Event_Open sets defaults,
 * lets ReadPreferences overwrite them, then derives the scale and the virtual paper size, queries
 * the network, starts the updater and places the main and information windows; later steps read
 * what earlier ones set, so the order matters. DoClose saves the settings and asks about unsaved
 * changes, and RequestQuit ends the event loop only when that was not cancelled. Resource pictures
 * are loaded on first use into member caches.
 */
#include "app/app.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include "build_version.h"
#include "logic/help/help_manual.h"
#include "logic/l10n/auto_lang_module.h"
#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/selfupdate/sparkle_module.h"
#include "logic/settings/settings_file.h"
#include "platform/network.h"
#include "platform/user_interaction.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/info_window.h"
#include "ui/main_menu_bar.h"
#include "ui/main_window/main_window.h"
#include "ui/splash_screen.h"
#include "util/text_functions.h"

App& App::Instance() {
    // Allocated on first call and not deleted here, so references and callbacks holding the object
    // stay valid until the process ends.
    static App* instance = new App();
    return *instance;
}

QString App::VersionText(int major, int minor, int fix, int build) {
    return "Version " + LongVersionText(major, minor, fix, build);
}

QString App::LongVersionText(int major, int minor, int fix, int build) {
    return QStringLiteral("%1.%2.%3 (Build %4)").arg(major).arg(minor).arg(fix).arg(build);
}

QString App::WindowTitle(const QString& versionText) { return "Feedsmith_II  " + versionText; }

QPoint App::CentredPosition(const QRect& availableArea, const QSize& windowSize) {
    // Halves are taken in double and truncated toward zero: area (0,0,1920,1080) and window
    // 800×600 give left 560 and top 20 + 240 = 260.
    const double left = availableArea.left() + (availableArea.width() - windowSize.width()) / 2.0;
    const double top = availableArea.top() + 20 + (availableArea.height() - windowSize.height()) / 2.0;
    return {static_cast<int>(left), static_cast<int>(top)};
}

int App::InfoWindowLeft(int mainWindowLeft, int infoWindowWidth) {
    return mainWindowLeft - infoWindowWidth - 5;
}

QRect App::KeptInside(const QRect& area, const QRect& window) {
    // The size is bounded first, so the upper limit of each min never falls below the area's edge.
    // Area (0,0,1000,800), window (-200,50,300,400): x = max(0, min(-200, 700)) = 0, y = max(0,
    // min(50, 400)) = 50.
    const QSize size = window.size().boundedTo(area.size());
    const int x = std::max(area.left(), std::min(window.x(), area.left() + area.width() - size.width()));
    const int y = std::max(area.top(), std::min(window.y(), area.top() + area.height() - size.height()));
    return {QPoint(x, y), size};
}

QRect App::BackgroundSourceRect(const QSize& pictureSize, const QSize& windowSize) {
    const int pw = pictureSize.width();
    const int ph = pictureSize.height();
    // An empty rectangle tells SetBgkPicture to leave the window's background alone.
    if (pw <= 0 || ph <= 0 || windowSize.width() <= 0 || windowSize.height() <= 0) return {};
    const double r = static_cast<double>(windowSize.width()) / windowSize.height();
    // Window relatively narrower than the picture: keep full height, crop width. Picture 1000×500,
    // window 400×400 (r = 1): sw = 500, giving (250,0,500,500).
    if (r < static_cast<double>(pw) / ph) {
        const int sw = static_cast<int>(r * ph);
        return {(pw - sw) / 2, 0, sw, ph};
    }
    // Otherwise keep full width, crop height: picture 1000×500, window 800×200 (r = 4): sh = 250,
    // giving (0,125,1000,250).
    const int sh = static_cast<int>(pw / r);
    return {0, (ph - sh) / 2, pw, sh};
}

QString App::ResourcesFolder() {
    QDir contents(QCoreApplication::applicationDirPath());
    // The executable's parent is the contents folder; at the file system's root there is none, and
    // the empty result means no resources folder to callers.
    if (!contents.cdUp()) return {};
    return contents.absolutePath() + "/Resources/";
}

QIcon App::WindowIcon(const QString& resourcesFolder) {
    const QString logo = resourcesFolder + QStringLiteral("AppIcon.png");
    // The emptiness test comes first: an empty folder would make the path the relative
    // "AppIcon.png".
    if (!resourcesFolder.isEmpty() && QFile::exists(logo)) return QIcon(logo);
    return QIcon::fromTheme(QString::fromLatin1(BuildVersion::kDesktopFileName));
}

void App::Event_Open() {
    const QString title = WindowTitle(
        VersionText(BuildVersion::kMajor, BuildVersion::kMinor, BuildVersion::kFix, BuildVersion::kBuild));
    MW& mw = MW::Instance();
    MainMenuBar& menuBar = MainMenuBar::Instance();

    // Defaults from here to the settings read; ReadPreferences may overwrite any of them.
    PrefVersion = 4;
    menuBar.Item("MenuTools")->setVisible(false);
    Quitter = false;
    SplashScreen& splash = SplashScreen::Instance();
    SetBgkPicture(ADog(), &splash);
    splash.ImageWell1->setPixmap(Icon128());

    TamselBasic::PaperScaling = false;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        mw.move(CentredPosition(screen->availableGeometry(), mw.size()));
    }

    PreferencesFileName = settings::kFileName;
    PrefsFolder = settings::DefaultFolder();
    QDir().mkpath(PrefsFolder);  // a failure shows later, when the settings file is read or written
    // PrefsFolder ends with "/", so plain concatenation gives the file's path.
    PrefFile = PrefsFolder + PreferencesFileName;

    DefaultLength = 135.0;
    Longueur = DefaultLength;
    TamselBasic::Langage = 0;
    Unit = 0;
    Orientation = 1;
    TamselBasic::Langage = AutoLangModule::GetAutomaticLangage();
    TamselBasic::SetLangage();
    SparkleModule::CheckAtStart = false;
    // Taken after the centring above, so the stored position is the centred one.
    TamselBasic::MWLeft = mw.x();
    TamselBasic::MWTop = mw.y();
    TamselBasic::StrBBB = TamselBasic::StrAAA;
    RootAdr = {TamselBasic::StrBBB};
    NickName = {QStringLiteral("Actual site")};
    // Only one root and one nickname exist at this point, so index 0 is the only valid choice.
    UseRoot(0);
    PreferencesFileInUse = false;
    TamselBasic::SparkleFolderItemIsKnown = true;

    // Scale and the language are derived only after this call so that they follow the stored
    // values, not the defaults.
    ReadPreferences();
    // With the default length of 135, Scale is 0.27.
    Scale = Longueur / 500;
    TamselBasic::SetLangage();

    SplashScreen::SetTextColour(splash.STSplash, QColor(0xFF, 0xFF, 0xFF));
    splash.STSplash->setText(TamselBasic::StrWelcome + "\n" + title + " !");
    splash.STInfos->setText(TamselBasic::StrToStart);
    SplashScreen::SetTextColour(splash.STInfos, QColor(0xFF, 0xFF, 0xFF));
    // The splash shows the main window when it goes away.
    splash.ShowAndStartTimer();

    DefaultPrinter();
    if (Scale > 0) {  // a damaged settings file can hold a length of 0
        // Printable sizes are in 72-per-inch dots, read after DefaultPrinter has run: a height of
        // 792 is 11 inches, 279.4 mm, and 279.4 / 0.27 gives 1034 pixels.
        VirtualPaperHeightInit_InPixels = static_cast<int>((PrintableHeightInPixels / 72.0) * 25.4 / Scale);
        VirtualPaperWidthInit_InPixels = static_cast<int>((PrintableWidthInPixels / 72.0) * 25.4 / Scale);
    }
    GetNetworkInterface();

    mw.setWindowTitle(title);
    SomeThingHasChanged = false;
    menuBar.Item("MenuShowHideTools")->setVisible(false);
    SparkleModule::SettingsFolder = PrefsFolder;
    // The updater reaches the program only through these callbacks, so a quit it asks for runs the
    // same closing procedure as the quit command.
    SparkleModule::QuitProgram = [this] { return RequestQuit(); };
    SparkleModule::ShowCheckUpdateItem = [](bool shown) {
        MainMenuBar::Instance().Item("MenuCheckUpdate")->setVisible(shown);
    };
    StartSelfUpdate();
    mw.DoResize();

    QString address = TamselBasic::StrPlistPath;
    const qsizetype placeholder = address.indexOf("aaa/", 0, Qt::CaseInsensitive);
    // The first "aaa/" in any case is replaced, slash included, by StrBBB; a path with none is
    // used unchanged.
    if (placeholder >= 0) address.replace(placeholder, 4, TamselBasic::StrBBB);
    mw.STURLPath->setText(address + "Program_X.X.X.zip");

    WInfos& infos = WInfos::Instance();
    QRect infosPlace(QPoint(InfoWindowLeft(mw.x(), infos.width()), mw.y()), infos.size());
    // Left of the main window as far as the screen allows: on a small screen it would start off its edge.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        infosPlace = KeptInside(screen->availableGeometry(), infosPlace);
    }
    // The bounded size is applied before the move, so the position computed for it keeps the whole
    // window on screen.
    infos.resize(infosPlace.size());
    infos.move(infosPlace.topLeft());
    infos.show();

    mw.StartReport();
}

bool App::Event_CancelClose() { return DoClose(); }

bool App::DoClose() {
    // Written before the question, so the settings are saved even when the close is then
    // cancelled.
    WritePreferences();
    bool cancel = false;
    if (SomeThingHasChanged) {
        const int answer =
            platform::ShowMessage(TamselBasic::LastWarningBeforeLiving, TamselBasic::Warning + "!",
                                  platform::MessageIcon::kCaution, platform::MessageButtons::kYesNoCancel);
        // Yes clears the changed flag, No leaves it set, and only Cancel stops the close.
        if (answer == platform::kYesPressed) {
            SomeThingHasChanged = false;
        } else if (answer == platform::kCancelPressed) {
            cancel = true;
        }
    }
    UpdateMenus();
    // IsQuitting reports this, so it stays false after a cancelled close.
    Quitter = !cancel;
    return cancel;
}

bool App::RequestQuit() {
    // A cancelled close leaves the event loop running and reports false to the caller.
    if (Event_CancelClose()) return false;
    platform::UI().Quit();
    return true;
}

QPixmap App::LoadResourcePicture(QPixmap& cache, const QString& fileName) {
    // A failed load leaves the cache null, so every later call tries the file again.
    if (cache.isNull()) {
        const QString folder = ResourcesFolder();
        if (!folder.isEmpty()) cache.load(folder + fileName);
    }
    return cache;
}

QPixmap App::ADog() { return LoadResourcePicture(dogPicture_, QStringLiteral("A Dog.jpg")); }

QPixmap App::Icon128() { return LoadResourcePicture(iconPicture_, QStringLiteral("Icon128.jpg")); }

// --- Menu commands and operations; those of features the program does not have yet do nothing. ---

bool App::_AidePreferences_Action() {
    DoPrefs();
    return false;
}
bool App::_AideApropos_Action() {
    platform::UI().ShowModal(AboutBox());
    return true;
}
bool App::_FilePrtOptions_Action() {
    PrinterSetUp();
    return false;
}
bool App::_AideHelp_Action() { return DoHelp(); }
bool App::_MenuShowHideTools_Action() { return false; }
void App::UpdateMenus() {}
bool App::DoHelp() {
    OpenManual(QCoreApplication::applicationDirPath());
    return false;
}

void App::OpenManual(const QString& executableFolder) {
    const help::ManualLookup manual = help::FindManual(executableFolder);
    // No program for PDF files counts as a failure too: the web manual is still readable.
    if (manual.outcome == help::ManualOutcome::kFound && platform::UI().OpenWithDefaultProgram(manual.path))
        return;
    platform::ShowMessage(TamselBasic::UnableToOpenFile + TamselBasic::HelpFileName + "." + text::kLineEnd +
                          TamselBasic::LookFileOnTheWeb);
    platform::UI().OpenAddress(manual.webAddress);
}

void App::SetBgkPicture(const QPixmap& picture, QWidget* window) {
    if (window == nullptr || picture.isNull()) return;  // no picture: the window keeps its plain background
    const QSize size = window->size();
    const QRect source = BackgroundSourceRect(picture.size(), size);
    if (source.isEmpty()) return;
    // Window-sized, so the brush covers the whole window without tiling.
    QPixmap background(size);  // the screen's colour depth
    // Black shows wherever the picture has transparent pixels.
    background.fill(Qt::black);
    {
        QPainter painter(&background);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRect(QPoint(0, 0), size), picture, source);
    }
    QPalette palette = window->palette();
    palette.setBrush(QPalette::Window, background);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

AboutDlg& App::AboutBox() {
    // Fields are refreshed on every call, so the box always shows the current address and version.
    AboutDlg& about = AboutDlg::Instance();
    about.LongVersion =
        LongVersionText(BuildVersion::kMajor, BuildVersion::kMinor, BuildVersion::kFix, BuildVersion::kBuild);
    about.IPAdress = IPAdress;
    about.Icon = Icon128();
    return about;
}

void App::GetNetworkInterface() {
    const QString noAddress = QStringLiteral("0.0.0.0");
    platform::LocalNetwork& network = platform::Network();
    bool found = false;
    // Equivalent to i < InterfaceCount(), which is re-read on each pass.
    for (int i = 0; i <= network.InterfaceCount() - 1; ++i) {
        const std::optional<platform::NetworkInterfaceEntry> entry = network.Interface(i);
        if (!entry) break;  // an error ends the scan with the placeholders
        IPAdress = entry->ipAddress;
        // Loopback says nothing of the machine on the network, and an interface that is down no longer
        // has the address it lists: on Linux both come first.
        if (IPAdress == noAddress || entry->loopback || !entry->up) {
            IPAdress = QStringLiteral("?.?.?.?");
            network.LetPendingWorkRun();
            continue;
        }
        MACAdress = entry->macAddress;
        SubnetMask = entry->subnetMask;
        found = true;
        break;
    }
    const auto setPlaceholders = [this] {
        IPAdress = QStringLiteral("???.???.???.???");
        MACAdress = QStringLiteral("XX:XX:XX:XX:XX:XX");
        SubnetMask = QStringLiteral("XXX.XXX.XXX.0");
    };
    // Also replaces the "?.?.?.?" left by skipped interfaces when no usable one followed.
    if (!found) setPlaceholders();

    AboutDlg& about = AboutBox();
    about.STURL->setVisible(true);
    about.STUpdate->setVisible(true);
    // Without a connection the placeholders win even over an interface found above, and the update
    // labels are hidden.
    if (!network.IsConnected()) {
        setPlaceholders();
        about.STURL->setVisible(false);
        about.STUpdate->setVisible(false);
    }
    about.IPAdress = IPAdress;
    // The box was only filled here; it stays hidden until the about command shows it modally.
    about.hide();
}
