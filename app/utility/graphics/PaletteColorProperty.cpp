/*
 * Looks up the palette entry by its id on each call, so a later change of palette shows in the
 * next result.
 */
#include "app/utility/graphics/PaletteColorProperty.h"

#include "engine/core/Color32.h"
#include "engine/ui/ColorPaletteStore.h"

namespace Tamsine {

Engine::Color PaletteColorProperty::Color() const {
    return Engine::ColorPaletteStore::GetColor(id).value_or(Engine::Color::white());
}

std::string PaletteColorProperty::ColorCode() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    const Engine::Color32 c(Color());
    std::string code;
    // Alpha is left out; a channel of 26 (0x1A) gives "1A".
    for (std::uint8_t channel : {c.r, c.g, c.b}) {
        code += digits[channel >> 4];
        code += digits[channel & 0x0F];
    }
    return code;
}

}  // namespace Tamsine
