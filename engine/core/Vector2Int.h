/*
 * Supplies integer arithmetic on pairs of ints and the crossings to and from Vector2. Going to
 * float happens by implicit conversion, while coming back takes one of the three ToInt functions,
 * whose name states the rounding. Lengths come out as float, because sqrMagnitude is summed in int
 * and only then converted for the square root.
 */
#pragma once

#include <iosfwd>
#include <string>

#include "engine/core/Vector2.h"

namespace Engine {

// A 2D vector of ints (pixel sizes, grid cells).
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x, int y) : x(x), y(y) {}
    // Widens to a float vector implicitly; the way back rounds explicitly (RoundToInt and friends).
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    int operator[](int index) const;
    int& operator[](int index);
    void Set(int newX, int newY) {
        x = newX;
        y = newY;
    }
    // The sum must fit in an int: with both components at 32767 it is 2147352578, just under the
    // limit, and signed overflow is undefined. magnitude and Distance share this range.
    int sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return Mathf::Sqrt(static_cast<float>(sqrMagnitude())); }
    // Clamps each component by itself and in place; min should not exceed max in either.
    void Clamp(Vector2Int min, Vector2Int max) {
        x = Mathf::Clamp(x, min.x, max.x);
        y = Mathf::Clamp(y, min.y, max.y);
    }

    static float Distance(Vector2Int a, Vector2Int b) { return (a - b).magnitude(); }
    static Vector2Int Min(Vector2Int a, Vector2Int b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2Int Max(Vector2Int a, Vector2Int b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    static Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2Int RoundToInt(Vector2 v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
    static Vector2Int FloorToInt(Vector2 v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(Vector2 v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }

    // "(x, y)".
    std::string ToString() const;
    friend std::ostream& operator<<(std::ostream& out, Vector2Int v);

    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator*(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a) { return {-a.x, -a.y}; }
    // The factor is an int, so 0.5f would be cut to 0 before multiplying; convert to Vector2 first
    // to scale by a fraction.
    friend constexpr Vector2Int operator*(Vector2Int a, int d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2Int operator*(int d, Vector2Int a) { return {a.x * d, a.y * d}; }
    // Integer division drops the fraction towards zero: (-3, 5) / 2 is (-1, 2). d must not be 0.
    friend constexpr Vector2Int operator/(Vector2Int a, int d) { return {a.x / d, a.y / d}; }
    Vector2Int& operator+=(Vector2Int b) { return *this = *this + b; }
    Vector2Int& operator-=(Vector2Int b) { return *this = *this - b; }
    friend constexpr bool operator==(Vector2Int a, Vector2Int b) = default;
};

}  // namespace Engine
