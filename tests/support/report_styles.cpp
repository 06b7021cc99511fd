/*
 * Flattens a text edit's document into runs of one character format, block by block, and checks
 * the report's two text styles against those runs.
 */
#include "support/report_styles.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextEdit>

namespace report {

std::vector<StyledRun> Runs(const QTextEdit* edit) {
    std::vector<StyledRun> runs;
    // A fragment never crosses a block, so a styled span over several lines gives one run per
    // line.
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // A format without its own point size takes the edit's font size, which is the size
            // actually shown.
            const int size = format.hasProperty(QTextFormat::FontPointSize)
                                 ? static_cast<int>(format.fontPointSize())
                                 : edit->font().pointSize();
            // An unset colour counts as black, so default text never compares equal to red.
            const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush)
                                      ? format.foreground().color()
                                      : QColor(Qt::black);
            runs.push_back({fragment.text(), colour, size});
        }
    }
    return runs;
}

QStringList RedPieces(const QTextEdit* edit) {
    QStringList red;
    for (const StyledRun& run : Runs(edit)) {
        const bool isRed = run.colour == QColor(0xFF, 0, 0);
        if (isRed) red << run.text;
        // The failure message names the run whose size is wrong.
        EXPECT_EQ(run.size, isRed ? 12 : 10) << run.text.toStdString();
    }
    return red;
}

}  // namespace report
