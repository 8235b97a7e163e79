/*
 * Holds the rectangle operations that need ordering, interpolation or text. The allowInverse
 * overloads first rebuild the rectangle with ordered edges and then reuse the plain tests from the
 * header, so both forms share one edge rule.
 */
#include "engine/core/Rect.h"

#include <cstdio>
#include <ostream>

namespace Engine {
namespace {

// The same rectangle with non-negative width and height.
Rect OrderMinMax(const Rect& r) {
    // With x 5 and width -3, xMin() is 5 and xMax() is 2; the result has x 2 and width 3, so it
    // contains 2 but not 5.
    return Rect::MinMaxRect(Mathf::Min(r.xMin(), r.xMax()), Mathf::Min(r.yMin(), r.yMax()),
                            Mathf::Max(r.xMin(), r.xMax()), Mathf::Max(r.yMin(), r.yMax()));
}

}  // namespace

bool Rect::Contains(Vector2 point, bool allowInverse) const {
    if (!allowInverse) return Contains(point);
    return OrderMinMax(*this).Contains(point);
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    if (!allowInverse) return Overlaps(other);
    return OrderMinMax(*this).Overlaps(OrderMinMax(other));
}

Vector2 Rect::NormalizedToPoint(const Rect& r, Vector2 n) {
    return {Mathf::Lerp(r.xMin(), r.xMax(), n.x), Mathf::Lerp(r.yMin(), r.yMax(), n.y)};
}

Vector2 Rect::PointToNormalized(const Rect& r, Vector2 p) {
    return {Mathf::InverseLerp(r.xMin(), r.xMax(), p.x), Mathf::InverseLerp(r.yMin(), r.yMax(), p.y)};
}

std::string Rect::ToString() const {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", x_, y_, width_, height_);
    return buffer;
}

std::ostream& operator<<(std::ostream& out, const Rect& r) { return out << r.ToString(); }

}  // namespace Engine
