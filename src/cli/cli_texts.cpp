/*
 * Holds the command-line interface's messages in English, French and German and picks one by key
 * and language. Each row of a constant table pairs a Text key with its three translations. TextOf
 * scans the table for the key and lets catalogue::Text choose the language, falling back to
 * English for a code that catalogue::IsLanguage does not accept. The texts carry placeholders from
 * %1 to %4 that callers fill after the lookup; the table only stores them unfilled.
 */
#include "cli/cli_texts.h"

#include "util/catalogue.h"

namespace cli {

namespace {

// One message in each language. The usage row is wrapped by hand: each line stays within about 80
// columns, and option descriptions start at one fixed column. An edit in one language therefore
// needs its own rewrapping, and the option list and the exit statuses 0, 1 and 2 it states are
// kept alike in all three. Several rows, such as MakingArchive and ReleaseReady, end without a
// full stop in every language. Bracketed rows such as ArchiveSizeToCome and SignatureToCome carry
// no placeholder at all.
struct Row {
    // The key callers pass to TextOf. Row order in the table has no meaning except when a key
    // appears twice.
    Text text;
    // The translations in the order English, French, German, as every row writes them;
    // catalogue::Text picks among them by language code. Each translation keeps the same
    // placeholder numbers as the English one, since they are tied to arguments by number, not by
    // position. In KeyScriptMadeNoKeys, for example, %2 is the script's output and %3 and %4 are
    // the key files in every language, even though %3 comes before %2 in the text. French keeps
    // its space before colons and its guillemets, and German its „“ quotes.
    catalogue::Texts texts;
};

// Rows with more than one placeholder: OptionOfOtherCommand has %1 the option and %2 the command.
// KeyPairIncomplete has %1 the folder and %2 and %3 the two key files, and KeyPairMadeInProcess
// has %1 the folder and %2 and %3 the keys made. WouldCopy has %1 the source and %2 the
// destination. OtherPublicKey has %1 the bundle's public key and %2 the private key. EdKeyMismatch
// has %1 the private key and %2 the bundle's SUPublicEDKey. Most other rows have a single %1
// naming a file, folder, bundle, exit status or word of the command line. In Usage, %1 is the
// settings file.
const Row kTexts[] = {
    {Text::Usage,
     {"Usage: Feedsmith_II [BUNDLE]\n"
      "       Feedsmith_II prepare BUNDLE [options]\n"
      "       Feedsmith_II release BUNDLE [options]\n"
      "       Feedsmith_II --help | --version\n"
      "\n"
      "Without a command the program opens its windows, and in them the BUNDLE given.\n"
      "\n"
      "prepare  readies an application bundle for updates without a window, as \"Open\n"
      "         an application\" does: copies Sparkle.framework into it, makes the key\n"
      "         pair when the Sparkle folder has none, puts the public key into the\n"
      "         bundle and the feed and key entries into its Info.plist.\n"
      "release  makes the release files of a prepared bundle beside it: the archive\n"
      "         and its signature, the appcast feed, the second feed and the\n"
      "         release-notes page, and, where it differs, the bundle's Info.plist.\n"
      "\n"
      "Options of both commands:\n"
      "  --folder NAME        the release folder on the server (default: the\n"
      "                       program's name)\n"
      "  --root URL           the root URL\n"
      "  --sparkle FOLDER     the Sparkle.framework folder, or the Sparkle Cocoa\n"
      "                       folder that holds it\n"
      "  --settings FILE      another settings file\n"
      "  --language en|fr|de  the language of the messages and the release-notes page\n"
      "  --dry-run            print what would be done, and change nothing\n"
      "  --signatures dsa|both|eddsa\n"
      "                       the release's signatures: DSA (Sparkle 1.x), both\n"
      "                       (moving to Sparkle 2), EdDSA (Sparkle 2); default: the\n"
      "                       settings file's, else dsa\n"
      "  --ed-key-file FILE   the EdDSA private key for this run, in place of the\n"
      "                       Sparkle folder's eddsa_priv.key (- reads it from\n"
      "                       standard input); it is never copied\n"
      "Option of prepare:\n"
      "  --yes                consent given in advance: where generate_keys.rb makes\n"
      "                       no key pair, prepare makes it in-process\n"
      "Options of release:\n"
      "  --nickname NAME      the root URL's nickname on the release-notes page\n"
      "  --version-linux VERSION, --version-windows VERSION\n"
      "                       the Linux and Windows versions (default: the Mac\n"
      "                       version)\n"
      "\n"
      "The root URL, its nickname, the Sparkle folder and the language come from the\n"
      "settings file that the windows keep, unless an option names them:\n"
      "  %1\n"
      "\n"
      "Exit status: 0 done (the bundle is ready for release, or the release is\n"
      "complete), 1 failed (the message says why), 2 wrong command line.\n",
      "Usage : Feedsmith_II [PAQUET]\n"
      "        Feedsmith_II prepare PAQUET [options]\n"
      "        Feedsmith_II release PAQUET [options]\n"
      "        Feedsmith_II --help | --version\n"
      "\n"
      "Sans commande, le programme ouvre ses fenêtres, et y ouvre le PAQUET donné.\n"
      "\n"
      "prepare  prépare sans fenêtre un paquet d'application pour les mises à jour,\n"
      "         comme « Ouvrir une application » : y copie Sparkle.framework, crée la\n"
      "         paire de clés si le dossier Sparkle n'en a pas, met la clé publique\n"
      "         dans le paquet et les entrées du flux et de la clé dans son\n"
      "         Info.plist.\n"
      "release  crée à côté d'un paquet préparé ses fichiers de diffusion : l'archive\n"
      "         et sa signature, le flux appcast, le second flux, la page des notes\n"
      "         de version et, s'il diffère, le fichier Info.plist du paquet.\n"
      "\n"
      "Options des deux commandes :\n"
      "  --folder NOM         le dossier de diffusion sur le serveur (par défaut :\n"
      "                       le nom du programme)\n"
      "  --root URL           l'URL racine\n"
      "  --sparkle DOSSIER    le dossier Sparkle.framework, ou le dossier Sparkle\n"
      "                       Cocoa qui le contient\n"
      "  --settings FICHIER   un autre fichier de réglages\n"
      "  --language en|fr|de  la langue des messages et de la page des notes\n"
      "  --dry-run            affiche ce qui serait fait, sans rien changer\n"
      "  --signatures dsa|both|eddsa\n"
      "                       les signatures de la diffusion : DSA (Sparkle 1.x), les\n"
      "                       deux (passage à Sparkle 2), EdDSA (Sparkle 2) ; par\n"
      "                       défaut celles du fichier de réglages, sinon dsa\n"
      "  --ed-key-file FICHIER\n"
      "                       la clé privée EdDSA de cette exécution, au lieu de\n"
      "                       eddsa_priv.key du dossier Sparkle (- la lit sur l'entrée\n"
      "                       standard) ; elle n'est jamais copiée\n"
      "Option de prepare :\n"
      "  --yes                consentement donné d'avance : si generate_keys.rb ne\n"
      "                       crée pas de paire de clés, prepare la crée lui-même\n"
      "Options de release :\n"
      "  --nickname NOM       le surnom de l'URL racine sur la page des notes\n"
      "  --version-linux VERSION, --version-windows VERSION\n"
      "                       les versions Linux et Windows (par défaut : la\n"
      "                       version Mac)\n"
      "\n"
      "L'URL racine, son surnom, le dossier Sparkle et la langue viennent du fichier\n"
      "de réglages que tiennent les fenêtres, sauf si une option les nomme :\n"
      "  %1\n"
      "\n"
      "Code de sortie : 0 réussi (le paquet est prêt pour la diffusion, ou la\n"
      "diffusion est complète), 1 échec (le message dit pourquoi), 2 ligne de\n"
      "commande erronée.\n",
      "Aufruf: Feedsmith_II [PAKET]\n"
      "        Feedsmith_II prepare PAKET [Optionen]\n"
      "        Feedsmith_II release PAKET [Optionen]\n"
      "        Feedsmith_II --help | --version\n"
      "\n"
      "Ohne Befehl öffnet das Programm seine Fenster und darin das angegebene PAKET.\n"
      "\n"
      "prepare  bereitet ohne Fenster ein Programmpaket für Updates vor, wie „Öffnen\n"
      "         einer Anwendung“: kopiert Sparkle.framework hinein, erzeugt das\n"
      "         Schlüsselpaar, wenn der Sparkle-Ordner keines hat, legt den\n"
      "         öffentlichen Schlüssel ins Paket und die Einträge für Feed und\n"
      "         Schlüssel in seine Info.plist.\n"
      "release  erstellt neben einem vorbereiteten Paket seine Release-Dateien: das\n"
      "         Archiv und seine Signatur, den Appcast-Feed, den zweiten Feed, die\n"
      "         Seite der Versionshinweise und, wenn sie abweicht, die Info.plist des\n"
      "         Pakets.\n"
      "\n"
      "Optionen beider Befehle:\n"
      "  --folder NAME        der Release-Ordner auf dem Server (Vorgabe: der Name\n"
      "                       des Programms)\n"
      "  --root URL           der Stamm-URL\n"
      "  --sparkle ORDNER     der Ordner Sparkle.framework oder der Ordner Sparkle\n"
      "                       Cocoa, der ihn enthält\n"
      "  --settings DATEI     eine andere Einstellungsdatei\n"
      "  --language en|fr|de  die Sprache der Meldungen und der Versionshinweise\n"
      "  --dry-run            zeigt, was getan würde, und ändert nichts\n"
      "  --signatures dsa|both|eddsa\n"
      "                       die Signaturen des Release: DSA (Sparkle 1.x), beide\n"
      "                       (Wechsel zu Sparkle 2), EdDSA (Sparkle 2); sonst die der\n"
      "                       Einstellungsdatei, sonst dsa\n"
      "  --ed-key-file DATEI  der private EdDSA-Schlüssel für diesen Lauf statt\n"
      "                       eddsa_priv.key im Sparkle-Ordner (- liest ihn von der\n"
      "                       Standardeingabe); er wird nie kopiert\n"
      "Option von prepare:\n"
      "  --yes                Zustimmung im Voraus: Erzeugt generate_keys.rb kein\n"
      "                       Schlüsselpaar, erzeugt prepare es selbst\n"
      "Optionen von release:\n"
      "  --nickname NAME      der Spitzname des Stamm-URL auf der Seite der\n"
      "                       Versionshinweise\n"
      "  --version-linux VERSION, --version-windows VERSION\n"
      "                       die Linux- und die Windows-Version (Vorgabe: die\n"
      "                       Mac-Version)\n"
      "\n"
      "Stamm-URL, Spitzname, Sparkle-Ordner und Sprache stammen aus der\n"
      "Einstellungsdatei, die die Fenster führen, sofern keine Option sie nennt:\n"
      "  %1\n"
      "\n"
      "Exit-Status: 0 erledigt (das Paket ist bereit für das Release, oder das\n"
      "Release ist vollständig), 1 gescheitert (die Meldung sagt, warum),\n"
      "2 falsche Befehlszeile.\n"}},
    {Text::UnknownOption,
     {"Unknown option: %1 (see --help).", "Option inconnue : %1 (voir --help).",
      "Unbekannte Option: %1 (siehe --help)."}},
    {Text::OptionOfOtherCommand,
     {"The option %1 does not go with %2 (see --help).", "L'option %1 ne va pas avec %2 (voir --help).",
      "Die Option %1 passt nicht zu %2 (siehe --help)."}},
    {Text::MissingValue,
     {"The option %1 needs a value.", "L'option %1 demande une valeur.",
      "Die Option %1 braucht einen Wert."}},
    {Text::ExtraArgument,
     {"Unexpected argument: %1 (one bundle at a time).", "Argument inattendu : %1 (un paquet à la fois).",
      "Unerwartetes Argument: %1 (ein Paket auf einmal)."}},
    {Text::UnknownCommand,
     {"Unknown command: %1 (prepare or release; see --help).",
      "Commande inconnue : %1 (prepare ou release ; voir --help).",
      "Unbekannter Befehl: %1 (prepare oder release; siehe --help)."}},
    {Text::MissingCommand,
     {"Name a command, prepare or release (see --help).",
      "Nommez une commande, prepare ou release (voir --help).",
      "Nennen Sie einen Befehl, prepare oder release (siehe --help)."}},
    {Text::MissingBundle,
     {"Name the application bundle to %1 (see --help).",
      "Nommez le paquet d'application après %1 (voir --help).",
      "Nennen Sie das Programmpaket nach %1 (siehe --help)."}},
    {Text::UnknownLanguage,
     {"Unknown language: %1 (en, fr or de).", "Langue inconnue : %1 (en, fr ou de).",
      "Unbekannte Sprache: %1 (en, fr oder de)."}},
    {Text::UnreadableSettings,
     {"The settings file %1 cannot be read.", "Le fichier de réglages %1 ne peut pas être lu.",
      "Die Einstellungsdatei %1 kann nicht gelesen werden."}},
    {Text::DefaultSettingsInUse,
     {"The default settings are in use.", "Les réglages par défaut sont en vigueur.",
      "Es gelten die voreingestellten Einstellungen."}},
    {Text::NoDisplay,
     {"The windows cannot open: no display is available. The commands prepare and release need none "
      "(see --help).",
      "Les fenêtres ne peuvent pas s'ouvrir : aucun écran n'est disponible. Les commandes prepare et "
      "release n'en ont pas besoin (voir --help).",
      "Die Fenster können sich nicht öffnen: Es ist keine Anzeige verfügbar. Die Befehle prepare und "
      "release brauchen keine (siehe --help)."}},
    {Text::NoSuchBundle, {"%1 does not exist.", "%1 n'existe pas.", "%1 existiert nicht."}},
    {Text::BundleNameNotUtf8,
     {"The name of the bundle %1 is not valid UTF-8: its release files could not be named after it. Rename "
      "it first.",
      "Le nom du paquet %1 n'est pas en UTF-8 valide : ses fichiers de diffusion ne pourraient pas porter "
      "son nom. Renommez-le d'abord.",
      "Der Name des Bundles %1 ist kein gültiges UTF-8: Seine Release-Dateien könnten nicht nach ihm "
      "benannt werden. Benennen Sie es zuerst um."}},
    {Text::NotPrepared,
     {"%1 is not prepared for updates: its resources lack the public key dsa_pub.pem. Prepare it first "
      "(Feedsmith_II prepare, or once in the windows).",
      "%1 n'est pas préparé pour les mises à jour : ses ressources n'ont pas la clé publique dsa_pub.pem. "
      "Préparez-le d'abord (Feedsmith_II prepare, ou une fois dans les fenêtres).",
      "%1 ist nicht für Updates vorbereitet: Seinen Ressourcen fehlt der öffentliche Schlüssel dsa_pub.pem. "
      "Bereiten Sie es zuerst vor (Feedsmith_II prepare, oder einmal in den Fenstern)."}},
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
    {Text::NoKeyScripts,
     {"The folder %1 lacks generate_keys.rb or sign_update.rb.",
      "Il manque generate_keys.rb ou sign_update.rb dans le dossier %1.",
      "Im Ordner %1 fehlt generate_keys.rb oder sign_update.rb."}},
    {Text::KeyPairIncomplete,
     {"The key pair in the folder %1 is incomplete: %2 or %3 is missing.",
      "La paire de clés du dossier %1 est incomplète : il manque %2 ou %3.",
      "Das Schlüsselpaar im Ordner %1 ist unvollständig: %2 oder %3 fehlt."}},
    {Text::KeyScriptMadeNoKeys,
     {"generate_keys.rb made no key pair %3 and %4 in the folder %1. Its output:\n%2\n"
      "Current versions of OpenSSL no longer accept the options that this script of Sparkle 1.x gives them. "
      "With --yes, prepare makes the key pair itself (DSA, 1024 bits); no key has been made.",
      "generate_keys.rb n'a pas créé la paire de clés %3 et %4 dans le dossier %1. Sa sortie :\n%2\n"
      "Les versions actuelles d'OpenSSL n'acceptent plus les options que ce script de Sparkle 1.x leur "
      "donne. Avec --yes, prepare crée la paire de clés lui-même (DSA, 1024 bits) ; aucune clé n'a été "
      "créée.",
      "generate_keys.rb hat das Schlüsselpaar %3 und %4 im Ordner %1 nicht erzeugt. Seine Ausgabe:\n%2\n"
      "Aktuelle OpenSSL-Versionen akzeptieren die Optionen dieses Skripts von Sparkle 1.x nicht mehr. Mit "
      "--yes erzeugt prepare das Schlüsselpaar selbst (DSA, 1024 Bit); es wurde kein Schlüssel erzeugt."}},
    {Text::KeyPairMadeInProcess,
     {"generate_keys.rb made no key pair: Feedsmith_II made %2 and %3 itself in the folder %1.",
      "generate_keys.rb n'a pas créé de paire de clés : Feedsmith_II a créé lui-même %2 et %3 dans le "
      "dossier %1.",
      "generate_keys.rb hat kein Schlüsselpaar erzeugt: Feedsmith_II hat %2 und %3 selbst im Ordner %1 "
      "erzeugt."}},
    {Text::KeyPairMadeByScript,
     {"generate_keys.rb made the key pair in the folder %1",
      "generate_keys.rb a créé la paire de clés dans le dossier %1",
      "generate_keys.rb hat das Schlüsselpaar im Ordner %1 erzeugt"}},
    {Text::FrameworkCopied, {"Copied: %1", "Copié : %1", "Kopiert: %1"}},
    {Text::PublicKeyNotPlaced,
     {"The public key could not be put into the bundle as %1.",
      "La clé publique n'a pas pu être placée dans le paquet sous %1.",
      "Der öffentliche Schlüssel konnte nicht als %1 in das Paket gelegt werden."}},
    {Text::OtherPublicKey,
     {"The public key %1 in the bundle does not belong to the private key %2: the application would "
      "refuse the releases signed with it. Put the matching public key into the bundle, or the matching "
      "key pair into the Sparkle folder.",
      "La clé publique %1 du paquet ne va pas avec la clé privée %2 : l'application refuserait les "
      "versions signées avec elle. Placez la clé publique correspondante dans le paquet, ou la paire de "
      "clés correspondante dans le dossier Sparkle.",
      "Der öffentliche Schlüssel %1 im Paket gehört nicht zum privaten Schlüssel %2: Das Programm würde "
      "die damit signierten Releases ablehnen. Legen Sie den passenden öffentlichen Schlüssel ins Paket "
      "oder das passende Schlüsselpaar in den Sparkle-Ordner."}},
    {Text::BundleReady,
     {"%1 is ready for release.", "%1 est prêt pour la diffusion.", "%1 ist bereit für das Release."}},
    {Text::SigningFailed,
     {"The signing script failed (exit status %1).", "Le script de signature a échoué (code de sortie %1).",
      "Das Signaturskript ist gescheitert (Exit-Status %1)."}},
    {Text::MakingArchive, {"Making the archive %1", "Création de l'archive %1", "Erstellen des Archivs %1"}},
    {Text::SigningArchive,
     {"Signing the archive %1", "Signature de l'archive %1", "Signieren des Archivs %1"}},
    {Text::ArchiveSizeToCome,
     {"(the archive's size)", "(la taille de l'archive)", "(die Größe des Archivs)"}},
    {Text::SignatureToCome, {"(its signature)", "(sa signature)", "(seine Signatur)"}},
    {Text::WouldWrite, {"Would write %1", "Écrirait %1", "Würde %1 schreiben"}},
    {Text::WouldCopy, {"Would copy %1 to %2", "Copierait %1 vers %2", "Würde %1 nach %2 kopieren"}},
    {Text::WouldRunKeyScript,
     {"Would make the key pair with generate_keys.rb in the folder %1",
      "Créerait la paire de clés avec generate_keys.rb dans le dossier %1",
      "Würde das Schlüsselpaar mit generate_keys.rb im Ordner %1 erzeugen"}},
    {Text::WouldMakeEdKey,
     {"Would make the EdDSA private key %1", "Créerait la clé privée EdDSA %1",
      "Würde den privaten EdDSA-Schlüssel %1 erzeugen"}},
    {Text::EdPublicKeyToCome, {"(its public key)", "(sa clé publique)", "(sein öffentlicher Schlüssel)"}},
    {Text::Written, {"Written: %1", "Écrit : %1", "Geschrieben: %1"}},
    {Text::Unchanged, {"Unchanged: %1", "Inchangé : %1", "Unverändert: %1"}},
    {Text::ReleaseReady,
     {"The release is ready in %1", "La diffusion est prête dans %1", "Das Release ist fertig in %1"}},
    {Text::ReleaseFailed,
     {"The release was not made: the earlier archive, feeds and release notes are as they were.",
      "La diffusion n'a pas été faite : l'archive, les flux et les notes de version précédents sont "
      "inchangés.",
      "Das Release wurde nicht erstellt: Archiv, Feeds und Versionshinweise der vorigen Version sind "
      "unverändert."}},
    {Text::UnknownSignatures,
     {"--signatures takes dsa, both or eddsa, not \"%1\".",
      "--signatures prend dsa, both ou eddsa, et non « %1 ».",
      "--signatures nimmt dsa, both oder eddsa, nicht „%1“."}},
    {Text::EdKeyMissing,
     {"There is no EdDSA private key %1. Give the key exported by Sparkle's generate_keys with "
      "--ed-key-file, or run prepare with --signatures both or eddsa to have one made.",
      "Il n'y a pas de clé privée EdDSA %1. Donnez la clé exportée par generate_keys de Sparkle avec "
      "--ed-key-file, ou lancez prepare avec --signatures both ou eddsa pour en faire créer une.",
      "Es gibt keinen privaten EdDSA-Schlüssel %1. Geben Sie den mit generate_keys von Sparkle "
      "exportierten Schlüssel mit --ed-key-file an, oder lassen Sie prepare mit --signatures both oder "
      "eddsa einen erzeugen."}},
    {Text::EdKeyUnusable,
     {"The EdDSA private key %1 cannot be used: it must be one line of base64 of 32 bytes (or of the 96 "
      "bytes of older exports).",
      "La clé privée EdDSA %1 est inutilisable : elle doit tenir en une ligne de base64 de 32 octets (ou "
      "des 96 octets des exportations plus anciennes).",
      "Der private EdDSA-Schlüssel %1 ist nicht verwendbar: Er muss eine Zeile Base64 aus 32 Bytes sein "
      "(oder aus den 96 Bytes älterer Exporte)."}},
    {Text::EdKeyMismatch,
     {"The EdDSA private key %1 does not match the public key in the bundle's Info.plist (SUPublicEDKey "
      "%2): every installed copy would refuse this update. Nothing was written.",
      "La clé privée EdDSA %1 ne correspond pas à la clé publique de l'Info.plist du paquet (SUPublicEDKey "
      "%2) : chaque copie installée refuserait cette mise à jour. Rien n'a été écrit.",
      "Der private EdDSA-Schlüssel %1 passt nicht zum öffentlichen Schlüssel in der Info.plist des Pakets "
      "(SUPublicEDKey %2): Jede installierte Kopie würde dieses Update ablehnen. Es wurde nichts "
      "geschrieben."}},
    {Text::EdKeyNotInBundle,
     {"%1 names no EdDSA public key (SUPublicEDKey). Prepare it first with --signatures both or eddsa.",
      "%1 ne nomme aucune clé publique EdDSA (SUPublicEDKey). Préparez-le d'abord avec --signatures both "
      "ou eddsa.",
      "%1 nennt keinen öffentlichen EdDSA-Schlüssel (SUPublicEDKey). Bereiten Sie es zuerst mit "
      "--signatures both oder eddsa vor."}},
    {Text::EdKeyMade,
     {"An EdDSA private key was made: %1. Keep a copy of it in a safe place, and never publish it: "
      "without it no update can ever reach the users of your application again.",
      "Une clé privée EdDSA a été créée : %1. Gardez-en une copie en lieu sûr, et ne la publiez jamais : "
      "sans elle, plus aucune mise à jour ne pourra atteindre les utilisateurs de votre application.",
      "Ein privater EdDSA-Schlüssel wurde erzeugt: %1. Bewahren Sie eine Kopie an einem sicheren Ort auf "
      "und veröffentlichen Sie ihn nie: Ohne ihn kann kein Update die Nutzer Ihrer Anwendung je wieder "
      "erreichen."}},
    {Text::EdSigningFailed,
     {"The archive's EdDSA signature could not be made or does not verify with the bundle's public key.",
      "La signature EdDSA de l'archive n'a pas pu être faite ou n'est pas vérifiée par la clé publique du "
      "paquet.",
      "Die EdDSA-Signatur des Archivs konnte nicht erstellt werden oder wird vom öffentlichen Schlüssel des "
      "Pakets nicht bestätigt."}},
    {Text::ReleaseIncomplete,
     {"The release is not complete: not every file could be written.",
      "La diffusion n'est pas complète : tous les fichiers n'ont pas pu être écrits.",
      "Das Release ist nicht vollständig: Nicht alle Dateien konnten geschrieben werden."}},
};

}  // namespace

// Returns the message for key text in language, with its placeholders still unfilled. For example,
// TextOf(Text::FrameworkCopied, code) gives "Copied: %1" for English, and the caller substitutes
// the path.
QString TextOf(Text text, int language) {
    // A language that catalogue::IsLanguage rejects gives the English text rather than an empty
    // one; an accepted code is passed on unchanged.
    const int code = catalogue::IsLanguage(language) ? language : catalogue::kEnglish;
    // Rows are checked in table order, so for a key that appears twice only the first row is ever
    // used.
    for (const Row& row : kTexts) {
        // catalogue::Text picks the translation for code from the row's three.
        if (row.text == text) return catalogue::Text(row.texts, code);
    }
    // Only a key with no row reaches here, and the result is an empty string rather than an error.
    return {};
}

}  // namespace cli
