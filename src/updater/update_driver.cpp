/*
 * Runs one update from check to relaunch as a chain of slots on the Qt event loop. CheckForUpdates
 * reads the running bundle and fetches the feed; FeedArrived picks an offer, NotesArrived fetches
 * the release notes and OfferUpdate asks the user. StartDownload streams the archive into a
 * temporary folder beside the bundle, Install checks the signature and unpacks on a worker thread,
 * Unpacked checks the new bundle, and Swapped relaunches it. reply_ holds the one request in
 * flight, and tooLarge_ and insecureRedirect_, reset by Get, describe it. Failures go through
 * ShowError to End, which frees the window, the download and the work folder and clears checking_.
 */
#include "updater/update_driver.h"

#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QSslCertificate>
#include <QThread>

#include "platform/user_interaction.h"
#include "updater/signature_check.h"
#include "updater/update_windows.h"

namespace updater {

namespace {

const QString kSkippedVersionsFile = QStringLiteral("SkippedUpdateVersions.txt");

bool IsHttps(const QUrl& address) { return address.isValid() && address.scheme() == QLatin1String("https"); }

// Trailing slashes are dropped but "/" itself stays, so QFileInfo gives the bundle's own name and
// folder.
QString WithoutSlash(QString path) {
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    return path;
}

}  // namespace

UpdateDriver::UpdateDriver(UpdaterSetup setup) : setup_(std::move(setup)) {
    // Starts from Qt's default trusted roots, adds any PEM certificates from the setup, and always
    // verifies the peer.
    tls_ = QSslConfiguration::defaultConfiguration();
    if (!setup_.extraCaCertificates.isEmpty())
        tls_.addCaCertificates(QSslCertificate::fromData(setup_.extraCaCertificates, QSsl::Pem));
    tls_.setPeerVerifyMode(QSslSocket::VerifyPeer);
}

UpdateDriver::~UpdateDriver() {
    // The reply's signals are cut before the abort, so the finished signal that the abort raises
    // reaches no slot of this object.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
    // A running worker is waited for, because its work refers to this object; setting cancelled_
    // first lets the unpacking callback stop early.
    if (worker_ != nullptr) {
        cancelled_ = true;
        worker_->wait();
        delete worker_;
    }
}

QString UpdateDriver::ProgramName() const {
    // Falls back to the bundle folder's name without its extension, so /Apps/Foo.app/ gives Foo.
    if (!running_.name.isEmpty()) return running_.name;
    return QFileInfo(WithoutSlash(setup_.bundlePath)).completeBaseName();
}

QString UpdateDriver::CheckForUpdates() {
    // A second call during a check returns a message and does not start again; an empty return
    // means the check started or its error was already shown.
    if (checking_) return T(Text::kAlreadyChecking);
    if (setup_.ui == nullptr) return QStringLiteral("no user interaction");
    checking_ = true;
    cancelled_ = false;
    offer_.reset();
    // The scheme and the bundle's info are read again on each check, so changes to the bundle on
    // disk are seen.
    scheme_ = &SchemeOfBundle(setup_.bundlePath);
    running_ = ReadBundleInfo(setup_.bundlePath, *scheme_);
    if (running_.feedUrl.isEmpty()) {
        ShowError(T(Text::kNoFeed).arg(ProgramName()));
        return {};
    }
    const QUrl feed(running_.feedUrl);
    if (!IsHttps(feed)) {
        ShowError(T(Text::kInsecureFeed).arg(running_.feedUrl));
        return {};
    }
    window_ = std::make_unique<ProgressWindow>(QStringLiteral("UpdateCheckingWindow"),
                                               T(Text::kCheckingTitle), T(Text::kCancel));
    window_->SetText(T(Text::kChecking));
    connect(window_.get(), &ProgressWindow::cancelled, this, [this] {
        cancelled_ = true;
        if (reply_) reply_->abort();
    });
    window_->show();
    // Get resets tooLarge_ and insecureRedirect_, so those flags always describe the reply that
    // was started last.
    reply_ = Get(feed, kMaxFeedBytes);
    connect(reply_, &QNetworkReply::finished, this, &UpdateDriver::FeedArrived);
    return {};
}

QNetworkReply* UpdateDriver::Get(const QUrl& address, qint64 sizeLimit) {
    QNetworkRequest request(address);
    request.setSslConfiguration(tls_);
    // With this policy Qt waits for redirectAllowed, which the lambda below emits only for https
    // targets.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(setup_.networkTimeoutMs);
    request.setRawHeader("User-Agent", (ProgramName() + "/" + running_.version).toUtf8());
    tooLarge_ = false;
    insecureRedirect_.clear();
    QNetworkReply* reply = network_.get(request);
    // An https address may only lead to another https address; the other one is named to the user.
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        if (IsHttps(target)) {
            emit reply->redirectAllowed();
        } else {
            insecureRedirect_ = target.toString();
            reply->abort();
        }
    });
    // A limit of 0 means no limit. Both the bytes received and the announced total are tested, so
    // a total above the limit stops the reply before the body arrives.
    if (sizeLimit > 0) {
        connect(reply, &QNetworkReply::downloadProgress, this,
                [this, reply, sizeLimit](qint64 received, qint64 total) {
                    if (received > sizeLimit || total > sizeLimit) {
                        tooLarge_ = true;
                        reply->abort();
                    }
                });
    }
    return reply;
}

