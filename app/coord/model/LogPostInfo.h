#pragma once

#include <optional>
#include <vector>

#include "app/post/PostThumbAvatarInfo.h"
#include "proto/post.pb.h"

namespace Tamsine::Coord {

// The reusable outfit of one past post (its first picture): the avatars with their items and
// placements, the room, the decorations (banned GIF stickers left out) and the picture options.
struct LogPostInfo {
    std::vector<Post::PostThumbAvatarInfo> AvatarInfos;
    std::vector<pb::EquippedItem> RoomList;
    std::vector<pb::EquippedItem> DecoList;
    std::optional<pb::BlurOption> BlurOption;
    std::optional<pb::FilterOption> FilterOption;
};

}  // namespace Tamsine::Coord
