#pragma once

namespace Tamsine::UI {

// The built-in templates of the item list's parts: the worn-item column with its row (120 x 120
// rows, 8 apart, 8 of padding), the right-hand buttons, and the theme list with its rows (names
// 60 high, owner labels 40, tile rows 150).
class CoordListPartsTemplates {
public:
    // Registers each at its path unless something registered one there before; the item tile's
    // template must be registered too (PartsTemplates).
    static void Register();
};

}  // namespace Tamsine::UI