void UpdateDriver::ShowError(const QString& text) {
    // The progress window is closed before the modal message is shown.
    window_.reset();
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = T(Text::kErrorTitle);
    request.icon = platform::MessageIcon::kCaution;
    setup_.ui->ShowMessage(request);
    End();
}

void UpdateDriver::End() {
    window_.reset();
    download_.reset();
    work_.reset();  // the download and anything unpacked go with it
    checking_ = false;
    if (setup_.events != nullptr) setup_.events->CheckEnded();
}

void UpdateDriver::FeedArrived() {
    QNetworkReply* reply = reply_;
    // deleteLater rather than delete, because this slot runs from the reply's own finished signal.
    reply->deleteLater();
    reply_ = nullptr;
    // Cancel also aborts the reply; cancelled_ is tested first, so a cancelled check ends without
    // an error message.
    if (cancelled_) return End();
    // These flags come before the reply's error, because the aborts that set them also leave an
    // error on the reply, which would otherwise show as an unreachable server.
    if (tooLarge_) return ShowError(T(Text::kFeedTooLarge).arg(kMaxFeedBytes));
    if (!insecureRedirect_.isEmpty()) return ShowError(T(Text::kInsecureFeed).arg(insecureRedirect_));
    if (reply->error() != QNetworkReply::NoError)
        return ShowError(T(Text::kServerUnreachable).arg(reply->errorString()));
    // The final address is checked again after any redirects.
    if (!IsHttps(reply->url())) return ShowError(T(Text::kInsecureFeed).arg(reply->url().toString()));
    const QByteArray body = reply->readAll();
    if (body.size() > kMaxFeedBytes) return ShowError(T(Text::kFeedTooLarge).arg(kMaxFeedBytes));

    const Appcast appcast = ReadAppcast(body, *scheme_);
    if (appcast.error != FeedError::kNone) return ShowError(T(Text::kFeedUnreadable));
    if (setup_.events != nullptr) setup_.events->DidFinishLoadingAppcast();

    offer_ = BestNewerItem(appcast.items, running_.version, setup_.systemVersion);
    const SkippedVersions skipped(setup_.settingsFolder + kSkippedVersionsFile);
    // A skipped version is shown as up to date, just like having no newer item; the skip list is
    // matched by versionString.
    if (!offer_ || skipped.Contains(offer_->versionString)) {
        offer_.reset();
        window_.reset();
        if (setup_.events != nullptr) setup_.events->UpdaterDidNotFindUpdate();
        platform::MessageBoxRequest request;
        request.title = T(Text::kUpToDateTitle);
        const QString shown = running_.shortVersion.isEmpty() ? running_.version : running_.shortVersion;
        request.text = T(Text::kUpToDateTitle) + "\n" + T(Text::kUpToDate).arg(ProgramName(), shown);
        request.icon = platform::MessageIcon::kNote;
        setup_.ui->ShowMessage(request);
        return End();
    }
    offered_ = {offer_->title, offer_->displayVersionString, offer_->signature, offer_->versionString};
    if (setup_.events != nullptr) setup_.events->DidFindValidUpdate(offered_);

    const QUrl notes(offer_->releaseNotesUrl);
    // With no notes address the item's description is offered as rich text; a non-https address is
    // never fetched, and a plain note is shown in its place.
    if (offer_->releaseNotesUrl.isEmpty()) return OfferUpdate(offer_->itemDescription, false);
    if (!IsHttps(notes)) return OfferUpdate(T(Text::kNotesUnavailable), true);
    reply_ = Get(notes, kMaxNotesBytes);
    connect(reply_, &QNetworkReply::finished, this, &UpdateDriver::NotesArrived);
}

