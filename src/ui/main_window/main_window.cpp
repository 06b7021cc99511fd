/*
 * Builds the main window's controls inside a central content widget and keeps the workflow report.
 * An event filter on the content widget calls DoResize on every resize. DoResize stacks the rows
 * from the top with fixed gaps and gives the large text area the rest. AddText appends to AllHints
 * and rewrites the whole report in the info window, formatting only the new piece. Closing the
 * window goes through the program's quit request.
 */
#include "ui/main_window/main_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/language_events.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/release_templates.h"
#include "ui/caption_fit.h"
#include "ui/info_window.h"
#include "ui/main_menu_bar.h"
#include "ui/program_control.h"
#include "ui/text_area.h"
#include "util/single_instance.h"

namespace {

// font() returns a copy, so the changed font has to be set back.
void SetTextSize(QWidget* widget, int points) {
    QFont font = widget->font();
    font.setPointSize(points);
    widget->setFont(font);
}

int Bottom(const QWidget* w) { return w->y() + w->height(); }
int RightEdge(const QWidget* w) { return w->x() + w->width(); }

}  // namespace

MW& MW::Instance() {
    return SingleInstance<MW>::Get([] { return new MW(); });
}

bool MW::Exists() { return SingleInstance<MW>::Exists(); }

MW::MW()
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    setObjectName("MW");
    setWindowTitle("MyScreen");
    // The shared menu bar is handed to this window, which adopts it.
    setMenuBar(&MainMenuBar::Instance());
    content_ = new QWidget(this);
    setCentralWidget(content_);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    auto makeButton = [this](const char* name, const QString& caption, QRect rect) {
        auto* button = new QPushButton(caption, content_);
        button->setObjectName(name);
        button->setGeometry(rect);
        return button;
    };
    auto makeLabel = [this](const char* name, Qt::Alignment alignment, QRect rect) {
        auto* label = new QLabel(content_);
        label->setObjectName(name);
        label->setAlignment(alignment | Qt::AlignVCenter);
        label->setGeometry(rect);
        return label;
    };
    // These text areas are never shown; they hold the texts the workflow builds on.
    auto makeBuffer = [this](const char* name) {
        auto* area = new TextArea(content_);
        area->setObjectName(name);
        area->hide();
        return area;
    };

    PBOpenApp = makeButton("PBOpenApp", "Open an application", {20, 20, 217, 20});

    EditField1 = new TextArea(content_);
    EditField1->setObjectName("EditField1");
    EditField1->setGeometry(20, 180, 595, 329);
    EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetTextSize(EditField1, 10);
    // Property lists are indented with tabs: four blanks wide reads better than the default.
    EditField1->setTabStopDistance(4 * EditField1->fontMetrics().horizontalAdvance(' '));
    EditField1->SetSpellCheck(true);

    STNameVersion = makeLabel("STNameVersion", Qt::AlignHCenter, {20, 85, 595, 20});
    SetTextSize(STNameVersion, 10);

    EFFolderName = new QLineEdit(content_);
    EFFolderName->setObjectName("EFFolderName");
    EFFolderName->setGeometry(104, 148, 217, 22);

    STFolderName = makeLabel("STFolderName", Qt::AlignRight, {20, 148, 82, 20});
    STFolderName->setText("URL folder");
    SetTextSize(STFolderName, 10);

    STURLPath = makeLabel("STURLPath", Qt::AlignHCenter, {20, 117, 595, 20});
    SetTextSize(STURLPath, 10);

    PBChangeMainUrl = makeButton("PBChangeMainUrl", "Change main URL", {20, 56, 217, 20});
    EditField2 = makeBuffer("EditField2");
    PBUpdate = makeButton("PBUpdate", QString::fromUtf8("Mise à jour"), {333, 147, 106, 20});
    // Update and Save start disabled.
    PBUpdate->setEnabled(false);
    PBSave = makeButton("PBSave", "Enregistrer", {451, 149, 101, 20});
    PBSave->setEnabled(false);
    EFXMLMod2 = makeBuffer("EFXMLMod2");
    EFXMLMod2->setEnabled(false);
    EFDescription = makeBuffer("EFDescription");
    EFXMLMod1 = makeBuffer("EFXMLMod1");
    EFXMLMod1->setEnabled(false);
    // The hidden buffers start with the release templates.
    EFXMLMod2->SetText(release::FirstFeedTemplate());
    EFXMLMod1->SetText(release::SecondFeedTemplate());
    EFDescription->SetText(release::ReleaseNotesTemplate());

    QWidget* focusOrder[] = {PBOpenApp, EditField1,      STNameVersion, EFFolderName, STFolderName,
                             STURLPath, PBChangeMainUrl, EditField2,    PBUpdate,     PBSave,
                             EFXMLMod2, EFDescription,   EFXMLMod1};
    // Each neighbouring pair is chained: 13 widgets, 12 calls. Tab passes over the labels and the
    // hidden buffers, as they take no focus.
    for (size_t i = 1; i < std::size(focusOrder); ++i) setTabOrder(focusOrder[i - 1], focusOrder[i]);

    connect(PBOpenApp, &QPushButton::clicked, this, [this] { PBOpenApp_Action(); });
    connect(PBChangeMainUrl, &QPushButton::clicked, this, [this] { PBChangeMainUrl_Action(); });
    connect(PBUpdate, &QPushButton::clicked, this, [this] { PBUpdate_Action(); });
    connect(PBSave, &QPushButton::clicked, this, [this] { PBSave_Action(); });
    connect(EFFolderName, &QLineEdit::textChanged, this, [this] { EFFolderName_TextChange(); });
    // Return in the folder field presses Update, as the button beside it offers.
    connect(EFFolderName, &QLineEdit::returnPressed, this, [this] {
        // Before Update is enabled, Return does nothing.
        if (PBUpdate->isEnabled()) PBUpdate->click();
    });

    l10n::FollowLanguage(this, [this] { ApplyCaptions(); });

    // Every resize of the central widget reaches DoResize through eventFilter.
    content_->installEventFilter(this);
    // The content area is 635 by 529 by design. A menu bar drawn inside the window adds its
    // height, while a native one at the top of the screen adds none.
    resize(635, 529 + (menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height()));
}

