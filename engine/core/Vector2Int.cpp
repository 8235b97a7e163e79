/*
 * Implements index access and text output for Vector2Int; indexes 0 and 1 reach x and y, and
 * anything else throws with the index in the message.
 */
#include "engine/core/Vector2Int.h"

#include <ostream>

#include "engine/core/Exceptions.h"

namespace Engine {

int Vector2Int::operator[](int index) const {
    switch (index) {
    case 0: return x;
    case 1: return y;
    default: throw IndexOutOfRangeException("Invalid Vector2Int index addressed: " + std::to_string(index) + "!");
    }
}

// The reference lets v[0] = 3 write x directly.
int& Vector2Int::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    default: throw IndexOutOfRangeException("Invalid Vector2Int index addressed: " + std::to_string(index) + "!");
    }
}

std::string Vector2Int::ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

std::ostream& operator<<(std::ostream& out, Vector2Int v) { return out << v.ToString(); }

}  // namespace Engine
