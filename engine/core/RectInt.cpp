/*
 * Clamps integer rectangles to bounds and formats them as text.
 */
#include "engine/core/RectInt.h"

#include <ostream>

namespace Engine {

void RectInt::ClampToBounds(const RectInt& bounds) {
    // Against bounds 0..10, a span of -5..20 becomes 0..10, while 12..15 lies outside and
    // collapses to 10..10, an empty rectangle on the nearest edge.
    Vector2Int lo{Mathf::Max(Mathf::Min(bounds.xMax(), xMin()), bounds.xMin()),
                  Mathf::Max(Mathf::Min(bounds.yMax(), yMin()), bounds.yMin())};
    Vector2Int hi{Mathf::Min(Mathf::Max(bounds.xMin(), xMax()), bounds.xMax()),
                  Mathf::Min(Mathf::Max(bounds.yMin(), yMax()), bounds.yMax())};
    SetMinMax(lo, hi);
}

std::string RectInt::ToString() const {
    return "(x:" + std::to_string(x_) + ", y:" + std::to_string(y_) + ", width:" + std::to_string(width_) +
           ", height:" + std::to_string(height_) + ")";
}

std::ostream& operator<<(std::ostream& out, const RectInt& r) { return out << r.ToString(); }

}  // namespace Engine
