#pragma once

#include <QFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "logic/selfupdate/updater_interface.h"
#include "updater/appcast_feed.h"
#include "updater/archive_unpacker.h"
#include "updater/bundle_info.h"
#include "updater/bundle_replacement.h"
#include "updater/update_texts.h"

class QNetworkReply;
class QThread;

namespace updater {

class ProgressWindow;

// One updater for the running program's bundle. A check runs on the interface thread without
// blocking it: the feed, the release notes and the archive are fetched over https only; the archive
// is checked against the bundle's public key before anything is unpacked, and the bundle is swapped
// whole or not at all. Unpacking and the swap run on a thread of their own while the progress window
// shows how far they are.
class UpdateDriver final : public QObject, public Updater {
    Q_OBJECT
public:
    explicit UpdateDriver(UpdaterSetup setup);
    ~UpdateDriver() override;

    QString CheckForUpdates() override;
    void SetLanguage(int language) override { setup_.language = language; }
    bool IsChecking() const override { return checking_; }

    static constexpr qint64 kMaxFeedBytes = 2 * 1024 * 1024;
    static constexpr qint64 kMaxNotesBytes = 2 * 1024 * 1024;

private:
    QString T(Text text) const { return Tr(text, setup_.language); }
    QString ProgramName() const;
    QNetworkReply* Get(const QUrl& address, qint64 sizeLimit);
    void ShowError(const QString& text);
    void End();

    void FeedArrived();
    void NotesArrived();
    void OfferUpdate(const QString& notes, bool plainText);
    void StartDownload();
    void DownloadArrived();
    bool SaveDownloaded(const QByteArray& piece);
    QString DownloadFileError() const;
    void Install();
    void Unpacked();
    QString UnpackFailure() const;
    void Swapped();
    // Runs work on a thread of its own, then done on the interface thread.
    void InBackground(std::function<void()> work, void (UpdateDriver::*done)());

    UpdaterSetup setup_;
    // The scheme that the program's releases are signed with: where the bundle names its public key,
    // the feed's signature attribute and the check.
    const signature::Scheme* scheme_ = &signature::Dsa();
    QNetworkAccessManager network_;
    QSslConfiguration tls_;
    bool checking_ = false;
    std::atomic<bool> cancelled_ = false;  // read by the unpacking thread too
    bool tooLarge_ = false;
    QString insecureRedirect_;  // where an https address tried to lead to plain http
    BundleInfo running_;
    std::optional<AppcastItem> offer_;
    OfferedUpdate offered_;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<ProgressWindow> window_;
    std::unique_ptr<QTemporaryDir> work_;
    std::unique_ptr<QFile> download_;
    qint64 received_ = 0;
    QString downloadError_;
    QThread* worker_ = nullptr;
    UnpackLimits limits_;
    UnpackResult unpacked_;
    ReplacementResult replaced_;
    QString newExecutable_;
};

}  // namespace updater
