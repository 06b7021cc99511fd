/*
 * Network() returns Seam's LocalNetwork; with none set up, Fallback ends the program through
 * qFatal.
 */
#include "platform/network.h"

#include <QtGlobal>

namespace platform {

template <>
LocalNetwork& Seam<LocalNetwork>::Fallback() {
    qFatal("platform::Network: no network access has been set up");
}

LocalNetwork& Network() { return Seam<LocalNetwork>::Get(); }

void SetDefaultNetwork(LocalNetwork* network) { Seam<LocalNetwork>::SetDefault(network); }

}  // namespace platform
