/*
 * Gives checked access to the four byte components by index and writes the colour as decimal
 * numbers, with streaming built on ToString.
 */
#include "engine/core/Color32.h"

#include <ostream>

#include "engine/core/Exceptions.h"

namespace Engine {

std::uint8_t Color32::operator[](int index) const {
    switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw IndexOutOfRangeException("Invalid Color32 index(" + std::to_string(index) + ")!");
    }
}

std::uint8_t& Color32::operator[](int index) {
    switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw IndexOutOfRangeException("Invalid Color32 index(" + std::to_string(index) + ")!");
    }
}

std::string Color32::ToString() const {
    // std::to_string promotes the byte to int, so 65 is written as "65"; streaming a std::uint8_t
    // directly would write the character "A".
    return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
           std::to_string(a) + ")";
}

std::ostream& operator<<(std::ostream& out, Color32 c) { return out << c.ToString(); }

}  // namespace Engine
