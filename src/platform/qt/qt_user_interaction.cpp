#include "platform/qt/qt_user_interaction.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressDialog>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace platform {

namespace {

// Stays up until the task ends: hidden by Escape or its close box, it would no longer hold the other
// windows off, and the workflow waiting for the task could be started again underneath it.
class TaskProgressDialog : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;

    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::kNote: return QMessageBox::Information;
        case MessageIcon::kCaution: return QMessageBox::Warning;
        case MessageIcon::kStop: return QMessageBox::Critical;
        case MessageIcon::kNone: break;
    }
    return QMessageBox::NoIcon;
}

QString WithTrailingSlash(const QString& path) { return path.endsWith('/') ? path : path + '/'; }

bool IsApplicationBundle(const QFileInfo& info) {
    return info.isDir() && info.fileName().endsWith(".app", Qt::CaseInsensitive);
}

// On macOS an application bundle is one item in the open chooser. Elsewhere it is a folder, so this
// chooser lets the user pick a folder whose name ends in ".app" without stepping inside it: with the
// Open button, with Return or a double click on it in the list, or by typing its path; and still
// pick plain files.
class BundleAwareFileDialog : public QFileDialog {
public:
    explicit BundleAwareFileDialog(const OpenItemRequest& request)
        : QFileDialog(QApplication::activeWindow(), request.title, request.initialFolder) {
        setOption(QFileDialog::DontUseNativeDialog);
        setFileMode(QFileDialog::ExistingFile);
        setAcceptMode(QFileDialog::AcceptOpen);
    }

    QString chosen;

    void accept() override {
        const QStringList selected = selectedFiles();
        if (!selected.isEmpty()) {
            const QFileInfo info(selected.first());
            if (IsApplicationBundle(info)) {
                Choose(WithTrailingSlash(info.absoluteFilePath()));
                return;
            }
            if (info.isFile()) {
                Choose(info.absoluteFilePath());
                return;
            }
        }
        QFileDialog::accept();  // a plain folder: step into it
    }

protected:
    void showEvent(QShowEvent* event) override {
        // The list views exist once the dialog is shown; they activate a folder by stepping into it,
        // so Return and double clicks on a bundle are caught before they reach the views.
        if (!filtersInstalled_) {
            for (const char* name : {"listView", "treeView"}) {
                if (auto* view = findChild<QAbstractItemView*>(QLatin1String(name))) {
                    view->installEventFilter(this);
                    view->viewport()->installEventFilter(this);
                }
            }
            filtersInstalled_ = true;
        }
        QFileDialog::showEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            auto* view = qobject_cast<QAbstractItemView*>(watched);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (view && enter && ChooseBundleAt(view->currentIndex())) return true;
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
            if (view && view->viewport() == watched && mouse->button() == Qt::LeftButton &&
                ChooseBundleAt(view->indexAt(mouse->position().toPoint()))) {
                return true;
            }
        }
        return QFileDialog::eventFilter(watched, event);
    }

private:
    bool ChooseBundleAt(const QModelIndex& index) {
        if (!index.isValid()) return false;
        const QFileInfo info(index.data(QFileSystemModel::FilePathRole).toString());
        if (!IsApplicationBundle(info)) return false;
        Choose(WithTrailingSlash(info.absoluteFilePath()));
        return true;
    }

    void Choose(const QString& path) {
        chosen = path;
        QDialog::accept();
    }

    bool filtersInstalled_ = false;
};

}  // namespace

bool OpenWithOpener(const QString& opener, const QString& path, std::chrono::milliseconds wait) {
    auto* process = new QProcess();
    process->setProgram(opener);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    // The windows are repainted meanwhile, and nothing the user does is taken.
    QEventLoop loop;
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(wait, &loop, &QEventLoop::quit);
    if (process->state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (process->state() != QProcess::NotRunning) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return opened;
}

QtUserInteraction::QtUserInteraction() = default;
QtUserInteraction::~QtUserInteraction() = default;

int QtUserInteraction::ShowMessage(const MessageBoxRequest& request) {
    QMessageBox box(ToQtIcon(request.icon), request.title, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    switch (request.buttons) {
        case MessageButtons::kOk: box.setStandardButtons(QMessageBox::Ok); break;
        case MessageButtons::kYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MessageButtons::kYesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Yes: return kYesPressed;
        case QMessageBox::No: return kNoPressed;
        case QMessageBox::Cancel: return kCancelPressed;
        default: return kOKPressed;
    }
}

QString QtUserInteraction::ChooseItemToOpen(const OpenItemRequest& request) {
    BundleAwareFileDialog dialog(request);
    if (dialog.exec() != QDialog::Accepted) return {};
    if (!dialog.chosen.isEmpty()) return dialog.chosen;
    const QStringList selected = dialog.selectedFiles();
    return selected.isEmpty() ? QString() : selected.first();
}

QString QtUserInteraction::ChooseFolder(const FolderRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, request.actionCaption);
    dialog.setLabelText(QFileDialog::FileName, request.prompt);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList selected = dialog.selectedFiles();
    return selected.isEmpty() ? QString() : WithTrailingSlash(selected.first());
}

void QtUserInteraction::ShowModal(QDialog& dialog) { dialog.exec(); }

bool QtUserInteraction::OpenAddress(const QString& address) {
    return QDesktopServices::openUrl(QUrl(address));
}

bool QtUserInteraction::OpenWithDefaultProgram(const QString& path) {
#if !defined(Q_OS_MACOS) && !defined(Q_OS_WIN)
    // Qt's hand-off tells only whether the opener started, not whether it found a program for the file.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) return OpenWithOpener(opener, path, std::chrono::seconds(5));
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtUserInteraction::ShowFolderInFileBrowser(const QString& folderPath) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folderPath));
}

void QtUserInteraction::SetBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void QtUserInteraction::BeginProgress(const QString& text) {
    progress_ = std::make_unique<TaskProgressDialog>(text, QString(), 0, 0, QApplication::activeWindow());
    progress_->setWindowModality(Qt::ApplicationModal);
    progress_->setCancelButton(nullptr);
    progress_->setMinimumDuration(0);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtUserInteraction::SetProgress(qint64 done, qint64 total) {
    if (!progress_) return;
    if (total > 0) {
        progress_->setRange(0, 1000);
        progress_->setValue(static_cast<int>(std::min<qint64>(1000, done * 1000 / total)));
    } else {
        progress_->setRange(0, 0);
    }
    // Repaints, and nothing else: the task must not be re-entered by a click.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtUserInteraction::EndProgress() { progress_.reset(); }

void QtUserInteraction::Quit() { QCoreApplication::quit(); }

}  // namespace platform
