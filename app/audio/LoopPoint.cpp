/*
 * Reads a loop region from JSON text and turns malformed input into an empty result instead of an
 * exception.
 */
#include "app/audio/LoopPoint.h"

#include <cmath>
#include <exception>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/OutsideJson.h"

namespace Tamsine {
namespace {

// A missing member counts as success and leaves `value` at the caller's default.
bool ReadLoopMember(const nlohmann::json& object, const char* name, float& value) {
    const auto found = object.find(name);
    if (found == object.end()) return true;
    if (!found->is_number()) return false;
    const double seconds = found->get<double>();
    // Checked before the cast because converting a double outside float's range is undefined;
    // 1e300 is refused here.
    if (!std::isfinite(seconds) || std::fabs(seconds) > std::numeric_limits<float>::max()) return false;
    value = static_cast<float>(seconds);
    return true;
}

}  // namespace

std::optional<LoopPoint> LoopPoint::FromJson(std::string_view json) {
    nlohmann::json parsed;
    try {
        parsed = Engine::OutsideJson::Parse(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!parsed.is_object()) return std::nullopt;
    LoopPoint point;
    if (!ReadLoopMember(parsed, "start", point.start) || !ReadLoopMember(parsed, "end", point.end)) return std::nullopt;
    // The order of the two times is not checked here: start 5 with end 2 is returned, and
    // IsValid() is false for it.
    return point;
}

}  // namespace Tamsine
