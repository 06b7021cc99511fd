// A test program runs all its cases in one process: what a case changes in the program's globals must be
// put back before the next one. The test support does it for the globals of the program's logic
// (support/program_state.cpp); a global it leaves out would carry one case's state into the next.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

QString Text(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(CaseIsolation, TheTestSupportPutsBackEveryGlobalOfTheLogic) {
    const QString support = Text(QStringLiteral(TEST_SOURCE_DIR "/support/program_state.cpp"));
    ASSERT_FALSE(support.isEmpty());
    // A variable declared "inline" or "extern" at the start of a line, not a constant: its name is the last
    // word before "=", "{" or ";" outside template brackets.
    static const QRegularExpression declaration(
        R"(^(?:inline|extern)\s+(?!const\b|constexpr\b)(?:[\w:,*&\s>]|<[^;{}]*?>)*?\b(\w+)\s*[={;])",
        QRegularExpression::MultilineOption);
    QStringList globals;
    QStringList leftOut;
    QDirIterator headers(QStringLiteral(TEST_SOURCE_DIR "/../src/logic"), {"*.h"}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (headers.hasNext()) {
        const QString header = headers.next();
        for (const QRegularExpressionMatch& match : declaration.globalMatch(Text(header))) {
            const QString name = match.captured(1);
            globals << name;
            if (!support.contains(QRegularExpression("\\b" + name + "\\b"))) {
                leftOut << header.section("/src/", 1) + ": " + name;
            }
        }
    }
    // Every shape of declaration is found: plain, with a template argument list, spread over lines, extern.
    for (const char* name : {"Langage", "QuitProgram", "DictionaryFolders", "DittoProgram"}) {
        EXPECT_TRUE(globals.contains(name)) << name;
    }
    EXPECT_EQ(leftOut, QStringList());
}

}  // namespace
