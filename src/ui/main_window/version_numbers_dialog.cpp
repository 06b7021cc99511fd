/*
 * A modal dialog that shows the release version in editable fields for Linux and Windows and in a
 * label for Mac. The constructor lays out widgets at fixed positions. Each activation refills all
 * three from MW::Instance().Version, overwriting anything typed before. OK only hides the dialog,
 * and the window title follows the interface language through ApplyCaptions.
 */
#include "ui/main_window/version_numbers_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/language_events.h"
#include "logic/l10n/tamsel_basic.h"
#include "ui/main_window/main_window.h"
#include "util/single_instance.h"

WAskVersions& WAskVersions::Instance() {
    // The private constructor leaves this as the only way to obtain the dialog.
    return SingleInstance<WAskVersions>::Get([] { return new WAskVersions(); });
}

WAskVersions::WAskVersions()
    : ActivationFilledDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("WAskVersions");
    setWindowTitle(QString::fromUtf8("Demande des numéros de version"));
    setModal(true);
    setFixedSize(248, 150);

    auto makeLabel = [this](const char* name, const QString& caption, QRect rect) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(rect);
        return label;
    };
    auto makeField = [this](const char* name, QRect rect) {
        auto* field = new QLineEdit(this);
        field->setObjectName(name);
        field->setAlignment(Qt::AlignRight);
        field->setGeometry(rect);
        return field;
    };
    VerLinux = makeLabel("VerLinux", "Version Linux:", {58, 15, 100, 20});
    VerMac = makeLabel("VerMac", "Version Mac:10.15.20", {55, 40, 159, 20});
    VerWindows = makeLabel("VerWindows", "Version Windows:", {37, 65, 121, 20});
    TFLinux = makeField("TFLinux", {157, 14, 57, 22});
    TFWindows = makeField("TFWindows", {157, 64, 57, 22});
    PBOk = new QPushButton("Sans_titre", this);
    PBOk->setObjectName("PBOk");
    PBOk->setGeometry(84, 110, 80, 20);
    PBOk->setDefault(true);
    // Tab goes from the Windows field up to the Linux field and then to OK, not in screen order.
    setTabOrder(TFWindows, TFLinux);
    setTabOrder(TFLinux, PBOk);
    connect(PBOk, &QPushButton::clicked, this, [this] { PBOk_Action(); });

    l10n::FollowLanguage(this, [this] { ApplyCaptions(); });
}

void WAskVersions::ApplyCaptions() {
    // A null caption means the module has no title for this object name, and the current title
    // stays.
    const QString title = Brisvane_II_Module::Caption(objectName());
    if (!title.isNull()) setWindowTitle(title);
}

void WAskVersions::Event_Activate() {
    // A positive PBHeight overrides the button's designed height of 20; zero or less keeps it.
    if (TamselBasic::PBHeight > 0) PBOk->resize(PBOk->width(), TamselBasic::PBHeight);
    PBOk->setText(TamselBasic::StrOk);
    // All three take the same version, e.g. 2.1 gives the Mac label the text "Version Mac:2.1".
    const QString& version = MW::Instance().Version;
    TFLinux->setText(version);
    TFWindows->setText(version);
    VerMac->setText("Version Mac:" + version);
}

// Hiding is the only exit, since reject and closeEvent both leave the dialog up.
void WAskVersions::PBOk_Action() { hide(); }

// Ignoring the event keeps the window open when the window system asks to close it.
void WAskVersions::closeEvent(QCloseEvent* event) { event->ignore(); }
