#pragma once

#include <QString>

namespace updater {

// The component's own texts; the program's language code chooses the column.
enum class Text {
    kCheckingTitle,
    kChecking,
    kCancel,
    kUpToDateTitle,
    kUpToDate,
    kNewVersionTitle,
    kNewVersion,
    kReleaseNotes,
    kNotesUnavailable,
    kSkip,
    kLater,
    kInstall,
    kDownloading,
    kBytesOfTotal,
    kBytes,
    kErrorTitle,
    kAlreadyChecking,
    kNoFeed,
    kInsecureFeed,
    kServerUnreachable,
    kFeedUnreadable,
    kFeedTooLarge,
    kInsecureDownload,
    kDownloadFailed,
    kWrongLength,
    kNoSignature,
    kNoPublicKey,
    kBadSignature,
    kUnsafeArchive,
    kWrongBundle,
    kNotWritable,
    kInstallFailed,
    kUnpacking,
    kUnpackedSoFar,
    kInstalling,
    kTooManyEntries,
    kTooLarge,
    kNotEnoughSpace,
    kUnpackFailed,
    kNoSpaceLeft,
};

// The text in the language (1 French, 2 German, anything else English); "%1"… are filled by the caller.
QString Tr(Text text, int language);

}  // namespace updater
