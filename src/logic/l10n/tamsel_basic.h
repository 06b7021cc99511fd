#pragma once

#include <QString>

#include "util/catalogue.h"

// The program's shared state and its interface strings. Every string here is filled for the
// language in force by SetLangage; windows and messages read them when they show them.
namespace TamselBasic {

// --- Shared state ---
inline int Langage = 0;          // 0 English, 1 French, 2 German
inline int LangageInForce = -1;  // the language of the texts below and of the captions; -1 before any
inline bool PaperScaling = false;
inline int MWLeft = 0;
inline int MWTop = 0;
inline const QString kDefaultRoot = QStringLiteral("mySite/");
inline QString StrAAA;          // default root URL
inline QString StrBBB;          // root URL in use
inline QString StrPlistPath;    // feed address template: scheme prefix followed by "aaa/"
inline QString StrPlistKey;     // the SUFeedURL key line of an Info.plist
inline QString ServerNickName;  // nickname of the root URL in use
inline QString WebFolder;
inline bool SparkleFolderItemIsKnown = false;
inline QString SparkleFolderPath;  // the Sparkle.framework folder, ending with "/"
inline int SignatureChoice = 0;    // the release's signatures, a settings::Signatures: DSA, both, EdDSA
inline int OKPressed = 0;
inline int CancelPressed = 0;
inline int AbortPressed = 0;
inline int RetryPressed = 0;
inline int IgnorePressed = 0;
inline int YesPressed = 0;
inline int NoPressed = 0;
inline int PBHeight = 0;

// --- Language-independent catalogue entries ---
inline QString VantorSiteMail;
inline QString HelpFileName;
inline QString URLHelpFileName;
inline QString VantorSiteURL;
inline QString STCopyrightText;
inline QString AboutStr;
inline QString AuthorName;  // shown as the mail link of the about box

// --- Per-language catalogue entries ---
inline QString StrUpDateSource;
inline QString AboutDlgTitle;
inline QString PrefsDlgTitle;
inline QString FrenchLangage;
inline QString GermanLangage;
inline QString EnglishLangage;
inline QString AutomaticLangage;
inline QString STLangageText;
inline QString STVersionText;
inline QString STLocalIPText;
inline QString STUpdateText;
inline QString STOrientationText;
inline QString CBOrientationPortrait;
inline QString CBOrientationLandscape;
inline QString UnableToOpenFile;
inline QString LookFileOnTheWeb;
inline QString StrDestDoesNotExistError;
inline QString StrFileNotFound;
inline QString StrAccessDenied;
inline QString StrNotEnoughMemory;
inline QString StrFileInUse;
inline QString StrInvalidName;
inline QString Warning;
inline QString ReadFileError;
inline QString WriteFileError;
inline QString UnKnownError;
inline QString StrOk;
inline QString StrCancel;
inline QString LastWarningBeforeLiving;
inline QString StrWelcome;
inline QString StrToStart;
inline QString StrSparkleInstallOk;
inline QString StrSparkleAlereadyThere;
inline QString StrAbetterHTML;
inline QString StrNextApp;
inline QString StrNotAnApp;
inline QString StrFindSparkle;
inline QString StrWhereIsSparkle;

// Applies Langage to the whole interface: fills the strings of every catalogue, then tells the windows,
// which put their captions in the new language (l10n::LanguageEvents).
void SetLangage();
// Makes language the one in force and applies it.
void ApplyLanguage(int language);

// The caption of the window, menu, menu item or control of that name in the language in force; null when
// no language is in force or the name has no caption here.
QString Caption(const QString& name);

// A row of texts in the three languages, in the language in force.
QString InLanguage(const catalogue::Texts& texts);

}  // namespace TamselBasic
