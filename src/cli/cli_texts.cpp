#include "cli/cli_texts.h"

#include "util/catalogue.h"

namespace cli {

namespace {

struct Row {
    Text text;
    catalogue::Texts texts;
};

const Row kTexts[] = {
    {Text::Usage,
     {"Usage: Feedsmith_II [--help | --version]\n"
      "       Feedsmith_II release BUNDLE [options]\n"
      "\n"
      "Without arguments the program opens its windows.\n"
      "\n"
      "release makes the release files of an application bundle that the windows have already prepared\n"
      "(opened once): the archive and its signature beside the bundle, the bundle's Info.plist with the\n"
      "feed address, the appcast feed, the second feed and the release-notes page.\n"
      "\n"
      "Options (the defaults come from the settings file):\n"
      "  --folder NAME              the release folder on the server (default: the program's name)\n"
      "  --root URL                 the root URL (default: the one in use)\n"
      "  --nickname NAME            the root URL's nickname on the release-notes page\n"
      "  --version-linux VERSION    the Linux version (default: the Mac version)\n"
      "  --version-windows VERSION  the Windows version (default: the Mac version)\n"
      "  --sparkle FOLDER           the Sparkle.framework folder or the Sparkle Cocoa folder above it\n"
      "  --settings FILE            another settings file\n"
      "  --language en|fr|de        the language of the messages and the release-notes page\n"
      "  --dry-run                  print what would be written and write nothing\n"
      "  --help, --version          this text, the program's version\n",
      "Usage : Feedsmith_II [--help | --version]\n"
      "        Feedsmith_II release PAQUET [options]\n"
      "\n"
      "Sans arguments, le programme ouvre ses fenêtres.\n"
      "\n"
      "release crée les fichiers de diffusion d'un paquet d'application déjà préparé dans les fenêtres\n"
      "(ouvert une fois) : l'archive et sa signature à côté du paquet, le fichier Info.plist du paquet avec\n"
      "l'adresse du flux, le flux appcast, le second flux et la page des notes de version.\n"
      "\n"
      "Options (les valeurs par défaut viennent du fichier de réglages) :\n"
      "  --folder NOM               le dossier de diffusion sur le serveur (par défaut : le nom du "
      "programme)\n"
      "  --root URL                 l'URL racine (par défaut : celle en usage)\n"
      "  --nickname NOM             le surnom de l'URL racine sur la page des notes de version\n"
      "  --version-linux VERSION    la version Linux (par défaut : la version Mac)\n"
      "  --version-windows VERSION  la version Windows (par défaut : la version Mac)\n"
      "  --sparkle DOSSIER          le dossier Sparkle.framework ou le dossier Sparkle Cocoa qui le "
      "contient\n"
      "  --settings FICHIER         un autre fichier de réglages\n"
      "  --language en|fr|de        la langue des messages et de la page des notes de version\n"
      "  --dry-run                  affiche ce qui serait écrit, sans rien écrire\n"
      "  --help, --version          ce texte, la version du programme\n",
      "Aufruf: Feedsmith_II [--help | --version]\n"
      "        Feedsmith_II release PAKET [Optionen]\n"
      "\n"
      "Ohne Argumente öffnet das Programm seine Fenster.\n"
      "\n"
      "release erstellt die Dateien eines Release für ein Programmpaket, das in den Fenstern schon\n"
      "vorbereitet (einmal geöffnet) wurde: das Archiv und seine Signatur neben dem Paket, die Info.plist\n"
      "des Pakets mit der Feed-Adresse, den Appcast-Feed, den zweiten Feed und die Seite der "
      "Versionshinweise.\n"
      "\n"
      "Optionen (die Vorgaben stammen aus der Einstellungsdatei):\n"
      "  --folder NAME              der Release-Ordner auf dem Server (Vorgabe: der Name des Programms)\n"
      "  --root URL                 der Stamm-URL (Vorgabe: der verwendete)\n"
      "  --nickname NAME            der Spitzname des Stamm-URL auf der Seite der Versionshinweise\n"
      "  --version-linux VERSION    die Linux-Version (Vorgabe: die Mac-Version)\n"
      "  --version-windows VERSION  die Windows-Version (Vorgabe: die Mac-Version)\n"
      "  --sparkle ORDNER           der Ordner Sparkle.framework oder der Ordner Sparkle Cocoa darüber\n"
      "  --settings DATEI           eine andere Einstellungsdatei\n"
      "  --language en|fr|de        die Sprache der Meldungen und der Seite der Versionshinweise\n"
      "  --dry-run                  zeigt, was geschrieben würde, und schreibt nichts\n"
      "  --help, --version          dieser Text, die Version des Programms\n"}},
    {Text::UnknownOption,
     {"Unknown option: %1 (see --help).", "Option inconnue : %1 (voir --help).",
      "Unbekannte Option: %1 (siehe --help)."}},
    {Text::MissingValue,
     {"The option %1 needs a value.", "L'option %1 demande une valeur.",
      "Die Option %1 braucht einen Wert."}},
    {Text::ExtraArgument,
     {"Unexpected argument: %1 (one bundle at a time).", "Argument inattendu : %1 (un paquet à la fois).",
      "Unerwartetes Argument: %1 (ein Paket auf einmal)."}},
    {Text::MissingBundle,
     {"Name the application bundle to release (see --help).",
      "Nommez le paquet d'application à diffuser (voir --help).",
      "Nennen Sie das Programmpaket für das Release (siehe --help)."}},
    {Text::UnknownLanguage,
     {"Unknown language: %1 (en, fr or de).", "Langue inconnue : %1 (en, fr ou de).",
      "Unbekannte Sprache: %1 (en, fr oder de)."}},
    {Text::UnreadableSettings,
     {"The settings file %1 cannot be read.", "Le fichier de réglages %1 ne peut pas être lu.",
      "Die Einstellungsdatei %1 kann nicht gelesen werden."}},
    {Text::NoSuchBundle, {"%1 does not exist.", "%1 n'existe pas.", "%1 existiert nicht."}},
    {Text::NotPrepared,
     {"%1 is not prepared for updates: its resources lack the public key dsa_pub.pem. Open it once with "
      "Feedsmith_II's windows.",
      "%1 n'est pas préparé pour les mises à jour : ses ressources n'ont pas la clé publique dsa_pub.pem. "
      "Ouvrez-le une fois dans les fenêtres de Feedsmith_II.",
      "%1 ist nicht für Updates vorbereitet: Seinen Ressourcen fehlt der öffentliche Schlüssel dsa_pub.pem. "
      "Öffnen Sie es einmal in den Fenstern von Feedsmith_II."}},
    {Text::NoSparkleFolder,
     {"The Sparkle.framework folder is not known: name it with --sparkle, or choose it once in the windows.",
      "Le dossier Sparkle.framework n'est pas connu : nommez-le avec --sparkle, ou choisissez-le une fois "
      "dans les fenêtres.",
      "Der Ordner Sparkle.framework ist nicht bekannt: Nennen Sie ihn mit --sparkle, oder wählen Sie ihn "
      "einmal in den Fenstern."}},
    {Text::NoSigningFiles,
     {"The folder %1 lacks sign_update.rb or the private key dsa_priv.pem.",
      "Il manque sign_update.rb ou la clé privée dsa_priv.pem dans le dossier %1.",
      "Im Ordner %1 fehlt sign_update.rb oder der private Schlüssel dsa_priv.pem."}},
    {Text::SigningFailed,
     {"The signing script failed (exit status %1).", "Le script de signature a échoué (code de sortie %1).",
      "Das Signaturskript ist gescheitert (Exit-Status %1)."}},
    {Text::WouldWrite, {"Would write %1", "Écrirait %1", "Würde %1 schreiben"}},
    {Text::Written, {"Written: %1", "Écrit : %1", "Geschrieben: %1"}},
    {Text::Unchanged, {"Unchanged: %1", "Inchangé : %1", "Unverändert: %1"}},
    {Text::ReleaseReady,
     {"The release is ready in %1", "La diffusion est prête dans %1", "Das Release ist fertig in %1"}},
    {Text::ReleaseFailed,
     {"The release is not complete; the feeds have not been written.",
      "La diffusion n'est pas complète ; les flux n'ont pas été écrits.",
      "Das Release ist nicht vollständig; die Feeds wurden nicht geschrieben."}},
    {Text::ReleaseIncomplete,
     {"The release is not complete: not every file could be written.",
      "La diffusion n'est pas complète : tous les fichiers n'ont pas pu être écrits.",
      "Das Release ist nicht vollständig: Nicht alle Dateien konnten geschrieben werden."}},
};

}  // namespace

QString TextOf(Text text, int language) {
    const int code = catalogue::IsLanguage(language) ? language : catalogue::kEnglish;
    for (const Row& row : kTexts) {
        if (row.text == text) return catalogue::Text(row.texts, code);
    }
    return {};
}

}  // namespace cli
