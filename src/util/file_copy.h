#pragma once

#include <QString>

// Copies that never replace what is already there. Both return 0 or a non-zero error code of the
// program's file-error table (files::ErrorCodeFromErrno).
namespace files {

// Copies the file at source (a link is followed) to destination, keeping its mode. Fails when
// anything, even a dangling link, already has the destination's name; a failed copy leaves nothing.
int CopyFileNoReplace(const QString& source, const QString& destination);

// Copies the folder at sourceFolder with everything in it into destinationFolder, under its own
// name. Links inside are copied as links and modes are kept. The copy is made in a temporary folder
// beside the target and renamed into place only when complete, so a failure leaves no partial copy.
// Fails when destinationFolder does not exist or already holds an item of that name.
// failedItem, when given, receives on failure the item whose copy failed (the source item, or the
// destination folder when the failure is there) and systemError the system's error number.
struct CopyFailure {
    QString item;
    int systemError = 0;  // ENOTSUP for a pipe, socket or device, which are not copied
};
int CopyFolderInto(const QString& sourceFolder, const QString& destinationFolder,
                   CopyFailure* failure = nullptr);

}  // namespace files
