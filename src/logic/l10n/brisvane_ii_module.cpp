/*
 * Fills this module's interface strings from fixed tables that hold the English, French and German
 * wording, in that order, and looks up window captions. SetLangageBrisvane_II sets LangageInForce
 * and writes StrHint and the single strings. Caption reads LangageInForce, so it returns nothing
 * until SetLangageBrisvane_II has been called with a known language. The tables are constant; the
 * strings they fill and LangageInForce are the state shared with the rest of the program.
 */
#include "logic/l10n/brisvane_ii_module.h"

#include "util/catalogue.h"

namespace Brisvane_II_Module {

namespace {

using catalogue::Entry;
using catalogue::Texts;

// This is the number of hint slots. kHints is sized by it, and StrHint is padded up to it, so a
// new hint needs both a table entry and a higher count.
constexpr int kHintCount = 14;

// clang-format off
const Texts kHints[kHintCount] = {
    {"Make sure your URL root is well defined.⏎"
     "Did you copy Sparkle.framework, generate_keys.rb and sign_update.rb in your Documents folder: Cocoa "
     "Sparkle: ?⏎",
     "Assurez-vous que votre URL racine est bien définie.⏎"
     "Avez vous placé Sparkle.framework, generate_keys.rb et sign_update.rb dans votre répertoire "
     "Documents:Sparkle Cocoa: ?⏎",
     "Stellen Sie sicher, dass Stamm-URL festgelegt ist.⏎"
     "Haben Sie Platz Sparkle.framework, generate_keys.rb und sign_update.rb in Ihrem Verzeichnis Dokumente: "
     "Sparkle Cocoa:⏎"},
    {"   If everything is OK, open an application.⏎",
     "    Si tout est Ok, ouvrez une application.⏎",
     "   Ist alles OK, eine Anwendung öffnen.⏎"},
    {"Analysis of the pList file:",
     "Analyse du fichier pList:",
     "Analyse der plist-Datei:"},
    {"Changing the pList file:",
     "Modification du fichier pList:",
     "Ändern der plist-Datei:"},
    {"Copy Sparkle.framework",
     "Copie du dossier Sparkle.framework:",
     "Kopiere Sparkle.framework Ordner:"},
    {"Checks existense of files generate_keys.rb, sign_update.rb, dsa_priv.pem and dsa_pub.pem",
     "Vérifie l'existense des fichiers generate_keys.rb, sign_update.rb, dsa_priv.pem et dsa_pub.pem:",
     "Prüft die existense Dateien generate_keys.rb, sign_update.rb, dsa_priv.pem und dsa_pub.pem:"},
    {"Copy the file dsa_pub.pem in the resources",
     "Copie dans les resources le fichier dsa_pub.pem:",
     "Kopieren in den resources-Datei dsa_pub.pem:"},
    {"   Make sure your URL directory and URL root is correct.⏎"
     "Check the other settings. If you change the URL or other directory settings, click the Update button.⏎"
     "this is done, click save.⏎",
     "    Assurez-vous que votre URL répertoire et l'URL racine sont correctes.⏎"
     "Vérifiez également les autres paramètres. Si vous changer l'URL répertoire ou d'autres paramètres, "
     "cliquez sur le bouton Mise à jour.⏎"
     "   Ceci fait, cliquez sur enregistrer.⏎",
     "   Stellen Sie sicher, dass URL-Verzeichnis und der Stamm-URL korrekt sind.⏎"
     "Überprüfen Sie auch die anderen Einstellungen. Wenn Sie die URL-Verzeichnis ändern oder andere "
     "Einstellungen, klicken Sie auf die Schaltfläche Aktualisieren ⏎"
     "   Dies ist, klicken Sie auf  Sichern.⏎"},
    {"   Select the version of Sparkle⏎",
     "   Choisissez la version de Sparkle⏎",
     "   Wählen Sie die Version von Sparkle⏎"},
    {"Creation of File ",
     "Création du fichier ",
     "Erstellen der Datei "},
    {"Creating signature:",
     "Création de la signature:",
     "Erstellen der Unterschrift:"},
    {"   Check .xml file and save.⏎",
     "   Vérifier le fichier .xml et enregistrer.⏎",
     "   Prüfen. Xml-Datei und Sichern.⏎"},
    {"   Check .html file and save.⏎",
     "   Vérifier le fichier .html et enregistrer.⏎",
     "   Prüfen Sie die Datei. Html und Sichern.⏎"},
    {"   Check the second .xml file and save.⏎",
     "   Vérifier le second fichier .xml et enregistrer.⏎",
     "   Prüfen. die zweite Xml-Datei und Sichern.⏎"},
};

// Each entry pairs the address of one module string with its three wordings. catalogue::Assign is
// handed the whole table together with the language.
const Entry kSingleTexts[] = {
    {&StrDone, {"Done.⏎", "Fait.⏎", "Fertig.⏎"}},
    {&StrErrorA,
     {"The Documents folder: Sparkle Cocoa: don't contains the files: generate_keys.rb and sign_update.rb..",
      "Le dossier Documents:Sparkle Cocoa: ne contient pas les fichiers generate_keys.rb et sign_update.rb.",
      "Der Ordner Dokumente: Sparkle Cocoa: hat keine Dateien generate_keys.rb und sign_update.rb."}},
    {&StrErrorB,
     {"Files dsa_priv.pem and dsa_pub.mem don't have been created.",
      "Les fichiers dsa_priv.pem et dsa_pub.mem n'ont pu être créés.",
      "Die Dateien dsa_priv.pem und dsa_pub.mem konnten nicht geschaffen werden."}},
    {&StrCannotFoundSparkle,
     {"The folder Sparkle.framework was not found. Would you find it?",
      "Le dossier Sparkle.framework n'a pas été trouvé. Voulez-vous le rechercher ?",
      "Der Ordner Sparkle.framework wurde nicht gefunden. Möchten Sie suchen ?"}},
    {&StrCheckVersion,
     {"Check that the versions for Linux, Windows and Macintosh are of the form X.Y.Z, where X, Y and Z are "
      "numbers.⏎",
      "Vérifier que les versions pour Linux, Macintosh et Windows sont de la forme X.Y.Z, où X, Y et Z sont "
      "des nombres.⏎",
      "Überprüfen Sie, dass die Versionen für Linux, Windows und Macintosh von der Form X.Y.Z sind, wobei "
      "X, Y und Z-Nummern sind.⏎"}},
    {&StrNowDiffVer,
     {"⏎Linux and Windows versions can now be different from the Macintosh version.⏎",
      "⏎Les versions Linux et Windows peuvent maintenant être différentes de la version Macintosh.⏎",
      "⏎Linux-und Windows-Versionen kann nun anders sein als der Macintosh-Version.⏎"}},
};

// Ties a window's name to its caption in the three languages.
struct WindowTitle {
    const char* window;
    Texts texts;
};

// Caption compares window names exactly, with letter case counting. A window that is not listed
// gets an empty caption.
const WindowTitle kWindowTitles[] = {
    {"WInfos", {"Hints", "Rapport", "Bericht"}},
    {"WAskVersions", {"Ask for version numbers", "Demande les numéros de version",
                      "Anwendungs den Versionsnummern"}},
};
// clang-format on

}  // namespace

// StrHint is padded before the language is checked, so it holds at least kHintCount entries even
// when the call is refused, and indexing 0 to 13 below stays in range. Entries already present are
// kept.
void SetLangageBrisvane_II(int language) {
    while (StrHint.size() < kHintCount) StrHint.append(QString());

    // An unknown language leaves LangageInForce and every string as they were.
    if (!catalogue::IsLanguage(language)) return;

    // Recorded first, so that Caption answers in the same language as the texts written below.
    LangageInForce = language;
    for (int i = 0; i < kHintCount; ++i) StrHint[i] = catalogue::Text(kHints[i], language);
    catalogue::Assign(kSingleTexts, language);
}

// Once French is in force, "WInfos" gives "Rapport". Any name not in kWindowTitles, or a language
// that is not known, gives an empty string.
QString Caption(const QString& window) {
    if (!catalogue::IsLanguage(LangageInForce)) return {};
    for (const WindowTitle& title : kWindowTitles) {
        if (window == QLatin1String(title.window)) return catalogue::Text(title.texts, LangageInForce);
    }
    return {};
}

}  // namespace Brisvane_II_Module
