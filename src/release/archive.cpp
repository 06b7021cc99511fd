/*
 * Each of these MW members returns an empty string and does nothing else.
 */
#include "patcher/main_window.h"

QString MW::ZipAppFile(const QString&) { return {}; }
QString MW::CompressFile(const QString&) { return {}; }
QString MW::SignReleaseArchive() { return {}; }
