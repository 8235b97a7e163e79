#pragma once

#include <iosfwd>
#include <string>

#include "engine/core/Vector2.h"

namespace Engine {

// An axis-aligned rectangle from (x, y) with a width and height, y up. Setting one edge
// (SetXMin...) keeps the opposite edge where it was.
struct Rect {
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x_(x), y_(y), width_(width), height_(height) {}
    constexpr Rect(Vector2 position, Vector2 size) : x_(position.x), y_(position.y), width_(size.x), height_(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    float x() const { return x_; }
    void SetX(float value) { x_ = value; }
    float y() const { return y_; }
    void SetY(float value) { y_ = value; }
    float width() const { return width_; }
    void SetWidth(float value) { width_ = value; }
    float height() const { return height_; }
    void SetHeight(float value) { height_ = value; }
    Vector2 position() const { return {x_, y_}; }
    void SetPosition(Vector2 value) {
        x_ = value.x;
        y_ = value.y;
    }
    Vector2 size() const { return {width_, height_}; }
    void SetSize(Vector2 value) {
        width_ = value.x;
        height_ = value.y;
    }
    Vector2 center() const { return {x_ + width_ / 2.0f, y_ + height_ / 2.0f}; }
    void SetCenter(Vector2 value) {
        x_ = value.x - width_ / 2.0f;
        y_ = value.y - height_ / 2.0f;
    }
    Vector2 min() const { return {xMin(), yMin()}; }
    void SetMin(Vector2 value) {
        SetXMin(value.x);
        SetYMin(value.y);
    }
    Vector2 max() const { return {xMax(), yMax()}; }
    void SetMax(Vector2 value) {
        SetXMax(value.x);
        SetYMax(value.y);
    }

    // With a negative width xMin is still x and xMax is x + width, as in the game engine.
    float xMin() const { return x_; }
    float xMax() const { return x_ + width_; }
    float yMin() const { return y_; }
    float yMax() const { return y_ + height_; }
    void SetXMin(float value) {
        float oldXMax = xMax();
        x_ = value;
        width_ = oldXMax - x_;
    }
    void SetXMax(float value) { width_ = value - x_; }
    void SetYMin(float value) {
        float oldYMax = yMax();
        y_ = value;
        height_ = oldYMax - y_;
    }
    void SetYMax(float value) { height_ = value - y_; }

    void Set(float x, float y, float width, float height) { *this = Rect(x, y, width, height); }

    // Inclusive at the minimum edges, exclusive at the maximum ones. `allowInverse` also accepts
    // points inside a rectangle of negative width or height.
    bool Contains(Vector2 point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    bool Contains(Vector2 point, bool allowInverse) const;
    // True when the interiors intersect (touching edges do not overlap).
    bool Overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
    }
    bool Overlaps(const Rect& other, bool allowInverse) const;

    // (0, 0) is the minimum corner, (1, 1) the maximum; the point is clamped into the rectangle.
    static Vector2 NormalizedToPoint(const Rect& rectangle, Vector2 normalizedRectCoordinates);
    static Vector2 PointToNormalized(const Rect& rectangle, Vector2 point);

    // "(x:0.00, y:0.00, width:0.00, height:0.00)".
    std::string ToString() const;
    friend std::ostream& operator<<(std::ostream& out, const Rect& r);

    // Exact comparison, as the game engine compares rectangles.
    friend bool operator==(const Rect& a, const Rect& b) {
        return a.x_ == b.x_ && a.y_ == b.y_ && a.width_ == b.width_ && a.height_ == b.height_;
    }

private:
    float x_ = 0;
    float y_ = 0;
    float width_ = 0;
    float height_ = 0;
};

}  // namespace Engine
