/*
 * Both MW members here have empty bodies and do nothing.
 */
#include "patcher/main_window.h"

void MW::ComputePlaceholderValues(const QString&) {}
void MW::GenerateReleaseText() {}
