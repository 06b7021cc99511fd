/*
 * Fills the program's shared interface strings for the language code in Langage and answers
 * caption lookups. SetLangage sets the language-independent strings on every call. Then, only for
 * a code that has texts, it assigns kTexts and the about text and records the code in
 * LangageInForce. The help names, button codes, plist strings and the two module catalogues
 * follow, and the windows are told last. Caption and the help suffix read LangageInForce, so they
 * stay in the last applied language, while InLanguage reads Langage. Each row holds its texts in
 * the order English, French, German, the order of the language codes.
 */
#include "logic/l10n/tamsel_basic.h"

#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/language_events.h"
#include "logic/selfupdate/sparkle_module.h"
#include "util/catalogue.h"
#include "util/text_functions.h"

namespace TamselBasic {

namespace {

using catalogue::Entry;
using catalogue::Texts;

// The maker's constants of this build.
const char* const kMakerSite = "https://www.vantor-software.example";
const char* const kMakerMail = "mailto:feedsmith@vantor-software.example";
const char* const kCopyright = "Copyright \u00a9 2009-2012 Vantor Software";
const char* const kAuthorName = "Jean Vantor";
// kProgramName is WebFolder, part of both help names and the end of the about menu caption.
const char* const kProgramName = "Feedsmith_II";

// clang-format off
const Entry kTexts[] = {
    {&StrUpDateSource, {"Source of the update", "Source de la mise à jour", "Quelle des Update"}},
    {&AboutDlgTitle, {"About ", "À propos de ", "Über"}},
    {&PrefsDlgTitle, {"Preferences", "Préférences", "Einstellungen"}},
    {&FrenchLangage, {"French", "Français", "Französisch"}},
    {&GermanLangage, {"German", "Allemand", "Deutsch"}},
    {&EnglishLangage, {"English", "Anglais", "Englisch"}},
    {&AutomaticLangage, {"Automatic", "Automatique", "Auto"}},
    {&STLangageText, {"Langage choice", "Choix du langage", "Auswahl der Sprache"}},
    {&STVersionText, {"Version ", "Version ", "Version"}},
    {&STLocalIPText, {"Local IP adress", "Adresse IP locale", "lokale IP-Adresse"}},
    {&STUpdateText, {"For updates, visit the site:", "Pour les mises à jour visiter le site:",
                     "Für die Aktualisierung der Website:"}},
    {&STOrientationText, {"Paper orientation", "Orientation du papier", "Ausrichtung des Papiers"}},
    {&CBOrientationPortrait, {"Portrait", "Portrait", "Portrait"}},
    {&CBOrientationLandscape, {"Landscape", "Paysage", "Landschaft"}},
    {&UnableToOpenFile, {"Unable to find file ", "Impossible de trouver le fichier ",
                         "Datei nicht gefunden"}},
    {&LookFileOnTheWeb, {"Try to locate the file on the web.", "Essai pour localiser le fichier sur le web.",
                         "Versuch, um die Datei auf dem Web."}},
    {&StrDestDoesNotExistError, {"Destination does not exist", "La destination n'existe pas",
                                 "Das Ziel ist nicht vorhanden"}},
    {&StrFileNotFound, {"File not found", "Fichier introuvable", "Datei nicht gefunden"}},
    {&StrAccessDenied, {"Access denied. Adjust your access right in folder ",
                        "Accès non autorisé. Ajuster vos droits d'accés dans le répertoire ",
                        "Zugriff verweigert. Anpassen der Zugriffsberechtigungen in das Verzeichnis"}},
    {&StrNotEnoughMemory, {"Out of memory", "Mémoire insuffisante", "Nicht genügend Speicher"}},
    {&StrFileInUse, {"File in use", "Fichier en cours d'utilisation", "Datei wird verwendet"}},
    {&StrInvalidName, {"Invalid name", "Nom invalide", "Ungültiger Name"}},
    {&Warning, {"Warning", "Attention", "Warnung"}},
    {&ReadFileError, {"Read error.", "Erreur de lecture.", "Fehler beim Lesen."}},
    {&WriteFileError, {"Write error.", "Erreur d'écriture.", "Fehler beim Schreiben."}},
    {&UnKnownError, {"Unknown error I/O ", "Erreur inconnue E/S ", "Unknown error I / O"}},
    {&StrOk, {"Ok", "Ok", "Ok"}},
    {&StrCancel, {"Cancel", "Annuler", "Abbrechen"}},
    {&LastWarningBeforeLiving, {"Do you want to save your changes ?",
                                "Voulez-vous enregistrer vos modifications ?",
                                "Wollen Sie die Änderungen gespeichert werden?"}},
    {&StrWelcome, {"Wellcome in", "Bienvenue dans", "Willkommen"}},
    {&StrToStart, {"Click in the window to start...", "Cliquez dans la fenêtre pour démarrer...",
                   "Klicken Sie im Fenster zu starten ..."}},
    {&StrSparkleInstallOk, {"The installation  of Sparkle.FrameWork in the application is successfull.",
                            "Installation  de Sparkle.FrameWork dans l'application est réussie.",
                            "Installation von Sparkle.FrameWork in der Anwendung erfolgreich ist."}},
    {&StrSparkleAlereadyThere, {"Sparkle.FrameWork was already installed.",
                                "Sparkle.FrameWork était déjà installé.",
                                "Sparkle.FrameWork war bereits installiert."}},
    {&StrAbetterHTML, {"You can make a better html file with an html editor.",
                       "Vous pouvez améliorer le fichier html avec un éditeur html.",
                       "Sie verbessern die HTML-Datei mit einem HTML-Editor."}},
    {&StrNextApp, {"You may now go to another application...", "Vous-pouvez traiter une autre application...",
                   "Sie verarbeiten können eine andere Anwendung..."}},
    {&StrNotAnApp, {" is not an application...", " n'est pas une application...", " ist keine Anwendung..."}},
    {&StrFindSparkle, {"Find the path of Sparkle.framework", "Trouvez le chemin de Sparkle.framework",
                       "Finden Sie den Ordnerpfad von Sparkle.framework"}},
    {&StrWhereIsSparkle, {"Where is Sparkle ?", "Où est Sparkle ?", "Où est Sparkle ?"}},
};

// The four lines of the about text; the blanks at their start belong to them.
const Texts kAboutLines[] = {
    {"     Feedsmith_II is a patch for an application (created by RealBasic) using Sparkle.framework v1.5b6 "
     "interface Cocoa (from Monkeybread Software).",
     "     Feedsmith_II est un utilitaire pour patcher une application (créée par RealBasic) employant "
     "Sparkle.framework v1.5b6 Cocoa interface (de Monkeybread Software).",
     "   Feedsmith_IIist ein Programm für eine Anwendung patcher (erstellt von REALbasic) verwendet "
     "Sparkle.framework v1.5b6 Cocoa (von Monkeybread Software)."},
    {"     Type F1 for access to the help file.", "     Tapez F1 fpour accéder au fichier d'aide.",
     "Geben Sie F1 fpour Zugriff in der Hilfe."},
    {"     Modificaion date: July 1 2012", "     Date de modification: 1 Juillet 2012",
     "Datum der Änderung: 1. Juli 2012"},
    {"     Creation date     : July 31 2009", "     Date de création       : 31 juillet 2009",
     "Erstellt: 31. Juli 2009"},
};

// Appended after kProgramName to both help names; the language is picked by LangageInForce, not
// Langage.
const Texts kHelpFileSuffix = {"English.pdf", "French.pdf", "German.pdf"};

// Caption scans these rows in order and returns the texts of the first row whose name equals the
// asked name exactly, case included.
struct CaptionRow {
    const char* name;  // the window, menu item, menu or control
    // In the order English, French, German, like every row of kTexts.
    Texts texts;
};

// The about menu item is built from AboutDlgTitle and is not in this table.
// The root URL dialog's entry is its title, LBRoot's its two column headings with a tab between them.
const CaptionRow kCaptions[] = {
    {"FichierMenu", {"&File", "&Fichier", "& Datei"}},
    {"FileImportEdKey", {"Import EdDSA key...", "Importer une clé EdDSA...", "EdDSA-Schlüssel importieren ..."}},
    {"FilePrtOptions", {"Printer options...", "Mise en page...", "Seite einrichten ..."}},
    {"EditMenu", {"Edit", "Édition", "Bearbeiten"}},
    {"AideMenu", {"Help", "Aide", "Hilfe"}},
    {"MenuTools", {"Tools", "Outils", "Extras"}},
    {"MenuShowHideTools", {"Show tools", "Montrer les outils", "Zeige die Werkzeuge"}},
    {"AidePreferences", {"Preferences...", "Préférences...", "Einstellungen ..."}},
    {"AideHelp", {"Feedsmith_II help...", "Aide de Feedsmith_II...", "Hilfe Feedsmith_II..."}},
    {"PBOpenApp",
     {"Open an application", "Ouvrir une application", "Öffnen einer Anwendung"}},
    {"PBUpdate", {"Update", "Mise à jour", "Aktualisieren"}},
    {"PBSave", {"Save", "Enregistrer", "Sichern"}},
    {"STFolderName", {"URL folder", "URL répertoire", "URL-Verzeichnis"}},
    {"PBChangeMainUrl",
     {"Change root URL", "Changer l'URL racine", "Verändern der URL Stamm"}},
    {"DlgRootUrlChange",
     {"Change root URL", "Changement d'URL racine", "Änderung der Stamm-URL"}},
    {"LBRoot",
     {"Root URL \tNickname", "URL racine \tSurnom", "URL Stamm\tSpitzname"}},
    {"STRootName", {"Root  URL", "URL racine", "URL Stamm"}},
};
// clang-format on

void ApplyLanguageBlock(int language) {
    // Each string that kTexts points at takes its text in this language.
    catalogue::Assign(kTexts, language);

    QStringList about;
    // The four lines are joined by text::kLineEnd, with none after the last.
    for (const Texts& line : kAboutLines) about << catalogue::Text(line, language);
    AboutStr = about.join(text::kLineEnd);

    // Recorded only here, after the texts, so LangageInForce always names a language whose texts
    // have been assigned.
    LangageInForce = language;
}

}  // namespace

void SetLangage() {
    // These are set on every call, whatever the code.
    VantorSiteMail = QString::fromUtf8(kMakerMail);
    WebFolder = QString::fromUtf8(kProgramName);
    // Reset to the base name on each call, so the suffix below is added once. For French,
    // HelpFileName becomes "MacHelp" + "Feedsmith_II" + "French.pdf", that is
    // "MacHelpFeedsmith_IIFrench.pdf", and URLHelpFileName ends in
    // "/Contents/Feedsmith_II/MacHelpFeedsmith_IIFrench.pdf".
    HelpFileName = QStringLiteral("MacHelp");
    URLHelpFileName = QString::fromUtf8(kMakerSite) + "/Contents/" + WebFolder + "/MacHelp";
    VantorSiteURL = QString::fromUtf8(kMakerSite) + "/index.html";
    AuthorName = QString::fromUtf8(kAuthorName);
    STCopyrightText = QString::fromUtf8(kCopyright);

    // A code with no texts skips the block. That leaves the texts, the about text and
    // LangageInForce of the previous language, or -1 and null strings before any language.
    if (catalogue::IsLanguage(Langage)) ApplyLanguageBlock(Langage);
    // Rebuilt on every call from the names above. A code without texts keeps the texts of the language in
    // force, so the help names keep naming that language's manual.
    if (catalogue::IsLanguage(LangageInForce)) {
        // When no language has ever been in force, neither help name gets a suffix, so
        // HelpFileName stays "MacHelp".
        const QString helpSuffix = kProgramName + catalogue::Text(kHelpFileSuffix, LangageInForce);
        HelpFileName += helpSuffix;
        URLHelpFileName += helpSuffix;
    }

    // Fixed codes 1 to 7, assigned again on each call.
    OKPressed = 1;
    CancelPressed = 2;
    AbortPressed = 3;
    RetryPressed = 4;
    IgnorePressed = 5;
    YesPressed = 6;
    NoPressed = 7;
    PBHeight = 20;
    // The key line starts with three blanks of indent.
    StrPlistKey = QStringLiteral("   <key>SUFeedURL</key>");
    // Feeds and releases are fetched over TLS: a plain-HTTP feed would let the network feed the updater.
    StrPlistPath = QStringLiteral("https://aaa/");

    // The two module catalogues are given Langage, not LangageInForce, and each one handles that
    // code as given.
    SparkleModule::SetLangageSparkle(Langage);
    // StrAAA goes back to kDefaultRoot each time a language is applied.
    StrAAA = kDefaultRoot;
    Brisvane_II_Module::SetLangageBrisvane_II(Langage);

    // This comes last, so every window that re-captions itself reads strings that are already
    // filled. It also sets applied, which later FollowLanguage calls check to apply at once.
    l10n::LanguageEvents::Instance().NotifyLanguageApplied();
}

void ApplyLanguage(int language) {
    // Langage changes even for a code without texts; LangageInForce then keeps the previous
    // language.
    Langage = language;
    SetLangage();
}

// Reads Langage, the code last asked for, unlike Caption, which reads LangageInForce.
QString InLanguage(const catalogue::Texts& texts) { return catalogue::Text(texts, Langage); }

QString Caption(const QString& name) {
    // Before any language was applied there is no caption at all.
    if (!catalogue::IsLanguage(LangageInForce)) return {};
    // This caption is built rather than looked up. In English, "About " + " " + "Feedsmith_II" +
    // "..." gives "About  Feedsmith_II..." with two blanks; in German it gives "Über
    // Feedsmith_II...".
    if (name == QLatin1String("AideApropos")) return AboutDlgTitle + " " + kProgramName + "...";
    for (const CaptionRow& caption : kCaptions) {
        if (name == QLatin1String(caption.name)) return catalogue::Text(caption.texts, LangageInForce);
    }
    // An unknown name gives a null string, the same as when no language is in force.
    return {};
}

}  // namespace TamselBasic
