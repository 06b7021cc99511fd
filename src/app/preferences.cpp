/*
 * Loads and saves the program's preferences in the settings file PrefFile. ReadPreferences reads
 * and parses the file, then copies each value into the application object and into the shared
 * TamselBasic and AutoLangModule state. It calls WritePreferences to create or rewrite the file
 * when the file is missing, could not be read, or has damaged root entries. WritePreferences
 * gathers the same values, plus the main window's current position, and replaces the file in one
 * atomic write. PreferencesFileInUse is raised while either method works on the file.
 */
#include <QFileInfo>

#include "app/app.h"
#include "logic/l10n/auto_lang_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/settings/settings_file.h"
#include "logic/settings/settings_reading.h"
#include "platform/user_interaction.h"
#include "ui/main_window/main_window.h"
#include "util/files.h"
#include "util/text_functions.h"

void App::ReadPreferences() {
    const settings::FileContent file = settings::ReadSettingsFile(PrefFile);
    switch (file.outcome) {
        case settings::FileReading::kRead: break;
        // A first run has no file, so writing the current values creates one.
        case settings::FileReading::kMissing: WritePreferences(); return;
        case settings::FileReading::kNotAFile:
        case settings::FileReading::kTooLarge:
            // Not read, as a file that could not be: the program goes on with its defaults.
            platform::ShowMessage(settings::RefusalText(file.outcome, PrefFile, TamselBasic::Langage),
                                  TamselBasic::Warning + " !", platform::MessageIcon::kCaution,
                                  platform::MessageButtons::kOk);
            WritePreferences();
            return;
        case settings::FileReading::kFailed:
            // CheckFileError reports the failure, and the values held so far are then written out.
            CheckFileError(PrefFile, file.errorCode);
            WritePreferences();
            return;
    }

    PreferencesFileInUse = true;
    const settings::ReadValues read = settings::Parse(file.bytes);
    Longueur = read.longueur;
    // Scale follows Longueur: a length of 1000 gives a scale of 2.
    Scale = Longueur / 500;
    Unit = read.unit;
    TamselBasic::Langage = read.langage;
    Orientation = read.orientation;
    TamselBasic::MWTop = read.mwTop;
    TamselBasic::MWLeft = read.mwLeft;
    // Root address, nickname and selected root are taken only when the file holds them; otherwise
    // the current ones stay.
    if (read.roots) {
        RootAdr = read.roots->RootAdr;
        NickName = read.roots->NickName;
        UseRoot(read.roots->SelectedRoot);
    }
    if (read.sparkleFolderKnown) TamselBasic::SparkleFolderItemIsKnown = *read.sparkleFolderKnown;
    if (read.sparkleFolderPath) TamselBasic::SparkleFolderPath = *read.sparkleFolderPath;
    // A file that names no signature choice means DSA. The choice is kept as its integer, which
    // DoPrefs uses as the index of the signatures popup and WritePreferences turns back into the
    // enum.
    TamselBasic::SignatureChoice = static_cast<int>(read.signatures.value_or(settings::Signatures::kDsa));

    if (read.rootsDamaged) {
        platform::ShowMessage(QFileInfo(PrefFile).fileName() + ". " + TamselBasic::ReadFileError,
                              TamselBasic::Warning + " !", platform::MessageIcon::kCaution,
                              platform::MessageButtons::kOk);
        // The rewrite happens after the values above are applied, so the new file keeps them.
        WritePreferences();
    }

    if (read.automatic) {
        AutoLangModule::Automatic = *read.automatic;
        if (AutoLangModule::Automatic) {
            // With automatic language on, the language read above gives way to the leading number
            // of the automatic language code.
            TamselBasic::Langage = text::LeadingInteger(AutoLangModule::kAutoLangage());
        }
    }
    PreferencesFileInUse = false;
}

bool App::WritePreferences() {
    if (PrefFile.isEmpty()) return false;  // start-up has not placed the settings file yet
    PreferencesFileInUse = true;

    settings::Values values;
    values.prefVersion = PrefVersion;
    values.longueur = Longueur;
    values.unit = Unit;
    values.langage = TamselBasic::Langage;
    values.orientation = Orientation;
    // The window's y and x are saved as its top and left, which ReadPreferences restores into
    // MWTop and MWLeft.
    const MW& mainWindow = MW::Instance();
    values.mwTop = mainWindow.y();
    values.mwLeft = mainWindow.x();
    // The application object itself is assigned as the roots value, so the root fields written
    // come from this object.
    values.roots = *this;
    values.sparkleFolderKnown = TamselBasic::SparkleFolderItemIsKnown;
    values.sparkleFolderPath = TamselBasic::SparkleFolderPath;
    values.automatic = AutoLangModule::Automatic;
    values.signatures = static_cast<settings::Signatures>(TamselBasic::SignatureChoice);

    // Only a successful atomic write clears PreferencesFileInUse and returns true; on an error
    // code the error is reported and false is returned.
    const int error = files::WriteFileAtomically(PrefFile, settings::Format(values));
    if (error != files::kNoError) {
        CheckFileError(PrefFile, error);
        return false;
    }
    PreferencesFileInUse = false;
    return true;
}
