#pragma once

#include <iosfwd>
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector4.h"

namespace Engine {

// A 4x4 float matrix acting on column vectors (M * v), stored column-major. Field mRC is row R,
// column C, as in the game engine.
struct Matrix4x4 {
    float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
    float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
    float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
    float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

    constexpr Matrix4x4() = default;
    // From four columns.
    Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3);

    static Matrix4x4 identity();
    static Matrix4x4 zero() { return {}; }

    // Element by column-major index 0..15, or by row and column; out of range throws
    // IndexOutOfRangeException.
    float operator[](int index) const;
    float& operator[](int index);
    float operator()(int row, int column) const { return (*this)[row + column * 4]; }
    float& operator()(int row, int column) { return (*this)[row + column * 4]; }
    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, Vector4 column);
    void SetRow(int index, Vector4 row);

    static Matrix4x4 Translate(Vector3 vector);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 vector);
    // Scales first, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    void SetTRS(Vector3 position, Quaternion rotation, Vector3 scale) { *this = TRS(position, rotation, scale); }
    // An orthographic projection to clip space [-1, 1] on every axis, looking down -z.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar);

    Matrix4x4 inverse() const;  // zero when singular
    static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
    Matrix4x4 transpose() const;
    static Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }
    float determinant() const;
    bool isIdentity() const;
    // The translation column.
    Vector3 GetPosition() const { return {m03, m13, m23}; }
    // The scale of each basis column (length; mirrored matrices report the mirroring on x).
    Vector3 lossyScale() const;

    // A point with the full projective transform (divides by w).
    Vector3 MultiplyPoint(Vector3 point) const;
    // A point under an affine transform (ignores the bottom row).
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // A direction: rotation and scale only, no translation.
    Vector3 MultiplyVector(Vector3 vector) const;

    std::string ToString() const;
    friend std::ostream& operator<<(std::ostream& out, const Matrix4x4& m);

    friend Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs);
    friend Vector4 operator*(const Matrix4x4& lhs, Vector4 vector);
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
};

}  // namespace Engine
