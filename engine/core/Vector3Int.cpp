/*
 * Implements index access and text output for Vector3Int; both index overloads accept 0 to 2 and
 * otherwise throw with the index in the message.
 */
#include "engine/core/Vector3Int.h"

#include <ostream>

#include "engine/core/Exceptions.h"

namespace Engine {

int Vector3Int::operator[](int index) const {
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw IndexOutOfRangeException("Invalid Vector3Int index addressed: " + std::to_string(index) + "!");
    }
}

int& Vector3Int::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw IndexOutOfRangeException("Invalid Vector3Int index addressed: " + std::to_string(index) + "!");
    }
}

// Components print as plain integers without padding, and the stream operator reuses this text.
std::string Vector3Int::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
}

std::ostream& operator<<(std::ostream& out, Vector3Int v) { return out << v.ToString(); }

}  // namespace Engine
