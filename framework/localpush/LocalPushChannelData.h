#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Brivel::LocalPush {

// How loudly a channel's notifications show.
enum class NotificationImportance : std::int32_t { None = 0, Low = 1, Default = 2, High = 3 };

// The platform's importance levels (none 0, low 2, default 3, high 4) by importance.
const std::map<NotificationImportance, int>& ImportanceMap();
// The platform level of an importance; one missing from the map gives 0.
int PlatformImportance(NotificationImportance importance);

// What a channel is registered with.
struct LocalPushChannelData {
    std::string ChannelId;
    std::string ChannelName;
    NotificationImportance Importance = NotificationImportance::None;
    std::string Description;
    std::string SmallIconName;
    // Empty: no large icon.
    std::string LargeIconName;
};

}  // namespace Brivel::LocalPush
