#pragma once

#include <optional>
#include <string_view>

#include "engine/core/EnumInfo.h"

namespace Engine::Platform {

// How the device reaches the network, as the phone reports it.
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };
ENGINE_ENUM(NetworkReachability, NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork)

// The phone's reachability query. Here it answers from the setting "Reachability" ("none",
// "mobile" or "local"; local by default, since this project's servers are on loopback) until a
// test sets it. A setting of any other value is logged once and read as local. Any thread.
class Reachability {
public:
    static constexpr const char* Setting = "Reachability";

    static NetworkReachability InternetReachability();
    // Overrides the setting until Reset.
    static void Set(NetworkReachability value);
    static void Reset();

    // "none", "mobile" or "local"; nothing for anything else.
    static std::optional<NetworkReachability> Parse(std::string_view text);
};

}  // namespace Engine::Platform
