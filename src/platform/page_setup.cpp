#include "platform/page_setup.h"

namespace platform {

namespace {
PageSetupFactory g_default;
PageSetupFactory g_installed;
}  // namespace

std::unique_ptr<PageSetup> NewPageSetup() {
    const PageSetupFactory& factory = g_installed ? g_installed : g_default;
    return factory ? factory() : nullptr;
}

void SetDefaultPageSetupFactory(PageSetupFactory factory) { g_default = std::move(factory); }

void SetPageSetupFactory(PageSetupFactory factory) { g_installed = std::move(factory); }

}  // namespace platform
