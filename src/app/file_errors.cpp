/*
 * Turns the error code of a file operation into a caution message naming the file, shown by
 * App::CheckFileError. Known codes map to texts in the interface language, other codes to the
 * release messages' cause, and anything still unknown to the unknown-error text with the number.
 */
#include <QFileInfo>

#include "app/app.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/release_messages.h"
#include "platform/user_interaction.h"
#include "util/files.h"

namespace {

QString ErrorText(int code) {
    switch (code) {
        case files::kDestinationDoesNotExist: return TamselBasic::StrDestDoesNotExistError;
        case files::kFileNotFound: return TamselBasic::StrFileNotFound;
        // Both access-denied codes share one text.
        case files::kAccessDenied:
        case files::kSystemAccessDenied: return TamselBasic::StrAccessDenied;
        case files::kNotEnoughMemory: return TamselBasic::StrNotEnoughMemory;
        case files::kFileInUse: return TamselBasic::StrFileInUse;
        case files::kInvalidName: return TamselBasic::StrInvalidName;
        default: break;
    }
    if (const QString cause = release::FileErrorCause(code); !cause.isEmpty()) return cause;
    // A code of 99 with no cause text gives UnKnownError followed by " (99).".
    return TamselBasic::UnKnownError + " (" + QString::number(code) + ").";
}

// The name the user knows the file or folder by.
QString DisplayName(const QString& path) {
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith('/')) trimmed.chop(1);
    return QFileInfo(trimmed).fileName();
}

}  // namespace

bool App::CheckFileError(const QString& path, int errorCode) {
    // No message is shown for kNoError.
    if (errorCode == files::kNoError) return true;
    platform::ShowMessage(DisplayName(path) + ": " + ErrorText(errorCode), TamselBasic::Warning + " !",
                          platform::MessageIcon::kCaution, platform::MessageButtons::kOk);
    return false;
}
