/*
 * Describes a pixel region by a stored corner and a size that may be negative. The edge getters
 * order the two corners on each call, and the containment, overlap and clamping code reads the
 * edges through them, so it works for inverted rectangles too. The stored fields themselves are
 * not reordered.
 */
#pragma once

#include <iosfwd>
#include <string>

#include "engine/core/Vector2Int.h"

namespace Engine {

// An axis-aligned rectangle of whole units (pixel regions), y up.
struct RectInt {
    constexpr RectInt() = default;
    constexpr RectInt(int x, int y, int width, int height) : x_(x), y_(y), width_(width), height_(height) {}
    constexpr RectInt(Vector2Int position, Vector2Int size)
        : x_(position.x), y_(position.y), width_(size.x), height_(size.y) {}

    int x() const { return x_; }
    void SetX(int value) { x_ = value; }
    int y() const { return y_; }
    void SetY(int value) { y_ = value; }
    int width() const { return width_; }
    void SetWidth(int value) { width_ = value; }
    int height() const { return height_; }
    void SetHeight(int value) { height_ = value; }
    Vector2Int position() const { return {x_, y_}; }
    void SetPosition(Vector2Int value) {
        x_ = value.x;
        y_ = value.y;
    }
    Vector2Int size() const { return {width_, height_}; }
    void SetSize(Vector2Int value) {
        width_ = value.x;
        height_ = value.y;
    }
    // Divides as float, so a width of 3 puts the centre 1.5 from x.
    Vector2 center() const { return {x_ + width_ / 2.0f, y_ + height_ / 2.0f}; }
    Vector2Int min() const { return {xMin(), yMin()}; }
    void SetMin(Vector2Int value) {
        SetXMin(value.x);
        SetYMin(value.y);
    }
    Vector2Int max() const { return {xMax(), yMax()}; }
    void SetMax(Vector2Int value) {
        SetXMax(value.x);
        SetYMax(value.y);
    }

    // With x 5 and width -3 the edges are 2 and 5, whichever corner is stored.
    int xMin() const { return Mathf::Min(x_, x_ + width_); }
    int xMax() const { return Mathf::Max(x_, x_ + width_); }
    int yMin() const { return Mathf::Min(y_, y_ + height_); }
    int yMax() const { return Mathf::Max(y_, y_ + height_); }
    void SetXMin(int value) {
        // The far edge depends on x_, so it must be read before x_ changes.
        int oldXMax = xMax();
        x_ = value;
        width_ = oldXMax - x_;
    }
    void SetXMax(int value) { width_ = value - x_; }
    void SetYMin(int value) {
        int oldYMax = yMax();
        y_ = value;
        height_ = oldYMax - y_;
    }
    void SetYMax(int value) { height_ = value - y_; }

    // Stores the corners as given: a maximum below the minimum leaves a negative size.
    void SetMinMax(Vector2Int minPosition, Vector2Int maxPosition) {
        x_ = minPosition.x;
        y_ = minPosition.y;
        width_ = maxPosition.x - x_;
        height_ = maxPosition.y - y_;
    }
    // Shrinks this rectangle to the part inside `bounds`.
    void ClampToBounds(const RectInt& bounds);

    // Inclusive at the minimum edges, exclusive at the maximum ones.
    bool Contains(Vector2Int position) const {
        return position.x >= xMin() && position.y >= yMin() && position.x < xMax() && position.y < yMax();
    }
    bool Overlaps(const RectInt& other) const {
        // Strict comparisons mean that rectangles which only share an edge do not overlap.
        return other.xMin() < xMax() && other.xMax() > xMin() && other.yMin() < yMax() && other.yMax() > yMin();
    }

    // "(x:0, y:0, width:0, height:0)".
    std::string ToString() const;
    friend std::ostream& operator<<(std::ostream& out, const RectInt& r);

    friend bool operator==(const RectInt& a, const RectInt& b) {
        // Compares stored fields, not covered area: x 5 with width -3 differs from x 2 with width
        // 3.
        return a.x_ == b.x_ && a.y_ == b.y_ && a.width_ == b.width_ && a.height_ == b.height_;
    }

private:
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace Engine
