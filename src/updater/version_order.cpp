#include "updater/version_order.h"

#include <QStringList>

namespace updater {

namespace {

enum class PartKind { kNumber, kText, kSeparator };

PartKind KindOf(QChar c) {
    if (c == '.') return PartKind::kSeparator;
    if (c.isDigit()) return PartKind::kNumber;
    if (c.isSpace() || c.isPunct()) return PartKind::kSeparator;
    return PartKind::kText;
}

// Every separator character is a part of its own; digits and letters gather into runs.
QStringList Split(const QString& version) {
    QStringList parts;
    if (version.isEmpty()) return parts;
    QString run(version.front());
    PartKind previous = KindOf(version.front());
    for (qsizetype i = 1; i < version.size(); ++i) {
        const QChar c = version.at(i);
        const PartKind kind = KindOf(c);
        if (kind != previous || previous == PartKind::kSeparator) {
            parts << run;
            run = c;
        } else {
            run += c;
        }
        previous = kind;
    }
    parts << run;
    return parts;
}

// Digit runs can be longer than any integer type: compare them as numbers by their text.
int CompareNumbers(const QString& a, const QString& b) {
    auto significant = [](const QString& digits) {
        qsizetype start = 0;
        while (start + 1 < digits.size() && digits.at(start) == '0') ++start;
        return digits.mid(start);
    };
    const QString x = significant(a);
    const QString y = significant(b);
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    const int order = x.compare(y);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace

int CompareVersions(const QString& a, const QString& b) {
    const QStringList partsA = Split(a);
    const QStringList partsB = Split(b);
    const qsizetype common = std::min(partsA.size(), partsB.size());
    for (qsizetype i = 0; i < common; ++i) {
        const PartKind kindA = KindOf(partsA.at(i).front());
        const PartKind kindB = KindOf(partsB.at(i).front());
        if (kindA == kindB) {
            if (kindA == PartKind::kNumber) {
                if (const int order = CompareNumbers(partsA.at(i), partsB.at(i)); order != 0) return order;
            } else if (kindA == PartKind::kText) {
                const int order = partsA.at(i).compare(partsB.at(i));
                if (order != 0) return order < 0 ? -1 : 1;
            }
            continue;
        }
        // Letters lose to anything else; between a number and a separator, the number wins.
        if (kindA == PartKind::kText) return -1;
        if (kindB == PartKind::kText) return 1;
        return kindA == PartKind::kNumber ? 1 : -1;
    }
    if (partsA.size() == partsB.size()) return 0;
    // The longer version is newer, unless what it has more starts with letters ("1.0" beats "1.0b").
    const bool aLonger = partsA.size() > partsB.size();
    const QString& extra = aLonger ? partsA.at(common) : partsB.at(common);
    const bool extraIsText = KindOf(extra.front()) == PartKind::kText;
    if (aLonger) return extraIsText ? -1 : 1;
    return extraIsText ? 1 : -1;
}

}  // namespace updater
