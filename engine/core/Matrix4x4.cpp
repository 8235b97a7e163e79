/*
 * Builds, combines, inverts and applies 4x4 float transforms. Access by index or by row and column
 * ends in kElements, the table that ties a column-major index to a named field, while the builders
 * and point functions use the fields directly. A new matrix is all zeros, so builders need not set
 * entries that stay zero. In a product the right operand acts first, and inverse and transpose
 * leave their source unchanged.
 */
#include "engine/core/Matrix4x4.h"

#include <cstdio>
#include <ostream>

#include "engine/core/Exceptions.h"

namespace Engine {
namespace {

// Column-major order of the named fields.
constexpr float Matrix4x4::*kElements[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
    &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
    &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33,
};

}  // namespace

Matrix4x4::Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
    : m00(c0.x), m10(c0.y), m20(c0.z), m30(c0.w),
      m01(c1.x), m11(c1.y), m21(c1.z), m31(c1.w),
      m02(c2.x), m12(c2.y), m22(c2.z), m32(c2.w),
      m03(c3.x), m13(c3.y), m23(c3.z), m33(c3.w) {}

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 m;
    m.m00 = m.m11 = m.m22 = m.m33 = 1;
    return m;
}

float Matrix4x4::operator[](int index) const {
    if (index < 0 || index >= 16) throw IndexOutOfRangeException("Invalid matrix index!");
    // The index is row + 4 * column, so 6 means row 2 of column 1, m21. Member pointers avoid
    // treating sixteen separate fields as one array.
    return this->*kElements[index];
}

float& Matrix4x4::operator[](int index) {
    if (index < 0 || index >= 16) throw IndexOutOfRangeException("Invalid matrix index!");
    return this->*kElements[index];
}

