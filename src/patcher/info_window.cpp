/*
 * Builds the single hints window, a top-level plain-text area placed at fixed coordinates, held by
 * a function-local static and created on the first Instance call.
 */
#include "patcher/info_window.h"

#include <QTextEdit>

#include <memory>

namespace {
std::unique_ptr<WInfos>& Holder() {
    static std::unique_ptr<WInfos> instance;
    return instance;
}
}  // namespace

WInfos& WInfos::Instance() {
    if (!Holder()) Holder().reset(new WInfos());
    return *Holder();
}

// Lets callers ask without creating the window, which Instance would do.
bool WInfos::Exists() { return Holder() != nullptr; }

WInfos::WInfos() : QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    setObjectName("WInfos");
    setWindowTitle("Hints");
    resize(384, 446);
    setMinimumSize(64, 64);

    EFText = new QTextEdit(this);
    EFText->setObjectName("EFText");
    EFText->setAcceptRichText(false);
    EFText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = EFText->font();
    font.setPointSize(10);
    EFText->setFont(font);
    EFText->setGeometry(21, 18, 343, 408);
}
