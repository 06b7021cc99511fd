// The user manuals that the build typesets into the program's bundle, read back with poppler's tools.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "logic/release/release_messages.h"
#include "logic/selfupdate/sparkle_module.h"
#include "ui/dialogs/root_url_dialog.h"
#include "ui/info_window.h"
#include "ui/main_menu_bar.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/version_numbers_dialog.h"

namespace {

struct ToolRun {
    int exitCode = -1;
    QString output;
};

ToolRun RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

QString ManualOf(int language) {
    TamselBasic::Langage = language;
    TamselBasic::SetLangage();
    return QStringLiteral(FEEDSMITH_BUNDLE_DIR) + "/Contents/Resources/Documentation Mac/" +
           TamselBasic::HelpFileName;
}

// The running text of the manual: page footers left out, every run of white space one blank, so that
// a text quoted over a line or page end is found.
QString TextOf(const QString& pdf) {
    const ToolRun run = RunTool("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    EXPECT_EQ(run.exitCode, 0) << pdf.toStdString();
    static const QRegularExpression pageNumber(QStringLiteral("^\\d+ / \\d+$"));
    QStringList lines;
    for (const QString& line : run.output.split(QRegularExpression("[\n\f]"))) {
        const QString trimmed = line.trimmed();
        if (pageNumber.match(trimmed).hasMatch() || trimmed.startsWith("Feedsmith_II User Manual") ||
            trimmed.startsWith(QString::fromUtf8("Feedsmith_II — Manuel")) ||
            trimmed.startsWith(QString::fromUtf8("Feedsmith_II — Benutzer"))) {
            continue;
        }
        lines << trimmed;
    }
    return lines.join(' ').simplified();
}

struct Word {
    QString text;
    double top;
    double bottom;
};

// The words of each page with their heights on it, as pdftotext places them.
QList<QList<Word>> WordsByPage(const QString& pdf) {
    const ToolRun run = RunTool("pdftotext", {"-bbox", "-enc", "UTF-8", pdf, "-"});
    EXPECT_EQ(run.exitCode, 0);
    static const QRegularExpression word(
        "<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    QList<QList<Word>> pages;
    for (const QString& page : run.output.split("<page ").mid(1)) {
        QList<Word> words;
        for (auto match = word.globalMatch(page); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            words.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
        }
        pages << words;
    }
    return pages;
}

// Interface texts that each manual quotes, read from the program's catalogues in the language in force.
QStringList QuotedInterfaceTexts() {
    MW& mw = MW::Instance();
    MainMenuBar& menus = MainMenuBar::Instance();
    return {mw.PBOpenApp->text(),
            mw.PBChangeMainUrl->text(),
            mw.STFolderName->text(),
            mw.PBUpdate->text(),
            mw.PBSave->text(),
            menus.Item("AideHelp")->text(),
            menus.Item("MenuCheckUpdate")->text(),
            WInfos::Instance().windowTitle(),
            WAskVersions::Instance().windowTitle(),
            DlgRootUrlChange::Instance().windowTitle(),
            TamselBasic::StrWhereIsSparkle,
            TamselBasic::StrFindSparkle,
            TamselBasic::StrNotAnApp,
            TamselBasic::StrSparkleAlereadyThere,
            TamselBasic::StrAbetterHTML,
            TamselBasic::StrNextApp,
            TamselBasic::WriteFileError,
            TamselBasic::LookFileOnTheWeb,
            Brisvane_II_Module::StrCannotFoundSparkle,
            Brisvane_II_Module::StrErrorA,
            Brisvane_II_Module::StrErrorB,
            Brisvane_II_Module::StrDone,
            SparkleModule::StrErrorInCompression,
            release::NotCorrectlySignedMessage()};
}

TEST(Manuals, EachLanguageHasAManualWithPagesAndPicturesOfTheWindows) {
    for (int language = 0; language <= 2; ++language) {
        const QString pdf = ManualOf(language);
        SCOPED_TRACE(pdf.toStdString());

        const ToolRun info = RunTool("pdfinfo", {pdf});
        ASSERT_EQ(info.exitCode, 0);
        const QRegularExpressionMatch pages =
            QRegularExpression("^Pages:\\s+(\\d+)$", QRegularExpression::MultilineOption).match(info.output);
        ASSERT_TRUE(pages.hasMatch());
        EXPECT_GE(pages.captured(1).toInt(), 4);
        EXPECT_TRUE(info.output.contains(
            QRegularExpression("^Title:\\s+Feedsmith_II", QRegularExpression::MultilineOption)));

        // main window, information window, version numbers and root URL list
        const ToolRun images = RunTool("pdfimages", {"-list", pdf});
        ASSERT_EQ(images.exitCode, 0);
        QStringList rows = images.output.split('\n', Qt::SkipEmptyParts).mid(2);
        EXPECT_GE(rows.size(), 4);
        for (const QString& row : rows) {
            const QStringList columns = row.simplified().split(' ');
            ASSERT_GE(columns.size(), 5);
            EXPECT_GE(columns[3].toInt(), 300) << row.toStdString();  // width in pixels: sharp enough to read
        }
    }
}

TEST(Manuals, EachQuotesTheInterfaceTextsOfItsLanguageAsTheProgramShowsThem) {
    const char* const openButton[] = {"Open an application", "Ouvrir une application",
                                      "Öffnen einer Anwendung"};
    for (int language = 0; language <= 2; ++language) {
        const QString text = TextOf(ManualOf(language));
        SCOPED_TRACE(TamselBasic::HelpFileName.toStdString());
        ASSERT_FALSE(text.isEmpty());
        for (const QString& quoted : QuotedInterfaceTexts()) {
            const QString expected = quoted.simplified();
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_TRUE(text.contains(expected)) << "not in the manual: " << expected.toStdString();
        }
        // The first open asks whether to look for the framework before the chooser opens.
        const qsizetype question = text.indexOf(Brisvane_II_Module::StrCannotFoundSparkle.simplified());
        const qsizetype chooser = text.indexOf(TamselBasic::StrWhereIsSparkle.simplified());
        EXPECT_TRUE(question >= 0 && question < chooser) << "the chooser is described before the question";
        for (int other = 0; other <= 2; ++other) {
            if (other == language) continue;
            EXPECT_FALSE(text.contains(QString::fromUtf8(openButton[other])))
                << "the button of another language: " << openButton[other];
        }
    }
}

// A paragraph cut by a page end is drawn on both pages, each clipping off the other's part: the clipped
// lines stay in the PDF's text, in the margins, where search and screen readers meet them twice. Every
// word must lie in the text area of its page: below the top of the first page's text, above the footer.
TEST(Manuals, NoTextStandsInThePagesMarginsWhereLinesWouldBeRepeated) {
    for (int language = 0; language <= 2; ++language) {
        const QString pdf = ManualOf(language);
        SCOPED_TRACE(TamselBasic::HelpFileName.toStdString());
        const QList<QList<Word>> pages = WordsByPage(pdf);
        ASSERT_GE(pages.size(), 4);
        ASSERT_FALSE(pages[0].isEmpty());
        const double textTop =
            std::min_element(pages[0].begin(), pages[0].end(), [](const Word& a, const Word& b) {
                return a.top < b.top;
            })->top;
        for (qsizetype page = 0; page < pages.size(); ++page) {
            // The page number "n / N" ends the page.
            const auto footer = std::find_if(pages[page].rbegin(), pages[page].rend(),
                                             [](const Word& w) { return w.text == "/"; });
            ASSERT_NE(footer, pages[page].rend()) << "page " << page + 1 << " has no number";
            const double footerTop = footer->top;
            for (const Word& w : pages[page]) {
                if (std::abs(w.top - footerTop) < 1) continue;  // the footer's own line
                EXPECT_TRUE(w.top >= textTop - 0.5 && w.bottom <= footerTop)
                    << "page " << page + 1 << ": \"" << w.text.toStdString() << "\" at " << w.top;
            }
        }
    }
}

TEST(Manuals, TellWhereTheSettingsAndTheReleaseFilesGo) {
    for (int language = 0; language <= 2; ++language) {
        const QString text = TextOf(ManualOf(language));
        SCOPED_TRACE(TamselBasic::HelpFileName.toStdString());
        for (const char* name :
             {"MacPrefsFeedsmith_IIA.txt", "Quillmarch", "Sparkle Cocoa", "generate_keys.rb",
              "sign_update.rb", "dsa_priv.pem", "Contents/MacOS/", "SUFeedURL", "SUPublicDSAKeyFile"}) {
            EXPECT_TRUE(text.contains(QLatin1String(name))) << name;
        }
        EXPECT_TRUE(text.contains(QRegularExpression("X<\\w+>\\.xml")));
        EXPECT_TRUE(text.contains(QRegularExpression("Description<\\w+>\\.html")));
        EXPECT_TRUE(text.contains(QRegularExpression("<\\w+>_<\\w+>\\.zip")));
    }
}

TEST(Manuals, EachHasTheRoadFromTheCommandLine) {
    for (int language = 0; language <= 2; ++language) {
        const QString text = TextOf(ManualOf(language));
        SCOPED_TRACE(TamselBasic::HelpFileName.toStdString());
        for (const char* word : {"Feedsmith_II prepare", "Feedsmith_II release", "Feedsmith_II --help",
                                 "--yes", "--dry-run", "--sparkle", "--settings", "--folder", "--root"}) {
            EXPECT_TRUE(text.contains(QLatin1String(word))) << word;
        }
    }
}

}  // namespace
