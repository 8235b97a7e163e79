#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumInfo.h"

namespace Engine::Net {

enum class AddressFamily { Other, InterNetwork, InterNetworkV6 };
ENGINE_ENUM(AddressFamily, Other, InterNetwork, InterNetworkV6)

enum class NetworkInterfaceType { Unknown, Ethernet, Wireless80211, Loopback };
ENGINE_ENUM(NetworkInterfaceType, Unknown, Ethernet, Wireless80211, Loopback)

struct NetworkInterfaceInfo {
    std::string name;
    // The name again: the system gives nothing better.
    std::string description;
    NetworkInterfaceType type = NetworkInterfaceType::Unknown;
    // Address texts by family, in the order the system lists them.
    std::vector<std::pair<AddressFamily, std::string>> unicastAddresses;
};

// The device's network interfaces, from getifaddrs: interfaces in the order the system lists them,
// each with its unicast addresses ("192.168.1.20", "fe80::1%2" with the scope of a link-local
// address). An interface is Wireless80211 when its entry under /sys/class/net has a "wireless"
// folder, Ethernet when its hardware type there is Ethernet (1), Loopback for type 772.
class NetworkInterfaces {
public:
    // One entry as getifaddrs lists it (family Other for the link-level entry).
    struct AddressRow {
        std::string interfaceName;
        AddressFamily family = AddressFamily::Other;
        std::string address;
    };
    // What the system would report; tests fill one in.
    struct Table {
        std::vector<AddressRow> rows;
        std::filesystem::path sysClassNet = "/sys/class/net";
        bool supportsIPv6 = true;
    };

    static std::vector<NetworkInterfaceInfo> GetAllNetworkInterfaces();
    static bool OSSupportsIPv6();

    // Replaces the system's table; std::nullopt goes back to the system. Any thread.
    static void SetTable(std::optional<Table> table);
    // The system's own table, read now.
    static Table SystemTable();
};

}  // namespace Engine::Net
