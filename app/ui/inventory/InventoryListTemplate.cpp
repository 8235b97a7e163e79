// The inventory screen's template on the 750 x 1334 reference screen, top down: the common header,
// the all / avatar / room buttons with the marker under the chosen one, the category bar, the sort
// and filter bar, and the grid of 128-unit tiles filling the rest, with the acquired area riding at
// the top of the grid's content and the empty label over the grid's middle.

#include <memory>
#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/control/PullDownButton.h"
#include "app/ui/coord/CategoryListItem.h"
#include "app/ui/coord/CategoryListLayout.h"
#include "app/ui/coord/CoordListItem.h"
#include "app/ui/filter/FilterCategoryList.h"
#include "app/ui/inventory/InventoryList.h"
#include "app/ui/inventory/InventoryListLayout.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExText.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/LayoutGroupGrid.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Transform;

// The bands stack from the top: 100 for the header, 88 for the type row, 80 for the categories and
// 88 for the filter bar put the grid's top at 356 and leave it 978 of the 1334 units. Changing one
// height moves the bands below it, but not the fixed positions inside a band.
constexpr float ScreenWidthOfInventory = 750;
constexpr float ScreenHeightOfInventory = 1334;
constexpr float HeaderHeightOfInventory = 100;
constexpr float TypeRowHeightOfInventory = 88;
constexpr float CategoryBarHeightOfInventory = 80;
constexpr float FilterBarHeightOfInventory = 88;
constexpr float TileOfInventory = 128;
constexpr float SpacingOfInventory = 8;

constexpr Color BackdropOfInventory{0.97f, 0.96f, 0.98f, 1};
constexpr Color InkOfInventory{0.2f, 0.2f, 0.24f, 1};
constexpr Color GreyInkOfInventory{0.55f, 0.55f, 0.6f, 1};
constexpr Color TileOfInventoryColor{0.92f, 0.92f, 0.94f, 1};
constexpr Color AccentOfInventory{1.0f, 0.4f, 0.6f, 1};
constexpr Color BarOfInventory{0.93f, 0.92f, 0.95f, 1};
constexpr Color AcquiredOfInventory{0.99f, 0.93f, 0.95f, 1};
constexpr Color ClearOfInventory{0, 0, 0, 0};

// Short names for the placement helpers. They are called through function pointers, which carry no
// default arguments, so each call has to pass every parameter.
constexpr auto RectOfInventory = TemplatePlacement::RectOf;
constexpr auto PlaceInInventory = TemplatePlacement::PlaceTopLeft;
constexpr auto StretchedInInventory = TemplatePlacement::Stretched;
constexpr auto PanelOfInventory = TemplatePlacement::Panel;

ExTmpText* LabelOfInventory(GameObject* go, int fontSize, Color color, const std::string& text = "") {
    return TemplatePlacement::FillText(go, fontSize, color, Engine::TextAnchor::MiddleCenter, text);
}

