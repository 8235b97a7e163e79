#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumInfo.h"

namespace Brivel {

// The device's local IP addresses on its wireless and Ethernet interfaces (loopback, cellular
// and the rest are skipped). Any thread.
class IPManager {
public:
    enum class Addressfam { IPv4 = 0, IPv6 = 1 };
    ENGINE_ENUM_IN_CLASS(Addressfam, IPv4, IPv6)

    // The address of the family, found on first use and kept while it is not empty. Engine
    // shutdown forgets them.
    static std::string IPv4();
    static std::string IPv6();

    // The last address of GetAllIPs, or the empty text when there is none.
    static std::string GetIP(Addressfam family);
    // In interface order, then in address order. With includeDetails an IPv4 address is followed
    // by two blanks, the interface description right-aligned in 6 characters and its kind
    // ("Wireless80211", "Ethernet") right-aligned in 10. No list for IPv6 where the system has
    // no IPv6.
    static std::optional<std::vector<std::string>> GetAllIPs(Addressfam family, bool includeDetails);
};

}  // namespace Brivel
