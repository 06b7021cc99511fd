#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cerrno>

#include "app/app.h"
#include "util/file_writer.h"
#include "util/text_functions.h"
#include "logic/l10n/auto_lang_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "ui/main_window/main_window.h"
#include "platform/user_interaction.h"
#include "logic/selfupdate/sparkle_module.h"

// The settings file is read by position: one value a line, labels skipped unread. It is UTF-8 with "\n"
// line ends; "\r\n" and "\r" are read as well. Decimal numbers use "." whatever the user's locale.

namespace {

// The pattern "###.00000": five decimals, and no integer digit when the integer part is 0.
QString FormatLength(double value) {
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
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+"));
    return value.replace(lineBreaks, QStringLiteral(" "));
}

bool IsTrue(const QString& line) { return text::SameText(line, QStringLiteral("true")); }

int NextNumber(QTextStream& in) { return text::LeadingInteger(in.readLine()); }

// Reads the whole file; returns 0 or the file-error code of the failure.
int ReadWholeFile(const QString& path, QByteArray& content) {
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat info {};
    if (::stat(nativePath.constData(), &info) != 0) return files::ErrorCodeFromErrno(errno);
    if (S_ISDIR(info.st_mode)) return files::kFileInUse;  // as the writer reports a folder in the way

    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return files::ErrorCodeFromErrno(errno);
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return files::ErrorCodeFromErrno(error);
        }
        content.append(buffer, got);
    }
    ::close(fd);
    return files::kNoError;
}

// The roots and the Sparkle folder; false when the file's values cannot be taken. The roots and the
// selection always stay consistent: the selection indexes the list, and StrBBB and ServerNickName follow
// it.
bool ReadRootsAndSparkleFolder(App& app, QTextStream& in, int version, qsizetype lineCount) {
    if (version < 4) {
        TamselBasic::StrBBB = in.readLine();
        app.RootAdr = {TamselBasic::StrBBB};
        app.NickName = {QString()};
        app.SelectedRoot = 0;
        TamselBasic::ServerNickName.clear();
    } else {
        const int upperBound = NextNumber(in);
        // A count the file cannot hold is damage: reading it would only grow the lists without bound.
        if (upperBound < 0 || upperBound >= lineCount) return false;
        QStringList roots;
        QStringList nickNames;
        for (int i = 0; i <= upperBound; ++i) {
            roots << in.readLine();
            nickNames << in.readLine();
        }
        app.RootAdr = roots;
        app.NickName = nickNames;
        const int selected = NextNumber(in);
        const bool selectionValid = selected >= 0 && selected <= upperBound;
        app.SelectedRoot = selectionValid ? selected : 0;
        TamselBasic::StrBBB = app.RootAdr.at(app.SelectedRoot);
        TamselBasic::ServerNickName = app.NickName.at(app.SelectedRoot);
        if (!selectionValid) return false;
    }
    if (version >= 2) {
        TamselBasic::SparkleFolderItemIsKnown = IsTrue(in.readLine());
        if (TamselBasic::SparkleFolderItemIsKnown) TamselBasic::SparkleFolderPath = in.readLine();
    }
    return true;
}

}  // namespace

void App::ReadPreferences() {
    if (!QFileInfo::exists(PrefFile)) {
        WritePreferences();
        return;
    }
    QByteArray bytes;
    if (!CheckFileError(PrefFile, ReadWholeFile(PrefFile, bytes))) {
        WritePreferences();
        return;
    }

    PreferencesFileInUse = true;
    QString content = QString::fromUtf8(bytes);
    content.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    content.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const qsizetype lineCount = content.count(QLatin1Char('\n')) + 1;
    QTextStream in(&content, QIODevice::ReadOnly);  // a line read past the end is empty

    in.readLine();
    const int version = NextNumber(in);
    in.readLine();
    Longueur = LeadingDecimal(in.readLine());
    Scale = Longueur / 500;
    in.readLine();
    Unit = NextNumber(in);
    in.readLine();
    TamselBasic::Langage = NextNumber(in);
    in.readLine();
    Orientation = NextNumber(in);
    in.readLine();
    TamselBasic::MWTop = std::max(100, NextNumber(in));
    TamselBasic::MWLeft = NextNumber(in);
    SparkleModule::ReadCheckStartPrefs(in);

    if (!ReadRootsAndSparkleFolder(*this, in, version, lineCount)) {
        platform::ShowMessage(QFileInfo(PrefFile).fileName() + ". " + TamselBasic::ReadFileError,
                              TamselBasic::Warning + " !", platform::MessageIcon::kCaution,
                              platform::MessageButtons::kOk);
        WritePreferences();
    }

    if (version >= 3) {
        AutoLangModule::Automatic = IsTrue(in.readLine());
        if (AutoLangModule::Automatic) {
            TamselBasic::Langage = text::LeadingInteger(AutoLangModule::kAutoLangage());
        }
    }
    PreferencesFileInUse = false;
}

bool App::WritePreferences() {
    if (PrefFile.isEmpty()) return false;  // start-up has not placed the settings file yet
    PreferencesFileInUse = true;

    const MW& mainWindow = MW::Instance();
    QString content;
    QTextStream out(&content);
    out << "PrefsVersion" << '\n' << QString::number(PrefVersion) << '\n';
    out << "Ref Length" << '\n' << FormatLength(Longueur) << '\n';
    out << "Units" << '\n' << QString::number(Unit) << '\n';
    out << "Langage" << '\n' << QString::number(TamselBasic::Langage) << '\n';
    out << "Orientation" << '\n' << QString::number(Orientation) << '\n';
    out << "Old MW position" << '\n'
        << QString::number(mainWindow.y()) << '\n'
        << QString::number(mainWindow.x()) << '\n';
    SparkleModule::WriteCheckStartPrefs(out);
    out << QString::number(RootAdr.size() - 1) << '\n';
    for (qsizetype i = 0; i < RootAdr.size(); ++i) {
        out << OneLine(RootAdr.at(i)) << '\n' << OneLine(NickName.value(i)) << '\n';
    }
    out << QString::number(SelectedRoot) << '\n';
    out << Flag(TamselBasic::SparkleFolderItemIsKnown) << '\n';
    if (TamselBasic::SparkleFolderItemIsKnown) out << OneLine(TamselBasic::SparkleFolderPath) << '\n';
    out << Flag(AutoLangModule::Automatic) << '\n';
    out.flush();

    const int error = files::WriteFileAtomically(PrefFile, content.toUtf8());
    if (error != files::kNoError) {
        CheckFileError(PrefFile, error);
        return false;
    }
    PreferencesFileInUse = false;
    return true;
}
