/*
 * Checks how the addresses of wireless and Ethernet interfaces are picked from the system's
 * interface table. The fixture builds a table and a temporary folder of interface descriptions,
 * Use installs them for the code under test, and TearDown takes them out again. The table is
 * shared by the whole process, so leaving it installed would affect later tests. The last test
 * reads the real system instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/net/NetworkInterfaces.h"
#include "framework/common/IPManager.h"

namespace {

using Brivel::IPManager;
using Engine::Net::AddressFamily;
using Engine::Net::NetworkInterfaces;
namespace fs = std::filesystem;

using Fam = IPManager::Addressfam;

// A table as getifaddrs lists it (link entries first), over a sysfs folder of our own.
class IPManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run side by side out of each other's folder.
        sys = fs::temp_directory_path() / ("ipmanager-" + std::to_string(::getpid()));
        fs::remove_all(sys);
        Interface("lo", 772);
        Interface("eth0", 1);
        Interface("wlan0", 1, true);
        Interface("rmnet0", 530);
        table.sysClassNet = sys;
        // Link rows carry no address, and the lists expected below hold no entry for them.
        for (const char* name : {"lo", "eth0", "wlan0", "rmnet0"}) Row(name, AddressFamily::Other, "");
        Row("lo", AddressFamily::InterNetwork, "127.0.0.1");
        Row("eth0", AddressFamily::InterNetwork, "10.0.0.5");
        Row("wlan0", AddressFamily::InterNetwork, "192.168.1.20");
        Row("wlan0", AddressFamily::InterNetwork, "192.168.1.21");
        Row("rmnet0", AddressFamily::InterNetwork, "100.64.0.9");
        Row("lo", AddressFamily::InterNetworkV6, "::1");
        Row("eth0", AddressFamily::InterNetworkV6, "fe80::1%2");
        Row("wlan0", AddressFamily::InterNetworkV6, "2001:db8::20");
    }
    void TearDown() override {
        NetworkInterfaces::SetTable(std::nullopt);
        fs::remove_all(sys);
    }
    void Interface(const std::string& name, int type, bool wireless = false) {
        fs::create_directories(sys / name);
        std::ofstream(sys / name / "type") << type << "\n";
        if (wireless) fs::create_directories(sys / name / "wireless");
    }
    void Row(const std::string& name, AddressFamily family, const std::string& address) {
        table.rows.push_back({name, family, address});
    }
    // Call this after changing `table`; a test that adds rows later calls it again.
    void Use() { NetworkInterfaces::SetTable(table); }

    Engine::TestClock clock;
    fs::path sys;
    NetworkInterfaces::Table table;
};

TEST_F(IPManagerTest, ListsTheWirelessAndEthernetAddressesInInterfaceOrder) {
    Use();
    // lo and rmnet0 have IPv4 rows too, but their type files keep them out.
    EXPECT_EQ(IPManager::GetAllIPs(Fam::IPv4, false),
              (std::vector<std::string>{"10.0.0.5", "192.168.1.20", "192.168.1.21"}));
    // The name is right-aligned to 8 characters and the type to 10. "Wireless80211" has 13, so it
    // follows the name without a space.
    EXPECT_EQ(IPManager::GetAllIPs(Fam::IPv4, true),
              (std::vector<std::string>{"10.0.0.5    eth0  Ethernet", "192.168.1.20   wlan0Wireless80211",
                                        "192.168.1.21   wlan0Wireless80211"}));
    // IPv6 entries stay bare addresses even when details are asked for.
    EXPECT_EQ(IPManager::GetAllIPs(Fam::IPv6, true), (std::vector<std::string>{"fe80::1%2", "2001:db8::20"}));
    // The single address is the last of the list, not the first.
    EXPECT_EQ(IPManager::GetIP(Fam::IPv4), "192.168.1.21");
    EXPECT_EQ(IPManager::GetIP(Fam::IPv6), "2001:db8::20");
}

TEST_F(IPManagerTest, NoAddressGivesTheEmptyTextAndNoIPv6GivesNoList) {
    // Neither interface is of a listed kind, so IPv4 gives an empty list. IPv6, being unsupported,
    // gives no list at all, and GetIP turns both into the empty text.
    table.rows = {{"lo", AddressFamily::InterNetwork, "127.0.0.1"}, {"rmnet0", AddressFamily::InterNetwork, "100.64.0.9"}};
    table.supportsIPv6 = false;
    Use();
    EXPECT_EQ(IPManager::GetAllIPs(Fam::IPv4, false), std::vector<std::string>{});
    EXPECT_EQ(IPManager::GetIP(Fam::IPv4), "");
    EXPECT_EQ(IPManager::GetAllIPs(Fam::IPv6, false), std::nullopt);
    EXPECT_EQ(IPManager::GetIP(Fam::IPv6), "");
    EXPECT_EQ(IPManager::IPv4(), "");
}

TEST_F(IPManagerTest, TheFamilyAddressIsKeptOnceFound) {
    Use();
    EXPECT_EQ(IPManager::IPv4(), "192.168.1.21");
    Interface("eth1", 1);
    table.rows.push_back({"eth1", AddressFamily::InterNetwork, "10.0.0.99"});
    Use();
    // eth1 now comes last, so GetIP finds its address, while IPv4 keeps answering with the one it
    // found first.
    EXPECT_EQ(IPManager::IPv4(), "192.168.1.21");
    EXPECT_EQ(IPManager::GetIP(Fam::IPv4), "10.0.0.99");
}

TEST_F(IPManagerTest, InterfaceNamesThatWouldLeaveTheFolderAreSkipped) {
    Interface("x", 1);
    // The first name would lead to a folder beside `sys`. The valid row after it shows that
    // skipping one row does not end the listing.
    table.rows = {{"../ipmanager-escape", AddressFamily::InterNetwork, "10.9.9.9"}, {"x", AddressFamily::InterNetwork, "10.1.1.1"}};
    Use();
    EXPECT_EQ(IPManager::GetAllIPs(Fam::IPv4, false), (std::vector<std::string>{"10.1.1.1"}));
}

// Without the fixture no table is installed, so this needs a machine with an interface named "lo"
// that holds 127.0.0.1.
TEST(NetworkInterfacesTest, TheSystemTableHasTheLoopbackInterface) {
    const auto interfaces = NetworkInterfaces::GetAllNetworkInterfaces();
    const auto lo = std::find_if(interfaces.begin(), interfaces.end(), [](const auto& i) { return i.name == "lo"; });
    // Has to be an assertion that ends the test, since the lines below dereference `lo`.
    ASSERT_NE(lo, interfaces.end());
    EXPECT_EQ(lo->type, Engine::Net::NetworkInterfaceType::Loopback);
    EXPECT_EQ(lo->description, "lo");
    bool hasLoopbackAddress = false;
    for (const auto& [family, text] : lo->unicastAddresses)
        hasLoopbackAddress |= family == AddressFamily::InterNetwork && text == "127.0.0.1";
    EXPECT_TRUE(hasLoopbackAddress);
}

}  // namespace