// The item tile: thumbnail, rarity frame, count, wish toggle and wish mark, in-use mark.
template <class T>
GameObject* BuildTileOfInventory(Transform* parent) {
    // T is the component the tile carries: CoordListItem for the recycled grid cells, Item for the
    // acquired area. Both must offer the fields assigned below, and sharing one builder keeps the
    // two kinds of tile alike in size and look. Child offsets are measured from the tile's centre,
    // so with half at 64 the corners lie at plus or minus 64.
    GameObject* root = TemplatePlacement::Centered("Item", parent, {TileOfInventory, TileOfInventory});
    auto* item = root->AddComponent<T>();
    Transform* at = root->transform();
    const float half = TileOfInventory / 2;
    item->bg = PanelOfInventory(StretchedInInventory("bg", at), TileOfInventoryColor, false);
    item->thumb = PanelOfInventory(StretchedInInventory("thumb", at), Color::white(), false);
    item->color = PanelOfInventory(StretchedInInventory("color", at), Color::white(), false);
    // The fill has zero alpha and only the 4-unit stroke is left to see, so the frame does not
    // hide the thumbnail.
    auto* outline = PanelOfInventory(StretchedInInventory("rarityOutline", at), {1, 1, 1, 0}, false);
    outline->SetStrokeWidth(4);
    item->rarityExImage = outline;
    // A fully transparent panel gives the button an area as large as the tile without painting
    // over the picture.
    GameObject* main = StretchedInInventory("btnMain", at);
    PanelOfInventory(main, ClearOfInventory, true);
    item->btnMain = main->AddComponent<ExButton>();
    item->frame = PanelOfInventory(StretchedInInventory("frame", at), AccentOfInventory, false);
    // A line of the count's font fits its box, or the text would be cut away.
    GameObject* count = TemplatePlacement::Centered("count", at, {64, 40}, {half - 34, -half + 22});
    item->count = Engine::ObjectRef<ExTmpText>(
        TemplatePlacement::PlainTextOn(count, 22, InkOfInventory, Engine::TextAnchor::MiddleCenter, ""));
    // The lower left corner: centred at (-40, -40), the 36-unit square runs from -58 to -22 on
    // both axes. The count's box starts at x = -2, so the two do not overlap.
    GameObject* wish = TemplatePlacement::Centered("wishToggle", at, {36, 36}, {-half + 24, -half + 24});
    item->wishBg = PanelOfInventory(wish, {1, 1, 1, 0.85f}, true);
    auto* toggle = wish->AddComponent<ExToggle>();
    auto* on = PanelOfInventory(TemplatePlacement::Centered("on", wish->transform(), {24, 24}), AccentOfInventory, false);
    // The inner 24-unit panel is the toggle's graphic, while wishBg stays a separate background
    // around it.
    toggle->SetGraphic(on);
    item->wishToggle = toggle;
    // Has the same centre and size as the toggle's inner panel, so a tile with the fixed mark
    // shows it exactly where a tile with a toggle would show its on state.
    item->wishIcon =
        PanelOfInventory(TemplatePlacement::Centered("wishIcon", at, {24, 24}, {-half + 24, -half + 24}), AccentOfInventory, false)
            ->gameObject();
    item->badge = PanelOfInventory(TemplatePlacement::Centered("badge", at, {20, 20}, {-half + 14, half - 14}),
                                   {1, 0.3f, 0.4f, 1}, false)
                      ->gameObject();
    item->disableImage = PanelOfInventory(StretchedInInventory("disable", at), {0, 0, 0, 0.45f}, false)->gameObject();
    // A strip 108 wide and 30 high, centred 42 above the middle, so it spans 27 to 57 and stays
    // inside the tile's upper edge at 64.
    GameObject* inUse = TemplatePlacement::Centered("inUse", at, {TileOfInventory - 20, 30}, {0, half - 22});
    PanelOfInventory(inUse, {0.2f, 0.2f, 0.24f, 0.8f}, false);
    LabelOfInventory(inUse, 18, Color::white(), "使用中");
    item->inUseIcon = inUse;
    return root;
}

CategoryListItem* BuildTabOfInventory(Transform* parent) {
    GameObject* root = TemplatePlacement::Centered("CategoryListItem", parent, {120, 72});
    auto* tab = root->AddComponent<CategoryListItem>();
    // The transparent panel gives the tab an area for its button; the visible part is the label,
    // and the marker behind the chosen tab belongs to the bar.
    PanelOfInventory(root, ClearOfInventory, true);
    tab->button = root->AddComponent<ExButton>();
    GameObject* label = StretchedInInventory("label", root->transform());
    auto* text = label->AddComponent<ExText>();
    text->SetFontSize(26);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetSupportRichText(false);
    text->SetRaycastTarget(false);
    tab->label = text;
    // Both label colours are given as palette ids rather than fixed values, unlike most colours in
    // this template.
    tab->gray.id = "Text/Secondary";
    tab->black.id = "Text/Primary";
    return tab;
}

