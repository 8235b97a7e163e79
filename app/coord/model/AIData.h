#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/FaceParam.h"

namespace Engine {
class Texture2D;
}

namespace Tamsine {
class UserItemData;
}

namespace Tamsine::Coord {

// One avatar of an outfit suggestion.
struct AvatarAIData {
    AvatarAIData(std::int64_t avatarId, bool isMyAvatar, ClientAvatarPosition clientAvatarPosition,
                 std::vector<std::string> fashionItemList, FaceParam faceParam)
        : AvatarId(avatarId),
          IsMyAvatar(isMyAvatar),
          clientAvatarPosition(clientAvatarPosition),
          FashionItemList(std::move(fashionItemList)),
          faceParam(faceParam) {}

    std::int64_t AvatarId;
    bool IsMyAvatar;
    ClientAvatarPosition clientAvatarPosition;
    std::vector<std::string> FashionItemList;
    FaceParam faceParam;
};

// One outfit suggestion: every avatar of the picture (mine first, in input order), the room and
// its rendered picture.
struct AIData {
    std::vector<std::shared_ptr<AvatarAIData>> avatarAIDataList;
    std::vector<std::string> RoomItemList;
    // Null until rendered; owned by the suggestion.
    std::shared_ptr<Engine::Texture2D> Thumbnail;
};

// The user's items by theme id: those acquired in the last two weeks and the older ones, each
// theme's list in inventory order and the themes in order of first appearance.
struct ThemeItemList {
    using Items = std::vector<std::shared_ptr<UserItemData>>;
    // Theme ids in first-appearance order, with their lists.
    std::vector<std::pair<std::string, Items>> NewestItem;
    std::vector<std::pair<std::string, Items>> OldItem;
};

}  // namespace Tamsine::Coord
