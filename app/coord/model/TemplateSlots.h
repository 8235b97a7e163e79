#pragma once

#include <vector>

#include "engine/core/Vector3.h"

namespace Tamsine {
class RoomItemObject;
}

namespace Tamsine::Coord {

// One avatar slot of a layout template.
struct TemplateSlot {
    Engine::Vector3 position;
    // Euler angles in degrees.
    Engine::Vector3 angle;
    float scale = 1;
};

// The slots of a place item, read as content data: as many as all three slot tables hold,
// positions and angles within +-MaxSlotCoordinate, scales within MinSlotScale..MaxSlotScale, a
// value that is not a number taken as the default.
class TemplateSlots {
public:
    static constexpr float MaxSlotCoordinate = 10000;
    static constexpr float MinSlotScale = 0.01f;
    static constexpr float MaxSlotScale = 100;

    static std::vector<TemplateSlot> Read(const RoomItemObject& place);
};

}  // namespace Tamsine::Coord
