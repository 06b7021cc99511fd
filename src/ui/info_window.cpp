/*
 * A single top-level window holds the workflow report in a plain-text area with a fixed margin on
 * every side, and its title follows the language.
 */
#include "ui/info_window.h"

#include <QTextEdit>

#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/language_events.h"
#include "logic/l10n/tamsel_basic.h"
#include "util/single_instance.h"

WInfos& WInfos::Instance() {
    return SingleInstance<WInfos>::Get([] { return new WInfos(); });
}

bool WInfos::Exists() { return SingleInstance<WInfos>::Exists(); }

WInfos::WInfos() : QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    setObjectName("WInfos");
    setWindowTitle("Hints");
    resize(384, 446);
    setMinimumSize(64, 64);

    EFText = new QTextEdit(this);
    EFText->setObjectName("EFText");
    // Pasted text goes in as plain text only.
    EFText->setAcceptRichText(false);
    EFText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = EFText->font();
    font.setPointSize(10);
    EFText->setFont(font);
    // The design geometry matches what resizeEvent computes: 384 - 21 - 20 = 343 wide and 446 - 18
    // - 20 = 408 high.
    EFText->setGeometry(21, 18, 343, 408);

    l10n::FollowLanguage(this, [this] { ApplyCaptions(); });
}

void WInfos::ApplyCaptions() {
    const QString title = Brisvane_II_Module::Caption(objectName());
    // A null caption keeps the current title.
    if (!title.isNull()) setWindowTitle(title);
}

void WInfos::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The report keeps its margins to all four sides of the window.
    EFText->setGeometry(21, 18, width() - 21 - 20, height() - 18 - 20);
}
