#pragma once

#include <QStringList>

class QTextStream;

// The program's command line: --help, --version and the release for build servers. Nothing here opens
// a window.
namespace cli {

// Exit statuses.
inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;  // the release could not be made in full
inline constexpr int kUsage = 2;    // the command line itself is wrong

// True when the arguments (without the program's name) ask for the command line rather than the windows.
bool WantsCommandLine(const QStringList& arguments);

// Runs the command line; output goes to out (what was asked for), messages to err. Returns the exit
// status. While it runs it answers the user seam itself, so a release never waits for anyone.
int Run(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace cli
