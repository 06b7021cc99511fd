#pragma once

#include <vector>

#include "platform/network.h"

// A network of the test's making: its interfaces in order, an interface that cannot be read, and the
// connected state. Installs itself for its lifetime.
class FakeNetwork final : public platform::LocalNetwork {
public:
    std::vector<platform::NetworkInterfaceEntry> interfaces;
    int unreadableIndex = -1;  // reading this interface fails
    bool connected = true;
    int pendingWorkRuns = 0;
    int connectionQueries = 0;

    int InterfaceCount() override { return static_cast<int>(interfaces.size()); }
    std::optional<platform::NetworkInterfaceEntry> Interface(int index) override {
        if (index == unreadableIndex || index < 0 || index >= InterfaceCount()) return std::nullopt;
        return interfaces[static_cast<size_t>(index)];
    }
    void LetPendingWorkRun() override { ++pendingWorkRuns; }
    bool IsConnected() override {
        ++connectionQueries;
        return connected;
    }

private:
    platform::NetworkScope scope_{*this};
};
