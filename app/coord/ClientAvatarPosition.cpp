#include "app/coord/ClientAvatarPosition.h"

#include <cstddef>

#include "app/room/RoomItemObject.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::Coord {

ClientAvatarPosition::ClientAvatarPosition(const pb::AvatarPosition* avatarPosition)
    : Scale(0), X(0), Y(0), RotateY(0), RotateZ(0), Offset(0), HeadRotateZ(0) {
    if (!avatarPosition) return;
    Scale = static_cast<float>(avatarPosition->scale()) / 100.0f;
    X = static_cast<float>(avatarPosition->coordinate_x()) / 100.0f;
    Y = static_cast<float>(avatarPosition->coordinate_y()) / 100.0f;
    RotateY = static_cast<float>(avatarPosition->rotate_y()) / 100.0f;
    RotateZ = static_cast<float>(avatarPosition->rotate_z()) / 100.0f;
    Offset = avatarPosition->offset();
    HeadRotateZ = ProtoToClientHeadRotateZ(avatarPosition->head_rotate());
}

ClientAvatarPosition::ClientAvatarPosition(const RoomItemObject* roomItemObject, int index, std::int32_t offset)
    : Scale(0), X(0), Y(0), RotateY(0), RotateZ(0), Offset(0), HeadRotateZ(0) {
    if (!roomItemObject) return;
    const auto slot = static_cast<std::size_t>(index);
    if (index < 0 || slot >= roomItemObject->Scale().size() || slot >= roomItemObject->Position().size() ||
        slot >= roomItemObject->Angle().size())
        throw Engine::ArgumentOutOfRangeException("index", "The place item has no such avatar slot.");
    Scale = roomItemObject->Scale()[slot];
    X = roomItemObject->Position()[slot].x;
    Y = roomItemObject->Position()[slot].y;
    RotateY = roomItemObject->Angle()[slot].y;
    RotateZ = roomItemObject->Angle()[slot].z;
    Offset = offset;
}

}  // namespace Tamsine::Coord
