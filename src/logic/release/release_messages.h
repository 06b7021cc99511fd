#pragma once

#include <QString>
#include <QStringList>

#include "logic/release/archive.h"
#include "logic/release/release_plan.h"

// The words of the release's outcomes, in the language in force, for the front ends to show.
namespace release {

// The progress window's text while the archive is made.
QString ArchivingText();

// Says that no archive was made, and why.
QString ArchiveFailedText(const ArchiveOutcome& outcome);

// The items the archive left out, and the names it stored as they are because they are not UTF-8; empty
// when there are none.
QString SkippedItemsText(const ArchiveOutcome& outcome);
QString RawNamesText(const ArchiveOutcome& outcome);

// Shown when the release archive's signature does not verify with the application's public key.
QString NotCorrectlySignedMessage(const signature::Scheme& scheme = signature::Dsa());

// Why the archive has no signature that verifies: the private key's problem, or a signature that the
// application's users would refuse. Empty when the signature verified.
QString SigningFailedText(const SigningOutcome& outcome, const ReleasePlan& plan);

// A script that did not end in its time and was stopped.
QString ScriptTimedOutText();

// Refuses a release one of whose files would have a name longer than the file system allows.
QString FileNameTooLongText(const QString& name);

// Refuses saving an Info.plist text made for other addresses than the folder name and root now set.
QString AddressesChangedText();

// For the report at the end of a release: the files written, under the folder of each; empty when none.
QString FilesWrittenText(const QStringList& paths);

// "Write error.n°<code>", followed by the file when one is named, and on a line of its own the cause when
// the user can act on it (a full disk, a file-size limit).
QString FileErrorText(int code, const QString& path = {});
// That cause for a file error code (as files::ErrorCodeFromErrno gives it); empty for the others.
QString FileErrorCause(int code);

}  // namespace release
