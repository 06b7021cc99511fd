#include <gtest/gtest.h>

#include <QLabel>
#include <QNetworkInterface>

#include "app/app.h"
#include "logic/l10n/tamsel_basic.h"
#include "platform/qt/qt_network.h"
#include "support/fake_network.h"
#include "support/scripted_user_interaction.h"
#include "ui/dialogs/about_dialog.h"

namespace {

using platform::NetworkInterfaceEntry;

const NetworkInterfaceEntry kNone{"0.0.0.0", "00:00:00:00:00:00", ""};
const NetworkInterfaceEntry kLoopback{"127.0.0.1", "00:00:00:00:00:00", "255.0.0.0", true, true};
const NetworkInterfaceEntry kDown{"172.17.0.1", "02:42:8C:11:22:33", "255.255.0.0", false, false};
const NetworkInterfaceEntry kEthernet{"192.168.1.20", "00:1A:2B:3C:4D:5E", "255.255.255.0"};
const NetworkInterfaceEntry kWireless{"10.0.0.7", "A4:83:E7:11:22:33", "255.255.0.0"};
const NetworkInterfaceEntry kPlaceholders{"???.???.???.???", "XX:XX:XX:XX:XX:XX", "XXX.XXX.XXX.0"};

TEST(NetworkSummary, TakesTheFirstInterfaceUpWithAnAddressOtherThanLoopbackOrThePlaceholders) {
    struct Case {
        const char* name;
        std::vector<NetworkInterfaceEntry> interfaces;
        int unreadable;
        bool connected;
        NetworkInterfaceEntry expected;
        bool linkShown;
        int pendingWorkRuns;
    };
    const Case cases[] = {
        {"no interfaces", {}, -1, true, kPlaceholders, true, 0},
        {"second of two", {kNone, kEthernet}, -1, true, kEthernet, true, 1},
        {"first of two", {kEthernet, kWireless}, -1, true, kEthernet, true, 0},
        {"loopback passed over", {kLoopback, kEthernet}, -1, true, kEthernet, true, 1},
        {"interface down passed over", {kLoopback, kDown, kWireless}, -1, true, kWireless, true, 2},
        {"only loopback and down", {kLoopback, kDown}, -1, true, kPlaceholders, true, 2},
        {"all without address", {kNone, kNone, kNone}, -1, true, kPlaceholders, true, 3},
        {"not connected", {kEthernet}, -1, false, kPlaceholders, false, 0},
        {"unreadable interface", {kNone, kEthernet}, 1, true, kPlaceholders, true, 1},
    };
    ScriptedUserInteraction ui;
    TamselBasic::SetLangage();
    App& app = App::Instance();
    for (const Case& c : cases) {
        FakeNetwork network;
        network.interfaces = c.interfaces;
        network.unreadableIndex = c.unreadable;
        network.connected = c.connected;
        app.IPAdress = app.MACAdress = app.SubnetMask = "left over";
        AboutDlg::Instance().show();

        app.GetNetworkInterface();

        EXPECT_EQ(app.IPAdress, c.expected.ipAddress) << c.name;
        EXPECT_EQ(app.MACAdress, c.expected.macAddress) << c.name;
        EXPECT_EQ(app.SubnetMask, c.expected.subnetMask) << c.name;
        EXPECT_EQ(network.pendingWorkRuns, c.pendingWorkRuns) << c.name;
        EXPECT_EQ(network.connectionQueries, 1) << c.name;

        AboutDlg& about = AboutDlg::Instance();
        EXPECT_FALSE(about.isVisible()) << c.name;
        EXPECT_EQ(!about.STURL->isHidden(), c.linkShown) << c.name;
        EXPECT_EQ(!about.STUpdate->isHidden(), c.linkShown) << c.name;
        about.Init();
        EXPECT_EQ(about.STLocalIP->text(), "Local IP adress:" + c.expected.ipAddress) << c.name;
    }
}

TEST(NetworkSummary, TheSystemsInterfacesReadInItsOrderWithTheirIPv4Address) {
    platform::QtNetwork network;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    ASSERT_EQ(network.InterfaceCount(), interfaces.size());
    EXPECT_FALSE(network.Interface(static_cast<int>(interfaces.size())).has_value());
    EXPECT_FALSE(network.Interface(-1).has_value());

    bool sawLoopback = false;
    for (int i = 0; i < interfaces.size(); ++i) {
        const std::optional<NetworkInterfaceEntry> entry = network.Interface(i);
        ASSERT_TRUE(entry.has_value()) << i;
        EXPECT_EQ(entry->macAddress, interfaces[i].hardwareAddress());
        bool hasIPv4 = false;
        for (const QNetworkAddressEntry& address : interfaces[i].addressEntries()) {
            hasIPv4 = hasIPv4 || address.ip().protocol() == QAbstractSocket::IPv4Protocol;
        }
        if (!hasIPv4) {
            EXPECT_EQ(entry->ipAddress, "0.0.0.0") << interfaces[i].name().toStdString();
        }
        const auto flags = interfaces[i].flags();
        EXPECT_EQ(entry->loopback, flags.testFlag(QNetworkInterface::IsLoopBack));
        EXPECT_EQ(entry->up,
                  flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning));
        if (flags.testFlag(QNetworkInterface::IsLoopBack) && hasIPv4) {
            sawLoopback = true;
            EXPECT_EQ(entry->ipAddress, "127.0.0.1");
            EXPECT_EQ(entry->subnetMask, "255.0.0.0");
        }
    }
    EXPECT_TRUE(sawLoopback) << "every machine here has the loopback interface";
}

}  // namespace
