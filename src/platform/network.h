#pragma once

#include <QString>

#include <optional>

#include "platform/seam.h"

namespace platform {

// One network interface as the system lists it. An interface without an IPv4 address has the
// address "0.0.0.0".
struct NetworkInterfaceEntry {
    QString ipAddress;
    QString macAddress;
    QString subnetMask;
    bool up = true;         // up and running
    bool loopback = false;  // the machine's own loopback, which every machine has
};

// The machine's network interfaces and whether it is connected to a network.
class LocalNetwork {
public:
    virtual ~LocalNetwork() = default;

    // The number of interfaces, read afresh on every call.
    virtual int InterfaceCount() = 0;
    // Interface number index (from 0) in the system's order; nothing when it cannot be read (for
    // instance because the list changed since InterfaceCount).
    virtual std::optional<NetworkInterfaceEntry> Interface(int index) = 0;
    // Lets pending background work (events) run during a long scan.
    virtual void LetPendingWorkRun() = 0;
    // Whether the system reports the machine as connected to a network. The one question asked both
    // by the about box and by the update check.
    virtual bool IsConnected() = 0;
};

// The program-wide instance: the one of the newest NetworkScope (a test's), otherwise the default that the
// program sets up at start (its Qt implementation).
template <>
LocalNetwork& Seam<LocalNetwork>::Fallback();
using NetworkScope = Seam<LocalNetwork>::Scope;
LocalNetwork& Network();
void SetDefaultNetwork(LocalNetwork* network);

}  // namespace platform