void UpdateDriver::NotesArrived() {
    QNetworkReply* reply = reply_;
    reply->deleteLater();
    reply_ = nullptr;
    if (cancelled_) return End();
    // Any failure to fetch the notes still offers the update, with a plain note in place of the
    // notes.
    if (tooLarge_ || reply->error() != QNetworkReply::NoError || !IsHttps(reply->url()))
        return OfferUpdate(T(Text::kNotesUnavailable), true);
    OfferUpdate(QString::fromUtf8(reply->readAll()), false);
}

void UpdateDriver::OfferUpdate(const QString& notes, bool plainText) {
    window_.reset();
    const QString current = running_.shortVersion.isEmpty() ? running_.version : running_.shortVersion;
    UpdateAlert alert(setup_.language, T(Text::kNewVersionTitle).arg(ProgramName()),
                      T(Text::kNewVersion).arg(ProgramName(), offer_->displayVersionString, current), notes,
                      plainText);
    connect(alert.notes, &ReleaseNotesView::secureLinkClicked, this,
            [this](const QUrl& address) { setup_.ui->OpenAddress(address.toString()); });
    // ShowModal returns once the alert closes, and its choice is read after that.
    setup_.ui->ShowModal(alert);
    switch (alert.choice) {
        case UpdateAlert::Choice::kLater: return End();
        case UpdateAlert::Choice::kSkip:
            // The result of Add is not checked: the check ends whether or not the list was
            // written.
            SkippedVersions(setup_.settingsFolder + kSkippedVersionsFile).Add(offer_->versionString);
            return End();
        case UpdateAlert::Choice::kInstall: return StartDownload();
    }
}

void UpdateDriver::StartDownload() {
    const QString bundle = WithoutSlash(setup_.bundlePath);
    const QString parent = QFileInfo(bundle).absolutePath();
    // Found out before the download: the bundle is swapped by renaming it within its folder.
    if (::access(QFile::encodeName(parent).constData(), W_OK) != 0)
        return ShowError(T(Text::kNotWritable).arg(ProgramName(), parent));
    const QUrl address(offer_->fileUrl);
    // The enclosure's address must be https before any folder or file is created.
    if (!IsHttps(address)) return ShowError(T(Text::kInsecureDownload).arg(offer_->fileUrl));

    // The hidden work folder sits beside the bundle, so the unpacked bundle shares the old
    // bundle's file system for ReplaceBundle's renames; QTemporaryDir deletes the folder when End
    // resets work_.
    work_ = std::make_unique<QTemporaryDir>(parent + "/." + QFileInfo(bundle).fileName() + ".update-XXXXXX");
    if (!work_->isValid()) return ShowError(T(Text::kNotWritable).arg(ProgramName(), parent));
    download_ = std::make_unique<QFile>(work_->filePath(QStringLiteral("update.zip")));
    // Unbuffered, so a write error such as a full disk shows at the write that caused it.
    if (!download_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return ShowError(T(Text::kDownloadFailed).arg(download_->errorString()));
    received_ = 0;
    downloadError_.clear();

    window_ = std::make_unique<ProgressWindow>(QStringLiteral("UpdateDownloadWindow"),
                                               T(Text::kCheckingTitle), T(Text::kCancel));
    window_->SetText(T(Text::kDownloading).arg(ProgramName(), offer_->displayVersionString));
    connect(window_.get(), &ProgressWindow::cancelled, this, [this] {
        cancelled_ = true;
        if (reply_) reply_->abort();
    });
    window_->show();

    // Never more than the feed announced: a longer file is not the update that was signed.
    const qint64 limit = offer_->length > 0 ? offer_->length : 0;
    // A feed without a length passes 0, which Get takes as no limit.
    reply_ = Get(address, limit);
    connect(reply_, &QNetworkReply::readyRead, this, [this] {
        // Data is written as it arrives, so the archive never sits whole in memory; a failed write
        // aborts the reply.
        if (reply_ && download_ && !SaveDownloaded(reply_->readAll())) reply_->abort();
    });
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (!window_) return;
        // The feed's length is preferred to the server's total; when neither is positive, only the
        // byte count is shown.
        const qint64 expected = offer_->length > 0 ? offer_->length : total;
        window_->SetProgress(received, expected);
        window_->SetDetail(expected > 0 ? T(Text::kBytesOfTotal).arg(received).arg(expected)
                                        : T(Text::kBytes).arg(received));
    });
    connect(reply_, &QNetworkReply::finished, this, &UpdateDriver::DownloadArrived);
}

