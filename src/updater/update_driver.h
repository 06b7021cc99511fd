#pragma once

#include <QFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <memory>
#include <optional>

#include "logic/selfupdate/updater_interface.h"
#include "updater/appcast_feed.h"
#include "updater/bundle_info.h"
#include "updater/update_texts.h"

class QNetworkReply;

namespace updater {

class ProgressWindow;

// One updater for the running program's bundle. A check runs on the interface thread without
// blocking it: the feed, the release notes and the archive are fetched over https only; the archive
// is checked against the bundle's public key before anything is unpacked, and the bundle is swapped
// whole or not at all.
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
    void Install();

    UpdaterSetup setup_;
    // The scheme that the program's releases are signed with: where the bundle names its public key,
    // the feed's signature attribute and the check.
    const signature::Scheme* scheme_ = &signature::Dsa();
    QNetworkAccessManager network_;
    QSslConfiguration tls_;
    bool checking_ = false;
    bool cancelled_ = false;
    bool tooLarge_ = false;
    BundleInfo running_;
    std::optional<AppcastItem> offer_;
    OfferedUpdate offered_;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<ProgressWindow> window_;
    std::unique_ptr<QTemporaryDir> work_;
    std::unique_ptr<QFile> download_;
    qint64 received_ = 0;
};

}  // namespace updater
