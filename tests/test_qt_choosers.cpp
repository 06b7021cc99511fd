// The real Qt choosers, driven with keys and the mouse as soon as their modal loop starts.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "platform/qt/qt_user_interaction.h"
#include "support/bundle_fixture.h"

namespace {

QFileDialog* ShownFileDialog() {
    // Prefers the active modal widget. Otherwise it takes any visible top-level QFileDialog, and
    // returns nullptr when there is none.
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) return dialog;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

// Runs steps on the file dialog once its modal loop has started. A dialog the steps left open is
// a failure, and is closed so that the test goes on.
void WhenShown(std::function<void(QFileDialog&)> steps) {
    // A zero-delay single shot runs only once an event loop turns. Here that is the chooser's
    // modal loop, so Drive must be called before ChooseItem or ChooseFolder.
    QTimer::singleShot(0, [steps = std::move(steps)] {
        QFileDialog* dialog = ShownFileDialog();
        if (!dialog) {
            ADD_FAILURE() << "no file dialog is shown";
            return;
        }
        steps(*dialog);
        // A dialog left open would keep the chooser call from returning, so it is rejected after
        // the failure is recorded.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the chooser is still open";
            dialog->reject();
        }
    });
}

// Fixture paths such as plainFolder_ end with a slash, while model paths and QDir::absolutePath do
// not; "/tmp/x/Plain folder/" becomes "/tmp/x/Plain folder".
QString WithoutSlash(const QString& path) { return path.endsWith('/') ? path.chopped(1) : path; }

// The item view in use and the index of path in it (path lies in the folder shown).
QAbstractItemView* View(QFileDialog& dialog) {
    // Looks up the child view by object name. In Detail mode the tree view is in use, otherwise
    // the list view.
    return dialog.findChild<QAbstractItemView*>(dialog.viewMode() == QFileDialog::Detail ? "treeView"
                                                                                         : "listView");
}

QModelIndex IndexOf(QFileDialog& dialog, const QString& path) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model) return {};
    // Gives an invalid index when the model has no entry for the path.
    return model->index(WithoutSlash(path));
}

// Makes path the current item of the view; false (and a failure) when it cannot.
bool Select(QFileDialog& dialog, const QString& path) {
    QAbstractItemView* view = View(dialog);
    const QModelIndex index = IndexOf(dialog, path);
    // EXPECT, not ASSERT, because gtest's ASSERT macros can only return from void functions and
    // this one returns bool.
    EXPECT_NE(view, nullptr);
    EXPECT_TRUE(index.isValid()) << path.toStdString();
    if (!view || !index.isValid()) return false;
    view->setCurrentIndex(index);
    return true;
}

QLineEdit* NameField(QFileDialog& dialog) { return dialog.findChild<QLineEdit*>("fileNameEdit"); }

// Parameterised on the view mode, so every test runs in both list and detail view.
class QtChoosers : public ::testing::TestWithParam<QFileDialog::ViewMode> {
protected:
    // The temporary root holds a bundle, a document and a plain folder, and that folder holds a
    // second bundle. The folder is removed with the fixture.
    void SetUp() override {
        root_ = temporary_.path() + "/";
        bundle_ = fixture::MakeBundle(root_, {});
        plainFolder_ = root_ + "Plain folder/";
        QDir().mkpath(plainFolder_);
        nestedBundle_ = fixture::MakeBundle(plainFolder_, {});
        document_ = fixture::MakeDocument(root_);
    }

    // Sets the dialog's view mode, then the test's steps.
    void Drive(std::function<void(QFileDialog&)> steps) {
        // The mode is read while the test runs and captured by value. It is set before the steps
        // so that View picks the matching widget.
        WhenShown([mode = GetParam(), steps = std::move(steps)](QFileDialog& dialog) {
            dialog.setViewMode(mode);
            steps(dialog);
        });
    }

