/*
 * Builds the texts of a release's outcomes in the language in force, mostly by picking a catalogue
 * entry with TamselBasic::InLanguage and filling its %1 and %2 with paths, names, codes or
 * details. Archive failures go through FailureReason, which maps each ArchiveOutcome failure to
 * its text, placed under the generic compression error. Lists of skipped items and raw names share
 * ListText. FilesWrittenText groups written paths by folder for the end-of-release report. The
 * file-error texts add a cause only for error codes the user can act on.
 */
#include "logic/release/release_messages.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <vector>

#include "logic/bundle/sparkle_installation.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/signing_texts.h"
#include "logic/selfupdate/sparkle_module.h"
#include "util/catalogue.h"
#include "util/text_functions.h"

namespace release {

namespace {

// By language: 0 English, 1 French, 2 German.
const catalogue::Texts kArchivingText = {
    "Archiving the application…",
    "Archivage de l'application…",
    "Archivierung des Programms…",
};

// %1 receives the scheme's public key file name, in NotCorrectlySignedMessage.
const catalogue::Texts kNotSignedText = {
    "The archive is not correctly signed: its signature does not match the public key \"%1\" of "
    "the application. The application's users would refuse this update.",
    "L'archive n'est pas correctement signée : sa signature ne correspond pas à la clé publique "
    "« %1 » de l'application. Les utilisateurs de l'application refuseraient cette mise à jour.",
    "Das Archiv ist nicht korrekt signiert: Seine Signatur passt nicht zum öffentlichen Schlüssel "
    "„%1“ des Programms. Die Benutzer des Programms würden dieses Update ablehnen.",
};

// %1 receives install::kScriptTimeLimit.count(), in ScriptTimedOutText.
const catalogue::Texts kTimedOutText = {
    "The script did not end within %1 minutes and was stopped.",
    "Le script ne s'est pas terminé en %1 minutes et a été arrêté.",
    "Das Skript endete nicht innerhalb von %1 Minuten und wurde beendet.",
};

// This text, kSizeLimitText and kAccessDeniedText receive the outcome's path as %1 in
// FailureReason.
const catalogue::Texts kNoSpaceText = {
    "There is not enough space left on the disk for the archive \"%1\".",
    "Il n'y a plus assez de place sur le disque pour l'archive « %1 ».",
    "Auf dem Datenträger ist nicht mehr genug Platz für das Archiv „%1“.",
};

const catalogue::Texts kSizeLimitText = {
    "The archive \"%1\" would be larger than the file-size limit set for this program (ulimit -f).",
    "L'archive « %1 » dépasserait la taille de fichier maximale fixée pour ce programme (ulimit -f).",
    "Das Archiv „%1“ wäre größer als die für dieses Programm festgelegte Dateigrößengrenze (ulimit -f).",
};

// Why a file could not be written, for the causes a user can do something about.
const catalogue::Texts kDiskFullCause = {
    "There is not enough space left on the disk.",
    "Il n'y a plus assez de place sur le disque.",
    "Auf dem Datenträger ist nicht mehr genug Platz.",
};

const catalogue::Texts kFileSizeLimitCause = {
    "The file would be larger than the file-size limit set for this program (ulimit -f).",
    "Le fichier dépasserait la taille maximale fixée pour ce programme (ulimit -f).",
    "Die Datei wäre größer als die für dieses Programm festgelegte Dateigrößengrenze (ulimit -f).",
};

const catalogue::Texts kAccessDeniedText = {
    "Permission denied: \"%1\".",
    "Permission refusée : « %1 ».",
    "Zugriff verweigert: „%1“.",
};

// This text and kRenameFailedText receive the outcome's detail as %1; kToolFailedText receives the
// exit status as %1 and the detail as %2.
const catalogue::Texts kArchiveFailedText = {
    "The archive could not be made: %1",
    "L'archive n'a pas pu être créée : %1",
    "Das Archiv konnte nicht erstellt werden: %1",
};

const catalogue::Texts kToolFailedText = {
    "The archiving tool failed (exit status %1): %2",
    "L'outil d'archivage a échoué (code de sortie %1) : %2",
    "Das Archivierungsprogramm ist fehlgeschlagen (Exit-Status %1): %2",
};

const catalogue::Texts kRenameFailedText = {
    "The archive could not be given its release name \"%1\".",
    "L'archive n'a pas pu recevoir son nom de publication « %1 ».",
    "Das Archiv konnte nicht in „%1“ umbenannt werden.",
};

// Intros for ListText: each listed path follows on a line of its own.
const catalogue::Texts kSkippedText = {
    "These items of the application cannot go into an archive and were left out:",
    "Ces éléments de l'application ne peuvent pas entrer dans une archive et ont été omis :",
    "Diese Elemente des Programms können nicht in ein Archiv und wurden ausgelassen:",
};

const catalogue::Texts kRawNamesText = {
    "These names are not valid UTF-8: they are archived as they are and may read differently once unpacked:",
    "Ces noms ne sont pas en UTF-8 valide : ils sont archivés tels quels et pourront se lire autrement une "
    "fois décompressés :",
    "Diese Namen sind kein gültiges UTF-8: Sie werden unverändert archiviert und können nach dem Entpacken "
    "anders lauten:",
};

const catalogue::Texts kAddressesChangedText = {
    "The \"URL folder\" or the root URL has changed since the text under review was made. Press "
    "\"Update\" to bring the text up to date, then save.",
    "Le champ « URL répertoire » ou l'URL racine a changé depuis la création du texte affiché. Cliquez "
    "sur « Mise à jour » pour mettre le texte à jour, puis enregistrez.",
    "Das „URL-Verzeichnis“ oder der Stamm-URL hat sich geändert, seit der angezeigte Text erstellt wurde. "
    "Klicken Sie auf „Aktualisieren“, um den Text auf den neuesten Stand zu bringen, und sichern Sie dann.",
};

// %1 receives the over-long file name given to FileNameTooLongText.
const catalogue::Texts kNameTooLongText = {
    "The release file \"%1\" would have a name longer than the file system allows (255 bytes). Give the "
    "application a shorter name; nothing has been written.",
    "Le fichier de diffusion « %1 » aurait un nom plus long que le système de fichiers ne le permet (255 "
    "octets). Donnez un nom plus court à l'application ; rien n'a été écrit.",
    "Die Release-Datei „%1“ hätte einen längeren Namen, als das Dateisystem erlaubt (255 Byte). Geben Sie "
    "dem Programm einen kürzeren Namen; es wurde nichts geschrieben.",
};

const catalogue::Texts kWrittenInText = {
    "Written in %1:",
    "Écrits dans %1 :",
    "Geschrieben in %1:",
};

// kNone and kNoBundle have no reason text, so ArchiveFailedText shows only the generic compression
// error for them; every other failure fills its text from the outcome's path, detail or exit
// status.
QString FailureReason(const ArchiveOutcome& outcome) {
    using Failure = ArchiveOutcome::Failure;
    switch (outcome.failure) {
        case Failure::kNone:
        case Failure::kNoBundle: return {};
        case Failure::kNoSpace: return TamselBasic::InLanguage(kNoSpaceText).arg(outcome.path);
        case Failure::kSizeLimit: return TamselBasic::InLanguage(kSizeLimitText).arg(outcome.path);
        case Failure::kAccessDenied: return TamselBasic::InLanguage(kAccessDeniedText).arg(outcome.path);
        case Failure::kArchiver: return TamselBasic::InLanguage(kArchiveFailedText).arg(outcome.detail);
        case Failure::kTool:
            return TamselBasic::InLanguage(kToolFailedText).arg(outcome.exitStatus).arg(outcome.detail);
        case Failure::kRename: return TamselBasic::InLanguage(kRenameFailedText).arg(outcome.detail);
    }
    // Reached only for a failure value outside the listed cases, which then also gives no reason.
    return {};
}

// An empty list gives an empty text rather than a bare intro, so callers can test isEmpty to
// decide whether to show anything.
QString ListText(const catalogue::Texts& intro, const std::vector<QString>& paths) {
    if (paths.empty()) return {};
    QString text = TamselBasic::InLanguage(intro);
    for (const QString& path : paths) text += text::kLineEnd + path;
    return text;
}

}  // namespace

QString ArchivingText() { return TamselBasic::InLanguage(kArchivingText); }

QString ArchiveFailedText(const ArchiveOutcome& outcome) {
    // The generic compression error comes first; the reason, when there is one, goes on the next
    // line.
    QString message = SparkleModule::StrErrorInCompression;
    const QString reason = FailureReason(outcome);
    if (!reason.isEmpty()) message += text::kLineEnd + reason;
    return message;
}

QString SkippedItemsText(const ArchiveOutcome& outcome) { return ListText(kSkippedText, outcome.skipped); }
QString RawNamesText(const ArchiveOutcome& outcome) { return ListText(kRawNamesText, outcome.rawNames); }

QString NotCorrectlySignedMessage(const signature::Scheme& scheme) {
    return TamselBasic::InLanguage(kNotSignedText).arg(scheme.PublicKeyFileName());
}

QString SigningFailedText(const SigningOutcome& outcome, const ReleasePlan& plan) {
    // A verified signature needs no text; a private-key problem takes precedence over the
    // not-signed message.
    if (outcome.verified) return {};
    if (outcome.keyProblem != signature::PrivateKeyProblem::kNone)
        return PrivateKeyProblemText(plan.Settings().language, outcome.keyProblem, plan.PrivateKeyPath());
    return NotCorrectlySignedMessage(plan.Scheme());
}

QString ScriptTimedOutText() {
    return TamselBasic::InLanguage(kTimedOutText).arg(install::kScriptTimeLimit.count());
}

QString FileNameTooLongText(const QString& name) {
    return TamselBasic::InLanguage(kNameTooLongText).arg(name);
}

QString AddressesChangedText() { return TamselBasic::InLanguage(kAddressesChangedText); }

QString FilesWrittenText(const QStringList& paths) {
    // By folder, in the order the release wrote them.
    QStringList folders;
    // names[i] holds the file names for folders[i]; both lists grow together, and a folder is
    // added the first time one of its files appears. Example: /a/x, /b/y, /a/z give the folders
    // /a/ and /b/, with the names x, z and y.
    std::vector<QStringList> names;
    for (const QString& path : paths) {
        const QFileInfo file(path);
        // The trailing slash is added before conversion, so the folder shows a final separator in
        // the platform's style, and files of one folder yield the same key.
        const QString folder = QDir::toNativeSeparators(file.absolutePath() + "/");
        qsizetype at = folders.indexOf(folder);
        if (at < 0) {
            at = folders.size();
            folders << folder;
            names.emplace_back();
        }
        names[static_cast<size_t>(at)] << file.fileName();
    }
    // Every block starts with a line end, so a non-empty text opens with a break before its first
    // "Written in" line.
    QString text;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        text += text::kLineEnd + TamselBasic::InLanguage(kWrittenInText).arg(folders[i]);
        for (const QString& name : names[static_cast<size_t>(i)]) text += text::kLineEnd + "   " + name;
    }
    // A final line end is added only when something was listed; no paths give an empty text.
    return text.isEmpty() ? text : text + text::kLineEnd;
}

