/*
 * Builds one avatar record and passes its skin on to the avatar object.
 */
#include "app/coord/model/AvatarData.h"

#include <utility>

#include "app/asset/AssetHelper.h"

namespace Tamsine::Coord {

AvatarData::AvatarData(std::int64_t avatarId, Tamsine::Avatar* avatar, bool isMyAvatar, std::string avatarName,
                       bool isShow, std::int32_t index)
    : AvatarId(avatarId),
      IsMyAvatar(isMyAvatar),
      AvatarName(std::move(avatarName)),
      IsShow(isShow),
      Index(index),
      avatar_(avatar) {
    // Indexing inserts an empty list, so all five keys exist before anything is worn.
    for (pb::ItemCategory category : {pb::HAIR_ACC, pb::FACE_ACC, pb::BODY_ACC, pb::BACK_BODY, pb::FRONT_BODY})
        AccessoryList[category];
}

void AvatarData::SetSkin(const std::string& skinItemId) {
    // Stored first, so the id is kept even when the object is gone.
    skinItemId_ = skinItemId;
    if (Tamsine::Avatar* avatar = Avatar()) avatar->SetSkin(AssetHelper::GetColorId(skinItemId));
}

}  // namespace Tamsine::Coord
