#pragma once

#include <QIODevice>
#include <QStringList>

#include <optional>

class QTextStream;

// The program's command line: --help, --version, and prepare and release for build servers. Nothing
// here opens a window.
namespace cli {

// Exit statuses.
inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;  // the bundle is not ready, or the release could not be made in full
inline constexpr int kUsage = 2;    // the command line itself is wrong

// True when the arguments (without the program's name) ask for the command line rather than the windows:
// anything but Qt's own options and, at most, one item to open.
bool WantsCommandLine(const QStringList& arguments);

// The item that the windows open at start, as an absolute path: the only argument besides Qt's own
// options, when it names an existing item.
std::optional<QString> ItemToOpen(const QStringList& arguments);

// Runs the command line; output goes to out (what was asked for), messages to err. Returns the exit
// status. While it runs it answers the user seam itself, so that nothing waits for anyone.
int Run(const QStringList& arguments, QTextStream& out, QTextStream& err);
// The same with in as standard input (a key given as "--ed-key-file -" is read from it).
int Run(const QStringList& arguments, QTextStream& out, QTextStream& err, QIODevice& in);

// The line that says the windows cannot open without a display, in the language of the messages.
QString NoDisplayMessage(const QStringList& arguments);

}  // namespace cli