// The bar object is at once the mask, the scroll viewport and the holder of CategoryListLayout.
// Tabs belong under itemParent, the scrolled content, and so does the selection frame, which
// therefore moves along with the tabs when the bar is scrolled.
void BuildCategoryBarOfInventory(InventoryList& view, Transform* root, float top) {
    GameObject* barObject = PlaceInInventory("categoryListLayout", root, 0, top, ScreenWidthOfInventory,
                                             CategoryBarHeightOfInventory);
    PanelOfInventory(barObject, Color::white(), true);
    barObject->AddComponent<Engine::RectMask2D>();
    auto* scroll = barObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    GameObject* content = GameObject::CreateUI("itemParent", barObject->transform());
    Engine::RectTransform* contentRect = RectOfInventory(content);
    // Anchored to the left edge and stretched from bottom to top: the content is always as high as
    // the bar, and a larger width extends it to the right. The starting width is one screen.
    contentRect->SetAnchorMin({0, 0});
    contentRect->SetAnchorMax({0, 1});
    contentRect->SetPivot({0, 0.5f});
    contentRect->SetSizeDelta({ScreenWidthOfInventory, 0});
    scroll->SetViewport(RectOfInventory(barObject));
    scroll->SetContent(contentRect);
    auto* bar = barObject->AddComponent<CategoryListLayout>();
    bar->itemParent = contentRect;
    GameObject* frame = GameObject::CreateUI("select", content->transform());
    Engine::RectTransform* frameRect = RectOfInventory(frame);
    frameRect->SetAnchorMin({0, 0.5f});
    frameRect->SetAnchorMax({0, 0.5f});
    // As wide as a tab, 120, but lower, 56 against 72, so the frame sits within the tab's height.
    frameRect->SetSizeDelta({120, 56});
    PanelOfInventory(frame, {1, 0.93f, 0.95f, 1}, false);
    bar->select = frameRect;
    bar->itemPrefab = Engine::Template<CategoryListItem>(&BuildTabOfInventory);
    view.categoryListLayout = bar;
}

// x and width place the button in the filter bar; the height is fixed at 60, and with 14 above it
// the same 14 remain below in the 88-unit bar.
PullDownButton* PullDownOfInventory(const char* name, Transform* parent, float x, float width) {
    GameObject* go = PlaceInInventory(name, parent, x, 14, width, 60);
    PanelOfInventory(go, Color::white(), true);
    auto* button = go->AddComponent<PullDownButton>();
    button->button = go->AddComponent<ExButton>();
    // Label and icon share the width without touching: for a width of 250 the label covers 8 to
    // 206 and the icon 210 to 238. A width of 52 or less would leave the label no room.
    GameObject* icon = PlaceInInventory("icon", go->transform(), width - 40, 16, 28, 28);
    button->icon = PanelOfInventory(icon, InkOfInventory, false);
    GameObject* label = PlaceInInventory("label", go->transform(), 8, 0, width - 52, 60);
    button->label = Engine::ObjectRef<ExTmpText>(
        TemplatePlacement::PlainTextOn(label, 22, InkOfInventory, Engine::TextAnchor::MiddleCenter, ""));
    // Takes the same rectangle, font size, colour and alignment as the label above, so the text
    // looks alike in whichever of the two it is put.
    GameObject* native = PlaceInInventory("nativeLabel", go->transform(), 8, 0, width - 52, 60);
    auto* nativeText = native->AddComponent<Brivel::UI::NativeText>();
    nativeText->SetFontSize(22);
    nativeText->SetColor(InkOfInventory);
    nativeText->SetAlignment(Engine::TextAnchor::MiddleCenter);
    button->nativeLabel = nativeText;
    return button;
}

void BuildFilterBarOfInventory(InventoryList& view, Transform* root, float top) {
    GameObject* row = PlaceInInventory("filterRect", root, 0, top, ScreenWidthOfInventory, FilterBarHeightOfInventory);
    PanelOfInventory(row, BarOfInventory, true);
    auto* bar = row->AddComponent<Filter::FilterCategoryList>();
    // The visible buttons keep gaps of 16 across the 750 units: sort covers 16 to 266, filter 282
    // to 582 and clear 598 to 734.
    bar->sortBtn = PullDownOfInventory("sort", row->transform(), 16, 250);
    bar->filterBtn = PullDownOfInventory("filter", row->transform(), 282, 300);
    // The inventory's bar shows no rarity or search button; the two are there, hidden.
    bar->rarityBtn = PullDownOfInventory("rarity", row->transform(), 282, 140);
    // Together the hidden pair covers the filter button's span, 282 to 422 and 442 to 582, so
    // showing them calls for hiding that button.
    bar->searchBtn = PullDownOfInventory("search", row->transform(), 442, 140);
    bar->rarityBtn->gameObject()->SetActive(false);
    bar->searchBtn->gameObject()->SetActive(false);
    GameObject* clear = PlaceInInventory("clear", row->transform(), 598, 14, 136, 60);
    PanelOfInventory(clear, {0.9f, 0.87f, 0.97f, 1}, true);
    bar->clearBtn = clear->AddComponent<ExButton>();
    LabelOfInventory(clear, 24, InkOfInventory, "クリア");
    view.filterCategoryList = bar;
    view.filterRect = RectOfInventory(row);
    // The tutorial area is the filter button alone, not the whole bar.
    view.filterTutorialRect = RectOfInventory(bar->filterBtn->gameObject());
}

