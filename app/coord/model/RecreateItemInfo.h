#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/FaceParam.h"

namespace Tamsine::Coord {

// One item of an outfit to rebuild in the editor.
class RecreateItemInfo {
public:
    RecreateItemInfo(std::string itemId, bool isRental) : itemId_(std::move(itemId)), isRental_(isRental) {}
    const std::string& itemId() const { return itemId_; }
    // A rental-shop item.
    bool isRental() const { return isRental_; }

private:
    std::string itemId_;
    bool isRental_;
};

// One avatar to rebuild: whether it is shown and mine, its items, and (when given) its placement
// and face; no face keeps the avatar's own.
class CoordRecreateAvatarParam {
public:
    CoordRecreateAvatarParam(std::int64_t avatarId, bool isShow, bool isMyAvatar, std::vector<RecreateItemInfo> itemInfos,
                             std::optional<ClientAvatarPosition> avatarPosition, std::optional<FaceParam> faceParam)
        : avatarId_(avatarId),
          isShow_(isShow),
          isMyAvatar_(isMyAvatar),
          itemInfos_(std::move(itemInfos)),
          avatarPosition_(std::move(avatarPosition)),
          faceParam_(std::move(faceParam)) {}

    std::int64_t avatarId() const { return avatarId_; }
    bool isShow() const { return isShow_; }
    bool isMyAvatar() const { return isMyAvatar_; }
    const std::vector<RecreateItemInfo>& itemInfos() const { return itemInfos_; }
    const std::optional<ClientAvatarPosition>& avatarPosition() const { return avatarPosition_; }
    const std::optional<FaceParam>& faceParam() const { return faceParam_; }

private:
    std::int64_t avatarId_;
    bool isShow_;
    bool isMyAvatar_;
    std::vector<RecreateItemInfo> itemInfos_;
    std::optional<ClientAvatarPosition> avatarPosition_;
    std::optional<FaceParam> faceParam_;
};

// The room items of an outfit to rebuild.
class CoordRecreateRoomParam {
public:
    explicit CoordRecreateRoomParam(std::vector<RecreateItemInfo> itemInfos) : itemInfos_(std::move(itemInfos)) {}
    const std::vector<RecreateItemInfo>& itemInfos() const { return itemInfos_; }

private:
    std::vector<RecreateItemInfo> itemInfos_;
};

}  // namespace Tamsine::Coord
