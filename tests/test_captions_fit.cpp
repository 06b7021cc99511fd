// Every caption of every window shows whole in each interface language: no label, button or check box
// clips its text, and none sticks out of its window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <functional>

#include "app/app.h"
#include "logic/l10n/auto_lang_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "support/scripted_printer.h"
#include "support/scripted_user_interaction.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/root_url_dialog.h"
#include "ui/info_window.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/version_numbers_dialog.h"
#include "ui/preferences/preferences_dialog.h"
#include "ui/splash_screen.h"

namespace {

// Pairs a window's name, which appears only in failure messages, with a function that returns the
// window; the function is called anew on every language pass, after that pass's language has been
// applied.
struct ProgramWindow {
    const char* name;
    std::function<QWidget&()> window;
};

// Every window and dialog of the program; a new one joins the check with a line here.
const ProgramWindow kWindows[] = {
    {"MW", []() -> QWidget& { return MW::Instance(); }},
    {"WInfos", []() -> QWidget& { return WInfos::Instance(); }},
    {"DlgRootUrlChange", []() -> QWidget& { return DlgRootUrlChange::Instance(); }},
    {"WAskVersions", []() -> QWidget& { return WAskVersions::Instance(); }},
    {"PrefsDlg", []() -> QWidget& { return PrefsDlg::Instance(); }},
    {"SplashScreen", []() -> QWidget& { return SplashScreen::Instance(); }},
    {"AboutDlg", []() -> QWidget& { return AboutDlg::Instance(); }},
};

// Gives a caption as it is drawn, without its access-key marks. A doubled "&&" is first parked as
// U+0001, every single "&" is then dropped, and the parked mark comes back as one "&". For
// example, "Save && &Quit" becomes "Save & Quit".
QString WithoutAccessKeys(QString text) {
    text.replace("&&", QString(QChar(0x1)));
    text.remove('&');
    text.replace(QChar(0x1), '&');
    return text;
}

// The room a control gives its caption, and the caption's own size in the control's font.
struct Room {
    // available is the control's own text area; needed is what the caption takes in the control's
    // font.
    QSize available;
    QSize needed;
};

// A label's room is its contents rectangle less twice the margin on each axis and less the indent
// on the width. A negative indent, which Qt uses for an automatic one, counts as zero.
Room RoomOf(const QLabel& label) {
    const QFontMetrics metrics(label.font());
    const int indent = label.indent() > 0 ? label.indent() : 0;
    const QSize available =
        label.contentsRect().size() - QSize(2 * label.margin() + indent, 2 * label.margin());
    if (label.wordWrap()) {  // a wrapped caption must fit in height at the label's width
        // The height of 100000 leaves the box free to grow downwards, so only the label's width
        // limits the wrapping, and the result's height is what the wrapped text needs.
        const QRect wrapped = metrics.boundingRect(QRect(QPoint(0, 0), QSize(available.width(), 100000)),
                                                   Qt::TextWordWrap, label.text());
        return {available, wrapped.size()};
    }
    QSize needed(0, 0);
    // Without wrapping, each line break starts a new line. The width is that of the widest line
    // and the height is one font line per line, so "a\nbc" needs the width of "bc" and two line
    // heights.
    for (const QString& line : label.text().split('\n')) {
        needed.setWidth(std::max(needed.width(), metrics.horizontalAdvance(line)));
        needed.rheight() += metrics.height();
    }
    return {available, needed};
}

// A button's or check box's room is the text area its style gives for these options; the caption
// is measured without access-key marks and as a single line.
Room RoomOf(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const bool checkBox = qobject_cast<const QCheckBox*>(&button) != nullptr;
    const QRect contents = button.style()->subElementRect(
        checkBox ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, &button);
    const QFontMetrics metrics(button.font());
    return {contents.size(), {metrics.horizontalAdvance(WithoutAccessKeys(button.text())), metrics.height()}};
}

template <typename Control>
void CheckControls(QWidget& window, const char* windowName, int language) {
    for (Control* control : window.findChildren<Control*>()) {
        // Controls hidden within the window and controls with no caption are skipped.
        if (!control->isVisibleTo(&window) || control->text().isEmpty()) continue;
        const Room room = RoomOf(*control);
        const std::string where = std::string(windowName) + "." + control->objectName().toStdString() +
                                  " in language " + std::to_string(language) + ": \"" +
                                  control->text().toStdString() + "\"";
        EXPECT_LE(room.needed.width(), room.available.width()) << where;
        EXPECT_LE(room.needed.height(), room.available.height()) << where;
        // The horizontal bounds are checked against the control's own parent widget, which is not
        // always the window itself.
        const QWidget* parent = control->parentWidget();
        EXPECT_LE(control->x() + control->width(), parent->width()) << where << " sticks out of its window";
        EXPECT_GE(control->x(), 0) << where << " sticks out of its window";
    }
}

TEST(Captions, FitInEveryWindowInEveryLanguage) {
    // The scripted user and printer are made before Event_Open and live for the whole test.
    ScriptedUserInteraction ui;
    ScriptedPrinter printer;
    App::Instance().Event_Open();
    // The automatic-language flag is cleared before the loop applies codes 0, 1 and 2 one after
    // the other.
    AutoLangModule::Automatic = false;
    for (int language : {0, 1, 2}) {
        TamselBasic::Langage = language;
        TamselBasic::SetLangage();
        for (const ProgramWindow& entry : kWindows) {
            QWidget& window = entry.window();
            window.show();  // dialogs put part of their captions on activation
            CheckControls<QLabel>(window, entry.name, language);
            CheckControls<QAbstractButton>(window, entry.name, language);
            // A modal dialog is hidden again after its check; the other windows stay shown through
            // the later passes.
            if (window.isModal()) window.hide();
        }
    }
}

}  // namespace
