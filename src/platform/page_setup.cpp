/*
 * NewPageSetup calls Seam's factory and gives null when it is empty, as the fallback factory is.
 */
#include "platform/page_setup.h"

namespace platform {

template <>
PageSetupFactory& Seam<PageSetupFactory>::Fallback() {
    static PageSetupFactory none;
    return none;
}

std::unique_ptr<PageSetup> NewPageSetup() {
    const PageSetupFactory& factory = Seam<PageSetupFactory>::Get();
    return factory ? factory() : nullptr;
}

void SetDefaultPageSetupFactory(PageSetupFactory factory) {
    // Kept static so Seam's pointer stays valid; an empty factory clears the default.
    static PageSetupFactory program;
    program = std::move(factory);
    Seam<PageSetupFactory>::SetDefault(program ? &program : nullptr);
}

}  // namespace platform
