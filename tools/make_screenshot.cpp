// Renders the program's main window, with an application's Info.plist under review, into a PNG for the
// software centres' metainfo. The window is filled directly rather than through the start-up, which
// shows the splash and looks at the network: the build must neither wait nor read the settings of the
// user who builds.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

#include "app/app.h"
#include "build_version.h"
#include "logic/l10n/tamsel_basic.h"
#include "ui/main_menu_bar.h"
#include "ui/main_window/main_window.h"
#include "ui/text_area.h"

namespace {

const char* const kSamplePlist =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\">\n"
    "<dict>\n"
    "\t<key>CFBundleExecutable</key>\n"
    "\t<string>Pocket Ledger</string>\n"
    "\t<key>CFBundleIdentifier</key>\n"
    "\t<string>com.example.pocketledger</string>\n"
    "\t<key>CFBundlePackageType</key>\n"
    "\t<string>APPL</string>\n"
    "\t<key>CFBundleVersion</key>\n"
    "\t<string>2.4.1</string>\n"
    "</dict>\n"
    "</plist>\n";

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_screenshot <picture.png>\n");
        return 2;
    }
    TamselBasic::Langage = 0;
    TamselBasic::SetLangage();
    TamselBasic::StrBBB = QStringLiteral("www.example.com/downloads/");

    MW& mw = MW::Instance();
    MainMenuBar::Instance().Item("MenuTools")->setVisible(false);
    mw.setWindowTitle(App::WindowTitle(App::VersionText(BuildVersion::kMajor, BuildVersion::kMinor,
                                                        BuildVersion::kFix, BuildVersion::kBuild)));
    mw.PrgName = QStringLiteral("Pocket Ledger");
    mw.PrgNameSS = QStringLiteral("Pocket_Ledger");
    mw.Version = QStringLiteral("2.4.1");
    mw.gEdit = Stage::InfoPlist;
    mw.STNameVersion->setText(mw.PrgName + " Version " + mw.Version);
    mw.EFFolderName->setText(mw.PrgNameSS);
    mw.EditField2->SetText(kSamplePlist);
    mw.SetUpInfoPLIST();
    mw.EFFolderName->setEnabled(true);
    mw.PBChangeMainUrl->setEnabled(true);
    mw.PBSave->setEnabled(true);
    mw.show();

    if (!mw.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
