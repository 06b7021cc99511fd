#pragma once

#include "platform/network.h"

namespace platform {

// The system's network interfaces through QNetworkInterface, the connected state through
// QNetworkInformation.
class QtNetwork final : public LocalNetwork {
public:
    int InterfaceCount() override;
    std::optional<NetworkInterfaceEntry> Interface(int index) override;
    void LetPendingWorkRun() override;
    bool IsConnected() override;
};

}  // namespace platform
