#pragma once

#include <QString>

// The string rules the whole program follows: comparison, search and replacement ignore letter
// case; field numbers count from 1.
namespace text {

// The platform line end, used by the report and by the lines inserted into an Info.plist.
inline const QString kLineEnd = QStringLiteral("\n");

QString ReplaceFirst(const QString& source, const QString& find, const QString& replacement);
QString ReplaceAll(const QString& source, const QString& find, const QString& replacement);

// Fields of a text split at a separator: "a:b:" has three fields, the last one empty.
int CountFields(const QString& source, const QString& separator);
QString NthField(const QString& source, const QString& separator, int fieldNumber);

bool SameText(const QString& a, const QString& b);

// The leading decimal integer of a line ("12abc" gives 12); empty or non-numeric text gives 0.
int LeadingInteger(const QString& line);

}  // namespace text
