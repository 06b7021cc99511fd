/*
 * Builds the messages about signing keys and archive signatures in the chosen interface language.
 * Each message is a static Texts table with English, French and German wordings. catalogue::Text
 * picks one wording and QString::arg fills its placeholders. Most functions fill the placeholders
 * directly. The two problem functions first choose a table from a PrivateKeyProblem, and
 * PrivateKeyProblemText also appends the shared sentence saying the feed gets no valid signature.
 * Script output is trimmed and shortened by ShortOutput before it is shown.
 */
#include "logic/release/signing_texts.h"

#include "util/catalogue.h"

namespace release {

namespace {

using catalogue::Texts;

// The last lines of a long output are the ones that tell what went wrong.
QString ShortOutput(const QString& output, int language) {
    // Used when the output is empty or only whitespace, so the dialog never shows a blank space
    // where the output should be.
    static const Texts kNoOutput = {"(no output)", "(aucune sortie)", "(keine Ausgabe)"};
    // Counted in QString units (UTF-16 code units), not in lines or bytes.
    constexpr qsizetype kLongest = 1500;
    const QString text = output.trimmed();
    if (text.isEmpty()) return catalogue::Text(kNoOutput, language);
    // For example, a trimmed output of 4000 units becomes "…" followed by its last 1500 units,
    // 1501 in all, while an output of exactly 1500 units is returned unchanged.
    return text.size() > kLongest ? "…" + text.right(kLongest) : text;
}

// Placeholders: %1 the key folder, %2 the shortened script output, %3 and %4 the private and
// public key file names of the scheme.
const Texts kKeyPairOffer = {
    "The script generate_keys.rb did not make the key pair %3 and %4 in the folder "
    "\"%1\". Its output:\n\n%2\n\n"
    "Current versions of OpenSSL no longer accept the options that this script gives them. Feedsmith_II "
    "can make the key pair itself, of the kind that Sparkle 1.x checks updates with (DSA, 1024 bits).\n\n"
    "Make the key pair now?",
    "Le script generate_keys.rb n'a pas créé la paire de clés %3 et %4 dans le dossier "
    "« %1 ». Sa sortie :\n\n%2\n\n"
    "Les versions actuelles d'OpenSSL n'acceptent plus les options que ce script leur donne. Feedsmith_II "
    "peut créer la paire de clés lui-même, du type avec lequel Sparkle 1.x vérifie les mises à jour (DSA, "
    "1024 bits).\n\nCréer la paire de clés maintenant ?",
    "Das Skript generate_keys.rb hat das Schlüsselpaar %3 und %4 im Ordner „%1“ nicht "
    "erzeugt. Seine Ausgabe:\n\n%2\n\n"
    "Aktuelle OpenSSL-Versionen akzeptieren die Optionen dieses Skripts nicht mehr. Feedsmith_II kann das "
    "Schlüsselpaar selbst erzeugen, in der Art, mit der Sparkle 1.x Updates prüft (DSA, 1024 Bit).\n\n"
    "Das Schlüsselpaar jetzt erzeugen?",
};

// %1 is the path of the new private key file.
const Texts kEdKeyMade = {
    "An EdDSA private key was made: %1. Keep a copy of it in a safe place, and never publish it: without it "
    "no update can ever reach the users of your application again.",
    "Une clé privée EdDSA a été créée : %1. Gardez-en une copie en lieu sûr, et ne la publiez jamais : sans "
    "elle, plus aucune mise à jour ne pourra atteindre les utilisateurs de votre application.",
    "Ein privater EdDSA-Schlüssel wurde erzeugt: %1. Bewahren Sie eine Kopie an einem sicheren Ort auf und "
    "veröffentlichen Sie ihn nie: Ohne ihn kann kein Update die Nutzer Ihrer Anwendung je wieder erreichen.",
};

// %1 is the private key file and %2 the public key read from the bundle.
const Texts kEdKeyMismatch = {
    "The EdDSA private key %1 does not match the public key in the bundle's Info.plist (SUPublicEDKey %2): "
    "every installed copy would refuse this update. Nothing was written.",
    "La clé privée EdDSA %1 ne correspond pas à la clé publique de l'Info.plist du paquet (SUPublicEDKey "
    "%2) : chaque copie installée refuserait cette mise à jour. Rien n'a été écrit.",
    "Der private EdDSA-Schlüssel %1 passt nicht zum öffentlichen Schlüssel in der Info.plist des Pakets "
    "(SUPublicEDKey %2): Jede installierte Kopie würde dieses Update ablehnen. Es wurde nichts geschrieben.",
};

// %1 is the private key file that was looked for.
const Texts kEdKeyMissing = {
    "There is no EdDSA private key %1. Import the key exported by Sparkle's generate_keys (Import EdDSA "
    "key...) before this release.",
    "Il n'y a pas de clé privée EdDSA %1. Importez la clé exportée par generate_keys de Sparkle (Importer "
    "une clé EdDSA...) avant cette diffusion.",
    "Es gibt keinen privaten EdDSA-Schlüssel %1. Importieren Sie vor diesem Release den mit generate_keys "
    "von Sparkle exportierten Schlüssel (EdDSA-Schlüssel importieren...).",
};

// %1 is the private key file that failed the check on its base64 content.
const Texts kEdKeyUnusable = {
    "The EdDSA private key %1 cannot be used: it must be one line of base64 of 32 bytes (or of the 96 bytes "
    "of older exports).",
    "La clé privée EdDSA %1 est inutilisable : elle doit tenir en une ligne de base64 de 32 octets (ou des "
    "96 octets des exportations plus anciennes).",
    "Der private EdDSA-Schlüssel %1 ist nicht verwendbar: Er muss eine Zeile Base64 aus 32 Bytes sein (oder "
    "aus den 96 Bytes älterer Exporte).",
};

// Has no placeholder, so EdSigningFailedText returns the wording unchanged.
const Texts kEdSigningFailed = {
    "The archive's EdDSA signature could not be made or does not verify with the bundle's public key.",
    "La signature EdDSA de l'archive n'a pas pu être faite ou n'est pas vérifiée par la clé publique du "
    "paquet.",
    "Die EdDSA-Signatur des Archivs konnte nicht erstellt werden oder wird vom öffentlichen Schlüssel des "
    "Pakets nicht bestätigt.",
};

// %1 is the public key derived from the key being imported and %2 the file it would be copied to.
const Texts kEdKeyImport = {
    "This EdDSA private key has the public key\n%1\nwhich SUPublicEDKey must hold in your application's "
    "Info.plist. Copy the key to %2?",
    "Cette clé privée EdDSA a pour clé publique\n%1\nque SUPublicEDKey doit contenir dans l'Info.plist de "
    "votre application. Copier la clé vers %2 ?",
    "Dieser private EdDSA-Schlüssel hat den öffentlichen Schlüssel\n%1\nden SUPublicEDKey in der "
    "Info.plist Ihrer Anwendung enthalten muss. Den Schlüssel nach %2 kopieren?",
};

// %1 is the file the key was copied to.
const Texts kEdKeyImported = {
    "The EdDSA private key was copied to %1. Keep a copy of it in a safe place, and never publish it.",
    "La clé privée EdDSA a été copiée vers %1. Gardez-en une copie en lieu sûr, et ne la publiez jamais.",
    "Der private EdDSA-Schlüssel wurde nach %1 kopiert. Bewahren Sie eine Kopie an einem sicheren Ort auf "
    "und veröffentlichen Sie ihn nie.",
};

// %1 is the path of the new private key, filled by KeyPairMadeText.
const Texts kKeyPairMade = {
    "⏎A new key pair was made. Its private key is \"%1\": keep a copy of it in a safe place and never "
    "publish it. Every update of your applications must be signed with it: without it, the copies "
    "already installed can no longer be updated.⏎",
    "⏎Une nouvelle paire de clés a été créée. Sa clé privée est « %1 » : gardez-en une copie en lieu sûr "
    "et ne la publiez jamais. Chaque mise à jour de vos applications doit être signée avec elle : sans "
    "elle, les copies déjà installées ne peuvent plus être mises à jour.⏎",
    "⏎Ein neues Schlüsselpaar wurde erzeugt. Sein privater Schlüssel ist „%1“: Bewahren Sie eine Kopie "
    "davon an einem sicheren Ort auf und veröffentlichen Sie ihn nie. Jedes Update Ihrer Programme muss "
    "damit signiert werden: Ohne ihn können die schon installierten Kopien nicht mehr aktualisiert "
    "werden.⏎",
};

// %1 is the file that could not be written, or "OpenSSL" when none is given, and %2 the reason.
const Texts kKeyPairNotWritten = {
    "The key pair could not be written: %1 (%2). No key was replaced.",
    "La paire de clés n'a pas pu être écrite : %1 (%2). Aucune clé n'a été remplacée.",
    "Das Schlüsselpaar konnte nicht geschrieben werden: %1 (%2). Kein Schlüssel wurde ersetzt.",
};

// Each of the next five tables takes the private key path as %1 and matches one PrivateKeyProblem
// value in PrivateKeyProblemText.
const Texts kKeyMissing = {
    "The archive cannot be signed: the private key file \"%1\" does not exist.",
    "L'archive ne peut pas être signée : le fichier de clé privée « %1 » n'existe pas.",
    "Das Archiv kann nicht signiert werden: Die Datei des privaten Schlüssels „%1“ existiert nicht.",
};

const Texts kKeyUnreadable = {
    "The archive cannot be signed: the file \"%1\" cannot be read as a private key in PEM form.",
    "L'archive ne peut pas être signée : le fichier « %1 » ne peut pas être lu comme une clé privée au "
    "format PEM.",
    "Das Archiv kann nicht signiert werden: Die Datei „%1“ kann nicht als privater Schlüssel im PEM-Format "
    "gelesen werden.",
};

const Texts kKeyEncrypted = {
    "The archive cannot be signed: the private key file \"%1\" is protected by a password. Feedsmith_II "
    "needs the key without a password, as generate_keys.rb makes it.",
    "L'archive ne peut pas être signée : le fichier de clé privée « %1 » est protégé par un mot de passe. "
    "Feedsmith_II a besoin de la clé sans mot de passe, telle que generate_keys.rb la crée.",
    "Das Archiv kann nicht signiert werden: Die Datei des privaten Schlüssels „%1“ ist durch ein Passwort "
    "geschützt. Feedsmith_II braucht den Schlüssel ohne Passwort, wie generate_keys.rb ihn erzeugt.",
};

const Texts kKeyWrongKind = {
    "The archive cannot be signed: the file \"%1\" does not hold a DSA private key, the only kind that "
    "Sparkle 1.x checks.",
    "L'archive ne peut pas être signée : le fichier « %1 » ne contient pas de clé privée DSA, le seul type "
    "que Sparkle 1.x vérifie.",
    "Das Archiv kann nicht signiert werden: Die Datei „%1“ enthält keinen privaten DSA-Schlüssel, die "
    "einzige Art, die Sparkle 1.x prüft.",
};

const Texts kKeyTooLarge = {
    "The archive cannot be signed: the file \"%1\" is far larger than any private key; it is not given to "
    "the signing script.",
    "L'archive ne peut pas être signée : le fichier « %1 » est bien plus grand qu'une clé privée ; il n'est "
    "pas confié au script de signature.",
    "Das Archiv kann nicht signiert werden: Die Datei „%1“ ist weit größer als jeder private Schlüssel; sie "
    "wird dem Signaturskript nicht übergeben.",
};

// Starts with a space because PrivateKeyProblemText appends it directly after a key-problem
// sentence.
const Texts kNoValidSignature = {
    " The feed gets no valid signature: the application's users would refuse this update.",
    " Le flux n'aura pas de signature valide : les utilisateurs de l'application refuseraient cette mise à "
    "jour.",
    " Der Feed erhält keine gültige Signatur: Die Benutzer des Programms würden dieses Update ablehnen.",
};

// Spaces on both sides keep it apart from the report words placed before and after it; %1 is the
// scheme's private key file name.
const Texts kSignedInProcess = {
    " sign_update.rb gave no valid signature: Feedsmith_II signed the archive itself with %1. ",
    " sign_update.rb n'a pas donné de signature valide : Feedsmith_II a signé l'archive lui-même avec "
    "%1. ",
    " sign_update.rb lieferte keine gültige Signatur: Feedsmith_II hat das Archiv selbst mit %1 "
    "signiert. ",
};

}  // namespace

// The scheme supplies the file names for %3 and %4, which is DSA when the caller passes none.
QString KeyPairOfferText(int language, const QString& sparkleFolder, const QString& scriptOutput,
                         const signature::Scheme& scheme) {
    // One pass over the text: a "%" in the folder or the output stays as it is.
    return catalogue::Text(kKeyPairOffer, language)
        .arg(sparkleFolder, ShortOutput(scriptOutput, language), scheme.PrivateKeyFileName(),
             scheme.PublicKeyFileName());
}

// No check on the path: an empty path leaves the quotes in the sentence empty.
QString KeyPairMadeText(int language, const QString& privateKeyPath) {
    return catalogue::Text(kKeyPairMade, language).arg(privateKeyPath);
}

// Fills %1 with the file as given.
QString EdKeyMadeText(int language, const QString& file) {
    return catalogue::Text(kEdKeyMade, language).arg(file);
}

// Both values go in with one arg call, in the order %1 file, %2 bundle key.
QString EdKeyMismatchText(int language, const QString& file, const QString& bundleKey) {
    return catalogue::Text(kEdKeyMismatch, language).arg(file, bundleKey);
}

// Only three outcomes: kMissing gets its own sentence, every other problem gets the unusable
// sentence, and kNone gets none.
QString EdKeyProblemText(int language, const QString& file, signature::PrivateKeyProblem problem) {
    // A null QString lets callers test isEmpty to know that nothing needs reporting.
    if (problem == signature::PrivateKeyProblem::kNone) return {};
    return catalogue::Text(problem == signature::PrivateKeyProblem::kMissing ? kEdKeyMissing : kEdKeyUnusable,
                           language)
        .arg(file);
}

// Only the language is needed, because the sentence has no placeholder.
QString EdSigningFailedText(int language) { return catalogue::Text(kEdSigningFailed, language); }

// The public key goes on its own line between the two line breaks of the wording.
QString EdKeyImportText(int language, const QString& publicKey, const QString& destination) {
    return catalogue::Text(kEdKeyImport, language).arg(publicKey, destination);
}

// Fills %1 with the destination file as given.
QString EdKeyImportedText(int language, const QString& file) {
    return catalogue::Text(kEdKeyImported, language).arg(file);
}

QString KeyPairNotWrittenText(int language, const QString& file, const QString& reason) {
    // With an empty file name the failure is put on OpenSSL itself, for example "The key pair
    // could not be written: OpenSSL (reason)".
    return catalogue::Text(kKeyPairNotWritten, language)
        .arg(file.isEmpty() ? QStringLiteral("OpenSSL") : file, reason);
}

QString PrivateKeyProblemText(int language, signature::PrivateKeyProblem problem,
                              const QString& privateKeyPath) {
    using signature::PrivateKeyProblem;
    // Stays null only on the kNone path, which returns before the table is read.
    const Texts* texts = nullptr;
    // Each listed problem maps to exactly one table.
    switch (problem) {
        case PrivateKeyProblem::kNone: return {};
        case PrivateKeyProblem::kMissing: texts = &kKeyMissing; break;
        case PrivateKeyProblem::kUnreadable: texts = &kKeyUnreadable; break;
        case PrivateKeyProblem::kEncrypted: texts = &kKeyEncrypted; break;
        case PrivateKeyProblem::kWrongKind: texts = &kKeyWrongKind; break;
        case PrivateKeyProblem::kTooLarge: texts = &kKeyTooLarge; break;
    }
    // Only the first sentence gets the path; the no-signature sentence is then concatenated. For
    // kMissing with "/k/dsa_priv.pem" the result reads "... file "/k/dsa_priv.pem" does not exist.
    // The feed gets no valid signature: ...".
    return catalogue::Text(*texts, language).arg(privateKeyPath) +
           catalogue::Text(kNoValidSignature, language);
}

QString SignedInProcessText(int language, const signature::Scheme& scheme) {
    // %1 is the private key file name of the given scheme, DSA by default.
    return catalogue::Text(kSignedInProcess, language).arg(scheme.PrivateKeyFileName());
}

}  // namespace release
