#pragma once

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

#include "logic/settings/root_urls.h"
#include "platform/page_setup.h"
#include "ui/program_control.h"

class AboutDlg;
class QWidget;

// The settings values, the printer metrics and the run state of the application object; as given here
// before the start-up procedure.
struct AppState {
    QString PreferencesFileName = QStringLiteral("MacPrefsFeedsmith_IIA.txt");
    int PrefVersion = 1;
    double Longueur = 135.0;  // screen-calibration length in millimetres
    double Scale = 135.0 / 500;
    double DefaultLength = 135.0;
    int Unit = 0;
    QString IPAdress;
    QString MACAdress;
    QString SubnetMask;
    bool PrinterExist = false;
    std::unique_ptr<platform::PageSetup> PtrSp;  // created on the first printer query, then kept
    int PageTop = 0;
    int PageLeft = 0;
    int PageHeight = 0;
    int PageWidth = 0;
    int PrintableHeightInPixels = 0;
    int PrintableWidthInPixels = 0;
    int Orientation = 1;  // 1 portrait, 2 landscape
    int VirtualPaperHeightInit_InPixels = 0;
    int VirtualPaperWidthInit_InPixels = 0;
    QString PrefFile;  // absolute path of the settings file
    bool SomeThingHasChanged = false;
    double HPixelsPerMM = 0;
    double VPixelsPerMM = 0;
    int HorizontalResolution = 0;
    int VerticalResolution = 0;
    QString PrefsFolder;  // the settings folder, ending with "/"
    bool Quitter = false;
    bool PreferencesFileInUse = false;
};

// The application object: the settings values, the list of root URLs and the printer metrics for the
// whole run, the start-up procedure and the closing procedure.
class App : public QObject, public AppState, public RootUrls, public ProgramControl {
    Q_OBJECT

public:
    static App& Instance();

    // The settings and run state come from AppState, the root URLs of the user's download servers
    // (RootAdr, NickName, SelectedRoot) from RootUrls.

    // The version text "Version X.Y.Z (Build N)" and the window title built from it.
    static QString VersionText(int major, int minor, int fix, int build);
    // The program's long version "X.Y.Z (Build N)", as the about box shows it.
    static QString LongVersionText(int major, int minor, int fix, int build);
    static QString WindowTitle(const QString& versionText);
    // The main window's place when centred on the available screen area; 20 pixels lower than the
    // exact centre. Negative offsets when the window is larger than the area.
    static QPoint CentredPosition(const QRect& availableArea, const QSize& windowSize);
    // The information window's left edge: 5 pixels left of the main window, possibly off screen.
    static int InfoWindowLeft(int mainWindowLeft, int infoWindowWidth);
    // The window wanted at the given place, made no larger than the area and moved the least to lie
    // inside it.
    static QRect KeptInside(const QRect& area, const QRect& window);
    // The part of a picture that covers a window of the given size: the picture's proportions kept,
    // the visible part centred, cropped on the side where the picture is relatively longer.
    static QRect BackgroundSourceRect(const QSize& pictureSize, const QSize& windowSize);

    // --- Events and operations ---
    void Event_Open();
    bool Event_CancelClose();
    bool DoClose();  // true: the close request is cancelled

    // A quit request of the program (quit command, main window closed, or a fatal workflow step):
    // runs the closing procedure and ends the event loop unless the user cancelled.
    // Returns true when the program is quitting.
    bool RequestQuit() override;
    bool IsQuitting() const override { return Quitter; }
    RootUrls& Roots() override { return *this; }

    bool _AidePreferences_Action();
    bool _AideApropos_Action();
    bool _FilePrtOptions_Action();
    bool _FileImportEdKey_Action();
    bool _AideHelp_Action();
    bool _MenuShowHideTools_Action();
    bool _MenuCheckUpdate_Action();

    void ReadPreferences();
    bool WritePreferences() override;
    // Shows the message for the error code of the last operation on the file at path, in the interface
    // language; true when the code is 0 (nothing shown).
    bool CheckFileError(const QString& path, int errorCode);
    void PrinterSetUp();
    void DefaultPrinter();
    // The page values of the printer in the orientation in force; false when no printer answers.
    bool TakePrinterMetrics();
    // The 72-dots-per-inch page of the orientation in force, for when no printer answers.
    void UseFallbackPrinterMetrics();
    void UpdateMenus();
    void SetBgkPicture(const QPixmap& picture, QWidget* window);
    void DoPrefs();
    void GetNetworkInterface();
    bool DoHelp();
    // Opens the manual of the bundle whose executable lies in executableFolder with the system's program
    // for PDF files; when it is missing or cannot be opened, says so and opens the web manual instead.
    static void OpenManual(const QString& executableFolder);
    // Starts the program's own updater with the settings SparkleModule holds, showing what start-up has
    // to say (a missing component, the advice before the check at start, the updater's failure).
    void StartSelfUpdate();

    // Pictures of the program's resources, loaded on first use and kept; null while missing.
    QPixmap ADog();
    QPixmap Icon128();

    // The program's resources folder ("Contents/Resources/" two levels above the executable).
    static QString ResourcesFolder();
    // The icon of the program's windows: the logo of the resources folder given, otherwise the desktop
    // theme's icon of the program.
    static QIcon WindowIcon(const QString& resourcesFolder);

private:
    App() = default;
    // The about box, filled with what it shows of the program.
    AboutDlg& AboutBox();
    QPixmap LoadResourcePicture(QPixmap& cache, const QString& fileName);

    QPixmap dogPicture_;
    QPixmap iconPicture_;
};
