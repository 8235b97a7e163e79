/*
 * Builds the item list's object tree in code and fills the fields of one CoordList with the parts.
 * CoordListTemplate::Build drives it: it registers the part templates, makes the root, background
 * and panel, then passes the view through the Build functions, each of which adds its objects and
 * stores what the view needs. Small helpers create rectangles, graphics and labels, and cells and
 * tabs are handed over as builder functions for the layouts to run later. Positions are fixed
 * numbers for a screen 750 wide, and siblings made later lie over earlier ones, so the order of
 * creation matters.
 */
#include "app/ui/coord/CoordListTemplate.h"

#include <memory>
#include <string>

#include "app/coord/UiEvent.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/PullDownButton.h"
#include "app/ui/coord/CategoryListItem.h"
#include "app/ui/coord/CategoryListLayout.h"
#include "app/ui/coord/CoordList.h"
#include "app/ui/coord/CoordListHeaderGroup.h"
#include "app/ui/coord/CoordListItem.h"
#include "app/ui/coord/CoordListLayout.h"
#include "app/ui/coord/CoordListLeftSideMenu.h"
#include "app/ui/coord/CoordListPartsTemplates.h"
#include "app/ui/coord/CoordListRightSideMenu.h"
#include "app/ui/coord/CoordListUsingItemGroup.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/coord/ThemeList.h"
#include "app/ui/filter/FilterCategoryList.h"
#include "app/ui/scroll/SwiperScrollRect.h"
#include "app/ui/widget/AvatarThumb.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExText.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/SpriteHolders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/LayoutGroupGrid.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

using Brivel::RectTransformExtension;
using Coord::UiEvent;
using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;

constexpr Color PanelColorOfCoordList{0.97f, 0.96f, 0.98f, 1};
constexpr Color ButtonColorOfCoordList{0.45f, 0.36f, 0.68f, 1};
constexpr Color TextColorOfCoordList{0.15f, 0.15f, 0.2f, 1};
constexpr Color TileColorOfCoordList{0.92f, 0.92f, 0.94f, 1};

