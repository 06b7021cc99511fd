/*
 * Builds the program's single About box with fixed pixel geometry; Instance creates it through
 * SingleInstance and Exists tells whether that has happened. The constructor makes the controls,
 * reads the operating system's name and version once, hands ApplyCaptions to l10n::FollowLanguage
 * and calls Init. Init fills the texts from TamselBasic and the dialog's Icon, LongVersion and
 * IPAdress, then stacks the lower controls below the site link and fits the height to them.
 * Presses on the site and mail labels open their addresses through platform::UI(); OK only hides
 * the box.
 */
#include "ui/dialogs/about_dialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>

#include "logic/l10n/language_events.h"
#include "logic/l10n/tamsel_basic.h"
#include "platform/system_information.h"
#include "platform/user_interaction.h"
#include "util/single_instance.h"

namespace {

const char* const kProgramName = "Feedsmith_II";

// Sizes are those of the design's 72 pixels per inch, so taken as pixels: the texts then fit the labels.
QLabel* MakeLabel(QWidget* parent, const char* name, QRect rect, int size) {
    // Owned by parent, which deletes it along with itself.
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(size);
    label->setFont(font);
    return label;
}

void MakeLink(QLabel* label) {
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    // Labels draw their text in WindowText, so this colours the caption blue.
    palette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    label->setPalette(palette);
    // Only the look of a link; the press itself is handled in eventFilter.
    label->setCursor(Qt::PointingHandCursor);
}

}  // namespace

AboutDlg& AboutDlg::Instance() {
    return SingleInstance<AboutDlg>::Get([] { return new AboutDlg(); });
}

bool AboutDlg::Exists() { return SingleInstance<AboutDlg>::Exists(); }

// CustomizeWindowHint keeps only the listed buttons: close and minimise, no maximise.
AboutDlg::AboutDlg()
    : ActivationFilledDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    setObjectName("AboutDlg");
    // Init replaces this title with the one of the language in force.
    setWindowTitle(QStringLiteral("À propos de Feedsmith_II..."));
    setModal(true);
    // 527 holds only until Init computes the height from the controls' places.
    setFixedSize(kWidth, 527);

    ImageWell1 = new QLabel(this);
    ImageWell1->setObjectName("ImageWell1");
    ImageWell1->setGeometry(107, 15, 128, 128);
    ImageWell1->setAlignment(Qt::AlignCenter);

    STLocalIP = MakeLabel(this, "STLocalIP", {20, 155, 302, 20}, 11);
    STVersion = MakeLabel(this, "STVersion", {20, 178, 302, 20}, 11);
    STCopyright = MakeLabel(this, "STCopyright", {20, 200, 302, 20}, 11);

    EFAbout = new QTextEdit(this);
    EFAbout->setObjectName("EFAbout");
    EFAbout->setGeometry(20, 234, 302, 89);
    EFAbout->setAcceptRichText(false);
    EFAbout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EFAbout->setFrameShape(QFrame::Box);
    QPalette aboutPalette = EFAbout->palette();
    aboutPalette.setColor(QPalette::Base, QColor(0xCB, 0xFC, 0xEA));
    aboutPalette.setColor(QPalette::Text, Qt::black);
    EFAbout->setPalette(aboutPalette);

    STUpdate = MakeLabel(this, "STUpdate", {41, 335, 260, 20}, 11);
    STURL = MakeLabel(this, "STURL", {41, 357, 260, 20}, 11);
    // STURL and STemailTo keep these texts: neither Init nor ApplyCaptions sets them.
    STURL->setText(QStringLiteral("Quillmarch"));
    MakeLink(STURL);
    STemailTo = MakeLabel(this, "STemailTo", {20, 376, 302, 20}, 11);
    STemailTo->setText(QStringLiteral("Anregungen und Anmerkungen schreiben Sie bitte an:"));
    STmailName = MakeLabel(this, "STmailName", {41, 395, 260, 20}, 11);
    MakeLink(STmailName);
    STSystem = MakeLabel(this, "STSystem", {28, 419, 294, 20}, 12);
    STSystemName = MakeLabel(this, "STSystemName", {20, 440, 302, 20}, 12);

    PBOk = new QPushButton(QStringLiteral("Ok"), this);
    PBOk->setObjectName("PBOk");
    PBOk->setGeometry(131, 487, 80, 20);
    PBOk->setDefault(true);
    connect(PBOk, &QPushButton::clicked, this, [this] { PBOk_Action(); });

    // Routes the two link labels' events through eventFilter below.
    STURL->installEventFilter(this);
    STmailName->installEventFilter(this);

    // The operating system does not change during the run: read once.
    STSystem->setText(platform::OperatingSystemVersion());
    STSystemName->setText(platform::OperatingSystemName());

    l10n::FollowLanguage(this, [this] { ApplyCaptions(); });
    Init();
}

void AboutDlg::ApplyCaptions() { STmailName->setText(TamselBasic::AuthorName); }

void AboutDlg::Init() {
    // Comparing cache keys sets the pixmap only when Icon differs from the one shown; a null Icon
    // leaves the well as it is.
    if (!Icon.isNull() && ImageWell1->pixmap().cacheKey() != Icon.cacheKey()) ImageWell1->setPixmap(Icon);
    STCopyright->setText(TamselBasic::STCopyrightText);
    // If AboutDlgTitle were "About ", the title would read "About Feedsmith_II...".
    setWindowTitle(TamselBasic::AboutDlgTitle + kProgramName + "...");
    STVersion->setText(TamselBasic::STVersionText + LongVersion);
    STLocalIP->setText(TamselBasic::STLocalIPText + ":" + IPAdress);
    STUpdate->setText(TamselBasic::STUpdateText);
    EFAbout->setPlainText(TamselBasic::AboutStr);
    // Keeps the button's width and takes the height the language texts give.
    PBOk->resize(PBOk->width(), TamselBasic::PBHeight);
    STemailTo->setVisible(true);
    STemailTo->setEnabled(true);
    STmailName->setVisible(true);
    STmailName->setEnabled(true);

    // Each control below the site link follows the one above it.
    STemailTo->move(STemailTo->x(), STURL->y() + 20);
    STmailName->move(STmailName->x(), STemailTo->y() + 18);
    STSystem->move(STSystem->x(), STmailName->y() + STmailName->height() + 5);
    STSystemName->move(STSystemName->x(), STSystem->y() + STSystem->height() + 5);
    PBOk->move(PBOk->x(), STSystemName->y() + 32);
    setFixedSize(kWidth, PBOk->y() + PBOk->height() + 20);
}

// Hiding leaves the dialog and its state alive for the next showing.
void AboutDlg::PBOk_Action() { hide(); }

void AboutDlg::showEvent(QShowEvent* event) {
    ActivationFilledDialog::showEvent(event);
    // The text is the first control: with the focus in it, Return would write a line end into it
    // instead of closing the box.
    PBOk->setFocus();
}

bool AboutDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // Opens on the press, not on release; at most one label matches.
        if (watched == STURL) platform::UI().OpenAddress(TamselBasic::VantorSiteURL);
        if (watched == STmailName) platform::UI().OpenAddress(TamselBasic::VantorSiteMail);
    }
    // The press goes on to the label as usual: the dialog stays open.
    return ActivationFilledDialog::eventFilter(watched, event);
}
