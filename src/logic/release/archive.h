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

// Archives the bundle (a folder path) into "<bundle>.zip" beside it, showing the progress, after deleting
// the earlier release archive of the same name and anything left at the target. Returns the target's
// path; empty when there is no bundle.
QString CompressBundle(const QString& bundleFolder, const ReleaseNames& names, const QString& suffix);

// Gives the archive at archivePath its released name, never replacing another file. Returns the
// archive's length in bytes as text; empty when there is no archive or it cannot be renamed.
QString RenameToReleaseName(const QString& archivePath, const ReleaseNames& names, const QString& suffix);

// The command line that signs the archive with the signing script of the release folder and the private
// key; every path is escaped for the shell.
QString SigningCommand(const QString& releaseFolder, const QString& archive, const QString& privateKey);

}  // namespace release
