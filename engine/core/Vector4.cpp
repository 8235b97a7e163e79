/*
 * Implements Vector4's index access and text output, with the stream operator printing what
 * ToString returns.
 */
#include "engine/core/Vector4.h"

#include <cstdio>
#include <ostream>

#include "engine/core/Exceptions.h"

namespace Engine {

float Vector4::operator[](int index) const {
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw IndexOutOfRangeException("Invalid Vector4 index!");
    }
}

// The index order x, y, z, w matches the constructor, so code can loop over 0..3; writing through
// the reference changes the vector.
float& Vector4::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw IndexOutOfRangeException("Invalid Vector4 index!");
    }
}

std::string Vector4::ToString() const {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f, %.2f)", x, y, z, w);
    return buffer;
}

std::ostream& operator<<(std::ostream& out, Vector4 v) { return out << v.ToString(); }

}  // namespace Engine
