/*
 * Drives the version-numbers dialog through a scripted user. Each test sets the language strings
 * and the version on MW::Instance(), then shows the one shared dialog modally, while a scripted
 * action inspects and clicks it. The dialog proposes that version for the Linux and Windows fields
 * and keeps the fields as typed after OK. Each activation refills them from the current version,
 * and only OK hides it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "logic/l10n/tamsel_basic.h"
#include "support/scripted_user_interaction.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/version_numbers_dialog.h"

namespace {

class VersionNumbers : public ::testing::Test {
protected:
    // The dialog is one instance kept across tests, so each test sets the OK caption, the button
    // height and the version before showing it.
    void SetUp() override {
        TamselBasic::SetLangage();
        TamselBasic::StrOk = "[ok]";
        TamselBasic::PBHeight = 23;
        MW::Instance().Version = "1.2.3";
    }

    // Shows the dialog as the workflow does; the action plays the user.
    void Show(const ScriptedUserInteraction::DialogAction& action) {
        ScriptedUserInteraction ui;
        ui.OnModal("WAskVersions", action);
        platform::UI().ShowModal(dialog);
        // Fails unless the scripted action actually ran while the dialog was up.
        EXPECT_TRUE(ui.ScriptDone());
    }

    WAskVersions& dialog = WAskVersions::Instance();
};

TEST_F(VersionNumbers, ProposesTheMacVersionAndOkReturnsItAtOnce) {
    Show([](QDialog& shown) {
        auto& d = static_cast<WAskVersions&>(shown);
        EXPECT_EQ(d.VerMac->text(), "Version Mac:1.2.3");
        EXPECT_EQ(d.TFLinux->text(), "1.2.3");
        EXPECT_EQ(d.TFWindows->text(), "1.2.3");
        EXPECT_EQ(d.PBOk->text(), "[ok]");
        EXPECT_EQ(d.PBOk->height(), 23);
        d.PBOk->click();
        EXPECT_TRUE(d.isHidden());
    });
    // After the modal show returns, the fields still hold what OK left in them; only the Mac label
    // carries the version after its colon.
    EXPECT_EQ(dialog.TFLinux->text(), "1.2.3");
    EXPECT_EQ(dialog.TFWindows->text(), "1.2.3");
    EXPECT_EQ(dialog.VerLinux->text(), "Version Linux:");
    EXPECT_EQ(dialog.VerWindows->text(), "Version Windows:");
}

TEST_F(VersionNumbers, ReturnsTheFieldsAsTypedAndRefillsThemOnEveryActivation) {
    Show([](QDialog& shown) {
        auto& d = static_cast<WAskVersions&>(shown);
        d.TFLinux->clear();
        d.TFWindows->setText("not a version");
        d.PBOk->click();
    });
    EXPECT_EQ(dialog.TFLinux->text(), "");
    EXPECT_EQ(dialog.TFWindows->text(), "not a version");

    // The same dialog for the next bundle, with its own version; leaving and coming back refills it.
    MW::Instance().Version = "4.5.";
    Show([](QDialog& shown) {
        auto& d = static_cast<WAskVersions&>(shown);
        EXPECT_EQ(d.TFLinux->text(), "4.5.");
        d.TFWindows->setText("2.0");
        // A WindowActivate event refills the fields from the current version, overwriting the
        // typed 2.0, and updates the Mac label.
        QEvent activated(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&d, &activated);
        EXPECT_EQ(d.TFWindows->text(), "4.5.");
        EXPECT_EQ(d.VerMac->text(), "Version Mac:4.5.");
        d.PBOk->click();
    });
    // Every show uses the same object.
    EXPECT_EQ(&WAskVersions::Instance(), &dialog);
}

TEST_F(VersionNumbers, OkIsTheOnlyWayOut) {
    Show([](QDialog& shown) {
        auto& d = static_cast<WAskVersions&>(shown);
        d.TFLinux->setText("2.0");
        // Neither Escape nor the close box hides the dialog. close() returns false and the typed
        // text survives.
        QTest::keyClick(d.TFLinux, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.close());  // the window manager's close box
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.TFLinux->text(), "2.0");
        d.PBOk->click();
        EXPECT_TRUE(d.isHidden());
    });
    EXPECT_EQ(dialog.TFLinux->text(), "2.0");
}

}  // namespace
