#pragma once

#include <QString>

// The release archive of a bundle and the command that signs it.
namespace release {

// The macOS archiving tool; where it is missing the program's own archiver makes the same archive.
// Tests point it at a stand-in.
extern QString DittoProgram;

// Shown when the release archive's signature does not verify with the application's public key.
QString NotCorrectlySignedMessage();

// The names of the bundle being released: the program's name and the same with blanks made "_".
struct ReleaseNames {
    QString prgName;
    QString prgNameSS;
};

// The released name of the archive that the archiver wrote as toolArchiveName: the first ".app" becomes
// the suffix ("_" + version), the first program name its "_" form.
QString ReleaseArchiveName(const QString& toolArchiveName, const ReleaseNames& names, const QString& suffix);

struct ArchiveAttempt {
    QString path;     // the archive made; empty when none was
    QString failure;  // why none was made, for the user; empty when there was no bundle
};

// Archives the bundle (a folder path) into "<bundle>.zip" beside it, showing the progress and saying
// which items the archive leaves out or stores under names that are not UTF-8. The archive is written
// under a temporary name first: a failure leaves whatever was there before.
ArchiveAttempt CompressBundle(const QString& bundleFolder);

// Gives the archive at archivePath its released name, replacing the earlier release archive in one step.
// Returns the archive's length in bytes as text; empty when there is no archive or it cannot be renamed,
// failure then saying so when it is given.
QString RenameToReleaseName(const QString& archivePath, const ReleaseNames& names, const QString& suffix,
                            QString* failure = nullptr);

// The command line that, in the release folder, signs the archive with the signing script and the private
// key; every path is escaped for the shell.
QString SigningCommand(const QString& releaseFolder, const QString& script, const QString& archive,
                       const QString& privateKey);

}  // namespace release
