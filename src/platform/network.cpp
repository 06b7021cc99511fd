#include "platform/network.h"

#include <QtGlobal>

namespace platform {

namespace {
LocalNetwork* g_default = nullptr;
LocalNetwork* g_installed = nullptr;
}  // namespace

LocalNetwork& Network() {
    LocalNetwork* network = g_installed != nullptr ? g_installed : g_default;
    if (network == nullptr) qFatal("platform::Network: no network access has been set up");
    return *network;
}

void SetDefaultNetwork(LocalNetwork* network) { g_default = network; }

void SetNetwork(LocalNetwork* network) { g_installed = network; }

}  // namespace platform
