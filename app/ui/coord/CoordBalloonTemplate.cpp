// The balloon picker's template: a panel along the bottom edge with three tabs over a list of
// balloon rows, four balloons a row.

#include <memory>
#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordBalloon.h"
#include "app/ui/coord/CoordBalloonItems.h"
#include "app/ui/coord/CoordTemplateParts.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/SpriteHolders.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

namespace Tamsine::UI {

namespace {

using Brivel::RectTransformExtension;

// Black at 45 percent opacity, laid over the whole screen behind the panel.
constexpr Engine::Color DimColorOfBalloonPicker{0, 0, 0, 0.45f};
constexpr Engine::Color PanelColorOfBalloonPicker{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color TabOnColorOfBalloonPicker{0.36f, 0.25f, 0.6f, 1};
constexpr Engine::Color TabOffColorOfBalloonPicker{0.86f, 0.85f, 0.89f, 1};
constexpr Engine::Color TextColorOfBalloonPicker{0.15f, 0.15f, 0.2f, 1};
constexpr Engine::Color CellColorOfBalloonPicker{0.84f, 0.87f, 0.93f, 1};
// Sets the content's width and the spacing of the cells. The panel itself stretches along the
// bottom edge, so changing this number moves the cells but not the panel's sides.
constexpr float PanelWidthOfBalloonPicker = 750;
constexpr float PanelHeightOfBalloonPicker = 600;
// Also part of the list's top inset, so a taller tab pushes the list down with it.
constexpr float TabHeightOfBalloonPicker = 80;
// Has to fit the row: a pitch of 750 / 4 = 187.5 leaves 15.5 between cells 172 wide, and a row
// height of 140 leaves 6 above and below a cell 128 high.
constexpr Engine::Vector2 CellSizeOfBalloonPicker{172, 128};
// Leaves a border of 5 at the sides and 10 above and below inside the cell.
constexpr Engine::Vector2 PictureSizeOfBalloonPicker{162, 108};

Engine::RectTransform* RectOfBalloonPicker(Engine::GameObject* go) { return CoordTemplateParts::Rect(go); }

Engine::GameObject* BoxOfBalloonPicker(const char* name, Engine::Transform* parent, Engine::Vector2 size,
                                       Engine::Vector2 offset = {}) {
    return CoordTemplateParts::Box(name, parent, size, offset);
}

Engine::Image* FillOfBalloonPicker(Engine::GameObject* go, Engine::Color color, bool blocksTouches) {
    return CoordTemplateParts::Fill(go, color, blocksTouches);
}

ExTmpText* LabelOfBalloonPicker(Engine::Transform* parent, const char* text, Engine::Color color) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("label", parent);
    RectTransformExtension::Stretch(RectOfBalloonPicker(go));
    auto* label = go->AddComponent<ExTmpText>();
    label->SetFontSize(30);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor(color);
    // The label covers its whole parent, so it must let touches through to the tab beneath it.
    label->SetRaycastTarget(false);
    label->SetSupportRichText(false);
    label->SetText(text);
    return label;
}

// A tab: the off look (greyed) and the on look (white, coloured label over a bar) over one button.
CoordBalloonTab* TabOfBalloonPicker(const char* name, const char* label, Engine::Transform* parent, float x) {
    Engine::GameObject* go = BoxOfBalloonPicker(name, parent, {236, TabHeightOfBalloonPicker});
    Engine::RectTransform* rect = RectOfBalloonPicker(go);
    // With anchors and pivot at the top centre, x counts from the panel's middle and the tab hangs
    // 16 below the panel's top. Tabs 236 wide at -244, 0 and 244 have gaps of 8 between them and
    // span -362 to 362.
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition({x, -16});
    // Invisible, but it is what receives the touch for the button, since both looks let touches
    // pass. The tab therefore stays pressable whichever look is active.
    FillOfBalloonPicker(go, Engine::Color::clear(), true);
    auto* tab = go->AddComponent<CoordBalloonTab>();
    tab->button = Engine::ObjectRef<ExButton>(go->AddComponent<ExButton>());
    Engine::GameObject* off = Engine::GameObject::CreateUI("offRoot", go->transform());
    RectTransformExtension::Stretch(RectOfBalloonPicker(off));
    FillOfBalloonPicker(off, TabOffColorOfBalloonPicker, false);
    LabelOfBalloonPicker(off->transform(), label, TextColorOfBalloonPicker);
    Engine::GameObject* on = Engine::GameObject::CreateUI("onRoot", go->transform());
    RectTransformExtension::Stretch(RectOfBalloonPicker(on));
    FillOfBalloonPicker(on, Engine::Color::white(), false);
    LabelOfBalloonPicker(on->transform(), label, TabOnColorOfBalloonPicker);
    Engine::GameObject* bar = Engine::GameObject::CreateUI("bar", on->transform());
    RectTransformExtension::BottomStretch(RectOfBalloonPicker(bar), 6);
    FillOfBalloonPicker(bar, TabOnColorOfBalloonPicker, false);
    tab->offRoot = Engine::ObjectRef<Engine::GameObject>(off);
    tab->onRoot = Engine::ObjectRef<Engine::GameObject>(on);
    // A tab starts in its off look; the picker's OnOpen later lights the current one through
    // SetIsOn.
    on->SetActive(false);
    return tab;
}

CoordBalloonItem* ItemOfBalloonPicker(Engine::Transform* parent, float x) {
    Engine::GameObject* go = BoxOfBalloonPicker("balloonItem", parent, CellSizeOfBalloonPicker, {x, 0});
    Engine::RectTransform* rect = RectOfBalloonPicker(go);
    // Centred anchors make x an offset from the middle of the row, which is how
    // BuildBalloonItemGroup works it out.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    // The cell's background takes the touch for the button, so a tap beside the picture counts
    // too; the picture itself does not block touches.
    FillOfBalloonPicker(go, CellColorOfBalloonPicker, true);
    auto* item = go->AddComponent<CoordBalloonItem>();
    item->button = Engine::ObjectRef<ExButton>(go->AddComponent<ExButton>());
    Engine::GameObject* picture = BoxOfBalloonPicker("image", go->transform(), PictureSizeOfBalloonPicker);
    auto* image = FillOfBalloonPicker(picture, Engine::Color::white(), false);
    // Balloons of differing shapes are fitted inside the picture box without being distorted.
    image->SetPreserveAspect(true);
    item->image = Engine::ObjectRef<Engine::Image>(image);
    return item;
}

// A row as the list expects it: hung from the content's top, as wide as it.
CoordBalloonItemGroup* BuildBalloonItemGroup(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("balloonItemGroup", parent);
    Engine::RectTransform* rect = RectOfBalloonPicker(go);
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 1});
    // With the anchors at both sides, a width delta of 0 means exactly the content's width. The
    // height matches the one UpdateData sets again at each binding.
    rect->SetSizeDelta({0, CoordBalloonItemGroup::RowHeight});
    auto* group = go->AddComponent<CoordBalloonItemGroup>();
    const float pitch = PanelWidthOfBalloonPicker / static_cast<float>(CoordBalloonItemGroup::MaxListCount);
    for (std::size_t i = 0; i < CoordBalloonItemGroup::MaxListCount; ++i) {
        // Centre of cell i measured from the row's middle: with a pitch of 187.5 the four cells
        // land at -281.25, -93.75, 93.75 and 281.25.
        const float x = (static_cast<float>(i) + 0.5f) * pitch - PanelWidthOfBalloonPicker / 2;
        // Added from left to right, because UpdateData fills the cells in this order and a short
        // row must leave its gap at the right.
        group->balloonItems.emplace_back(ItemOfBalloonPicker(go->transform(), x));
    }
    return group;
}

