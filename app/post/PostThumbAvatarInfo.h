#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/ClientEquippedItem.h"
#include "engine/rx/ReactiveProperty.h"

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

    std::vector<Coord::ClientEquippedItem> fashionItems;
    Coord::ClientAvatarPosition clientAvatarPosition;
    std::int64_t avatarId = 0;
    Engine::Rx::ReactiveProperty<std::string> avatarName;
};

}  // namespace Tamsine::Post
