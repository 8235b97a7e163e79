#pragma once

#include <cstdint>

#include "proto/useritem.pb.h"

namespace Tamsine {
class RoomItemObject;
}

namespace Tamsine::Coord {

// Where one avatar stands in a picture: floats on the client, times 100 on the wire (but Offset,
// the avatar's drawing-order offset).
struct ClientAvatarPosition {
    float Scale = 1;
    float X = 0;
    float Y = 0;
    float RotateY = 0;
    float RotateZ = 0;
    std::int32_t Offset = 0;
    float HeadRotateZ = 0;

    ClientAvatarPosition() = default;
    // A missing wire record leaves every field 0, Scale too.
    explicit ClientAvatarPosition(const pb::AvatarPosition* avatarPosition);
    // Slot `index` of a place item's slot tables; a missing room item leaves every field 0.
    // ArgumentOutOfRangeException for a slot the tables do not have.
    ClientAvatarPosition(const RoomItemObject* roomItemObject, int index, std::int32_t offset);

    static float ProtoToClientHeadRotateZ(std::int32_t rotateZ) { return static_cast<float>(rotateZ) / 100.0f; }
};

}  // namespace Tamsine::Coord
