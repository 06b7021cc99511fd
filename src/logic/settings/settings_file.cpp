/*
 * Writes and reads the settings file. Format writes each value under its label line, and Parse
 * reads the values back in the same order, skipping each label with an unassigned readLine, so the
 * two must change together. SparkleModule writes and reads its own lines between the window
 * position and the roots. The version that Parse reads decides which later values it takes, and
 * values it does not reach stay absent in ReadValues.
 */
#include "logic/settings/settings_file.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>

#include "logic/selfupdate/sparkle_module.h"
#include "util/text_functions.h"

namespace settings {

namespace {

// The pattern "###.00000": five decimals, and no integer digit when the integer part is 0.
QString FormatLength(double value) {
    // Examples: 0.25 gives ".25000", -0.5 gives "-.50000" and 12.5 gives "12.50000".
    QString text = QString::number(value, 'f', 5);
    if (text.startsWith(QLatin1String("0."))) {
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1String("-0."))) {
        text.remove(1, 1);
    }
    return text;
}

// The leading decimal number of a line; 0 when the line does not start with one.
double LeadingDecimal(const QString& line) {
    static const QRegularExpression number(QStringLiteral(R"(^\s*([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?))"));
    const QRegularExpressionMatch match = number.match(line);
    if (!match.hasMatch()) return 0;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    return ok ? value : 0;
}

QString Flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The file holds one value a line: a line break inside a value would shift every later value.
QString OneLine(QString value) {
    // Each run of CR, LF and the Unicode line and paragraph separators becomes one space.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+"));
    return value.replace(lineBreaks, QStringLiteral(" "));
}

bool IsTrue(const QString& line) { return text::SameText(line, QStringLiteral("true")); }

// Consumes exactly one line, whether it holds a number or not.
int NextNumber(QTextStream& in) { return text::LeadingInteger(in.readLine()); }

// The roots of a version-4 file; false when the file's values cannot be taken from here on.
bool ReadRoots(QTextStream& in, qsizetype lineCount, ReadValues& read) {
    // The file stores the last index, so an upperBound of 2 means three roots and six lines.
    const int upperBound = NextNumber(in);
    // A count the file cannot hold is damage: reading it would only grow the lists without bound.
    if (upperBound < 0 || upperBound >= lineCount) return false;
    RootUrls roots;
    // Lines past the end read as empty, so a short file gives empty roots rather than an error.
    for (int i = 0; i <= upperBound; ++i) {
        roots.RootAdr << in.readLine();
        roots.NickName << in.readLine();
    }
    const int selected = NextNumber(in);
    // An invalid selection still keeps the list, with root 0 selected, but returns false so that
    // Parse does not read the flags that follow.
    const bool selectionValid = selected >= 0 && selected <= upperBound;
    roots.SelectedRoot = selectionValid ? selected : 0;
    read.roots = roots;
    return selectionValid;
}

const QString kSignaturesLabel = QStringLiteral("Signatures");

}  // namespace

QString SignaturesName(Signatures choice) {
    switch (choice) {
        case Signatures::kBoth: return QStringLiteral("both");
        case Signatures::kEdDsa: return QStringLiteral("eddsa");
        // kDsa falls through to the "dsa" below the switch.
        case Signatures::kDsa: break;
    }
    return QStringLiteral("dsa");
}

std::optional<Signatures> SignaturesNamed(const QString& name) {
    for (const Signatures choice : {Signatures::kDsa, Signatures::kBoth, Signatures::kEdDsa}) {
        // The name is trimmed before it is compared.
        if (text::SameText(name.trimmed(), SignaturesName(choice))) return choice;
    }
    return std::nullopt;
}

QByteArray Format(const Values& values) {
    QString content;
    QTextStream out(&content);
    out << "PrefsVersion" << '\n' << QString::number(values.prefVersion) << '\n';
    out << "Ref Length" << '\n' << FormatLength(values.longueur) << '\n';
    out << "Units" << '\n' << QString::number(values.unit) << '\n';
    out << "Langage" << '\n' << QString::number(values.langage) << '\n';
    out << "Orientation" << '\n' << QString::number(values.orientation) << '\n';
    out << "Old MW position" << '\n'
        << QString::number(values.mwTop) << '\n'
        << QString::number(values.mwLeft) << '\n';
    SparkleModule::WriteCheckStartPrefs(out);
    const RootUrls& roots = values.roots;
    // The last index, as ReadRoots reads it back.
    out << QString::number(roots.RootAdr.size() - 1) << '\n';
    for (qsizetype i = 0; i < roots.RootAdr.size(); ++i) {
        // value() writes an empty line for a missing nickname, which keeps the lines in pairs.
        out << OneLine(roots.RootAdr.at(i)) << '\n' << OneLine(roots.NickName.value(i)) << '\n';
    }
    out << QString::number(roots.SelectedRoot) << '\n';
    out << Flag(values.sparkleFolderKnown) << '\n';
    // The path line follows only a true flag, as Parse expects.
    if (values.sparkleFolderKnown) out << OneLine(values.sparkleFolderPath) << '\n';
    out << Flag(values.automatic) << '\n';
    // DSA alone writes nothing here; Parse then leaves signatures absent and Resolve takes DSA.
    if (values.signatures != Signatures::kDsa)
        out << kSignaturesLabel << '\n' << SignaturesName(values.signatures) << '\n';
    out.flush();
    return content.toUtf8();
}

ReadValues Parse(const QByteArray& bytes) {
    QString content = QString::fromUtf8(bytes);
    // CR LF is replaced first, then a lone CR, so "\r\n" becomes one line end and not two.
    content.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    content.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One more than the number of line ends, which counts the last line whether or not it ends
    // with one.
    const qsizetype lineCount = content.count(QLatin1Char('\n')) + 1;
    QTextStream in(&content, QIODevice::ReadOnly);  // a line read past the end is empty

    ReadValues read;
    // Each unassigned readLine skips a label line.
    in.readLine();
    read.version = NextNumber(in);
    in.readLine();
    read.longueur = LeadingDecimal(in.readLine());
    in.readLine();
    read.unit = NextNumber(in);
    in.readLine();
    read.langage = NextNumber(in);
    in.readLine();
    read.orientation = NextNumber(in);
    in.readLine();
    // A smaller stored top, a negative one included, is read as 100.
    read.mwTop = std::max(100, NextNumber(in));
    read.mwLeft = NextNumber(in);
    SparkleModule::ReadCheckStartPrefs(in);

    // Files before version 4 hold a single root line, with no count, nickname or selection.
    if (read.version < 4) {
        RootUrls roots;
        roots.RootAdr = {in.readLine()};
        roots.NickName = {QString()};
        read.roots = roots;
    } else {
        read.rootsDamaged = !ReadRoots(in, lineCount, read);
    }
    if (read.version >= 2 && !read.rootsDamaged) {
        read.sparkleFolderKnown = IsTrue(in.readLine());
        if (*read.sparkleFolderKnown) read.sparkleFolderPath = in.readLine();
    }
    // A damaged file is read on from where the damage stopped the reading.
    if (read.version >= 3) read.automatic = IsTrue(in.readLine());
    // Absent unless the next line is exactly the label; a name that matches no choice also leaves
    // signatures absent.
    if (read.version >= 4 && !read.rootsDamaged && in.readLine() == kSignaturesLabel)
        read.signatures = SignaturesNamed(in.readLine());
    return read;
}

QString DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Quillmarch/";
}

QString DefaultFilePath() { return DefaultFolder() + kFileName; }

}  // namespace settings
