/*
 * Turns a place item's three parallel tables into slots, stopping at the end of the shortest table
 * and passing each number through Clamped, so that a slot holds only finite values in range.
 */
#include "app/coord/model/TemplateSlots.h"

#include <algorithm>
#include <cmath>

#include "app/room/RoomItemObject.h"

namespace Tamsine::Coord {
namespace {

float Clamped(float value, float low, float high, float fallback) {
    // std::clamp would hand NaN back, since comparisons with NaN are false, so it is caught first.
    // Infinities do clamp: a scale of 0 becomes 0.01, infinity 100 and NaN 1.
    if (std::isnan(value)) return fallback;
    return std::clamp(value, low, high);
}

Engine::Vector3 ClampedCoordinates(const Engine::Vector3& value) {
    constexpr float limit = TemplateSlots::MaxSlotCoordinate;
    return {Clamped(value.x, -limit, limit, 0), Clamped(value.y, -limit, limit, 0), Clamped(value.z, -limit, limit, 0)};
}

}  // namespace

std::vector<TemplateSlot> TemplateSlots::Read(const RoomItemObject& place) {
    // The tables come from the item's content and need not be of one length.
    const std::size_t count = std::min({place.Position().size(), place.Angle().size(), place.Scale().size()});
    std::vector<TemplateSlot> slots;
    slots.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        slots.push_back({ClampedCoordinates(place.Position()[i]), ClampedCoordinates(place.Angle()[i]),
                         Clamped(place.Scale()[i], MinSlotScale, MaxSlotScale, 1)});
    return slots;
}

}  // namespace Tamsine::Coord
