/*
 * Fills an avatar's placement from a wire record, a slot of a room item or a stored draft, and
 * repairs numbers the editor could not have made. Only the wire constructor runs
 * ClampToEditorRange itself; room item values are taken as they are, and draft values are checked
 * only for being finite. A repair gives one warning however many fields it touched.
 */
#include "app/coord/ClientAvatarPosition.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <utility>

#include "app/coord/X100Rule.h"
#include "app/room/RoomItemObject.h"
#include "app/savedata/record/AvatarMoverUnit.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::Coord {

namespace {

// Six significant digits for the log text only, so a value just past a bound can read the same as
// the bound.
std::string ShownOfPosition(float value) {
    std::ostringstream out;
    out.precision(6);
    out << value;
    return out.str();
}

// NaN takes the editor's default; infinities go to the nearer bound.
float ClampOfPosition(float value, float low, float high, float fallback) {
    // Tested first because std::clamp hands NaN back unchanged: both of its comparisons are false.
    if (std::isnan(value)) return fallback;
    return std::clamp(value, low, high);
}

}  // namespace

ClientAvatarPosition::ClientAvatarPosition(const pb::AvatarPosition* avatarPosition)
    : Scale(0), X(0), Y(0), RotateY(0), RotateZ(0), Offset(0), HeadRotateZ(0) {
    if (!avatarPosition) return;
    Scale = X100Rule::FromWire(avatarPosition->scale());
    X = X100Rule::FromWire(avatarPosition->coordinate_x());
    Y = X100Rule::FromWire(avatarPosition->coordinate_y());
    RotateY = X100Rule::FromWire(avatarPosition->rotate_y());
    RotateZ = X100Rule::FromWire(avatarPosition->rotate_z());
    Offset = avatarPosition->offset();
    HeadRotateZ = ProtoToClientHeadRotateZ(avatarPosition->head_rotate());
    // Comes last because it judges the converted fields. A record with scale 0 ends at MinScale,
    // 0.01, while a missing record returned above and keeps 0.
    ClampToEditorRange();
}

ClientAvatarPosition::ClientAvatarPosition(const RoomItemObject* roomItemObject, int index, std::int32_t offset)
    : Scale(0), X(0), Y(0), RotateY(0), RotateZ(0), Offset(0), HeadRotateZ(0) {
    if (!roomItemObject) return;
    const auto slot = static_cast<std::size_t>(index);
    // The slot has to exist in all three tables, since each is indexed with it below.
    if (index < 0 || slot >= roomItemObject->Scale().size() || slot >= roomItemObject->Position().size() ||
        slot >= roomItemObject->Angle().size())
        throw Engine::ArgumentOutOfRangeException("index", "The place item has no such avatar slot.");
    Scale = roomItemObject->Scale()[slot];
    X = roomItemObject->Position()[slot].x;
    Y = roomItemObject->Position()[slot].y;
    RotateY = roomItemObject->Angle()[slot].y;
    RotateZ = roomItemObject->Angle()[slot].z;
    // HeadRotateZ stays at the 0 set above, as no head turn is read from the room item.
    Offset = offset;
}

ClientAvatarPosition::ClientAvatarPosition(const SaveData::AvatarMoverUnit& draft, std::int32_t offset)
    : Scale(draft.AvatarScale),
      X(draft.AvatarPos.x),
      Y(draft.AvatarPos.y),
      RotateY(draft.AvatarRotate.y),
      RotateZ(draft.AvatarRotate.z),
      Offset(offset),
      HeadRotateZ(draft.AvatarHeadRotate) {
    bool replaced = false;
    // The pairs hold pointers, so a fallback is written to the field itself although the pairs are
    // copies.
    for (auto [value, fallback] : {std::pair<float*, float>{&Scale, 1.0f}, {&X, 0.0f}, {&Y, 0.0f}, {&RotateY, 0.0f},
                                   {&RotateZ, 0.0f}, {&HeadRotateZ, 0.0f}}) {
        if (std::isfinite(*value)) continue;
        *value = fallback;
        replaced = true;
    }
    if (replaced) Engine::Debug::LogWarning("A stored avatar placement that is not finite is drawn at the default.");
}

std::int32_t ClientAvatarPosition::ClampOffset(std::int32_t offset) {
    if (offset <= 0) return 0;
    if (offset >= MaxOffset) return MaxOffset;
    // Integer division finds the slot below. With steps of 2000, 3100 leaves 1100, more than half,
    // and goes up to 4000; 3000 leaves exactly 1000 and goes down to 2000.
    const std::int32_t below = offset / Define::AvatarOffset * Define::AvatarOffset;
    return offset - below > Define::AvatarOffset / 2 ? below + Define::AvatarOffset : below;
}

bool ClientAvatarPosition::ClampToEditorRange() {
    std::string changed;
    auto note = [&changed](const char* field, const std::string& from, const std::string& to) {
        changed += (changed.empty() ? "" : ", ") + std::string(field) + " " + from + " -> " + to;
    };
    if (const std::int32_t offset = ClampOffset(Offset); offset != Offset) {
        note("Offset", std::to_string(Offset), std::to_string(offset));
        Offset = offset;
    }
    auto clamp = [&note](const char* field, float& value, float low, float high, float fallback) {
        const float clamped = ClampOfPosition(value, low, high, fallback);
        // NaN never equals itself, so it is always noted.
        if (clamped == value) return;
        note(field, ShownOfPosition(value), ShownOfPosition(clamped));
        value = clamped;
    };
    clamp("Scale", Scale, MinScale, MaxScale, 1.0f);
    clamp("RotateY", RotateY, -MaxAngle, MaxAngle, 0.0f);
    clamp("RotateZ", RotateZ, -MaxAngle, MaxAngle, 0.0f);
    clamp("HeadRotateZ", HeadRotateZ, -MaxAngle, MaxAngle, 0.0f);
    // Each change adds to the text, so an empty text means nothing was changed.
    if (changed.empty()) return false;
    Engine::Debug::LogWarning("An avatar placement outside the editor's range is drawn within it: " + changed);
    return true;
}

}  // namespace Tamsine::Coord