void MW::ApplyCaptions() {
    // A button without a caption keeps its current text.
    for (QPushButton* button : {PBOpenApp, PBUpdate, PBSave, PBChangeMainUrl}) {
        const QString caption = TamselBasic::Caption(button->objectName());
        if (!caption.isNull()) button->setText(caption);
    }
    const QString caption = TamselBasic::Caption(STFolderName->objectName());
    if (!caption.isNull()) {
        // A longer caption widens the label, without the wide margins of a caption-fitting label: the
        // row must still fit the window. The controls of the row follow it.
        STFolderName->setText(caption);
        caption_fit::Widen(*STFolderName, caption_fit::Keep::Left);
        DoResize();
    }
}

QSize MW::ContentSize() const {
    // A native menu bar takes no room in the window, so nothing is taken off for it.
    const int menuHeight = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    return {width(), height() - menuHeight};
}

void MW::DoResize() {
    // V is the gap between controls and M the margin to the window's sides and bottom.
    constexpr int V = 10;
    constexpr int M = 20;
    const QSize size = ContentSize();

    PBOpenApp->move(M, 14);
    PBChangeMainUrl->move(M, Bottom(PBOpenApp) + V);
    STNameVersion->setGeometry(M, Bottom(PBChangeMainUrl) + V, size.width() - 2 * M, STNameVersion->height());
    STURLPath->setGeometry(M, Bottom(STNameVersion) + V, STNameVersion->width(), STURLPath->height());
    STFolderName->move(M, Bottom(STURLPath) + V);
    // The folder row's x positions depend on STFolderName's width, which a longer caption can
    // widen.
    EFFolderName->move(RightEdge(STFolderName) + V, STFolderName->y());
    PBUpdate->move(RightEdge(EFFolderName) + M, EFFolderName->y());
    PBSave->move(RightEdge(PBUpdate) + M, EFFolderName->y());
    const int editTop = Bottom(EFFolderName) + 2 * V;
    EditField1->setGeometry(M, editTop, size.width() - 2 * M, size.height() - M - editTop);
}

void MW::AddText(const QString& text, bool highlight) {
    // Each call rewrites the whole report as plain text, so only the newest piece keeps any
    // formatting; WInfos::Instance builds the info window on first use.
    AllHints += text;

    QTextEdit* report = WInfos::Instance().EFText;
    QFont font = report->font();
    font.setPointSize(10);
    report->setFont(font);
    report->setCurrentCharFormat(QTextCharFormat());  // the whole report back to black, size 10
    report->setPlainText(AllHints);

    // The span that gets formatted is the first case-insensitive match of text in AllHints. Empty
    // text formats nothing.
    const qsizetype start = AllHints.indexOf(text, 0, Qt::CaseInsensitive);
    if (start < 0 || text.isEmpty()) return;
    QTextCursor cursor(report->document());
    cursor.setPosition(static_cast<int>(start));
    cursor.setPosition(static_cast<int>(start + text.size()), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    // Highlighted text is red at 12 points; any other text is black at 10, like the rest.
    format.setForeground(highlight ? QColor(0xFF, 0x00, 0x00) : QColor(Qt::black));
    format.setFontPointSize(highlight ? 12 : 10);
    cursor.mergeCharFormat(format);
    // Moving the cursor to the end scrolls the report to the newest text.
    report->moveCursor(QTextCursor::End);
    report->ensureCursorVisible();
}

void MW::StartReport() {
    AllHints.clear();
    // The setup hint is plain, and the open-application hint is highlighted.
    AddText(Brisvane_II_Module::HintText(Brisvane_II_Module::Hint::CheckSetup), false);
    AddText(Brisvane_II_Module::HintText(Brisvane_II_Module::Hint::OpenApplication), true);
}

void MW::closeEvent(QCloseEvent* event) {
    // Closing the main window quits the program; the window stays only when the user cancels the quit.
    // Once a quit was accepted, ending the event loop closes the windows: the closing procedure has run.
    ProgramControl& program = Program();
    // Because IsQuitting is checked first, RequestQuit is not asked again while a quit is under
    // way.
    if (program.IsQuitting() || program.RequestQuit()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void MW::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (isVisible()) ShowTools(true);
}

bool MW::eventFilter(QObject* watched, QEvent* event) {
    // The event is passed on in every case.
    if (watched == content_ && event->type() == QEvent::Resize) DoResize();
    return QMainWindow::eventFilter(watched, event);
}
