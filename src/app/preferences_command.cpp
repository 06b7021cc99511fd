/*
 * Runs the preferences dialog. It loads the dialog with the current settings and shows it modally.
 * On cancel it undoes any language change; on acceptance it copies the values back, reapplies the
 * printer orientation and metrics, and saves the preferences.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

#include "app/app.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/selfupdate/sparkle_module.h"
#include "platform/user_interaction.h"
#include "ui/preferences/preferences_dialog.h"

void App::DoPrefs() {
    PrefsDlg& dialog = PrefsDlg::Instance();
    // Cleared first so that an earlier acceptance does not count as this one.
    dialog.Ok = false;
    dialog.Longueur = Longueur;
    dialog.Unit = Unit;
    dialog.Orientation = Orientation;
    const int langageBefore = TamselBasic::Langage;
    dialog.EFRoot->setText(TamselBasic::StrBBB);
    dialog.CBUpdAtStart->setChecked(SparkleModule::CheckAtStart);
    // An unknown folder item empties the stored path as well as the field.
    if (!TamselBasic::SparkleFolderItemIsKnown) TamselBasic::SparkleFolderPath.clear();
    dialog.EFFramework->setText(TamselBasic::SparkleFolderPath);
    dialog.PPSignatures->setCurrentIndex(TamselBasic::SignatureChoice);
    dialog.SetPicture(Icon128());

    platform::UI().ShowModal(dialog);
    // The framework button may have ended the program; the closing procedure has saved the settings.
    if (IsQuitting()) return;

    if (!dialog.Ok) {
        // Automatic keeps what the last choice in the dialog made of it.
        TamselBasic::Langage = langageBefore;
        TamselBasic::SetLangage();
        return;
    }

    Longueur = dialog.Longueur;
    Scale = Longueur / 500;
    Unit = dialog.Unit;
    SparkleModule::CheckAtStart = dialog.CBUpdAtStart->isChecked();
    TamselBasic::SparkleFolderPath = dialog.EFFramework->text();
    // currentIndex is -1 when the popup has no current item; this keeps the stored choice at 0 or
    // above.
    TamselBasic::SignatureChoice = std::max(0, dialog.PPSignatures->currentIndex());
    Orientation = dialog.Orientation;
    UseTypedRoot(dialog.EFRoot->text());

    if (PrinterExist) {
        PtrSp->SetLandscape(Orientation == 2);
        if (!TakePrinterMetrics()) UseFallbackPrinterMetrics();  // the printer has gone away meanwhile
    } else {
        UseFallbackPrinterMetrics();
    }
    WritePreferences();
    // Resolution is per inch and an inch is 25.4 mm, so 72 gives about 2.83 pixels per millimetre.
    HPixelsPerMM = HorizontalResolution / 25.4;
    VPixelsPerMM = VerticalResolution / 25.4;
}
