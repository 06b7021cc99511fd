/*
 * Answers whether the machine is online through a NetworkState: the one installed with
 * SetNetworkState, otherwise a Qt-based one built on first use.
 */
#include "platform/network_state.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace platform {

namespace {

// The system's own answer where a backend gives one; otherwise any interface but loopback that is up,
// running and has an address.
class QtNetworkState final : public NetworkState {
public:
    bool IsConnected() override {
        if (QNetworkInformation* information = Backend()) {
            const auto reachability = information->reachability();
            // Unknown falls through to the interface scan; Local and Site reachability count as
            // connected, since only Disconnected returns false.
            if (reachability != QNetworkInformation::Reachability::Unknown)
                return reachability != QNetworkInformation::Reachability::Disconnected;
        }
        const auto interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface& interface : interfaces) {
            const auto flags = interface.flags();
            if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp) ||
                !flags.testFlag(QNetworkInterface::IsRunning))
                continue;
            // Any address entry counts, whatever its protocol.
            if (!interface.addressEntries().isEmpty()) return true;
        }
        return false;
    }

private:
    static QNetworkInformation* Backend() {
        // Tried once per process: a backend offering reachability, otherwise the glib one; when
        // neither loads, every call goes to the interface scan.
        static const bool loaded =
            QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability) ||
            QNetworkInformation::loadBackendByName(QStringLiteral("glib"));
        return loaded ? QNetworkInformation::instance() : nullptr;
    }
};

NetworkState* installed = nullptr;

}  // namespace

NetworkState& Network() {
    static QtNetworkState system;
    return installed != nullptr ? *installed : system;
}

// A null state returns Network() to the Qt one; the pointer is only stored, so the caller keeps
// the state alive while it is installed.
void SetNetworkState(NetworkState* state) { installed = state; }

}  // namespace platform
