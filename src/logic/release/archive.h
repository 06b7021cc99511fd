#pragma once

#include <QString>

#include <functional>
#include <vector>

// The release archive of a bundle and the command that signs it.
namespace release {

// The macOS archiving tool; where it is missing the program's own archiver makes the same archive.
// Tests point it at a stand-in.
extern QString DittoProgram;

// The names of the bundle being released: the program's name and the same with blanks made "_".
struct ReleaseNames {
    QString prgName;
    QString prgNameSS;
};

// The released name of the archive that the archiver wrote as toolArchiveName: the first ".app" becomes
// the suffix ("_" + version), the first program name its "_" form.
QString ReleaseArchiveName(const QString& toolArchiveName, const ReleaseNames& names, const QString& suffix);

// Told of the bytes archived so far and of all there are to archive (0 while unknown).
using ArchiveProgressCallback = std::function<void(qint64 done, qint64 total)>;

// What archiving the bundle came to.
struct ArchiveOutcome {
    enum class Failure {
        kNone,
        kNoBundle,      // there was no bundle to archive
        kNoSpace,       // path: the file that did not fit
        kAccessDenied,  // path: the file that could not be read or written
        kArchiver,      // detail: the archiver's own words
        kTool,          // exitStatus and detail: what the macOS tool said
        kRename,        // detail: the release name the archive could not be given
    };
    Failure failure = Failure::kNone;
    QString path;    // the archive made, or the file a failure concerns
    QString detail;  // see Failure
    int exitStatus = 0;
    QString length;  // the released archive's length in bytes, as text
    // Items the archive leaves out (pipes, sockets, devices), and names stored as bytes, not UTF-8.
    std::vector<QString> skipped;
    std::vector<QString> rawNames;

    bool Made() const { return failure == Failure::kNone && !path.isEmpty(); }
};

// Archives the bundle (a folder path) into "<bundle>.zip" beside it. The archive is written under a
// temporary name first: a failure leaves whatever was there before. onProgress is called on the calling
// thread while the archiver works.
ArchiveOutcome CompressBundle(const QString& bundleFolder, const ArchiveProgressCallback& onProgress = {});

// Gives the archive that made holds its released name, replacing the earlier release archive in one step,
// and sets its length; a failure is set when there is no archive or it cannot be renamed.
void RenameToReleaseName(ArchiveOutcome& made, const ReleaseNames& names, const QString& suffix);

}  // namespace release
