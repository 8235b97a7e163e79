#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/coord/model/AvatarData.h"
#include "app/coord/model/CoordAvatarModel.h"
#include "tools/coordprobe/ProbeLines.h"

// The avatar register as the outfit probes print it.
namespace Tools::RegisterLines {

// "avatar ID index=N offset=N show=B mine=B current=B" for each id of `order` the register holds.
inline std::vector<std::string> Lines(const Tamsine::Coord::CoordAvatarModel& avatars, const std::vector<std::int64_t>& order) {
    std::vector<std::string> lines;
    for (const std::int64_t avatarId : order) {
        const auto data = avatars.GetAvatar(avatarId);
        if (!data) continue;
        const Tamsine::Avatar* body = data->Avatar();
        const bool current = data == avatars.CurrentMyAvatarData() || data == avatars.CurrentOtherAvatarData();
        lines.push_back("avatar " + std::to_string(avatarId) + " index=" + std::to_string(data->Index) +
                        " offset=" + std::to_string(body ? body->SortingOrderOffset() : 0) +
                        " show=" + ProbeLines::Bool(data->IsShow) + " mine=" + ProbeLines::Bool(data->IsMyAvatar) +
                        " current=" + ProbeLines::Bool(current));
    }
    return lines;
}

// The same for every entry, in the order of adding.
inline std::vector<std::string> Lines(const Tamsine::Coord::CoordAvatarModel& avatars) {
    std::vector<std::int64_t> order;
    for (const auto& data : avatars.Avatars())
        if (data) order.push_back(data->AvatarId);
    return Lines(avatars, order);
}

}  // namespace Tools::RegisterLines
