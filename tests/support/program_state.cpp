/*
 * Lets each test start from the program state that held when the test process began. The
 * ProgramState constructor hands the program's global variables to Keep, grouped by the module
 * that declares them. Restore resets the update module's object and the preferred-languages
 * source, then calls each entry of restores_ in order.
 */
#include "support/program_state.h"

#include <QApplication>

#include "logic/l10n/auto_lang_module.h"
#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/language_events.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/archive.h"
#include "logic/selfupdate/sparkle_module.h"
#include "logic/spelling/spell_checker.h"

namespace support {

void UseTheBuiltProgram() {
    // Otherwise Qt would quit the application when a test closes its last window.
    QApplication::setQuitOnLastWindowClosed(false);
    // Points the update module at the executable inside the bundle folder that the build defines.
    SparkleModule::ProgramExecutablePath =
        QStringLiteral(FEEDSMITH_BUNDLE_DIR "/Contents/MacOS/Feedsmith_II");
}

ProgramState::ProgramState() {
    {
        using namespace TamselBasic;
        // The namespace in force decides which module's variable a name means, so LangageInForce
        // is kept separately in three of these blocks.
        Keep(Langage, LangageInForce, PaperScaling, MWLeft, MWTop, StrAAA, StrBBB, StrPlistPath, StrPlistKey,
             ServerNickName, WebFolder, SparkleFolderItemIsKnown, SparkleFolderPath, SignatureChoice,
             OKPressed, CancelPressed, AbortPressed, RetryPressed, IgnorePressed, YesPressed, NoPressed,
             PBHeight);
        Keep(VantorSiteMail, HelpFileName, URLHelpFileName, VantorSiteURL, STCopyrightText, AboutStr,
             AuthorName);
        Keep(StrUpDateSource, AboutDlgTitle, PrefsDlgTitle, FrenchLangage, GermanLangage, EnglishLangage,
             AutomaticLangage, STLangageText, STVersionText, STLocalIPText, STUpdateText, STOrientationText,
             CBOrientationPortrait, CBOrientationLandscape, UnableToOpenFile, LookFileOnTheWeb,
             StrDestDoesNotExistError, StrFileNotFound, StrAccessDenied, StrNotEnoughMemory, StrFileInUse,
             StrInvalidName, Warning, ReadFileError, WriteFileError, UnKnownError, StrOk, StrCancel,
             LastWarningBeforeLiving, StrWelcome, StrToStart, StrSparkleInstallOk, StrSparkleAlereadyThere,
             StrAbetterHTML, StrNextApp, StrNotAnApp, StrFindSparkle, StrWhereIsSparkle);
    }
    {
        using namespace Brisvane_II_Module;
        Keep(LangageInForce, StrHint, StrDone, StrErrorA, StrErrorB, StrCannotFoundSparkle, StrCheckVersion,
             StrNowDiffVer);
    }
    Keep(AutoLangModule::Automatic, AutoLangModule::AutoLangage);
    {
        using namespace SparkleModule;
        Keep(CheckAtStart, gSparkleOn, AppAbsolutePath, LangageInForce, StrSparkleInitError,
             StrWarningForUpdate, StrNotWebConnected, StrErrorInCompression, SettingsFolder, QuitProgram,
             ProgramExecutablePath, ExtraTrustedCertificates, ShowCheckUpdateItem, UpdaterUserInteraction);
    }
    Keep(l10n::LanguageEvents::Instance().applied, spelling::DictionaryFolders, release::DittoProgram);
}

void ProgramState::Restore() const {
    // Reset before the kept values are put back.
    SparkleModule::Sparkle.reset();  // with its windows
    AutoLangModule::SetPreferredLanguagesSource({});
    for (const auto& restore : restores_) restore();
}

}  // namespace support
