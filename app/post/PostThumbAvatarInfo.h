#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/ClientEquippedItem.h"
#include "engine/rx/ReactiveProperty.h"

namespace pb {
class PostAvatarInfo;
}

namespace Tamsine::Post {

// One avatar of a post picture. The name is shared by copies, so a rename shows everywhere.
class PostThumbAvatarInfo {
public:
    PostThumbAvatarInfo(std::vector<Coord::ClientEquippedItem> fashionItems,
                        Coord::ClientAvatarPosition clientAvatarPosition, std::int64_t avatarId, std::string avatarName)
        : fashionItems(std::move(fashionItems)),
          clientAvatarPosition(clientAvatarPosition),
          avatarId(avatarId),
          avatarName(std::move(avatarName)) {}
    // A wire avatar: its first `maxItems` fashion items as worn (isCorrection false) and its placement.
    static PostThumbAvatarInfo FromWire(const pb::PostAvatarInfo& avatar, std::size_t maxItems = SIZE_MAX);

    std::vector<Coord::ClientEquippedItem> fashionItems;
    Coord::ClientAvatarPosition clientAvatarPosition;
    std::int64_t avatarId = 0;
    Engine::Rx::ReactiveProperty<std::string> avatarName;
};

}  // namespace Tamsine::Post
