/*
 * Provides the single LanguageEvents object, made on first use, that windows share.
 */
#include "logic/l10n/language_events.h"

namespace l10n {

LanguageEvents& LanguageEvents::Instance() {
    static LanguageEvents instance;
    return instance;
}

}  // namespace l10n
