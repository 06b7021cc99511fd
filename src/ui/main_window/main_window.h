#pragma once

#include <QDateTime>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include "logic/bundle/open_plan.h"
#include "logic/release/release_plan.h"
#include "platform/shell.h"
#include "util/files.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TextArea;

// The release stages that MW::gEdit holds.
namespace Stage {
inline constexpr int None = 0;          // no bundle opened yet
inline constexpr int InfoPlist = 1;     // the bundle's Info.plist under review
inline constexpr int FirstFeed = 2;     // the appcast feed under review
inline constexpr int SecondFeed = 3;    // the second feed under review
inline constexpr int ReleaseNotes = 4;  // the release-notes page under review
}  // namespace Stage

// The main window: its buttons drive the patch workflow and the release, its large text area shows
// the text under review, and its properties hold the state of the bundle being processed.
class MW : public QMainWindow {
    Q_OBJECT

public:
    static MW& Instance();
    static bool Exists();

    // --- Controls, in keyboard focus order ---
    QPushButton* PBOpenApp = nullptr;
    TextArea* EditField1 = nullptr;  // the text under review
    QLabel* STNameVersion = nullptr;
    QLineEdit* EFFolderName = nullptr;  // release folder name on the server
    QLabel* STFolderName = nullptr;     // widens to fit its caption; DoResize follows it
    QLabel* STURLPath = nullptr;
    QPushButton* PBChangeMainUrl = nullptr;
    TextArea* EditField2 = nullptr;  // hidden: the Info.plist text as read, old Sparkle keys removed
    QPushButton* PBUpdate = nullptr;
    QPushButton* PBSave = nullptr;
    TextArea* EFXMLMod2 = nullptr;      // hidden: template of the first feed
    TextArea* EFDescription = nullptr;  // hidden: template of the release-notes page
    TextArea* EFXMLMod1 = nullptr;      // hidden: template of the second feed

    // --- Patch state ---
    bool CanChange = false;
    QString PrgName;
    QString FolderPLIST;  // the bundle's Contents/Info.plist
    QString Version;
    QString BundleVersion;  // CFBundleVersion as it stands, for the first feed
    QString XXXXXXChange;
    QString VVVVVVChange;
    QString DDDDDDChange;
    QString YYYYYYChange;
    QString ZZZZZZChange;
    QString AAAAAAChange;
    QString LLLLLLChange;
    int gEdit = Stage::None;  // release stage
    QString AppFolderItem;    // the chosen bundle, a folder path ending with "/"
    QString Result;           // standard output of the last command that succeeded
    QString AllHints;         // the whole report
    QString PrgNameSS;
    QString AllVersions;
    QDateTime ReleaseDate;     // the feeds' date, fixed when the release's files begin
    QStringList ReleaseFiles;  // the files the release under way has written, in order
    // The new archive, under a temporary name until the first feed's Save puts it in place with the feed
    // that gives its length and signature; empty when there is none.
    QString NewArchive;
    files::StagedFiles PendingRelease;

    // --- Operations ---
    void DoResize();
    void AddText(const QString& text, bool highlight);
    // Empties the report and writes its first two hints, as at start and after a release.
    void StartReport();
    void SetUpInfoPLIST();
    // Shows the folder chooser for the Sparkle.framework folder; folder receives the choice or "".
    bool GetPathOfSparkFrame(QString& folder);
    // Archives the bundle as NewArchive, staged in PendingRelease under its release name; returns its
    // length, empty when there is none, the user then told why.
    QString ZipAppFile(const QString& suffix);
    // Archives the bundle under a temporary name beside the release archive; returns its path, empty when
    // there is none.
    QString CompressFile(const QString& suffix);
    // The release of the opened bundle, from the window's state and the root and Sparkle folder in use.
    release::ReleasePlan ReleasePlan() const;
    // Runs one command line with the shell and waits; on success Result holds its standard output.
    // Returns the exit status (non-zero also when the command could not be started).
    int Execute(const QString& command);
    // The same, with all that the command wrote.
    platform::ShellResult RunCommand(const QString& command);
    // Signs NewArchive with the signing script, or in-process with the private key of the Sparkle folder
    // when the script gives no signature that verifies with the application's public key; returns the
    // signature, empty when no signature verifies, the user then told why.
    QString SignReleaseArchive();
    // The EdDSA signature of the new archive, checked with the bundle's key; empty, said why, on failure.
    QString SignReleaseArchiveEdDsa();
    // Whether the release can be signed with EdDSA when it is to be (the key made when first needed, for
    // a bundle that names none yet; never another than the bundle's); tell: say why not.
    bool EdKeyReadyForRelease(bool tell);
    // Makes sure the Sparkle folder is known, asking for it until it is or the user gives up; the program
    // quits when it is not, as it cannot work without one.
    void CheckSparkleFolderPath();
    // The same without quitting: whether the folder is known.
    bool FindSparkleFolder();

    // --- Handlers ---
    // "Open an application"; with a bundle given, that one is opened and the chooser is not shown.
    void PBOpenApp_Action(const QString& givenBundle = {});
    // Opens the bundle as "Open an application" does once the window shows, as it does after the splash;
    // at once when it is visible already.
    void OpenOnceShown(const QString& bundle);
    void EFFolderName_TextChange();
    void PBChangeMainUrl_Action();
    void PBUpdate_Action();
    void PBSave_Action();

    // The size that the layout rules work on: the window without its menu bar.
    QSize ContentSize() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MW();
    // The captions of the controls in the language in force.
    void ApplyCaptions();
    // Puts the key files beside the bundle and the public key into it.
    void AddPubKey(const install::OpenPlan& plan);
    // The open step's DSA keys: the key pair made where missing, the public key put into the bundle; false
    // when the program stops for want of them.
    bool EnsureDsaKeys(const install::OpenPlan& plan);
    // Opens the bundle given at start, once the events of the moment are handled.
    void OpenGivenBundle();
    // Shows the message of a situation the workflow cannot go on from, and quits the program.
    void StopProgram(const QString& message);
    // The placeholder values of the release texts that come from the addresses.
    void ComputePlaceholderValues(const release::FeedValues& values);
    // The texts of release stages 2 to 4 into EditField1.
    void GenerateReleaseText();

    QWidget* content_ = nullptr;
    QString bundleToOpen_;  // given at start, opened once the window shows
};
