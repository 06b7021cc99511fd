/*
 * Provides the page set-up that ScriptedPrinter hands out. Its factory, installed through scope_
 * while the printer lives, makes ScriptedPageSetup objects that read and write the printer's
 * public fields.
 */
#include "support/scripted_printer.h"

namespace {

class ScriptedPageSetup final : public platform::PageSetup {
public:
    explicit ScriptedPageSetup(ScriptedPrinter& script) : script_(script) {}

    bool ShowDialog() override {
        ++script_.dialogsShown;
        // Only a confirmed dialog applies the scripted orientation; a cancelled dialog, or an
        // empty landscapeChosen, keeps the current one.
        if (script_.confirmDialog && script_.landscapeChosen) script_.landscape = *script_.landscapeChosen;
        return script_.confirmDialog;
    }
    bool Landscape() const override { return script_.landscape; }
    void SetLandscape(bool landscape) override {
        script_.landscape = landscape;
        script_.landscapeSet.push_back(landscape);
    }
    // An empty metrics field passes straight through, so the program sees no printer answering.
    std::optional<platform::PageMetrics> Metrics() const override { return script_.metrics; }

private:
    ScriptedPrinter& script_;
};

}  // namespace

ScriptedPrinter::ScriptedPrinter()
    : factory_([this]() -> std::unique_ptr<platform::PageSetup> {
          ++created;
          return std::make_unique<ScriptedPageSetup>(*this);
      }),
      scope_(factory_) {}

ScriptedPrinter::~ScriptedPrinter() = default;
