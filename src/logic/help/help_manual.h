#pragma once

#include <QString>

// The user manual: a PDF file per interface language inside the program's own bundle, with the same
// manual on the maker's web site when the local one cannot be opened.
namespace help {

// The manual of the language in force, for the bundle whose executable lies in executableFolder;
// empty when that folder has no parent.
QString ManualPath(const QString& executableFolder);

// Opens the manual with the system's program for PDF files; when it is missing or cannot be opened,
// says so and opens the web manual instead.
void OpenManual(const QString& executableFolder);

}  // namespace help
