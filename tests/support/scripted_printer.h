#pragma once

#include <optional>
#include <vector>

#include "platform/page_setup.h"

// Stands in for the system's page set-up while it lives: every page set-up that the program creates
// answers from the fields below and records what was asked of it.
class ScriptedPrinter {
public:
    ScriptedPrinter();
    ~ScriptedPrinter();
    ScriptedPrinter(const ScriptedPrinter&) = delete;
    ScriptedPrinter& operator=(const ScriptedPrinter&) = delete;

    // --- Script ---
    std::optional<platform::PageMetrics> metrics;  // empty: no printer answers
    bool confirmDialog = false;                    // the user's answer to the page-setup dialog
    std::optional<bool> landscapeChosen;           // set by the user in the dialog, when confirmed

    // --- Record ---
    bool landscape = false;
    int created = 0;
    int dialogsShown = 0;
    std::vector<bool> landscapeSet;  // every SetLandscape, in order

private:
    platform::PageSetupFactory factory_;
    platform::PageSetupFactoryScope scope_;
};