// The cast is unchecked, so the object must have a RectTransform, as those made by CreateUI do.
Engine::RectTransform* RectOfCoordList(GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

// A child whose bottom-left corner sits at `at` from its parent's bottom-left corner.
GameObject* BoxOfCoordList(const char* name, Transform* parent, Vector2 at, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Engine::RectTransform* rect = RectOfCoordList(go);
    // With both anchors on one point the size delta is the real size, and a resize of the parent
    // moves nothing. For example, {16, 4} with size {718, 104} covers x 16 to 734 and y 4 to 108.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return go;
}

// A child placed by its centre under a centre anchor.
GameObject* PlacedOfCoordList(const char* name, Transform* parent, Vector2 at, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    // Anchors and pivot stay as CreateUI sets them, so only size and position are written here.
    // Offsets count from the parent's centre and can be negative: {-36, 22} is left of and above
    // the middle.
    RectOfCoordList(go)->SetSizeDelta(size);
    RectOfCoordList(go)->SetAnchoredPosition(at);
    return go;
}

// For layers that must follow the parent's rectangle, such as a label over its button or the
// pictures of a tile. It takes no size, since the parent decides it.
GameObject* StretchedOfCoordList(const char* name, Transform* parent) {
    GameObject* go = GameObject::CreateUI(name, parent);
    RectTransformExtension::Stretch(RectOfCoordList(go));
    return go;
}

// Raycasts are off unless asked for, so a decoration lying over a button does not swallow its
// presses. Pass true for the graphic that is to receive presses or drags, and for plates that must
// stop them from reaching what lies behind. T needs SetColor and SetRaycastTarget.
template <class T>
T* GraphicOfCoordList(GameObject* go, Color color, bool raycast = false) {
    auto* graphic = go->AddComponent<T>();
    graphic->SetColor(color);
    graphic->SetRaycastTarget(raycast);
    return graphic;
}

// The text goes through GraphicOfCoordList with raycasts off, so a press on a label reaches the
// button under it. Rich text is off so that angle brackets in a name appear as typed instead of
// being read as markup. T can be any text component with these setters; ExTmpText, ExText and
// NativeText are used below.
template <class T = ExTmpText>
T* LabelOfCoordList(GameObject* go, int fontSize, Color color = TextColorOfCoordList) {
    auto* text = GraphicOfCoordList<T>(go, color);
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetSupportRichText(false);
    return text;
}

// A button carrying `code`, labelled with `label`.
GameObject* EventButtonOfCoordList(GameObject* go, UiEvent code, const std::string& label, int fontSize = 20) {
    // The plate is also the press target, which is why its raycast is on. The event component gets
    // its button explicitly, and the label is a child on top that lets presses through. An empty
    // label is allowed, as the change-avatar button shows.
    GraphicOfCoordList<Engine::Image>(go, ButtonColorOfCoordList, true);
    auto* button = go->AddComponent<ExButton>();
    auto* event = go->AddComponent<CoordUIEvent>();
    event->eventType = code;
    event->button = Engine::ObjectRef<ExButton>(button);
    LabelOfCoordList(StretchedOfCoordList("label", go->transform()), fontSize, Color::white())->SetText(label);
    return go;
}

// The item tile of the grid and the header rows, `edge` square.
template <class T>
GameObject* BuildTileOfCoordList(Transform* parent, float edge) {
    GameObject* root = PlacedOfCoordList("Item", parent, {0, 0}, {edge, edge});
    auto* item = root->AddComponent<T>();
    Transform* at = root->transform();
    // The small parts are placed from the tile's centre by half the edge, so they keep to their
    // corners at any size. With edge 100, half is 50: the count box is centred at {16, -28} and
    // spans x -16 to 48 and y -48 to -8, ending 2 short of the right and bottom edges.
    const float half = edge / 2;
    item->bg = GraphicOfCoordList<ExImage>(StretchedOfCoordList("bg", at), TileColorOfCoordList);
    // The thumb starts with alpha 0, so an empty tile shows no white square before a picture is
    // set.
    item->thumb = GraphicOfCoordList<ExImage>(StretchedOfCoordList("thumb", at), {1, 1, 1, 0});
    item->color = GraphicOfCoordList<ExImage>(StretchedOfCoordList("color", at), Color::white());
    GameObject* main = StretchedOfCoordList("btnMain", at);
    // A fully transparent image draws nothing but still takes presses, giving the tile's button
    // the whole square. Most layers made after it lie over it with raycasts off and so do not
    // block it.
    GraphicOfCoordList<Engine::Image>(main, {0, 0, 0, 0}, true);
    item->btnMain = main->AddComponent<ExButton>();
    auto* frame = GraphicOfCoordList<ExImage>(StretchedOfCoordList("frame", at), {1, 0.45f, 0.6f, 1});
    frame->SetStrokeWidth(6);
    item->frame = frame;
    // A line of the count's font fits its box, or the text would be cut away.
    item->count = LabelOfCoordList(PlacedOfCoordList("count", at, {half - 34, -half + 22}, {64, 40}), 22);
    item->badge = GraphicOfCoordList<Engine::Image>(PlacedOfCoordList("badge", at, {-half + 14, half - 14}, {20, 20}),
                                                    {1, 0.3f, 0.4f, 1})
                      ->gameObject();
    item->disableImage = GraphicOfCoordList<Engine::Image>(StretchedOfCoordList("disable", at), {0, 0, 0, 0.45f})
                             ->gameObject();
    // The band is 20 narrower than the tile, leaving 10 free at each side: 80 wide on a tile of
    // edge 100.
    GameObject* rented = PlacedOfCoordList("rented", at, {0, 0}, {edge - 20, 36});
    GraphicOfCoordList<Engine::Image>(rented, {0.3f, 0.5f, 1, 1});
    LabelOfCoordList(StretchedOfCoordList("label", rented->transform()), 18, Color::white())->SetText("レンタル済み");
    item->rentedIcon = rented;
    GameObject* icon = PlacedOfCoordList("avatarIcon", at, {half - 22, half - 22}, {36, 36});
    auto* thumb = icon->AddComponent<AvatarThumb>();
    thumb->SetThumbImage(GraphicOfCoordList<ExRawImage>(StretchedOfCoordList("thumb", icon->transform()), Color::white()));
    item->avatarIcon = thumb;
    // Two further icons start hidden along the top from the left. Centres at 22 and 62 from the
    // left edge with a width of 32 give spans 6 to 38 and 46 to 78, a gap of 8. The order of
    // push_back makes index 0 the leftmost.
    for (int i = 0; i < 2; ++i) {
        GameObject* more = PlacedOfCoordList(i == 0 ? "avatarIcon1" : "avatarIcon2", at,
                                             {-half + 22 + 40.0f * static_cast<float>(i), half - 22}, {32, 32});
        more->SetActive(false);
        auto* extra = more->AddComponent<AvatarThumb>();
        extra->SetThumbImage(
            GraphicOfCoordList<ExRawImage>(StretchedOfCoordList("thumb", more->transform()), Color::white()));
        item->avatarIcons.push_back(extra);
    }
    return root;
}

// The root carries both the transparent press image and the button, so the whole 120 x 76 tab
// reacts and not just its letters. The position {0, 0} is only a start for the layout that uses
// this builder.
CategoryListItem* BuildTabOfCoordList(Transform* parent) {
    GameObject* root = PlacedOfCoordList("CategoryListItem", parent, {0, 0}, {120, 76});
    auto* tab = root->AddComponent<CategoryListItem>();
    GraphicOfCoordList<Engine::Image>(root, {0, 0, 0, 0}, true);
    tab->button = root->AddComponent<ExButton>();
    // The label leaves the tab's top strip to the badges.
    GameObject* label = StretchedOfCoordList("label", root->transform());
    // Lowers the top edge by 20 while the other three stay on the parent's, so the label is
    // centred in the lower 56 of the tab's 76.
    RectOfCoordList(label)->SetOffsetMax({0, -20});
    tab->label = LabelOfCoordList<ExText>(label, 26);
    // Only palette ids are set here; the label keeps the colour LabelOfCoordList gave it until
    // something applies one of them.
    tab->gray.id = "Text/Secondary";
    tab->black.id = "Text/Primary";
    // Dark letters on a pale plate.
    const auto badge = [&](const char* name, CategoryListItem::BadgeType type, Vector2 at, Color color,
                           const char* text) {
        GameObject* go = PlacedOfCoordList(name, root->transform(), at, {72, 34});
        // Mixes 15 percent of the letter colour with 85 percent white, so a component between 0
        // and 1 lands between 0.85 and 1 and the plate stays pale. The NEW red {0.78, 0.1, 0.25}
        // becomes about {0.97, 0.87, 0.89}.
        GraphicOfCoordList<Engine::Image>(go, {color.r * 0.15f + 0.85f, color.g * 0.15f + 0.85f, color.b * 0.15f + 0.85f, 1});
        LabelOfCoordList(StretchedOfCoordList("label", go->transform()), 20, color)->SetText(text);
        tab->badges.push_back({type, go});
    };
    // With a width of 72 and centres at -36 and 36 the two badges meet at the tab's middle without
    // overlapping, so a tab can show both at once.
    badge("newBadge", CategoryListItem::BadgeType::New, {-36, 22}, {0.78f, 0.1f, 0.25f, 1}, "NEW");
    badge("rentalBadge", CategoryListItem::BadgeType::Rental, {36, 22}, {0.1f, 0.3f, 0.75f, 1}, "RENT");
    return tab;
}

GameObject* BuildCategoryIconOfCoordList(Transform* parent) {
    GameObject* root = PlacedOfCoordList("CategoryIcon", parent, {0, 0}, {48, 64});
    GraphicOfCoordList<Engine::Image>(PlacedOfCoordList("Icon", root->transform(), {0, 0}, {32, 32}), Color::white());
    return root;
}

// The sprite table is loaded on the first call and kept for the rest of the program, so lists
// built later share it instead of loading again. It is const because several bars may hold it at
// the same time.
const std::shared_ptr<const CategorySpriteHolder>& CategoryIconsOfCoordList() {
    static const auto table = std::make_shared<const CategorySpriteHolder>(CategorySpriteHolder::Load());
    return table;
}

void BuildCategoryBarOfCoordList(CoordList& view, Transform* panel) {
    GameObject* barObject = BoxOfCoordList("categoryLayout", panel, {0, CoordListTemplate::PanelHeight - CoordListTemplate::TabBarHeight},
                                           {750, CoordListTemplate::TabBarHeight});
    GraphicOfCoordList<Engine::Image>(barObject, Color::white(), true);
    barObject->AddComponent<Engine::RectMask2D>();
    auto* scroll = barObject->AddComponent<Engine::ScrollRect>();
    // The bar scrolls sideways only, and the mask on the same object cuts off tabs that run past
    // its 750 width. The white image takes drags that start between tabs.
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    GameObject* content = GameObject::CreateUI("itemParent", barObject->transform());
    Engine::RectTransform* contentRect = RectOfCoordList(content);
    // The content hangs on the bar's left edge at the bar's full height. With its pivot on the
    // left, a larger width grows to the right and the first tab stays put; 750, the width of the
    // viewport, is just the starting value.
    contentRect->SetAnchorMin({0, 0});
    contentRect->SetAnchorMax({0, 1});
    contentRect->SetPivot({0, 0.5f});
    contentRect->SetSizeDelta({750, 0});
    scroll->SetViewport(RectOfCoordList(barObject));
    scroll->SetContent(contentRect);
    auto* bar = barObject->AddComponent<CategoryListLayout>();
    bar->itemParent = contentRect;
    // The selection frame is made before any tab exists under the same content, so tabs added
    // later are drawn over it and it scrolls along with them. Its anchor on the left edge keeps
    // its x independent of the content's width.
    GameObject* frame = GameObject::CreateUI("select", content->transform());
    Engine::RectTransform* frameRect = RectOfCoordList(frame);
    frameRect->SetAnchorMin({0, 0.5f});
    frameRect->SetAnchorMax({0, 0.5f});
    frameRect->SetSizeDelta({120, 56});
    GraphicOfCoordList<Engine::Image>(frame, {1, 0.93f, 0.95f, 1});
    bar->select = frameRect;
    // These hold builder functions, so no tab or icon is created here.
    bar->itemPrefab = Engine::Template<CategoryListItem>(&BuildTabOfCoordList);
    bar->categoryIconPrefab = Engine::Template<GameObject>(&BuildCategoryIconOfCoordList);
    bar->iconSpriteHolder = CategoryIconsOfCoordList();
    view.categoryLayout = bar;
    // The category hint points at the middle of the bar's top edge: its bubble, wider than a tab,
    // stays on the screen above the bar.
    GameObject* tabHint = GameObject::CreateUI("categoryTabPos", barObject->transform());
    Engine::RectTransform* tabHintRect = RectOfCoordList(tabHint);
    tabHintRect->SetAnchorMin({0.5f, 1});
    tabHintRect->SetAnchorMax({0.5f, 1});
    tabHintRect->SetPivot({0.5f, 0.5f});
    tabHintRect->SetSizeDelta({0, 0});
    tabHintRect->SetAnchoredPosition({0, 0});
    view.categoryTabPos = tabHintRect;
}

void BuildGridOfCoordList(CoordList& view, Transform* panel) {
    // The grid takes what the category bar leaves of the panel; the two heights add up to
    // PanelHeight, and a change of TabBarHeight moves both.
    const float height = CoordListTemplate::PanelHeight - CoordListTemplate::TabBarHeight;
    GameObject* gridObject = BoxOfCoordList("listLayout", panel, {0, 0}, {750, height});
    // Invisible, but it lets a drag that begins in a gap between cells scroll the list.
    GraphicOfCoordList<Engine::Image>(gridObject, {0, 0, 0, 0}, true);
    gridObject->AddComponent<Engine::RectMask2D>();
    auto* scroll = gridObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    GameObject* content = GameObject::CreateUI("content", gridObject->transform());
    // The content is pinned to the viewport's top and follows its width, so added height extends
    // downwards and the first row keeps its place. It starts exactly as tall as the viewport, with
    // nothing to scroll.
    RectTransformExtension::TopStretch(RectOfCoordList(content), {0.5f, 1}, height);
    scroll->SetViewport(RectOfCoordList(gridObject));
    scroll->SetContent(RectOfCoordList(content));
    auto* grid = content->AddComponent<Brivel::UI::LayoutGroupGrid>();
    grid->spacing = CoordListTemplate::CellSpacing;
    grid->spacing2 = CoordListTemplate::CellSpacing;
    // The top padding is an int, so a fraction in PaddingTopDefault would be dropped. The view
    // keeps this grid in layoutGroupGrid.
    grid->padding.top = static_cast<int>(CoordList::PaddingTopDefault);
    grid->padding.bottom = 16;
    auto* layout = gridObject->AddComponent<CoordListLayout>();
    // A template builder receives only the parent, so the lambda fixes the cell edge. The same
    // tile function serves the header rows with another component type and edge 100.
    layout->itemPrefab = Engine::Template<CoordListItem>(
        [](Transform* parent) { return BuildTileOfCoordList<CoordListItem>(parent, CoordListTemplate::CellSize); });
    view.listLayout = layout;
    view.layoutGroupGrid = grid;
    // The item-select hint points into the grid from the middle of its top edge, so that its
    // bubble, wider than a cell, stays on the screen.
    GameObject* selectHint = GameObject::CreateUI("itemSelectTutorialPos", gridObject->transform());
    Engine::RectTransform* selectHintRect = RectOfCoordList(selectHint);
    selectHintRect->SetAnchorMin({0.5f, 1});
    selectHintRect->SetAnchorMax({0.5f, 1});
    selectHintRect->SetPivot({0.5f, 0.5f});
    selectHintRect->SetSizeDelta({0, 0});
    selectHintRect->SetAnchoredPosition({0, -40});
    view.itemSelectTutorialPos = selectHintRect;

    // The header rows ride at the top of the grid's content, above the first row of cells.
    GameObject* header = GameObject::CreateUI("coordListHeaderGroup", content->transform());
    RectTransformExtension::TopStretch(RectOfCoordList(header), {0.5f, 1}, 0);
    auto* group = header->AddComponent<CoordListHeaderGroup>();
    // Makes one captioned strip, 150 high, and returns it with the rectangle its tiles go into.
    // The caption takes y 112 to 144 and the tile area y 4 to 108, which holds tiles of edge 100;
    // 718 is 750 less 16 at either side. Both strips start at the header's top edge, since nothing
    // here stacks them.
    const auto row = [&](const char* name, const char* caption) {
        GameObject* go = GameObject::CreateUI(name, header->transform());
        RectTransformExtension::TopStretch(RectOfCoordList(go), {0.5f, 1}, 150);
        GraphicOfCoordList<Engine::Image>(go, {0.99f, 0.93f, 0.95f, 1});
        LabelOfCoordList(BoxOfCoordList("caption", go->transform(), {16, 112}, {400, 32}), 20)->SetText(caption);
        GameObject* root = BoxOfCoordList("root", go->transform(), {16, 4}, {718, 104});
        auto* rootRect = RectOfCoordList(root);
        return std::pair<GameObject*, Engine::RectTransform*>(go, rootRect);
    };
    const auto [rental, rentalRoot] = row("rental", "RENT");
    auto* rentalGroup = rental->AddComponent<CoordListRentalItemGroup>();
    rentalGroup->rentalItemRoot = rentalRoot;
    rentalGroup->rentalItem =
        Engine::Template<Item>([](Transform* parent) { return BuildTileOfCoordList<Item>(parent, 100); });
    const auto [usingRow, usingRoot] = row("using", "使用アイテム");
    auto* usingGroup = usingRow->AddComponent<CoordListUsingItemGroup>();
    usingGroup->usingItemRoot = usingRoot;
    usingGroup->itemPrefab =
        Engine::Template<Item>([](Transform* parent) { return BuildTileOfCoordList<Item>(parent, 100); });
    // Pairs each content type with the whole strip, caption included, so that switching a strip
    // off hides its caption too.
    group->contents = {{CoordListHeaderGroup::ContentType::Rental, rental},
                       {CoordListHeaderGroup::ContentType::Using, usingRow}};
    view.coordListHeaderGroup = group;

    // In the grid's place, hidden until the theme tab is chosen.
    ThemeList* themes = Engine::Template<ThemeList>::Load(ThemeList::TemplatePath).Instantiate(panel);
    GameObject* theme = themes->gameObject();
    theme->SetName("themeLayout");
    // Whatever rectangle the loaded template came with is replaced by the grid's: the same corner,
    // 750 wide and the same height. Anchors and pivot are set before size and position because
    // those two are read relative to them.
    Engine::RectTransform* themeRect = RectOfCoordList(theme);
    themeRect->SetAnchorMin({0, 0});
    themeRect->SetAnchorMax({0, 0});
    themeRect->SetPivot({0, 0});
    themeRect->SetSizeDelta({750, height});
    themeRect->SetAnchoredPosition({0, 0});
    theme->SetActive(false);
    view.themeLayout = themes;
}

// The label runs from x 6 to 130 and the icon holder from 130 to 170, filling the button to its
// right edge. The two kinds of label share one box, so the text stands in the same spot whichever
// of them carries it.
PullDownButton* PullDownOfCoordList(const char* name, Transform* parent, float x) {
    GameObject* go = BoxOfCoordList(name, parent, {x, 14}, {170, 60});
    GraphicOfCoordList<Engine::Image>(go, Color::white(), true);
    auto* button = go->AddComponent<PullDownButton>();
    button->button = go->AddComponent<ExButton>();
    GameObject* holder = BoxOfCoordList("iconHolder", go->transform(), {130, 10}, {40, 40});
    button->icon = GraphicOfCoordList<ExImage>(PlacedOfCoordList("icon", holder->transform(), {0, 0}, {28, 28}),
                                               TextColorOfCoordList);
    button->label = LabelOfCoordList(BoxOfCoordList("label", go->transform(), {6, 0}, {124, 60}), 18);
    button->nativeLabel =
        LabelOfCoordList<Brivel::UI::NativeText>(BoxOfCoordList("nativeLabel", go->transform(), {6, 0}, {124, 60}), 18);
    return button;
}

void BuildFilterBarOfCoordList(CoordList& view, Transform* panel) {
    // The bar lies directly under the category bar and covers the top strip of the grid, which
    // reaches up to the same height. It is built after the grid to be drawn over it, and its
    // raycast keeps presses on the strip from reaching the cells beneath.
    const float top = CoordListTemplate::PanelHeight - CoordListTemplate::TabBarHeight;
    GameObject* row = BoxOfCoordList("filterCategoryList", panel, {0, top - CoordList::FilterBarHeight},
                                     {750, CoordList::FilterBarHeight});
    GraphicOfCoordList<Engine::Image>(row, {0.93f, 0.92f, 0.95f, 1}, true);
    auto* bar = row->AddComponent<Filter::FilterCategoryList>();
    // Steps of 180 with a width of 170 leave 10 between neighbours.
    bar->sortBtn = PullDownOfCoordList("sort", row->transform(), 16);
    bar->rarityBtn = PullDownOfCoordList("rarity", row->transform(), 196);
    bar->searchBtn = PullDownOfCoordList("search", row->transform(), 376);
    bar->filterBtn = PullDownOfCoordList("filter", row->transform(), 556);
    GameObject* clear = BoxOfCoordList("clear", row->transform(), {620, 14}, {114, 60});
    GraphicOfCoordList<Engine::Image>(clear, ButtonColorOfCoordList, true);
    // This button has no CoordUIEvent, so it sends no editor code; the filter bar gets it as a
    // plain ExButton.
    bar->clearBtn = clear->AddComponent<ExButton>();
    LabelOfCoordList(StretchedOfCoordList("label", clear->transform()), 20, Color::white())->SetText("クリア");
    view.filterCategoryList = bar;
}

// The three type tabs over the top edge of the panel, with the selector under the chosen one.
void BuildTypeTabsOfCoordList(CoordList& view, Transform* root) {
    const float y = CoordListTemplate::PanelHeight;
    GameObject* tabs = BoxOfCoordList("typeTabs", root, {0, y}, {750, 72});
    GraphicOfCoordList<Engine::Image>(tabs, {1, 1, 1, 0.9f});
    // Builds one tab, writes its text component into the view's field through `label`, and returns
    // the rectangle. The transparent image makes the full 150 x 64 area pressable.
    const auto tab = [&](const char* name, UiEvent code, const char* text, float x,
                         Engine::ObjectRef<ExTmpText>& label) {
        GameObject* go = BoxOfCoordList(name, tabs->transform(), {x, 4}, {150, 64});
        GraphicOfCoordList<Engine::Image>(go, {0, 0, 0, 0}, true);
        auto* button = go->AddComponent<ExButton>();
        auto* event = go->AddComponent<CoordUIEvent>();
        event->eventType = code;
        event->button = Engine::ObjectRef<ExButton>(button);
        label = LabelOfCoordList(StretchedOfCoordList("label", go->transform()), 26);
        label->SetText(text);
        // Moves the pivot to the bottom middle and shifts the position by half the width, so the
        // tab stays where it was: for x 16 the pivot is at 91 and the tab still covers 16 to 166.
        // The selector has the same parent and pivot, so a tab's x can be used for it unchanged.
        RectOfCoordList(go)->SetPivot({0.5f, 0});
        RectOfCoordList(go)->SetAnchoredPosition({x + 75, 4});
        return RectOfCoordList(go);
    };
    view.avatarBtn = tab("avatarBtn", UiEvent::CategoryAvatar, "GLIMM", 16, view.avatarTabLabel);
    view.roomBtn = tab("roomBtn", UiEvent::CategoryRoom, "ルーム", 176, view.roomTabLabel);
    view.themeBtn = tab("themeBtn", UiEvent::CategoryTheme, "テーマ", 336, view.themeTabLabel);
    // The same object as roomBtn under a second field, so hiding one hides the other.
    view.tabScene = view.roomBtn->gameObject();
    GameObject* selector = BoxOfCoordList("selector", tabs->transform(), {16, 0}, {190, 6});
    RectOfCoordList(selector)->SetPivot({0.5f, 0});
    // 91 is the pivot x of the first tab, 16 + 75, so the selector starts under avatarBtn. If that
    // tab moves, this number must move with it.
    RectOfCoordList(selector)->SetAnchoredPosition({91, 0});
    GraphicOfCoordList<Engine::Image>(selector, {1, 0.45f, 0.6f, 1});
    view.selector = RectOfCoordList(selector);
    view.tabTextSelectedPalette.id = "Text/Primary";
    view.tabTextDeselectedPalette.id = "Text/Secondary";

    GameObject* filter = BoxOfCoordList("filterBtn", tabs->transform(), {640, 8}, {94, 56});
    GraphicOfCoordList<Engine::Image>(filter, ButtonColorOfCoordList, true);
    view.filterBtn = filter->AddComponent<ExButton>();
    LabelOfCoordList(StretchedOfCoordList("label", filter->transform()), 20, Color::white())->SetText("絞込");
    // Sits exactly in the button's top right corner: 78 + 16 is its width of 94, and 40 + 16 its
    // height of 56.
    GameObject* on = BoxOfCoordList("filterOn", filter->transform(), {78, 40}, {16, 16});
    GraphicOfCoordList<Engine::Image>(on, {1, 0.3f, 0.4f, 1});
    view.filterOn = on;
}

// The editor's buttons in a row over the picture, just above the type tabs, low enough that a
// full worn-item column fits over them. The change-avatar and adjust buttons stand right of the
// middle: their hint bubbles, wider than half the screen and pushed left of the button, stay on it.
void BuildButtonsOfCoordList(CoordList& view, Transform* root) {
    const float y = CoordListTemplate::ButtonRowY;
    // Every button of the row goes through here and shares y, height and font size, so only x,
    // width, code and text vary. Neighbours 96 apart with a width of 90 leave a gap of 6, as at 8,
    // 104 and 200, and the last one ends at 742.
    const auto at = [&](const char* name, float x, float width, UiEvent code, const char* label) {
        return EventButtonOfCoordList(BoxOfCoordList(name, root, {x, y}, {width, CoordListTemplate::ButtonRowHeight}),
                                      code, label, 18);
    };
    view.menuButton = at("menuButton", 8, 90, UiEvent::MainMenu, "メニュー");
    // The view keeps no reference to this button or the next; they act only through their event
    // codes.
    at("itemReset", 104, 90, UiEvent::ItemReset, "リセット");
    at("openUsingItemList", 200, 90, UiEvent::OpenUsingItemList, "使用中");
    // The empty label leaves the plate free for the avatar's picture, which is centred on it.
    GameObject* change = at("avatarChangeBtn", 460, 90, UiEvent::ChangeAvatar, "");
    GameObject* thumb = PlacedOfCoordList("avatarThumb", change->transform(), {0, 0}, {48, 48});
    auto* avatarThumb = thumb->AddComponent<AvatarThumb>();
    avatarThumb->SetThumbImage(
        GraphicOfCoordList<ExRawImage>(StretchedOfCoordList("thumb", thumb->transform()), Color::white()));
    view.avatarThumb = avatarThumb;
    view.avatarChangeBtn = change;
    view.changeAvatarTutorialPos = RectOfCoordList(change);
    // The three buttons made here stand on the same spot and send the same code, so only one can
    // be of use at a time, and the view holds each to tell them apart. The small mark sits 2
    // inside the top and right edges and starts hidden.
    const auto adjust = [&](const char* name, const char* label) {
        GameObject* go = at(name, 320, 90, UiEvent::Adjust, label);
        GameObject* check = BoxOfCoordList("Check", go->transform(), {72, CoordListTemplate::ButtonRowHeight - 18}, {16, 16});
        GraphicOfCoordList<Engine::Image>(check, {1, 0.3f, 0.4f, 1});
        check->SetActive(false);
        return go;
    };
    view.adjustBtn = adjust("adjustBtn", "調整");
    view.headRotateBtn = adjust("headRotateBtn", "傾き");
    view.brightnessBtn = adjust("brightnessBtn", "明るさ");
    // Taken from adjustBtn, but right for the other two as well, since they share its place.
    view.translateButtonPos = RectOfCoordList(view.adjustBtn.Get());
    GameObject* finish = at("finishButton", 556, 90, UiEvent::MenuConfirm, "完了");
    view.finishButtonPos = RectOfCoordList(finish);
    view.closeButton = at("closeButton", 652, 90, UiEvent::Close, "閉じる");
}

// The worn-item column hangs from the screen's top left with its category label just above the
// edge, where the background's move for the theme list brings it in; the undo, redo and display
// switches stand at the right above the button row.
void BuildSideMenusOfCoordList(CoordList& view, Transform* root) {
    CoordListLeftSideMenu* left =
        Engine::Template<CoordListLeftSideMenu>::Load(CoordListLeftSideMenu::TemplatePath).Instantiate(root);
    left->gameObject()->SetName("leftSideMenu");
    // The position is set after Instantiate because the template builds the column with a place of
    // its own; the name is replaced for the same reason.
    RectOfCoordList(left->gameObject())->SetAnchoredPosition({0, CoordListTemplate::SideLabelHeight});
    view.leftSideMenu = left;
    // The column's own rectangle, its point in the column's right part halfway down: the
    // accessory bubble, which opens right of it, keeps clear of the screen's top and right edges.
    GameObject* accessory =
        StretchedOfCoordList("accessoryListPos", left->equipListScrollRect->transform());
    // The rectangle is stretched, so setting the position to zero after the pivot change keeps it
    // filling the column; only the point it reports moves, to 85 percent of the width and half the
    // height.
    RectOfCoordList(accessory)->SetPivot({0.85f, 0.5f});
    RectOfCoordList(accessory)->SetAnchoredPosition({0, 0});
    view.accessoryListPos = RectOfCoordList(accessory);

    CoordListRightSideMenu* right =
        Engine::Template<CoordListRightSideMenu>::Load(CoordListRightSideMenu::TemplatePath).Instantiate(root);
    right->gameObject()->SetName("rightSideMenu");
    Engine::RectTransform* rightRect = RectOfCoordList(right->gameObject());
    // Subtracting the menu's own width puts its right edge at 750, so the size must already be set
    // by the template. RightMenuTop counts from the bottom of a 1334 high screen, while the offset
    // counts down from the top: a top of 500 would give -834.
    rightRect->SetAnchoredPosition({750 - rightRect->sizeDelta().x, -(1334 - CoordListTemplate::RightMenuTop)});
    view.rightSideMenu = right;
}

void BuildCaptionsOfCoordList(CoordList& view, Transform* root) {
    // The item name covers 292 to 352 above the panel and the avatar name starts at 360, 8 higher,
    // so both can show together. Each plate has a CanvasGroup, which lets plate and text fade as
    // one. Raycasts are off on both, so they do not block what lies behind them.
    GameObject* bar = BoxOfCoordList("itemNameBar", root, {0, CoordListTemplate::PanelHeight + 292}, {750, 60});
    GraphicOfCoordList<Engine::Image>(bar, {0.15f, 0.15f, 0.2f, 0.8f});
    view.itemNameBar = bar->AddComponent<Engine::CanvasGroup>();
    view.itemName = LabelOfCoordList(StretchedOfCoordList("itemName", bar->transform()), 26, Color::white());
    GameObject* name = BoxOfCoordList("avatarNameRoot", root, {175, CoordListTemplate::PanelHeight + 360}, {400, 60});
    GraphicOfCoordList<Engine::Image>(name, {0.15f, 0.15f, 0.2f, 0.8f});
    view.avatarNameRoot = name->AddComponent<Engine::CanvasGroup>();
    view.avatarName =
        LabelOfCoordList<Brivel::UI::NativeText>(StretchedOfCoordList("avatarName", name->transform()), 26, Color::white());
}

}  // namespace

