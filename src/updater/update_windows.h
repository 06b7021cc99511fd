#pragma once

#include <QDialog>
#include <QTextBrowser>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace updater {

// A small window that stays up while the network or the unpacking works, with a Cancel button; it
// does not hold the other windows off.
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    ProgressWindow(const QString& objectName, const QString& title, const QString& cancelCaption);
    void SetText(const QString& text);
    void SetDetail(const QString& text);
    void SetProgress(qint64 done, qint64 total);  // total <= 0: unknown
    QPushButton* cancelButton() const { return cancel_; }

signals:
    void cancelled();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* text_;
    QLabel* detail_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

// Shows release notes without loading anything: no script runs in it, no picture or style sheet is
// fetched, and a link is only handed on when it is https.
class ReleaseNotesView : public QTextBrowser {
    Q_OBJECT
public:
    explicit ReleaseNotesView(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;

signals:
    void secureLinkClicked(const QUrl& address);
};

// The offer of a new version, with its three choices.
class UpdateAlert : public QDialog {
    Q_OBJECT
public:
    enum class Choice { kLater, kSkip, kInstall };

    UpdateAlert(int language, const QString& heading, const QString& text, const QString& notesHtml,
                bool notesArePlainText);
    Choice choice = Choice::kLater;
    ReleaseNotesView* notes;
};

}  // namespace updater
