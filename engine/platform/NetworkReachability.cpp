/*
 * Answers the reachability query from two layers: an atomic override that Set stores and Reset
 * clears, and beneath it the setting, which is read afresh by each query that finds no override.
 * Parse turns the setting's text into a value, and text it rejects is reported and counted as
 * local network.
 */
#include "engine/platform/NetworkReachability.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Settings.h"

namespace Engine::Platform {
namespace {

// Lies outside the enum's values 0 to 2, so one atomic int can hold both the override and its
// absence.
constexpr int reachabilityUnset = -1;
std::atomic<int> reachabilityOverride{reachabilityUnset};

// Each unreadable setting value is reported once, not on every query.
void ReportUnreadableReachability(const std::string& value) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    {
        // Guards the set alone; the warning is logged after the lock is released.
        std::lock_guard lock(mutex);
        if (!reported.insert(value).second) return;
    }
    Debug::LogWarning(std::string("The setting ") + Reachability::Setting +
                      " is not none, mobile or local; the network counts as reachable by local network.");
}

}  // namespace

NetworkReachability Reachability::InternetReachability() {
    // Loaded once, so a Reset on another thread can't slip -1 into the cast below.
    const int set = reachabilityOverride.load();
    if (set != reachabilityUnset) return static_cast<NetworkReachability>(set);
    const auto configured = Settings::Get(Setting);
    if (!configured) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (auto parsed = Parse(*configured)) return *parsed;
    ReportUnreadableReachability(*configured);
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Reachability::Set(NetworkReachability value) { reachabilityOverride.store(static_cast<int>(value)); }

void Reachability::Reset() { reachabilityOverride.store(reachabilityUnset); }

std::optional<NetworkReachability> Reachability::Parse(std::string_view text) {
    if (text == "none") return NetworkReachability::NotReachable;
    if (text == "mobile") return NetworkReachability::ReachableViaCarrierDataNetwork;
    if (text == "local") return NetworkReachability::ReachableViaLocalAreaNetwork;
    return std::nullopt;
}

}  // namespace Engine::Platform
