/*
 * Builds a panel of item tiles along the bottom edge and refills it on demand. RegisterTemplate
 * ties the builder to the layer's resource path, and the builder creates the objects and sets
 * itemRoot and itemPrefab on the view. Setup then replaces the tiles under itemRoot, and each tile
 * reports its tap through onSelect. The subject belongs to the view, not to the tiles, so
 * subscribers stay connected across repeated Setup calls.
 */
#include "app/ui/coord/CoordConfirmPositionList.h"

#include <cstddef>
#include <string>
#include <utility>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/parts/PartsTemplates.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

constexpr Engine::Color DimColorOfPositionList{0, 0, 0, 0.45f};
constexpr Engine::Color PanelColorOfPositionList{0.97f, 0.96f, 0.98f, 1};
constexpr float TileOfPositionList = 140;
constexpr float PanelHeightOfPositionList = 420;

Engine::RectTransform* RectOfPositionList(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

Engine::GameObject* BuildPositionList(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("CoordConfirmPositionList", parent);
    Brivel::RectTransformExtension::Stretch(RectOfPositionList(root));
    auto* dim = root->AddComponent<Engine::Image>();
    dim->SetColor(DimColorOfPositionList);
    // The dimmed backdrop covers the whole parent and takes touches, so nothing below the list can
    // be tapped while it is up.
    dim->SetRaycastTarget(true);
    auto* view = root->AddComponent<CoordConfirmPositionList>();

    // A panel along the bottom edge, the tiles in rows of four that scroll up and down.
    Engine::GameObject* panel = Engine::GameObject::CreateUI("panel", root->transform());
    Brivel::RectTransformExtension::BottomStretch(RectOfPositionList(panel), PanelHeightOfPositionList);
    auto* plate = panel->AddComponent<Engine::Image>();
    plate->SetColor(PanelColorOfPositionList);
    plate->SetRaycastTarget(true);
    Engine::GameObject* scrollView = Engine::GameObject::CreateUI("scroll", panel->transform());
    Engine::RectTransform* viewRect = RectOfPositionList(scrollView);
    Brivel::RectTransformExtension::Stretch(viewRect);
    viewRect->SetOffsetMin({20, 20});
    viewRect->SetOffsetMax({-20, -20});
    scrollView->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 0});
    Engine::GameObject* content = Engine::GameObject::CreateUI("itemRoot", scrollView->transform());
    Engine::RectTransform* contentRect = RectOfPositionList(content);
    contentRect->SetAnchorMin({0, 1});
    contentRect->SetAnchorMax({1, 1});
    contentRect->SetPivot({0.5f, 1});
    // 420 less the 20 insets at top and bottom gives 380, the view's own height, as a starting
    // value. The fitter below then sets the height from the tiles.
    contentRect->SetSizeDelta({0, PanelHeightOfPositionList - 40});
    auto* grid = content->AddComponent<Engine::GridLayoutGroup>();
    // Four tiles need 4 x 140 + 3 x 30 + 2 x 25 = 700, which fits the 710 left on a 750 wide
    // screen; a fifth would need 870. Two rows take 350 and fit the 380 high view, and a third
    // makes the list scroll.
    grid->SetCellSize({TileOfPositionList, TileOfPositionList});
    grid->SetSpacing({30, 30});
    grid->SetPadding({25, 25, 20, 20});
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = scrollView->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetContent(contentRect);
    view->itemRoot = Engine::ObjectRef<Engine::Transform>(content->transform());
    view->itemPrefab = Engine::Template<Item>::Load(PartsTemplates::PathOf("Item"));
    return root;
}

}  // namespace

void CoordConfirmPositionList::Setup(const std::vector<Master::IItemMaster::ItemData>& templateList) {
    Engine::Transform* root = itemRoot.Get();
    if (!root) return;
    // The children are copied to a list first, because detaching one shortens the child list and a
    // loop by index would then skip its neighbour.
    std::vector<Engine::GameObject*> old;
    for (std::size_t i = 0; i < root->childCount(); ++i) old.push_back(root->GetChild(i)->gameObject());
    for (Engine::GameObject* go : old) {
        go->SetActive(false);
        // Detaching before Destroy means that childCount and Tiles() see only the new tiles,
        // whenever the destruction itself takes effect.
        go->transform()->SetParent(nullptr, false);
        Engine::Object::Destroy(go);
    }
    // Checked after the clearing, so without a tile template the list ends up empty instead of
    // keeping outdated tiles.
    if (!itemPrefab) return;
    // The tap callback holds this reference instead of a bare `this` and looks it up at each tap,
    // so a tap that arrives after the list is gone does nothing.
    Engine::ObjectRef<CoordConfirmPositionList> self(this);
    for (const auto& row : templateList) {
        // Null entries are passed over, so a tile's index can differ from its entry's index in
        // `templateList`. Use the item id to tell tiles apart.
        if (!row) continue;
        Item* tile = itemPrefab.Instantiate(root);
        tile->Setup(row->ItemId(), row->Category(), pb::ItemRarity_Enum_NONE,
                    [self](const std::string& itemId) {
                        if (CoordConfirmPositionList* list = self.Get()) list->onSelect.OnNext(itemId);
                    },
                    Tamsine::Size::None, Tamsine::IconSize::S);
        tile->SetOptions(ItemShow::Bg);
        tile->gameObject()->SetActive(true);
    }
}

// Children without an Item component are left out, and the result is empty when itemRoot is not
// set. The next Setup destroys these tiles, so the pointers should not be kept beyond it.
std::vector<Item*> CoordConfirmPositionList::Tiles() const {
    std::vector<Item*> tiles;
    Engine::Transform* root = itemRoot.Get();
    if (!root) return tiles;
    for (std::size_t i = 0; i < root->childCount(); ++i)
        if (auto* tile = root->GetChild(i)->gameObject()->GetComponent<Item>()) tiles.push_back(tile);
    return tiles;
}

void CoordConfirmPositionList::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordConfirmPositionList);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildPositionList);
}

}  // namespace Tamsine::UI
