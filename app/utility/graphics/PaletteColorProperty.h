#pragma once

#include <string>

#include "engine/core/Color.h"

namespace Tamsine {

// Names a colour of the app's active palette (Engine::ColorPaletteStore) for a field of a screen
// template.
struct PaletteColorProperty {
    std::string id;

    const std::string& Id() const { return id; }
    // The entry's current colour; white when the active palette has no such colour.
    Engine::Color Color() const;
    // Color() as six upper-case hex digits RRGGBB of its 8-bit channels.
    std::string ColorCode() const;
};

}  // namespace Tamsine
