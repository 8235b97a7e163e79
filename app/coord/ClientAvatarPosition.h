#pragma once

#include <cstdint>

#include "app/coord/Define.h"
#include "proto/useritem.pb.h"

namespace Tamsine {
class RoomItemObject;
namespace SaveData {
struct AvatarMoverUnit;
}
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

    // What the editor can make: an offset is an avatar slot (0 to 3) times Define::AvatarOffset.
    static constexpr std::int32_t MaxOffset = 3 * Define::AvatarOffset;
    static constexpr float MinScale = 0.01f;
    static constexpr float MaxScale = 10.0f;
    // Every rotation, in degrees either way.
    static constexpr float MaxAngle = 360.0f;

    ClientAvatarPosition() = default;
    // A missing wire record leaves every field 0, Scale too. Another user's post may carry any
    // number: the record is held to the editor's range (ClampToEditorRange).
    explicit ClientAvatarPosition(const pb::AvatarPosition* avatarPosition);
    // Slot `index` of a place item's slot tables; a missing room item leaves every field 0.
    // ArgumentOutOfRangeException for a slot the tables do not have.
    ClientAvatarPosition(const RoomItemObject* roomItemObject, int index, std::int32_t offset);
    // A placement stored in a working draft, drawn at `offset`. A stored draft is outside input:
    // a value that is not finite takes the default (scale 1, everything else 0), with a warning.
    ClientAvatarPosition(const SaveData::AvatarMoverUnit& draft, std::int32_t offset);

    // Offset, Scale and the rotations brought into the editor's range, with one warning naming
    // what changed; true when anything did. X and Y are kept.
    bool ClampToEditorRange();
    // A multiple of Define::AvatarOffset from 0 to MaxOffset as it is; anything else the nearest
    // such slot (ties to the lower one).
    static std::int32_t ClampOffset(std::int32_t offset);

    static float ProtoToClientHeadRotateZ(std::int32_t rotateZ) { return static_cast<float>(rotateZ) / 100.0f; }
};

}  // namespace Tamsine::Coord
