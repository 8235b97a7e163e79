/*
 * Lists the network interfaces with their addresses and tells whether IPv6 is available. Both
 * queries start from CurrentNetworkTable, which returns the table given to SetTable or else reads
 * the system anew. GetAllNetworkInterfaces then merges the table's rows, one for each address,
 * into one entry per interface and looks up its type under sysClassNet. Nothing is cached between
 * calls.
 */
#include "engine/net/NetworkInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <system_error>

namespace Engine::Net {
namespace {

// Held for every access to scriptedNetworkTable.
std::mutex networkTableLock;
std::optional<NetworkInterfaces::Table> scriptedNetworkTable;

// Treats anything but AF_INET as IPv6, so the caller must filter families first. A nonzero scope
// is appended as a number: fe80::1 with scope 2 becomes "fe80::1%2".
std::string NetworkAddressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        if (!inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text)) return {};
        return text;
    }
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    if (!inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text)) return {};
    std::string result = text;
    if (v6->sin6_scope_id != 0) result += "%" + std::to_string(v6->sin6_scope_id);
    return result;
}

NetworkInterfaceType NetworkInterfaceTypeOf(const std::filesystem::path& sysClassNet, const std::string& name) {
    std::error_code error;
    const std::filesystem::path entry = sysClassNet / name;
    // Asked before the type, because wireless interfaces commonly report type 1 as well and would
    // pass for Ethernet.
    if (std::filesystem::is_directory(entry / "wireless", error)) return NetworkInterfaceType::Wireless80211;
    std::ifstream typeFile(entry / "type");
    int hardwareType = -1;
    if (!(typeFile >> hardwareType)) return NetworkInterfaceType::Unknown;
    if (hardwareType == 1) return NetworkInterfaceType::Ethernet;
    if (hardwareType == 772) return NetworkInterfaceType::Loopback;
    return NetworkInterfaceType::Unknown;
}

// An interface name from the system or a test never leaves its folder.
bool IsPlainInterfaceName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

NetworkInterfaces::Table NetworkInterfaces::SystemTable() {
    Table table;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
            if (!entry->ifa_name) continue;
            AddressRow row;
            row.interfaceName = entry->ifa_name;
            // An entry may have no address at all. Its row is still kept, so an interface without
            // addresses appears in the list.
            const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
            if (family == AF_INET || family == AF_INET6) {
                row.family = family == AF_INET ? AddressFamily::InterNetwork : AddressFamily::InterNetworkV6;
                row.address = NetworkAddressText(entry->ifa_addr);
            }
            table.rows.push_back(std::move(row));
        }
        freeifaddrs(list);
    }
    // Opening a datagram socket sends nothing; it fails where the kernel offers no IPv6.
    const int probe = ::socket(AF_INET6, SOCK_DGRAM, 0);
    table.supportsIPv6 = probe >= 0;
    if (probe >= 0) ::close(probe);
    return table;
}

void NetworkInterfaces::SetTable(std::optional<Table> table) {
    std::lock_guard lock(networkTableLock);
    scriptedNetworkTable = std::move(table);
}

namespace {

NetworkInterfaces::Table CurrentNetworkTable() {
    {
        // Copied under the lock, which is released before the slower system read.
        std::lock_guard lock(networkTableLock);
        if (scriptedNetworkTable) return *scriptedNetworkTable;
    }
    return NetworkInterfaces::SystemTable();
}

}  // namespace

bool NetworkInterfaces::OSSupportsIPv6() { return CurrentNetworkTable().supportsIPv6; }

std::vector<NetworkInterfaceInfo> NetworkInterfaces::GetAllNetworkInterfaces() {
    const Table table = CurrentNetworkTable();
    std::vector<NetworkInterfaceInfo> interfaces;
    for (const AddressRow& row : table.rows) {
        if (!IsPlainInterfaceName(row.interfaceName)) continue;
        // A system that lists eth0 three times, for link level, IPv4 and IPv6, yields one entry
        // with two addresses.
        auto found = std::find_if(interfaces.begin(), interfaces.end(),
                                  [&](const NetworkInterfaceInfo& i) { return i.name == row.interfaceName; });
        if (found == interfaces.end()) {
            NetworkInterfaceInfo info;
            info.name = row.interfaceName;
            info.description = row.interfaceName;
            info.type = NetworkInterfaceTypeOf(table.sysClassNet, row.interfaceName);
            interfaces.push_back(std::move(info));
            // push_back may move the elements, so the iterator is taken again.
            found = interfaces.end() - 1;
        }
        if (row.family != AddressFamily::Other && !row.address.empty())
            found->unicastAddresses.emplace_back(row.family, row.address);
    }
    return interfaces;
}

}  // namespace Engine::Net
