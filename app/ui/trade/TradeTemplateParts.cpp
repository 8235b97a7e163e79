/*
 * Builds the small pieces from which the trade templates are put together. Each helper places an
 * object by its top left corner under the given parent, adds the component and returns it, so the
 * caller can store it in a field of the screen being built. The tile is the exception: it is
 * instantiated from a shared template that has to be registered beforehand.
 */
#include "app/ui/trade/TradeTemplateParts.h"

#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/ItemInfoContent.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::UI::TradeTemplateParts {

using TemplatePlacement::FillText;
using TemplatePlacement::MoveTopLeft;
using TemplatePlacement::Panel;
using TemplatePlacement::PlaceTopLeft;
using TemplatePlacement::PlainTextOn;

ExTmpText* LabelAt(const char* name, Engine::Transform* parent, float x, float y, float width, float height,
                   int fontSize, Engine::Color color, Engine::TextAnchor anchor, const std::string& value) {
    return PlainTextOn(PlaceTopLeft(name, parent, x, y, width, height), fontSize, color, anchor, value);
}

ExButton* ButtonAt(const char* name, Engine::Transform* parent, float x, float y, float width, float height,
                   Engine::Color fill, Engine::Color ink, int fontSize, const char* label) {
    Engine::GameObject* go = PlaceTopLeft(name, parent, x, y, width, height);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(Panel(go, fill, true));
    FillText(go, fontSize, ink, Engine::TextAnchor::MiddleCenter, label);
    return button;
}

Item* TileAt(Engine::Transform* parent, float x, float y, float size) {
    Item* tile = Engine::Template<Item>::Load(PartsTemplates::PathOf("Item")).Instantiate(parent);
    // The instance arrives with the template's own placement, so position and size are set
    // afterwards.
    MoveTopLeft(tile->gameObject(), x, y, size, size);
    return tile;
}

ItemInfoContent* InfoAt(Engine::Transform* parent, float x, float y, float width, float height) {
    // The children have fixed heights: the name takes 0 to 60 and the rarity row 64 to 114. A
    // height of 120 therefore holds both, and a smaller one does not shrink them.
    Engine::GameObject* block = PlaceTopLeft("itemInfoContent", parent, x, y, width, height);
    auto* info = block->AddComponent<ItemInfoContent>();
    // Item names are the master's: shown as written.
    info->itemNameText = LabelAt("itemName", block->transform(), 0, 0, width, 60, 28, InkColor,
                                 Engine::TextAnchor::MiddleLeft);
    Engine::GameObject* rarityRow = PlaceTopLeft("rarityCategory", block->transform(), 0, 64, width, 50);
    info->rarityCategoryRoot = rarityRow;
    for (auto rarity : {pb::ItemRarity::N, pb::ItemRarity::R, pb::ItemRarity::SR, pb::ItemRarity::SSR}) {
        const std::string name = pb::ItemRarity::Enum_Name(rarity);
        // The four marks share one spot, so they are legible only while a single one is active.
        ExTmpText* mark = LabelAt(name.c_str(), rarityRow->transform(), 0, 0, 70, 50, 24, AccentColor,
                                  Engine::TextAnchor::MiddleLeft, name);
        info->rarityObjects.push_back({rarity, mark->gameObject()});
    }
    info->lineObject =
        Panel(PlaceTopLeft("line", rarityRow->transform(), 76, 10, 2, 30), FaintColor, false)->gameObject();
    // The mark ends at 70, the line stands at 76 to 78 and the category starts at 90; a width of
    // 380 leaves it 290.
    info->categoryText = LabelAt("category", rarityRow->transform(), 90, 0, width - 90, 50, 24, FaintColor,
                                 Engine::TextAnchor::MiddleLeft);
    return info;
}

}  // namespace Tamsine::UI::TradeTemplateParts
