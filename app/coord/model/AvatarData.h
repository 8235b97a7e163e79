#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "engine/core/Object.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::Coord {

// One avatar in the picture being edited.
class AvatarData {
public:
    AvatarData(std::int64_t avatarId, Tamsine::Avatar* avatar, bool isMyAvatar, std::string avatarName, bool isShow,
               std::int32_t index);

    std::int64_t AvatarId;
    // The avatar object, null once it is gone.
    Tamsine::Avatar* Avatar() const { return avatar_.Get(); }
    bool IsMyAvatar;
    std::string AvatarName;
    bool IsShow;
    // Front-to-back place among the shown avatars, 0 the front-most; -1 for a hidden one once
    // the order has been renumbered.
    std::int32_t Index;
    // The accessories worn, per accessory category, in the order they were put on.
    std::map<pb::ItemCategory, std::vector<std::string>> AccessoryList;

    const std::string& SkinItemId() const { return skinItemId_; }
    // Stores the id and colours the avatar by it.
    void SetSkin(const std::string& skinItemId);

private:
    Engine::ObjectRef<Tamsine::Avatar> avatar_;
    std::string skinItemId_;
};

}  // namespace Tamsine::Coord