CoordList* CoordListTemplate::Build(Transform* parent) {
    // Must come first: the theme list and both side menus are loaded by path further down, and
    // their templates have to be registered by then. A path that is already taken keeps its
    // template, so building the list again changes nothing there.
    CoordListPartsTemplates::Register();
    GameObject* root = GameObject::CreateUI("CoordList", parent);
    RectTransformExtension::Stretch(RectOfCoordList(root));
    auto* view = root->AddComponent<CoordList>();
    // The background sits behind the panel's parts, so that moving it leaves them in place.
    GameObject* background = BoxOfCoordList("bg", root->transform(), {0, 0}, {750, PanelHeight});
    GraphicOfCoordList<Engine::Image>(background, PanelColorOfCoordList, true);
    view->bg = RectOfCoordList(background);
    GameObject* panel = BoxOfCoordList("panel", root->transform(), {0, 0}, {750, PanelHeight});
    // The grid goes first because the filter bar overlaps its top strip and has to lie over it.
    // The remaining parts hang on the root instead of the panel, so hiding the panel would leave
    // the tabs, buttons and captions in view.
    BuildGridOfCoordList(*view, panel->transform());
    BuildFilterBarOfCoordList(*view, panel->transform());
    BuildCategoryBarOfCoordList(*view, panel->transform());
    BuildTypeTabsOfCoordList(*view, root->transform());
    BuildButtonsOfCoordList(*view, root->transform());
    BuildSideMenusOfCoordList(*view, root->transform());
    BuildCaptionsOfCoordList(*view, root->transform());
    return view;
}

}  // namespace Tamsine::UI
