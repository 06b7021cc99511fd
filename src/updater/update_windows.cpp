/*
 * Builds the updater's three windows. ProgressWindow is a top-level window with a label, a bar and
 * a detail line, and it reports a cancel request through its cancelled signal. ReleaseNotesView
 * shows release notes without loading anything and passes on only https links. UpdateAlert shows
 * the offer with its notes and records which of its three buttons was pressed. Object names on the
 * parts let code find them with findChild.
 */
#include "updater/update_windows.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "updater/update_texts.h"

namespace updater {

ProgressWindow::ProgressWindow(const QString& objectName, const QString& title, const QString& cancelCaption)
    : QWidget(nullptr, Qt::Window) {
    setObjectName(objectName);
    setWindowTitle(title);
    // The window is owned by a std::unique_ptr in UpdateDriver, so Qt must not delete it when it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    text_ = new QLabel(this);
    detail_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("Text"));
    detail_->setObjectName(QStringLiteral("Detail"));
    bar_ = new QProgressBar(this);
    // A 0-to-0 range shows a busy indicator until SetProgress receives a known total.
    bar_->setRange(0, 0);
    cancel_ = new QPushButton(cancelCaption, this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addWidget(detail_);
    layout->addLayout(buttons);
    setMinimumWidth(360);
    connect(cancel_, &QPushButton::clicked, this, &ProgressWindow::cancelled);
}

void ProgressWindow::SetText(const QString& text) { text_->setText(text); }

void ProgressWindow::SetDetail(const QString& text) { detail_->setText(text); }

void ProgressWindow::SetProgress(qint64 done, qint64 total) {
    if (total > 0) {
        bar_->setRange(0, 1000);
        // For example, done 512 of total 2048 gives 250 of 1000. A done value past the total is
        // held at 1000.
        bar_->setValue(static_cast<int>(std::min<qint64>(1000, done * 1000 / total)));
    } else {
        // A total of zero or less means the size is unknown, so the bar goes back to the busy
        // indicator.
        bar_->setRange(0, 0);
    }
}

// The close box cancels, like the button.
void ProgressWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open; the owner decides what happens after the cancel
    // request.
    event->ignore();
    emit cancelled();
}

ReleaseNotesView::ReleaseNotesView(QWidget* parent) : QTextBrowser(parent) {
    // With both off, a clicked link never navigates inside the view and never opens a browser by
    // itself; anchorClicked is still emitted.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& address) {
        // Links with any other scheme, such as http or file, are dropped without notice.
        if (address.scheme() == QLatin1String("https")) emit secureLinkClicked(address);
    });
}

// Returning an empty value means images or style sheets named in the notes' HTML are never
// fetched.
QVariant ReleaseNotesView::loadResource(int, const QUrl&) { return {}; }

UpdateAlert::UpdateAlert(int language, const QString& heading, const QString& text, const QString& notesText,
                         bool notesArePlainText) {
    setObjectName(QStringLiteral("UpdateAlert"));
    setWindowTitle(Tr(Text::kCheckingTitle, language));
    auto* headingLabel = new QLabel(heading, this);
    headingLabel->setObjectName(QStringLiteral("Heading"));
    QFont bold = headingLabel->font();
    bold.setBold(true);
    headingLabel->setFont(bold);
    auto* textLabel = new QLabel(text, this);
    textLabel->setObjectName(QStringLiteral("Text"));
    textLabel->setWordWrap(true);
    // Plain text keeps markup in the version strings from being read as rich text.
    textLabel->setTextFormat(Qt::PlainText);
    headingLabel->setTextFormat(Qt::PlainText);
    notes = new ReleaseNotesView(this);
    notes->setObjectName(QStringLiteral("ReleaseNotes"));
    if (notesArePlainText) {
        notes->setPlainText(notesText);
    } else {
        notes->setHtml(notesText);
    }
    auto* skip = new QPushButton(Tr(Text::kSkip, language), this);
    skip->setObjectName(QStringLiteral("SkipButton"));
    auto* later = new QPushButton(Tr(Text::kLater, language), this);
    later->setObjectName(QStringLiteral("LaterButton"));
    auto* install = new QPushButton(Tr(Text::kInstall, language), this);
    install->setObjectName(QStringLiteral("InstallButton"));
    install->setDefault(true);
    // All three buttons end with accept, so exec reports acceptance whichever was pressed, and the
    // caller must read choice to learn the answer.
    auto choose = [this](Choice c) {
        choice = c;
        accept();
    };
    connect(skip, &QPushButton::clicked, this, [choose] { choose(Choice::kSkip); });
    connect(later, &QPushButton::clicked, this, [choose] { choose(Choice::kLater); });
    connect(install, &QPushButton::clicked, this, [choose] { choose(Choice::kInstall); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(skip);
    buttons->addStretch();
    buttons->addWidget(later);
    buttons->addWidget(install);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headingLabel);
    layout->addWidget(textLabel);
    layout->addWidget(new QLabel(Tr(Text::kReleaseNotes, language), this));
    layout->addWidget(notes, 1);
    layout->addLayout(buttons);
    resize(560, 420);
}

}  // namespace updater
