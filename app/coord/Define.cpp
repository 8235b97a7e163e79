#include "app/coord/Define.h"

#include "engine/core/Regex.h"

namespace Tamsine::Coord {

const Engine::Regex& Define::SingleLineRegex() {
    static const Engine::Regex regex("[\\s\\n\\r\\t]+");
    return regex;
}

}  // namespace Tamsine::Coord