QString FileErrorCause(int code) {
    // In the language of the file-error texts it follows.
    const int language = catalogue::IsLanguage(TamselBasic::LangageInForce) ? TamselBasic::LangageInForce : 0;
    // The language falls back to 0, English, when the one in force is not a catalogue language, so
    // the index stays within the texts.
    switch (code) {
        // ENOSPC and EDQUOT both map to the full-disk cause.
        case ENOSPC:
        case EDQUOT: return catalogue::Text(kDiskFullCause, language);
        // EFBIG is a write beyond the process's file-size limit, the one ulimit -f sets.
        case EFBIG: return catalogue::Text(kFileSizeLimitCause, language);
        default: return {};
    }
}

QString FileErrorText(int code, const QString& path) {
    // "n°" follows WriteFileError with no space, then the code. The path comes after a space only
    // when one is given: code 28 with /r/App.zip gives WriteFileError + "n°28 /r/App.zip".
    QString text = TamselBasic::WriteFileError + QString::fromUtf8("n°") + QString::number(code);
    if (!path.isEmpty()) text += " " + path;
    // The cause goes on a line of its own, and only for ENOSPC, EDQUOT and EFBIG; for other codes
    // the text ends after the path.
    if (const QString cause = FileErrorCause(code); !cause.isEmpty()) text += text::kLineEnd + cause;
    return text;
}

}  // namespace release
