/*
 * Maps each Text value to one fixed string in English, French or German, held in a constant table
 * of rows that pairs the value with its three translations. Tr picks a column from the language
 * code, then scans the rows for the one whose key matches and returns that column as a QString.
 * Nothing in the table changes after start-up, so lookups share no state that one call could alter
 * for another. Placeholders such as "%1" stay in the returned text for the caller to replace.
 */
#include "updater/update_texts.h"

#include <array>
#include <utility>

namespace updater {

namespace {

using Row = std::pair<Text, std::array<const char*, 3>>;

// clang-format off
const Row kRows[] = {
    {Text::kCheckingTitle, {"Software Update", "Mise à jour du logiciel", "Softwareaktualisierung"}},
    {Text::kChecking, {"Checking for updates…", "Recherche de mises à jour…", "Suche nach Updates…"}},
    {Text::kCancel, {"Cancel", "Annuler", "Abbrechen"}},
    {Text::kUpToDateTitle, {"You're up to date!", "Vous êtes à jour !", "Sie sind auf dem neuesten Stand!"}},
    {Text::kUpToDate, {"%1 %2 is currently the newest version available.",
                       "%1 %2 est actuellement la version la plus récente.",
                       "%1 %2 ist zurzeit die neueste verfügbare Version."}},
    {Text::kNewVersionTitle, {"A new version of %1 is available!", "Une nouvelle version de %1 est disponible !",
                              "Eine neue Version von %1 ist verfügbar!"}},
    {Text::kNewVersion, {"%1 %2 is now available — you have %3. Would you like to install it now?",
                         "%1 %2 est disponible — vous avez la version %3. Voulez-vous l'installer maintenant ?",
                         "%1 %2 ist verfügbar — Sie haben %3. Möchten Sie es jetzt installieren?"}},
    {Text::kReleaseNotes, {"Release notes:", "Notes de version :", "Versionshinweise:"}},
    {Text::kNotesUnavailable, {"The release notes could not be loaded.",
                               "Les notes de version n'ont pas pu être chargées.",
                               "Die Versionshinweise konnten nicht geladen werden."}},
    {Text::kSkip, {"Skip This Version", "Ignorer cette version", "Diese Version überspringen"}},
    {Text::kLater, {"Remind Me Later", "Me le rappeler plus tard", "Später erinnern"}},
    {Text::kInstall, {"Install Update", "Installer la mise à jour", "Update installieren"}},
    {Text::kDownloading, {"Downloading %1 %2…", "Téléchargement de %1 %2…", "%1 %2 wird geladen…"}},
    {Text::kBytesOfTotal, {"%1 of %2 bytes", "%1 sur %2 octets", "%1 von %2 Bytes"}},
    {Text::kBytes, {"%1 bytes", "%1 octets", "%1 Bytes"}},
    {Text::kErrorTitle, {"Update Error", "Erreur de mise à jour", "Fehler beim Update"}},
    {Text::kAlreadyChecking, {"A check for updates is already under way.",
                              "Une recherche de mises à jour est déjà en cours.",
                              "Es wird bereits nach Updates gesucht."}},
    {Text::kNoFeed, {"%1 declares no update feed (SUFeedURL in its Info.plist).",
                     "%1 ne déclare aucun flux de mises à jour (SUFeedURL dans son Info.plist).",
                     "%1 gibt keinen Update-Feed an (SUFeedURL in seiner Info.plist)."}},
    {Text::kInsecureFeed, {"The update feed address is not secure: %1\nUpdates are only fetched over https.",
                           "L'adresse du flux de mises à jour n'est pas sûre : %1\nLes mises à jour ne sont "
                           "téléchargées qu'en https.",
                           "Die Adresse des Update-Feeds ist nicht sicher: %1\nUpdates werden nur über https "
                           "geladen."}},
    {Text::kServerUnreachable, {"The update server could not be reached.\n%1",
                                "Le serveur de mises à jour est injoignable.\n%1",
                                "Der Update-Server ist nicht erreichbar.\n%1"}},
    {Text::kFeedUnreadable, {"The update feed could not be read: it is not a valid appcast.",
                             "Le flux de mises à jour est illisible : ce n'est pas un appcast valide.",
                             "Der Update-Feed ist nicht lesbar: er ist kein gültiger Appcast."}},
    {Text::kFeedTooLarge, {"The update feed is too large (more than %1 bytes) and was not read.",
                           "Le flux de mises à jour est trop grand (plus de %1 octets) et n'a pas été lu.",
                           "Der Update-Feed ist zu groß (mehr als %1 Bytes) und wurde nicht gelesen."}},
    {Text::kInsecureDownload, {"The address of the update is not secure: %1\nThe update was not installed.",
                               "L'adresse de la mise à jour n'est pas sûre : %1\nLa mise à jour n'a pas été "
                               "installée.",
                               "Die Adresse des Updates ist nicht sicher: %1\nDas Update wurde nicht "
                               "installiert."}},
    {Text::kDownloadFailed, {"The update could not be downloaded.\n%1",
                             "La mise à jour n'a pas pu être téléchargée.\n%1",
                             "Das Update konnte nicht geladen werden.\n%1"}},
    {Text::kWrongLength, {"The downloaded update is incomplete (%1 bytes received, %2 expected). It was not "
                          "installed.",
                          "La mise à jour téléchargée est incomplète (%1 octets reçus, %2 attendus). Elle n'a pas "
                          "été installée.",
                          "Das geladene Update ist unvollständig (%1 Bytes empfangen, %2 erwartet). Es wurde nicht "
                          "installiert."}},
    {Text::kNoSignature, {"The update is not signed. It was not installed.",
                          "La mise à jour n'est pas signée. Elle n'a pas été installée.",
                          "Das Update ist nicht signiert. Es wurde nicht installiert."}},
    {Text::kNoPublicKey, {"%1 holds no public key to check its updates with. The update was not installed.",
                          "%1 ne contient aucune clé publique pour vérifier ses mises à jour. La mise à jour n'a "
                          "pas été installée.",
                          "%1 enthält keinen öffentlichen Schlüssel zur Prüfung seiner Updates. Das Update wurde "
                          "nicht installiert."}},
    {Text::kBadSignature, {"The signature of the update is not valid. It was not installed.",
                           "La signature de la mise à jour n'est pas valide. Elle n'a pas été installée.",
                           "Die Signatur des Updates ist ungültig. Es wurde nicht installiert."}},
    {Text::kUnsafeArchive, {"The update archive could not be unpacked safely (%1). It was not installed.",
                            "L'archive de la mise à jour ne peut être décompressée sans risque (%1). Elle n'a pas "
                            "été installée.",
                            "Das Update-Archiv lässt sich nicht sicher entpacken (%1). Es wurde nicht "
                            "installiert."}},
    {Text::kWrongBundle, {"The update archive does not hold %1 version %2. It was not installed.",
                          "L'archive de la mise à jour ne contient pas %1 version %2. Elle n'a pas été installée.",
                          "Das Update-Archiv enthält nicht %1 Version %2. Es wurde nicht installiert."}},
    {Text::kNotWritable, {"%1 cannot be updated: you cannot write to the folder %2.",
                          "%1 ne peut être mis à jour : vous ne pouvez pas écrire dans le dossier %2.",
                          "%1 kann nicht aktualisiert werden: Sie dürfen nicht in den Ordner %2 schreiben."}},
    {Text::kInstallFailed, {"The update could not be installed; the version in use was kept.\n%1",
                            "La mise à jour n'a pas pu être installée ; la version en service a été conservée.\n%1",
                            "Das Update konnte nicht installiert werden; die verwendete Version bleibt.\n%1"}},
    {Text::kUnpacking, {"Unpacking %1 %2…", "Décompression de %1 %2…", "%1 %2 wird entpackt…"}},
    {Text::kUnpackedSoFar, {"%1 files and folders, %2 bytes", "%1 fichiers et dossiers, %2 octets",
                            "%1 Dateien und Ordner, %2 Bytes"}},
    {Text::kInstalling, {"Installing %1 %2…", "Installation de %1 %2…", "%1 %2 wird installiert…"}},
    {Text::kTooManyEntries, {"The update archive holds more than %1 files and folders, more than any application. "
                             "It was not installed.",
                             "L'archive de la mise à jour contient plus de %1 fichiers et dossiers, plus qu'aucune "
                             "application. Elle n'a pas été installée.",
                             "Das Update-Archiv enthält mehr als %1 Dateien und Ordner, mehr als jede Anwendung. Es "
                             "wurde nicht installiert."}},
    {Text::kTooLarge, {"Unpacked, the update would take more than %1 bytes, %2 times the %3 bytes downloaded. It "
                       "was not installed.",
                       "Décompressée, la mise à jour occuperait plus de %1 octets, %2 fois les %3 octets "
                       "téléchargés. Elle n'a pas été installée.",
                       "Entpackt würde das Update mehr als %1 Bytes belegen, das %2-Fache der geladenen %3 Bytes. "
                       "Es wurde nicht installiert."}},
    {Text::kNotEnoughSpace, {"There is not enough free space to unpack the update: %1 bytes are free and %2 of "
                             "them are kept free for the system. It was not installed.",
                             "Il n'y a pas assez d'espace libre pour décompresser la mise à jour : %1 octets sont "
                             "libres, dont %2 restent réservés au système. Elle n'a pas été installée.",
                             "Es ist nicht genug Speicherplatz frei, um das Update zu entpacken: %1 Bytes sind frei, "
                             "davon bleiben %2 dem System vorbehalten. Es wurde nicht installiert."}},
    {Text::kUnpackFailed, {"The update could not be unpacked: %1. It was not installed.",
                           "La mise à jour n'a pas pu être décompressée : %1. Elle n'a pas été installée.",
                           "Das Update konnte nicht entpackt werden: %1. Es wurde nicht installiert."}},
    {Text::kNoSpaceLeft, {"No space left on device", "Aucun espace disponible sur le périphérique",
                          "Auf dem Gerät ist kein Speicherplatz mehr verfügbar"}},
};
// clang-format on

}  // namespace

// Each call walks the table from the top, so lookup time grows with the number of rows, about
// forty here. Because the search compares keys rather than indexing by the enum's numeric value,
// the rows need not follow the enum's order. If a Text value appeared in two rows, the first one
// would always win and the second would never be returned.
QString Tr(Text text, int language) {
    // Only 1 and 2 select their own columns; every other code falls back to column 0, which is
    // English. For example, Tr(Text::kCancel, 2) reads column 2 and gives "Abbrechen", while
    // Tr(Text::kCancel, 7) and Tr(Text::kCancel, -1) both read column 0 and give "Cancel". The
    // clamp keeps the index within the three-element array whatever number the program passes.
    const int column = language == 1 || language == 2 ? language : 0;
    for (const Row& row : kRows) {
        // The literals hold characters outside ASCII, such as é, ü, the ellipsis and the long
        // dash, so they are decoded as UTF-8. That decoding is correct only while the compiler
        // stores these narrow literals as UTF-8 bytes. The cast is needed because column is an int
        // and std::array is indexed by size_t; column is already limited to 0, 1 or 2. Numbered
        // placeholders let a translation place %1, %2 and %3 in whatever order its grammar needs,
        // since QString::arg fills them by number.
        if (row.first == text) return QString::fromUtf8(row.second[static_cast<size_t>(column)]);
    }
    // A Text value with no row in the table gives an empty QString rather than an error. A window
    // would then show blank text where the message belongs, so each new enum value needs a row in
    // kRows.
    return {};
}

}  // namespace updater
