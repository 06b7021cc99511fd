#include "support/release_expectations.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <initializer_list>
#include <utility>

#include "ui/main_window/main_window.h"

namespace expected {

namespace {

// An expected file of tests/fixtures/release, with its markers replaced by the values of the run.
QString Golden(const char* name, std::initializer_list<std::pair<const char*, QString>> values) {
    QFile file(QStringLiteral(TEST_SOURCE_DIR "/fixtures/release/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing expected file " << name;
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    for (const auto& [marker, value] : values) text.replace(QLatin1String(marker), value);
    return text;
}

}  // namespace

QString FirstFeed(const QString& length, const QString& signature) {
    return Golden("XMy_App.xml", {{"@LENGTH@", length}, {"@SIGNATURE@", signature}});
}

QString SecondFeed(const QString& length) { return Golden("My_App.xml", {{"@LENGTH@", length}}); }

QString ReleaseNotesPage(const QString& updateSource, const QString& nickName) {
    return Golden("DescriptionMy_App.html", {{"@UPDATE_SOURCE@", updateSource}, {"@NICKNAME@", nickName}});
}

Controls ControlStates(const MW& mw) {
    return {mw.PBChangeMainUrl->isEnabled(), mw.EFFolderName->isEnabled(), mw.PBUpdate->isEnabled(),
            mw.PBSave->isEnabled()};
}

}  // namespace expected