    QString ChooseItem() { return ui_.ChooseItemToOpen({"Open an application", root_}); }
    // The first three texts become the window title, the file-name label and the accept button's
    // text, as TheFolderChooserChoosesTheSelectedOrTypedFolder checks.
    QString ChooseFolder() { return ui_.ChooseFolder({"Sparkle", "Where is it?", "Choose it", root_}); }

    platform::QtUserInteraction ui_;
    QTemporaryDir temporary_;
    QString root_;
    QString bundle_;
    QString plainFolder_;
    QString nestedBundle_;
    QString document_;
};

// Return on a bundle chooses it rather than stepping into it as a folder.
TEST_P(QtChoosers, ReturnOnABundleChoosesIt) {
    Drive([this](QFileDialog& dialog) {
        if (Select(dialog, bundle_)) QTest::keyClick(View(dialog), Qt::Key_Return);
    });
    EXPECT_EQ(ChooseItem(), bundle_);
}

TEST_P(QtChoosers, ADoubleClickOnABundleChoosesIt) {
    Drive([this](QFileDialog& dialog) {
        if (!Select(dialog, bundle_)) return;
        QAbstractItemView* view = View(dialog);
        const QRect item = view->visualRect(view->currentIndex());
        // An empty rectangle means the item is not laid out where a click could reach it. ASSERT
        // then returns from the steps only.
        ASSERT_FALSE(item.isEmpty());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, item.center());
    });
    EXPECT_EQ(ChooseItem(), bundle_);
}

TEST_P(QtChoosers, ReturnOnAPlainFolderStepsIntoItAndATypedPathChoosesABundle) {
    Drive([this](QFileDialog& dialog) {
        if (!Select(dialog, plainFolder_)) return;
        // Return on a plain folder must step into it: the dialog stays open and shows that folder.
        QTest::keyClick(View(dialog), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.directory().absolutePath(), WithoutSlash(plainFolder_));

        QLineEdit* name = NameField(dialog);
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->setText(WithoutSlash(nestedBundle_));
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(ChooseItem(), nestedBundle_);
}

TEST_P(QtChoosers, ReturnOnADocumentChoosesItAndEscapeCancels) {
    Drive([this](QFileDialog& dialog) {
        if (Select(dialog, document_)) QTest::keyClick(View(dialog), Qt::Key_Return);
    });
    EXPECT_EQ(ChooseItem(), document_);

    // Escape cancels the chooser, which then answers an empty string.
    Drive([](QFileDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(ChooseItem(), QString());
}

TEST_P(QtChoosers, TheFolderChooserChoosesTheSelectedOrTypedFolder) {
    Drive([this](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Sparkle");
        EXPECT_EQ(dialog.labelText(QFileDialog::FileName), "Where is it?");
        if (!Select(dialog, plainFolder_)) return;
        auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        QPushButton* choose = nullptr;
        // Keeps the last button with the accept role.
        for (QAbstractButton* button : buttons->buttons()) {
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                choose = qobject_cast<QPushButton*>(button);
        }
        ASSERT_NE(choose, nullptr);
        EXPECT_EQ(choose->text(), "Choose it");
        QTest::mouseClick(choose, Qt::LeftButton);
    });
    EXPECT_EQ(ChooseFolder(), plainFolder_);

    // A bundle path typed in the name field is chosen as a folder.
    Drive([this](QFileDialog& dialog) {
        QLineEdit* name = NameField(dialog);
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->setText(WithoutSlash(bundle_));
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(ChooseFolder(), bundle_);

    Drive([](QFileDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(ChooseFolder(), QString());
}

INSTANTIATE_TEST_SUITE_P(ListAndDetail, QtChoosers, ::testing::Values(QFileDialog::List, QFileDialog::Detail),
                         [](const auto& testParam) {
                             // Names the instances "List" and "Detail" instead of 0 and 1 in test
                             // names.
                             return testParam.param == QFileDialog::List ? "List" : "Detail";
                         });

}  // namespace
