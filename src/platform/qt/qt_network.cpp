#include "platform/qt/qt_network.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkAddressEntry>
#include <QNetworkInformation>
#include <QNetworkInterface>

namespace platform {

namespace {

const char* const kNoAddress = "0.0.0.0";

// The backend that reports the connected state, loaded once. The system's default one may be missing
// (NetworkManager is not everywhere); glib's reads the default route.
QNetworkInformation* ConnectionBackend() {
    static const bool loaded =
        QNetworkInformation::loadDefaultBackend() || QNetworkInformation::loadBackendByName(u"glib");
    return loaded ? QNetworkInformation::instance() : nullptr;
}

// Without a backend: connected when an interface other than loopback is up and running with an address.
bool AnInterfaceIsUp() {
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning)) {
            continue;
        }
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            if (!entry.ip().isNull() && !entry.ip().isLoopback()) return true;
        }
    }
    return false;
}

}  // namespace

int QtNetwork::InterfaceCount() { return static_cast<int>(QNetworkInterface::allInterfaces().size()); }

std::optional<NetworkInterfaceEntry> QtNetwork::Interface(int index) {
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    if (index < 0 || index >= interfaces.size()) return std::nullopt;
    const QNetworkInterface& interface = interfaces[index];

    const auto flags = interface.flags();
    NetworkInterfaceEntry entry{
        QString::fromLatin1(kNoAddress),
        interface.hardwareAddress(),
        {},
        flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning),
        flags.testFlag(QNetworkInterface::IsLoopBack)};
    for (const QNetworkAddressEntry& address : interface.addressEntries()) {
        if (address.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
        entry.ipAddress = address.ip().toString();
        entry.subnetMask = address.netmask().toString();
        break;
    }
    return entry;
}

void QtNetwork::LetPendingWorkRun() {
    // Only work already queued: no user input is handled in the middle of start-up.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool QtNetwork::IsConnected() {
    if (const QNetworkInformation* backend = ConnectionBackend()) {
        switch (backend->reachability()) {
            case QNetworkInformation::Reachability::Disconnected: return false;
            case QNetworkInformation::Reachability::Local:
            case QNetworkInformation::Reachability::Site:
            case QNetworkInformation::Reachability::Online: return true;
            case QNetworkInformation::Reachability::Unknown: break;
        }
    }
    return AnInterfaceIsUp();
}

}  // namespace platform