void BuildGridOfInventory(InventoryList& view, Transform* root, float top) {
    // With top at 356 this is 978, used both for the visible window and for the starting height of
    // its content.
    const float height = ScreenHeightOfInventory - top;
    // Held at the screen's foot: a longer grid grows upwards.
    GameObject* gridObject = GameObject::CreateUI("inventoryListLayout", root);
    Engine::RectTransform* gridRect = RectOfInventory(gridObject);
    gridRect->SetAnchorMin({0, 0});
    gridRect->SetAnchorMax({0, 0});
    gridRect->SetPivot({0, 0});
    gridRect->SetSizeDelta({ScreenWidthOfInventory, height});
    gridRect->SetAnchoredPosition({0, 0});
    PanelOfInventory(gridObject, ClearOfInventory, true);
    gridObject->AddComponent<Engine::RectMask2D>();
    auto* scroll = gridObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    GameObject* content = GameObject::CreateUI("content", gridObject->transform());
    Brivel::RectTransformExtension::TopStretch(RectOfInventory(content), {0.5f, 1}, height);
    scroll->SetViewport(gridRect);
    scroll->SetContent(RectOfInventory(content));
    auto* grid = content->AddComponent<Brivel::UI::LayoutGroupGrid>();
    // Five tiles with four gaps need 672 of the 750 units; a sixth would need 808.
    grid->spacing = SpacingOfInventory;
    grid->spacing2 = SpacingOfInventory;
    // The component keeps this top padding as the value without an acquired area; the area lies in
    // the same content, so room for it has to come from the space above the first row.
    grid->padding.top = 16;
    grid->padding.bottom = 24;
    auto* layout = gridObject->AddComponent<InventoryListLayout>();
    // The cell maker and the sample use the same builder, so the size that InventoryListLayout
    // reads from the sample is the size of the cells it makes.
    layout->itemSource = Engine::Template<CoordListItem>(&BuildTileOfInventory<CoordListItem>);
    // The sample hangs under the viewport object, not under the content, which keeps it out of the
    // scrolled cells. It is inactive and serves for measuring only.
    GameObject* sample = BuildTileOfInventory<CoordListItem>(gridObject->transform());
    sample->SetActive(false);
    layout->itemPrefab = Engine::ObjectRef<CoordListItem>(sample->GetComponent<CoordListItem>());
    view.inventoryListLayout = layout;
    view.gridLayout = grid;

    // The acquired area: a plain grid of tiles at the top of the content, above the grid's cells.
    GameObject* area = GameObject::CreateUI("acquiredRect", content->transform());
    // Starts with no height and inactive: until wish-list rows are added, the area takes no space.
    Brivel::RectTransformExtension::TopStretch(RectOfInventory(area), {0.5f, 1}, 0);
    PanelOfInventory(area, AcquiredOfInventory, false);
    GameObject* tiles = StretchedInInventory("acquiredParent", area->transform());
    auto* tileGrid = tiles->AddComponent<Engine::GridLayoutGroup>();
    tileGrid->SetCellSize({TileOfInventory, TileOfInventory});
    tileGrid->SetSpacing({SpacingOfInventory, SpacingOfInventory});
    // One row of tiles needs 160 units, 16 + 128 + 16; a second adds a gap and a tile, for 296.
    Engine::RectOffset padding;
    padding.top = 16;
    padding.bottom = 16;
    tileGrid->SetPadding(padding);
    area->SetActive(false);
    view.acquiredRect = RectOfInventory(area);
    view.acquiredGrid = tileGrid;
    view.acquiredParent = RectOfInventory(tiles);
    // Plain Item tiles, since the acquired area is filled directly and does not go through the
    // recycling grid.
    view.itemTemplate = Engine::Template<Item>(&BuildTileOfInventory<Item>);
}