CoordBalloonScrollView* ListOfBalloonPicker(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("balloonList", parent);
    Engine::RectTransform* rect = RectOfBalloonPicker(go);
    RectTransformExtension::Stretch(rect);
    rect->SetOffsetMin({0, 16});
    // The tabs end 16 + 80 = 96 below the panel's top and the list starts at 108, which leaves 12
    // between them. With 16 kept free at the bottom, a panel 600 high gives the list 476, enough
    // for three rows and part of a fourth.
    rect->SetOffsetMax({0, -(TabHeightOfBalloonPicker + 28)});
    // Clear, but it takes the drags that scroll the list.
    FillOfBalloonPicker(go, Engine::Color::clear(), true);
    // Clips rows scrolled past the list's edges, which would otherwise be drawn over the tabs.
    go->AddComponent<Engine::RectMask2D>();
    Engine::GameObject* content = Engine::GameObject::CreateUI("content", go->transform());
    Engine::RectTransform* contentRect = RectOfBalloonPicker(content);
    // Hung from the top centre at a fixed width, so added height extends downwards. It starts with
    // no height, as there are no rows yet.
    contentRect->SetAnchorMin({0.5f, 1});
    contentRect->SetAnchorMax({0.5f, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({PanelWidthOfBalloonPicker, 0});
    auto* scroller = go->AddComponent<Brivel::AsyncScrollListView::VerticalScroller>();
    scroller->view = Engine::ObjectRef<Engine::RectTransform>(rect);
    scroller->content = Engine::ObjectRef<Engine::RectTransform>(contentRect);
    auto* list = go->AddComponent<Brivel::AsyncScrollListView::AsyncScrollListView>();
    list->verticalScroller = Engine::ObjectRef<Brivel::AsyncScrollListView::VerticalScroller>(scroller);
    list->cellSpace = 8;
    // The list makes its row cells with this builder, so each cell comes with its four items
    // already in place when OnCreate subscribes to them.
    list->registerCellViewList = {
        Brivel::AsyncScrollListView::AsyncScrollListView::CellTemplate(&BuildBalloonItemGroup)};
    auto* view = go->AddComponent<CoordBalloonScrollView>();
    view->scrollListView = Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView>(list);
    return view;
}

// Builds the whole tree and fills in the references that CoordBalloon's methods read. OnOpen skips
// a tab or list whose reference is empty, so one left unset here shows up as a part that does not
// respond and not as a crash.
Engine::GameObject* BuildCoordBalloon(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("CoordBalloon", parent);
    RectTransformExtension::Stretch(RectOfBalloonPicker(root));
    // Covers the full screen and takes touches, so nothing behind the picker can be pressed while
    // it is up. No button is attached to it, so a tap on the dimmed area makes no choice.
    FillOfBalloonPicker(root, DimColorOfBalloonPicker, true);
    auto* view = root->AddComponent<CoordBalloon>();
    Engine::GameObject* panel = Engine::GameObject::CreateUI("panel", root->transform());
    RectTransformExtension::BottomStretch(RectOfBalloonPicker(panel), PanelHeightOfBalloonPicker);
    FillOfBalloonPicker(panel, PanelColorOfBalloonPicker, true);
    view->simpleTab = Engine::ObjectRef<CoordBalloonTab>(TabOfBalloonPicker("simpleTab", "シンプル", panel->transform(), -244));
    view->mangaTab = Engine::ObjectRef<CoordBalloonTab>(TabOfBalloonPicker("mangaTab", "マンガ", panel->transform(), 0));
    view->accessoryTab =
        Engine::ObjectRef<CoordBalloonTab>(TabOfBalloonPicker("accessoryTab", "アクセサリー", panel->transform(), 244));
    view->balloonList = Engine::ObjectRef<CoordBalloonScrollView>(ListOfBalloonPicker(panel->transform()));
    // Loaded anew for each picker built. The tabs' rows and the lookup in TapBalloon both read
    // this one table.
    view->spriteHolder = std::make_shared<const BalloonSpriteHolder>(BalloonSpriteHolder::Load());
    return root;
}

}  // namespace

void CoordBalloon::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CoordBalloon);
    // Calling this again changes nothing, and a template registered at the path earlier, such as a
    // substitute, stays in force.
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildCoordBalloon);
}

}  // namespace Tamsine::UI
