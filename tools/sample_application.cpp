/*
 * Puts the main window into a fixed sample state and shows it, without the program's start-up. It
 * sets the window's fields and texts, loads the sample Info.plist text into the editor, runs
 * SetUpInfoPLIST, then sets which buttons are enabled.
 */
#include "sample_application.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/app.h"
#include "build_version.h"
#include "logic/l10n/tamsel_basic.h"
#include "ui/main_menu_bar.h"
#include "ui/main_window/main_window.h"
#include "ui/text_area.h"

namespace sample {

namespace {

// The bundle name and version strings match kName and kVersion.
const char* const kInfoPlist =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\">\n"
    "<dict>\n"
    "\t<key>CFBundleExecutable</key>\n"
    "\t<string>Pocket Ledger</string>\n"
    "\t<key>CFBundleIdentifier</key>\n"
    "\t<string>com.example.pocketledger</string>\n"
    "\t<key>CFBundleName</key>\n"
    "\t<string>Pocket Ledger</string>\n"
    "\t<key>CFBundlePackageType</key>\n"
    "\t<string>APPL</string>\n"
    "\t<key>CFBundleShortVersionString</key>\n"
    "\t<string>2.4.1</string>\n"
    "\t<key>CFBundleVersion</key>\n"
    "\t<string>2.4.1</string>\n"
    "</dict>\n"
    "</plist>\n";

}  // namespace

void ShowInfoPlistUnderReview(MW& mw) {
    TamselBasic::StrBBB = kRoot;
    // The tools menu is never shown to the user.
    MainMenuBar::Instance().Item("MenuTools")->setVisible(false);
    mw.setWindowTitle(App::WindowTitle(App::VersionText(BuildVersion::kMajor, BuildVersion::kMinor,
                                                        BuildVersion::kFix, BuildVersion::kBuild)));
    mw.CanChange = false;
    mw.PrgName = kName;
    mw.PrgNameSS = mw.PrgName;
    // "Pocket Ledger" becomes "Pocket_Ledger", the text put in the folder name field.
    mw.PrgNameSS.replace(' ', '_');
    mw.Version = kVersion;
    mw.gEdit = Stage::InfoPlist;
    mw.STNameVersion->setText(mw.PrgName + " Version " + mw.Version);
    mw.EFFolderName->setText(mw.PrgNameSS);
    mw.EditField2->SetText(kInfoPlist);
    // Runs only after the name, version, stage and plist text above are set.
    mw.SetUpInfoPLIST();
    // Set after SetUpInfoPLIST, so these enabled states are the ones the shown window has.
    mw.EFFolderName->setEnabled(true);
    mw.PBChangeMainUrl->setEnabled(true);
    mw.PBSave->setEnabled(true);
    mw.PBUpdate->setEnabled(false);
    mw.show();
}

}  // namespace sample