// centre is the button's middle measured from the row's left edge. The centres 145, 375 and 605
// with a width of 200 leave 45 units at each side and 30 between neighbours.
ExButton* TypeButtonOfInventory(const char* name, Transform* row, float centre, const char* text) {
    GameObject* go = GameObject::CreateUI(name, row);
    Engine::RectTransform* rect = RectOfInventory(go);
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    // The pivot is at the top middle, so the anchored x is the centre itself. The select marker
    // uses the same anchors and pivot, which lets it take over a button's x unchanged.
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({200, 64});
    rect->SetAnchoredPosition({centre, -8});
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(PanelOfInventory(go, Color::white(), true));
    LabelOfInventory(go, 28, InkOfInventory, text);
    return button;
}

// Builds the whole screen under parent and fills in the view's references as it goes. The view
// component is added early because the band builders write into it, and the height of each band
// decides where the next one starts.
InventoryList* BuildScreenOfInventory(Transform* parent) {
    GameObject* root = StretchedInInventory("InventoryList", parent);
    PanelOfInventory(root, BackdropOfInventory, true);
    auto* view = root->AddComponent<InventoryList>();
    Transform* at = root->transform();
    // Palette ids for the type buttons: white for the chosen one, grey for the others.
    view->white.id = "Background/Base";
    view->grey.id = "Background/Sub";

    const float rowTop = HeaderHeightOfInventory;
    GameObject* row = PlaceInInventory("typeRow", at, 0, rowTop, ScreenWidthOfInventory, TypeRowHeightOfInventory);
    PanelOfInventory(row, BarOfInventory, false);
    view->allButton = TypeButtonOfInventory("allButton", row->transform(), 145, "すべて");
    view->avatarButton = TypeButtonOfInventory("avatarButton", row->transform(), 375, "アバター");
    view->roomButton = TypeButtonOfInventory("roomButton", row->transform(), 605, "ルーム");
    GameObject* marker = GameObject::CreateUI("selectMarker", row->transform());
    Engine::RectTransform* markerRect = RectOfInventory(marker);
    markerRect->SetAnchorMin({0, 1});
    markerRect->SetAnchorMax({0, 1});
    markerRect->SetPivot({0.5f, 1});
    // The width is the button's 200 plus the MarkerMargin of 40. The buttons end 72 units down the
    // row and the marker covers 76 to 84, inside the row's 88. It starts under the first button,
    // at 145.
    markerRect->SetSizeDelta({240, 8});
    markerRect->SetAnchoredPosition({145, -76});
    PanelOfInventory(marker, AccentOfInventory, false);
    view->selectMarker = markerRect;

    const float barTop = rowTop + TypeRowHeightOfInventory;
    BuildCategoryBarOfInventory(*view, at, barTop);
    const float filterTop = barTop + CategoryBarHeightOfInventory;
    BuildFilterBarOfInventory(*view, at, filterTop);
    BuildGridOfInventory(*view, at, filterTop + FilterBarHeightOfInventory);

    // 600 wide with 75 on either side, so it is centred on the 750-unit screen. It is a child of
    // the root, not of the scrolled content, so it does not move with the list, and it starts
    // hidden.
    GameObject* empty = PlaceInInventory("emptyText", at, 75, 700, 600, 60);
    view->emptyText = Engine::ObjectRef<ExTmpText>(
        TemplatePlacement::PlainTextOn(empty, 30, GreyInkOfInventory, Engine::TextAnchor::MiddleCenter, ""));
    empty->SetActive(false);

    // The shared parts have to be registered before the header's template is loaded by its path.
    PartsTemplates::Register();
    CommonHeader* bar = Engine::Template<CommonHeader>::Load(PartsTemplates::PathOf("CommonHeader")).Instantiate(at);
    view->header = Engine::ObjectRef<CommonHeader>(bar);
    return view;
}

}  // namespace

// Safe to repeat: a path that is registered already is left as it is. Only the builder is stored
// here; the objects come into being when the template is instantiated.
void InventoryList::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::InventoryList);
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [](Transform* parent) { return BuildScreenOfInventory(parent)->gameObject(); });
}

}  // namespace Tamsine::UI
