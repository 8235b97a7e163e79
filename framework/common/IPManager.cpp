/*
 * Collects the device's addresses from its network interfaces and keeps one found address per
 * family. IPv4 and IPv6 go through CachedAddress, which calls GetIP and through it GetAllIPs when
 * nothing is kept yet. Calling GetIP or GetAllIPs directly bypasses the kept values.
 */
#include "framework/common/IPManager.h"

#include <mutex>

#include "engine/core/Application.h"
#include "engine/net/NetworkInterfaces.h"

namespace Brivel {
namespace {

using Engine::Net::AddressFamily;
using Engine::Net::NetworkInterfaceType;

// The lock guards both texts, which lookups and the shutdown handler may touch from different
// threads.
struct FoundAddresses {
    std::mutex lock;
    std::string ipv4;
    std::string ipv6;
};

FoundAddresses& FoundAddressesOf() {
    static FoundAddresses found;
    // A local static is initialised once even when threads meet here, so the handler is registered
    // a single time, on the first cached lookup.
    static Engine::PlayerLoopRegistration forget = Engine::Application::OnShutdown([] {
        std::lock_guard guard(found.lock);
        found.ipv4.clear();
        found.ipv6.clear();
    });
    return found;
}

// Pads but never cuts: "eth" at width 6 gets three leading blanks, while a longer text comes back
// whole.
std::string PadLeft(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string CachedAddress(std::string FoundAddresses::*slot, IPManager::Addressfam family) {
    FoundAddresses& found = FoundAddressesOf();
    {
        std::lock_guard guard(found.lock);
        if (!(found.*slot).empty()) return found.*slot;
    }
    // The lock is not held during the lookup, so two threads may both search on first use and the
    // later result stays. An empty result is stored too, but the next call searches again.
    std::string address = IPManager::GetIP(family);
    std::lock_guard guard(found.lock);
    found.*slot = address;
    return address;
}

}  // namespace

std::string IPManager::IPv4() { return CachedAddress(&FoundAddresses::ipv4, Addressfam::IPv4); }

std::string IPManager::IPv6() { return CachedAddress(&FoundAddresses::ipv6, Addressfam::IPv6); }

std::string IPManager::GetIP(Addressfam family) {
    const auto all = GetAllIPs(family, false);
    // A missing list and an empty one both give the empty text.
    return all && !all->empty() ? all->back() : std::string();
}

std::optional<std::vector<std::string>> IPManager::GetAllIPs(Addressfam family, bool includeDetails) {
    if (family == Addressfam::IPv6 && !Engine::Net::NetworkInterfaces::OSSupportsIPv6()) return std::nullopt;
    std::vector<std::string> addresses;
    for (const auto& item : Engine::Net::NetworkInterfaces::GetAllNetworkInterfaces()) {
        if (item.type != NetworkInterfaceType::Wireless80211 && item.type != NetworkInterfaceType::Ethernet) continue;
        for (const auto& [addressFamily, text] : item.unicastAddresses) {
            if (family == Addressfam::IPv4 && addressFamily == AddressFamily::InterNetwork) {
                addresses.push_back(includeDetails ? text + "  " + PadLeft(item.description, 6) +
                                                         PadLeft(Engine::Enums::ToString(item.type), 10)
                                                   : text);
            } else if (family == Addressfam::IPv6 && addressFamily == AddressFamily::InterNetworkV6) {
                // includeDetails has no effect on IPv6 addresses.
                addresses.push_back(text);
            }
        }
    }
    return addresses;
}

}  // namespace Brivel
