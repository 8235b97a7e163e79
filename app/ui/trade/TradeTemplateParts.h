#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextGenerationSettings.h"

namespace Tamsine {
class Item;
namespace UI {
class ExButton;
class ExTmpText;
class ItemInfoContent;
}  // namespace UI
}  // namespace Tamsine

// What the trade screens' templates are built of: their colours, and the label, button, item tile
// and item name block that every one of them places.
namespace Tamsine::UI::TradeTemplateParts {

inline constexpr Engine::Color PanelColor{1, 1, 1, 1};
inline constexpr Engine::Color InkColor{0.2f, 0.2f, 0.24f, 1};
inline constexpr Engine::Color FaintColor{0.5f, 0.5f, 0.55f, 1};
inline constexpr Engine::Color PlateColor{0.92f, 0.92f, 0.94f, 1};
inline constexpr Engine::Color AccentColor{1.0f, 0.36f, 0.54f, 1};
inline constexpr Engine::Color PaleAccentColor{1.0f, 0.9f, 0.93f, 1};
inline constexpr Engine::Color WhiteColor{1, 1, 1, 1};

// A text of its own object at (x, y) from the parent's top left.
ExTmpText* LabelAt(const char* name, Engine::Transform* parent, float x, float y, float width, float height,
                   int fontSize, Engine::Color color, Engine::TextAnchor anchor, const std::string& value = "");
// A button whose plate is `fill`, with its label centred.
ExButton* ButtonAt(const char* name, Engine::Transform* parent, float x, float y, float width, float height,
                   Engine::Color fill, Engine::Color ink, int fontSize, const char* label);
// The common item tile, `size` square.
Item* TileAt(Engine::Transform* parent, float x, float y, float size);
// The item's name over its rarity and category, `height` high.
ItemInfoContent* InfoAt(Engine::Transform* parent, float x, float y, float width, float height);

}  // namespace Tamsine::UI::TradeTemplateParts
