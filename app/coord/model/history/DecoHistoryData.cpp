/*
 * Builds the snapshots that an undo step of decorations or avatars is made of. A drag handle, a
 * rendered avatar or a decoration item is copied by value when the entry is made, so the entry has
 * to be made before the change is applied. Decoration entries also hold the scene object, while
 * avatar entries leave it empty and carry AvatarId instead.
 */
#include "app/coord/model/history/DecoHistoryData.h"

#include "app/avatar/Avatar.h"
#include "app/coord/Define.h"
#include "app/coord/DecoTypeExtension.h"
#include "app/ui/deco/Dragger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine::Coord {

namespace {

void TakeLocalPlacement(DecoHistoryData& data, const Engine::Transform* transform) {
    // Without a transform the entry keeps its default placement, with a scale of one.
    if (!transform) return;
    data.Position = transform->localPosition();
    data.Rotation = transform->localRotation();
    data.Scale = transform->localScale();
}

}  // namespace

DecoHistoryData::DecoHistoryData(DecoHistoryAction action, std::int64_t avatarId, const Dragger& dragger)
    : Id(dragger.Id()), Type(DecoHistoryType::Avatar), AvatarId(avatarId), Action(action) {
    TakeLocalPlacement(*this, dragger.transform());
}

// The position is stored as an offset: an avatar standing exactly at DefaultAvatarPos gives zero,
// so that constant has to be added back to place it again.
DecoHistoryData::DecoHistoryData(std::int64_t avatarId, const Tamsine::Avatar& avatar)
    : Id(std::to_string(avatarId)),
      Type(DecoHistoryType::Avatar),
      AvatarId(avatarId),
      Action(DecoHistoryAction::Remove),
      Position(avatar.GetPosition() - Define::DefaultAvatarPos),
      Rotation(avatar.GetRotate()),
      Scale(avatar.GetScaleVec()) {}

// Only id, object and placement are taken; the text and balloon fields keep their defaults.
DecoHistoryData::DecoHistoryData(const Dragger& dragger)
    : Id(dragger.Id()), Type(DecoHistoryType::Sticker), Action(DecoHistoryAction::Move), SceneObject(dragger.gameObject()) {
    TakeLocalPlacement(*this, dragger.transform());
}

DecoHistoryData::DecoHistoryData(DecoHistoryAction action, const DecoItem& deco)
    : Id(deco.Id),
      Type(DecoTypeExtension::ToDecoHistoryType(deco.DecoType)),
      Action(action),
      SceneObject(deco.SceneObject),
      TextType(static_cast<std::int32_t>(deco.TextStampType)),
      TextColor(deco.TextColor),
      TextBgColor(deco.TextBgColor),
      TextSize(deco.TextSize),
      TextAlign(deco.TextAlign),
      Value(deco.Value),
      BalloonKey(deco.BalloonKey),
      IsFlip(deco.IsFlip) {
    if (const Engine::GameObject* object = deco.SceneObject.Get()) TakeLocalPlacement(*this, object->transform());
}

// Carries no placement, only the id of the avatar that was replaced.
DecoHistoryData DecoHistoryData::CreateReplaceAvatarHistoryData(std::int64_t previousAvatarId) {
    DecoHistoryData data;
    data.Id = std::to_string(previousAvatarId);
    data.Type = DecoHistoryType::Avatar;
    data.AvatarId = previousAvatarId;
    data.Action = DecoHistoryAction::ReplaceAvatar;
    return data;
}

}  // namespace Tamsine::Coord
