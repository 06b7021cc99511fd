/*
 * Wraps QString search, replace, split and compare with case-insensitive matching, and reads a
 * leading integer from a line.
 */
#include "util/text_functions.h"

#include <algorithm>
#include <cstdint>

#include <QStringList>

namespace text {

QString ReplaceFirst(const QString& source, const QString& find, const QString& replacement) {
    // An empty find leaves source as it is.
    if (find.isEmpty()) return source;
    const qsizetype at = source.indexOf(find, 0, Qt::CaseInsensitive);
    if (at < 0) return source;
    QString result = source;
    result.replace(at, find.size(), replacement);
    return result;
}

QString ReplaceAll(const QString& source, const QString& find, const QString& replacement) {
    if (find.isEmpty()) return source;
    QString result = source;
    result.replace(find, replacement, Qt::CaseInsensitive);
    return result;
}

int CountFields(const QString& source, const QString& separator) {
    if (separator.isEmpty()) return 1;
    return static_cast<int>(source.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive).size());
}

QString NthField(const QString& source, const QString& separator, int fieldNumber) {
    // Zero, negative and too-large field numbers give an empty string: in "a:b:" field 3 is the
    // empty last field, and field 4 is out of range.
    if (fieldNumber < 1) return {};
    const QStringList fields = source.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    return fieldNumber <= fields.size() ? fields.at(fieldNumber - 1) : QString();
}

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

int LeadingInteger(const QString& line) {
    const QString trimmed = line.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == '-' || trimmed[end] == '+')) ++end;
    const qsizetype digitsStart = end;
    while (end < trimmed.size() && trimmed[end].isDigit() && trimmed[end].unicode() < 0x80) ++end;
    if (end == digitsStart) return 0;
    bool ok = false;
    const long long value = trimmed.left(end).toLongLong(&ok);
    if (!ok) return 0;
    // Out-of-range values clamp: "99999999999" gives 2147483647, and text too large even for long
    // long fails toLongLong and gives 0.
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

}  // namespace text
