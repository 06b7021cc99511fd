#pragma once

namespace platform {

// Whether the machine is connected to a network at all.
class NetworkState {
public:
    virtual ~NetworkState() = default;
    virtual bool IsConnected() = 0;
};

NetworkState& Network();
void SetNetworkState(NetworkState* state);

}  // namespace platform
