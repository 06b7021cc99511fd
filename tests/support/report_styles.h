#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

class QTextEdit;

namespace report {

// The styled ranges of the report: each piece of text with its colour and size.
struct StyledRun {
    QString text;
    QColor colour;
    int size;
};

std::vector<StyledRun> Runs(const QTextEdit* edit);

// The red pieces of the report, one per line they cover; checks on the way that red text has size 12
// and every other text size 10.
QStringList RedPieces(const QTextEdit* edit);

}  // namespace report
