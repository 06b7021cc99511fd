/*
 * ReadPreferences changes nothing, and WritePreferences writes nothing yet reports success.
 */
#include "app/app.h"

void App::ReadPreferences() {}

bool App::WritePreferences() { return true; }
