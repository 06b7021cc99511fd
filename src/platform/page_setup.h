#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/seam.h"

namespace platform {

// The page of the user's printer, in printer dots, measured on the sheet held upright whatever the
// landscape flag says: callers that want the landscape view exchange widths and heights themselves.
struct PageMetrics {
    int pageTop = 0;   // top of the sheet, relative to the printable area (zero or negative)
    int pageLeft = 0;  // left of the sheet, relative to the printable area (zero or negative)
    int pageHeight = 0;
    int pageWidth = 0;
    int printableHeight = 0;
    int printableWidth = 0;
    int horizontalResolution = 0;  // dots per inch
    int verticalResolution = 0;
};

// The system's page set-up of the default printer. Nothing in the program prints: the values size the
// virtual paper.
class PageSetup {
public:
    virtual ~PageSetup() = default;

    // Shows the system's page-setup dialog and waits; true when the user confirmed. False at once when
    // no printer answers.
    virtual bool ShowDialog() = 0;
    virtual bool Landscape() const = 0;
    virtual void SetLandscape(bool landscape) = 0;
    // Empty when no printer answers.
    virtual std::optional<PageMetrics> Metrics() const = 0;
};

using PageSetupFactory = std::function<std::unique_ptr<PageSetup>()>;

// A new page set-up from the factory of the newest PageSetupFactoryScope (a test's), otherwise from the
// default one that the program sets up at start; null when there is neither.
template <>
PageSetupFactory& Seam<PageSetupFactory>::Fallback();
using PageSetupFactoryScope = Seam<PageSetupFactory>::Scope;
std::unique_ptr<PageSetup> NewPageSetup();
void SetDefaultPageSetupFactory(PageSetupFactory factory);

}  // namespace platform
