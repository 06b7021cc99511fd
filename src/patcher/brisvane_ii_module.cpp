/*
 * Pads StrHint with empty strings to at least 14 entries.
 */
#include "patcher/brisvane_ii_module.h"

namespace Brisvane_II_Module {

void SetLangageBrisvane_II() {
    while (StrHint.size() < 14) StrHint.append(QString());
}

}  // namespace Brisvane_II_Module