Vector4 Matrix4x4::GetColumn(int index) const {
    if (index < 0 || index >= 4) throw IndexOutOfRangeException("Invalid column index!");
    return {(*this)(0, index), (*this)(1, index), (*this)(2, index), (*this)(3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const {
    if (index < 0 || index >= 4) throw IndexOutOfRangeException("Invalid row index!");
    return {(*this)(index, 0), (*this)(index, 1), (*this)(index, 2), (*this)(index, 3)};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
    if (index < 0 || index >= 4) throw IndexOutOfRangeException("Invalid column index!");
    for (int row = 0; row < 4; ++row) (*this)(row, index) = column[row];
}

void Matrix4x4::SetRow(int index, Vector4 row) {
    // Must come before the loop: row 4 would flatten to indices 4, 8 and 12, overwriting m01, m02
    // and m03 before index 16 threw.
    if (index < 0 || index >= 4) throw IndexOutOfRangeException("Invalid row index!");
    for (int column = 0; column < 4; ++column) (*this)(index, column) = row[column];
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 m = identity();
    m.m03 = v.x;
    m.m13 = v.y;
    m.m23 = v.z;
    return m;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m;
    m.m00 = 1 - (yy + zz);
    m.m10 = xy + wz;
    m.m20 = xz - wy;
    m.m01 = xy - wz;
    m.m11 = 1 - (xx + zz);
    m.m21 = yz + wx;
    m.m02 = xz + wy;
    m.m12 = yz - wx;
    m.m22 = 1 - (xx + yy);
    m.m33 = 1;
    return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 m;
    m.m00 = v.x;
    m.m11 = v.y;
    m.m22 = v.z;
    m.m33 = 1;
    return m;
}

// Scaling the rotation's columns equals multiplying by a scale matrix on the right, which saves
// two full products. With scale.x 2, a 90 degree turn about z and position (5, 0, 0), the point
// (1, 0, 0) goes to (0, 2, 0) and then to (5, 2, 0).
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 m = Rotate(rotation);
    m.m00 *= scale.x;
    m.m10 *= scale.x;
    m.m20 *= scale.x;
    m.m01 *= scale.y;
    m.m11 *= scale.y;
    m.m21 *= scale.y;
    m.m02 *= scale.z;
    m.m12 *= scale.z;
    m.m22 *= scale.z;
    m.m03 = position.x;
    m.m13 = position.y;
    m.m23 = position.z;
    return m;
}

// Each axis is scaled to a length of 2 and shifted by its midpoint. With left 0 and right 800, m00
// is 0.0025 and m03 is -1, so x = 800 gives 1. Opposite bounds must differ, or the divisor is
// zero.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m = identity();
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar) {
    // The angle is the vertical field of view: 90 degrees gives 1, and aspect then changes x
    // alone.
    float cotangent = 1.0f / std::tan(fieldOfViewDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 m;
    m.m00 = cotangent / aspect;
    m.m11 = cotangent;
    m.m22 = -(zFar + zNear) / (zFar - zNear);
    m.m23 = -2.0f * zFar * zNear / (zFar - zNear);
    // Makes w equal to -z, so the divide in MultiplyPoint shrinks distant points. At z = -zNear
    // the z row gives -zNear and w is zNear, hence depth -1.
    m.m32 = -1;
    return m;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion in double: UI hierarchies multiply many matrices and the inverse feeds
    // pointer hit tests, where float cancellation shows.
    double a[16];
    for (int i = 0; i < 16; ++i) a[i] = (*this)[i];
    double inv[16];
    // inv collects the adjugate, each entry a signed 3x3 determinant. The same index pattern suits
    // row-major and column-major storage, because the inverse of a transpose is the transpose of
    // the inverse.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses finished cofactors: column 0 of the matrix times row 0 of the adjugate. For a scale
    // of (2, 4, 1), det is 8 and inv[0] is 4, so m00 becomes 0.5.
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The test is exact, so a nearly singular matrix is still inverted and can give very large
    // entries.
    if (det == 0) return zero();
    Matrix4x4 result;
    for (int i = 0; i < 16; ++i) result[i] = static_cast<float>(inv[i] / det);
    return result;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) t(column, row) = (*this)(row, column);
    return t;
}

// Expands along row 0 with alternating signs, each minor leaving out one column. It works in float
// while inverse computes its own determinant in double, so the two can disagree near zero.
float Matrix4x4::determinant() const {
    const Matrix4x4& m = *this;
    auto minor = [&](int r0, int r1, int r2, int c0, int c1, int c2) {
        return m(r0, c0) * (m(r1, c1) * m(r2, c2) - m(r1, c2) * m(r2, c1)) -
               m(r0, c1) * (m(r1, c0) * m(r2, c2) - m(r1, c2) * m(r2, c0)) +
               m(r0, c2) * (m(r1, c0) * m(r2, c1) - m(r1, c1) * m(r2, c0));
    };
    return m(0, 0) * minor(1, 2, 3, 1, 2, 3) - m(0, 1) * minor(1, 2, 3, 0, 2, 3) +
           m(0, 2) * minor(1, 2, 3, 0, 1, 3) - m(0, 3) * minor(1, 2, 3, 0, 1, 2);
}

// Compares exactly, so rounding left by a product such as m * m.inverse() can make this false.
bool Matrix4x4::isIdentity() const {
    Matrix4x4 id = identity();
    for (int i = 0; i < 16; ++i)
        if ((*this)[i] != id[i]) return false;
    return true;
}

Vector3 Matrix4x4::lossyScale() const {
    Vector3 scale{Vector3(m00, m10, m20).magnitude(), Vector3(m01, m11, m21).magnitude(),
                  Vector3(m02, m12, m22).magnitude()};
    // Lengths lose their signs, and the determinant shows just whether an odd number of axes is
    // mirrored. A scale of (1, -2, 3) reports (-1, 2, 3), and (-1, -1, 1) reports (1, 1, 1).
    float det3 = m00 * (m11 * m22 - m12 * m21) - m01 * (m10 * m22 - m12 * m20) + m02 * (m10 * m21 - m11 * m20);
    if (det3 < 0) scale.x = -scale.x;
    return scale;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    float x = m00 * p.x + m01 * p.y + m02 * p.z + m03;
    float y = m10 * p.x + m11 * p.y + m12 * p.z + m13;
    float z = m20 * p.x + m21 * p.y + m22 * p.z + m23;
    float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
    // With a bottom row of 0, 0, 0, 1, w is 1 and the divide changes nothing. After Perspective w
    // is -z, so a point at z = 0 has no finite result.
    w = 1.0f / w;
    return {x * w, y * w, z * w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

// Column 3 is left out, so a Translate matrix returns v unchanged.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
}

// (lhs * rhs) * v equals lhs * (rhs * v), so a parent's matrix goes to the left of its child's.
// Building the result in r allows the assigned matrix to be an operand too.
Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            r(row, column) = lhs(row, 0) * rhs(0, column) + lhs(row, 1) * rhs(1, column) +
                             lhs(row, 2) * rhs(2, column) + lhs(row, 3) * rhs(3, column);
    return r;
}

Vector4 operator*(const Matrix4x4& m, Vector4 v) {
    return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
            m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w, m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c)
        if (!(a.GetColumn(c) == b.GetColumn(c))) return false;
    return true;
}

// Prints rows although storage runs by columns. Five decimals are kept, so matrices that print
// alike may still differ.
std::string Matrix4x4::ToString() const {
    std::string text;
    char buffer[128];
    for (int row = 0; row < 4; ++row) {
        std::snprintf(buffer, sizeof buffer, "%.5f\t%.5f\t%.5f\t%.5f\n", (*this)(row, 0), (*this)(row, 1),
                      (*this)(row, 2), (*this)(row, 3));
        text += buffer;
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& m) { return out << m.ToString(); }

}  // namespace Engine