void UpdateDriver::DownloadArrived() {
    QNetworkReply* reply = reply_;
    reply->deleteLater();
    reply_ = nullptr;
    if (cancelled_) return End();
    // Anything still buffered when finished arrives is saved before the file is closed.
    if (reply->isReadable()) SaveDownloaded(reply->readAll());
    download_->close();
    // A reply stopped for passing the limit is reported as a wrong length, with the bytes received
    // so far.
    if (tooLarge_)
        return ShowError(
            T(Text::kWrongLength).arg(QString::number(received_), QString::number(offer_->length)));
    if (!insecureRedirect_.isEmpty()) return ShowError(T(Text::kInsecureDownload).arg(insecureRedirect_));
    // Before the reply's error: a failed write aborts the reply.
    if (!downloadError_.isEmpty()) return ShowError(T(Text::kDownloadFailed).arg(downloadError_));
    if (reply->error() != QNetworkReply::NoError)
        return ShowError(T(Text::kDownloadFailed).arg(reply->errorString()));
    if (!IsHttps(reply->url())) return ShowError(T(Text::kInsecureDownload).arg(reply->url().toString()));
    // A server that sends less than the feed announced fails here, for example 900 bytes received
    // of 1000.
    if (offer_->length > 0 && received_ != offer_->length)
        return ShowError(
            T(Text::kWrongLength).arg(QString::number(received_), QString::number(offer_->length)));
    Install();
}

// Writes a piece of the download; on failure keeps the first error's words. A short write is
// followed by another, so that a full disk shows as the system's error and not as a short count.
bool UpdateDriver::SaveDownloaded(const QByteArray& piece) {
    // received_ counts every byte handed in, written or not, so it follows the reply's own count.
    received_ += piece.size();
    // The loop stops at the first write that makes no progress and keeps that write's error.
    for (qint64 done = 0; downloadError_.isEmpty() && done < piece.size();) {
        const qint64 written = download_->write(piece.constData() + done, piece.size() - done);
        if (written > 0) {
            done += written;
        } else {
            downloadError_ = DownloadFileError();
        }
    }
    return downloadError_.isEmpty();
}

QString UpdateDriver::DownloadFileError() const {
    // Qt tells a full disk apart; its words would be in English whatever the interface language.
    return download_->error() == QFileDevice::ResourceError ? T(Text::kNoSpaceLeft)
                                                            : download_->errorString();
}

void UpdateDriver::Install() {
    // With no key entry no key is loaded, so the check reports kMissingPublicKey.
    const QByteArray publicKey = running_.publicKey.isEmpty()
                                     ? QByteArray()
                                     : scheme_->PublicKeyOfBundle(setup_.bundlePath, running_.publicKey);
    // The signature is checked before unpacking, so libarchive only ever opens an archive that
    // verified.
    switch (CheckArchiveSignature(*scheme_, download_->fileName(), offer_->signature, publicKey)) {
        case SignatureCheck::kValid: break;
        case SignatureCheck::kMissingSignature: return ShowError(T(Text::kNoSignature));
        case SignatureCheck::kMissingPublicKey: return ShowError(T(Text::kNoPublicKey).arg(ProgramName()));
        case SignatureCheck::kInvalid: return ShowError(T(Text::kBadSignature));
    }

    const QString archive = download_->fileName();
    const QString unpacked = work_->filePath(QStringLiteral("unpacked"));
    // The folder must exist beforehand, because UnpackZip canonicalises the destination and fails
    // when it is missing.
    QDir().mkpath(unpacked);
    // The limits are kept in limits_ so that UnpackFailure can explain which limit was hit.
    limits_ = LimitsForArchive(archive, unpacked);
    window_->SetText(T(Text::kUnpacking).arg(ProgramName(), offer_->displayVersionString));
    window_->SetProgress(0, 0);
    window_->SetDetail({});
    // The callback runs on the worker thread. At most every 100 ms it posts a window update,
    // queued to this object's thread. It returns !cancelled_, so Cancel stops the unpacking. The
    // timer is shared, so every copy of the lambda sees the same one.
    const auto progress = [this, shown = std::make_shared<QElapsedTimer>()](qint64 entries, qint64 bytes) {
        if (!shown->isValid() || shown->elapsed() >= 100) {
            shown->start();
            QMetaObject::invokeMethod(
                this,
                [this, entries, bytes] {
                    if (window_) window_->SetDetail(T(Text::kUnpackedSoFar).arg(entries).arg(bytes));
                },
                Qt::QueuedConnection);
        }
        return !cancelled_;
    };
    InBackground(
        [this, archive, unpacked, progress] { unpacked_ = UnpackZip(archive, unpacked, limits_, progress); },
        &UpdateDriver::Unpacked);
}

