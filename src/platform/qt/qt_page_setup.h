#pragma once

#include <memory>

#include "platform/page_setup.h"

class QPrinter;

namespace platform {

// The page set-up through Qt Print Support, on the system's default printer.
class QtPageSetup final : public PageSetup {
public:
    QtPageSetup();
    ~QtPageSetup() override;
    bool ShowDialog() override;
    bool Landscape() const override;
    void SetLandscape(bool landscape) override;
    std::optional<PageMetrics> Metrics() const override;

private:
    // Null while no printer answers; looked for again on every use, since printers come and go.
    QPrinter* Printer() const;

    mutable std::unique_ptr<QPrinter> printer_;
    bool landscape_ = false;
};

}  // namespace platform