void UpdateDriver::Unpacked() {
    // A cancel during unpacking leaves kStopped in unpacked_; testing cancelled_ first ends the
    // check quietly.
    if (cancelled_) return End();
    if (!unpacked_.ok()) return ShowError(UnpackFailure());
    const QString unpacked = work_->filePath(QStringLiteral("unpacked"));
    const QStringList top = QDir(unpacked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // The archive must hold exactly one top-level item: a real folder, not a link, whose name ends
    // in .app in any case. Hidden files count too, so a stray .DS_Store beside the bundle fails.
    if (top.size() != 1 || !top.front().endsWith(QLatin1String(".app"), Qt::CaseInsensitive) ||
        QFileInfo(unpacked + "/" + top.front()).isSymLink())
        return ShowError(T(Text::kWrongBundle).arg(ProgramName(), offer_->displayVersionString));
    const QString newBundle = unpacked + "/" + top.front();
    const BundleInfo incoming = ReadBundleInfo(newBundle, *scheme_);
    // The new bundle must carry the running bundle's identifier, exactly the version the feed
    // offered, and an executable name without '/' that exists as a file in Contents/MacOS.
    if (!incoming.readable || incoming.identifier != running_.identifier ||
        incoming.version != offer_->versionString || incoming.executable.isEmpty() ||
        incoming.executable.contains('/') ||
        !QFileInfo(newBundle + "/Contents/MacOS/" + incoming.executable).isFile())
        return ShowError(T(Text::kWrongBundle).arg(ProgramName(), offer_->displayVersionString));

    if (setup_.events != nullptr) setup_.events->WillInstallUpdate(offered_);
    // From here the swap goes to its end: Cancel has nothing left to stop.
    window_->SetText(T(Text::kInstalling).arg(ProgramName(), offer_->displayVersionString));
    window_->SetDetail({});
    window_->cancelButton()->setEnabled(false);
    const QString bundle = WithoutSlash(setup_.bundlePath);
    // The relaunch path uses the old bundle's path, where the new bundle will sit after the swap.
    newExecutable_ = bundle + "/Contents/MacOS/" + incoming.executable;
    InBackground([this, bundle, newBundle] { replaced_ = ReplaceBundle(bundle, newBundle); },
                 &UpdateDriver::Swapped);
}

QString UpdateDriver::UnpackFailure() const {
    const QString where = unpacked_.entry.isEmpty() ? unpacked_.detail : unpacked_.entry;
    switch (unpacked_.error) {
        case UnpackError::kTooManyEntries: return T(Text::kTooManyEntries).arg(limits_.maxEntries);
        case UnpackError::kTooLarge:
            // When free space set the cap, the message names the free bytes and the spare amount
            // rather than the expansion limit.
            if (limits_.boundByFreeSpace)
                return T(Text::kNotEnoughSpace).arg(limits_.freeBytes).arg(kSpareBytes);
            return T(Text::kTooLarge).arg(limits_.maxBytes).arg(kExpansion).arg(limits_.archiveBytes);
        case UnpackError::kNoSpace: return T(Text::kUnpackFailed).arg(T(Text::kNoSpaceLeft));
        case UnpackError::kWriteFailed:
            return T(Text::kUnpackFailed)
                .arg(unpacked_.entry.isEmpty() ? unpacked_.detail
                                               : unpacked_.entry + ": " + unpacked_.detail);
        // kUnreadable and kUnsafeEntry fall here and name the entry or, when there is none, the
        // detail.
        default: return T(Text::kUnsafeArchive).arg(where);
    }
}

void UpdateDriver::Swapped() {
    if (!replaced_.ok) return ShowError(T(Text::kInstallFailed).arg(replaced_.error));
    const QString executable = newExecutable_;
    // End runs first and deletes the work folder, which by then is empty of the new bundle; the
    // executable's path was copied before it.
    End();
    if (setup_.relaunch) setup_.relaunch(executable);
}

void UpdateDriver::InBackground(std::function<void()> work, void (UpdateDriver::*done)()) {
    // QThread::create runs the function once on a new thread; done then runs on this object's
    // thread, after the thread ends.
    worker_ = QThread::create(std::move(work));
    connect(worker_, &QThread::finished, this, [this, done] {
        // finished comes just before the thread ends.
        worker_->wait();
        // deleteLater, because this lambda runs from the thread's own finished signal.
        worker_->deleteLater();
        worker_ = nullptr;
        (this->*done)();
    });
    worker_->start();
}

}  // namespace updater
