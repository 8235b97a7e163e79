/*
 * Builds in code the object trees for the left column, its rows, the right button menu and the
 * theme list, and registers a builder for each under its template path. Each builder creates game
 * objects, adds components and fills in the component's public references, so a field a component
 * reads must be wired here. Small helpers place the objects, give them graphics and make labels
 * and buttons. Register is the entry point and can be called again, since a path that is already
 * registered is left alone. The theme list's cells have no path; their builders are handed to the
 * list directly.
 */
#include "app/ui/coord/CoordListPartsTemplates.h"

#include <string>

#include "app/coord/UiEvent.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordEquipListItem.h"
#include "app/ui/coord/CoordListLeftSideMenu.h"
#include "app/ui/coord/CoordListRightSideMenu.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/coord/ThemeList.h"
#include "app/ui/coord/ThemeListItems.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/scroll/SwiperButton.h"
#include "app/ui/scroll/SwiperItem.h"
#include "app/ui/scroll/SwiperScrollRect.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/figma/FigmaImage.h"
#include "framework/figma/FillColorSetter.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

namespace Tamsine::UI {

namespace {

using Coord::UiEvent;

// The alpha of 0.85 lets what lies behind the category label and the row area show through a
// little.
constexpr Engine::Color AreaColorOfSideMenus{1, 1, 1, 0.85f};
constexpr Engine::Color SlotColorOfSideMenus{0.9f, 0.88f, 0.93f, 1};
constexpr Engine::Color HandleColorOfSideMenus{0.6f, 0.56f, 0.68f, 1};
constexpr Engine::Color TextColorOfSideMenus{0.15f, 0.15f, 0.2f, 1};
constexpr float ThemeListWidth = 750;

Engine::RectTransform* RectOfSideMenus(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

// A child hung from its parent's top-left corner, `at` measured from there (y down).
Engine::GameObject* TopLeftOfSideMenus(const char* name, Engine::Transform* parent, Engine::Vector2 at,
                                       Engine::Vector2 size) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Engine::RectTransform* rect = RectOfSideMenus(go);
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta(size);
    // Local y grows upwards, so the downward offset is negated: {8, 96} becomes {8, -96}. The
    // position is relative to the anchors and pivot set above, so changing those moves every
    // object placed this way.
    rect->SetAnchoredPosition({at.x, -at.y});
    return go;
}

Engine::GameObject* StretchedOfSideMenus(const char* name, Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::Stretch(RectOfSideMenus(go));
    return go;
}

// Touches are off unless asked for, so decoration such as icons, labels and row backgrounds does
// not catch a press meant for the button or scroll area beneath it. Anything that must be pressed
// or dragged has to pass true.
template <class T>
T* GraphicOfSideMenus(Engine::GameObject* go, Engine::Color color, bool takesTouches = false) {
    auto* graphic = go->AddComponent<T>();
    graphic->SetColor(color);
    graphic->SetRaycastTarget(takesTouches);
    return graphic;
}

// The text takes no touches, so it can lie over a button. The alignment and rich text set here are
// only starting values that several callers change afterwards.
ExTmpText* LabelOfSideMenus(Engine::GameObject* go, int fontSize, Engine::Color color = TextColorOfSideMenus) {
    auto* text = GraphicOfSideMenus<ExTmpText>(go, color);
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetSupportRichText(true);
    text->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    return text;
}

// A button whose fill follows a palette entry, carrying `code`, labelled `text`.
ExButton* EventButtonOfSideMenus(Engine::Transform* parent, const char* name, UiEvent code, const char* text,
                                 Engine::Vector2 at, const std::string& paletteId) {
    Engine::GameObject* go = TopLeftOfSideMenus(name, parent, at, {112, 80});
    // This fill is the button's touch area. White is just the starting colour; the setter on the
    // next line ties it to the palette.
    GraphicOfSideMenus<Brivel::Figma::FigmaImage>(go, Engine::Color::white(), true);
    go->AddComponent<Brivel::Figma::FillColorSetter>()->SetPaletteId(paletteId);
    auto* button = go->AddComponent<ExButton>();
    auto* event = go->AddComponent<CoordUIEvent>();
    event->eventType = code;
    // The event component gets its button explicitly, so the code and the press it belongs to stay
    // on the same object.
    event->button = Engine::ObjectRef<ExButton>(button);
    LabelOfSideMenus(StretchedOfSideMenus("label", go->transform()), 26)->SetText(text);
    return button;
}

// The root is what the column's layout group positions, and everything visible hangs under
// animationRoot. A row can therefore be animated inside its place without working against the
// layout.
CoordEquipListItem* BuildEquipListItem(Engine::Transform* parent) {
    const float size = CoordListLeftSideMenu::RowSize;
    Engine::GameObject* root = TopLeftOfSideMenus("CoordEquipListItem", parent, {0, 0}, {size, size});
    // Centred, so that the moving part rests at local y 0.
    RectOfSideMenus(root)->SetPivot({0.5f, 0.5f});
    auto* row = root->AddComponent<CoordEquipListItem>();
    Engine::GameObject* moving = StretchedOfSideMenus("animationRoot", root->transform());
    row->animationRoot = Engine::ObjectRef<Engine::RectTransform>(RectOfSideMenus(moving));
    // The canvas group sits on the moving part and so covers the slot, the tile and the handle
    // together. When PushOut turns off its raycasts, the handle stops taking touches too.
    row->canvasGroup = Engine::ObjectRef<Engine::CanvasGroup>(moving->AddComponent<Engine::CanvasGroup>());
    Engine::GameObject* empty = StretchedOfSideMenus("none", moving->transform());
    GraphicOfSideMenus<Engine::Image>(empty, SlotColorOfSideMenus);
    row->none = empty;
    Engine::GameObject* tileRoot = Engine::GameObject::CreateUI("itemRoot", moving->transform());
    RectOfSideMenus(tileRoot)->SetSizeDelta({90, 90});
    row->itemRoot = Engine::ObjectRef<Engine::Transform>(tileRoot->transform());
    row->itemPrefab = Engine::Template<Item>::Load(PartsTemplates::PathOf("Item"));
    // With a row size of 120 the handle starts at x 104 and is 16 wide, flush with the right edge.
    // It is 60 high from y 30, which leaves 30 above and below.
    Engine::GameObject* handle = TopLeftOfSideMenus("handle", moving->transform(), {size - 16, 30}, {16, 60});
    GraphicOfSideMenus<Engine::Image>(handle, HandleColorOfSideMenus, true);
    auto* swiperButton = handle->AddComponent<SwiperButton>();
    row->button = Engine::ObjectRef<SwiperButton>(swiperButton);
    auto* swiper = root->AddComponent<SwiperItem>();
    // The row and its swiper share the one handle button, while the swiper itself sits on the
    // root, so the whole row is the item being moved and not just the handle.
    swiper->button = Engine::ObjectRef<SwiperButton>(swiperButton);
    row->swiperItem = Engine::ObjectRef<SwiperItem>(swiper);
    return row;
}

CoordListLeftSideMenu* BuildLeftSideMenu(Engine::Transform* parent) {
    // Room for five rows: 120 * 5 + 8 * 4 + 8 * 2 = 648. This is only the starting height;
    // SetScrollHeight resizes the view whenever a list is set.
    const float rows = CoordListLeftSideMenu::RowSize * 5 + CoordListLeftSideMenu::RowSpacing * 4 +
                       CoordListLeftSideMenu::RowPadding * 2;
    // One row plus padding on both sides, 120 + 16 = 136. OnHide moves the area left by exactly
    // this width.
    const float areaWidth = CoordListLeftSideMenu::RowSize + 2 * CoordListLeftSideMenu::RowPadding;
    Engine::GameObject* root = TopLeftOfSideMenus("CoordListLeftSideMenu", parent, {0, 0}, {areaWidth + 60, rows + 60});
    auto* menu = root->AddComponent<CoordListLeftSideMenu>();
    Engine::GameObject* area = TopLeftOfSideMenus("leftArea", root->transform(), {0, 0}, {areaWidth, rows + 60});
    menu->leftArea = Engine::ObjectRef<Engine::RectTransform>(RectOfSideMenus(area));

    // The label takes y 4 to 56, inside the 60 kept free above the row view.
    Engine::GameObject* label = TopLeftOfSideMenus("categoryLabel", area->transform(), {8, 4}, {areaWidth, 52});
    GraphicOfSideMenus<Engine::Image>(label, AreaColorOfSideMenus);
    auto* labelFit = label->AddComponent<Engine::ContentSizeFitter>();
    // The label grows and shrinks with its text and can become wider than the area. LabelExcess
    // measures that overhang, and SetCategoryText forces a rebuild so that this width is up to
    // date.
    labelFit->SetHorizontalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* labelGroup = label->AddComponent<Engine::VerticalLayoutGroup>();
    labelGroup->SetPadding({12, 12, 4, 4});
    labelGroup->SetChildControlWidth(true);
    labelGroup->SetChildControlHeight(true);
    menu->categoryLabel = Engine::ObjectRef<Engine::RectTransform>(RectOfSideMenus(label));
    menu->categoryText = Engine::ObjectRef<ExTmpText>(LabelOfSideMenus(Engine::GameObject::CreateUI("categoryText", label->transform()), 26));
    menu->categoryText->SetAlignment(Engine::TextAnchor::MiddleLeft);
    // A long name stays on one line and widens the label instead of wrapping.
    menu->categoryText->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    // Starts hidden; SetCategoryLabel(true) shows it.
    label->SetActive(false);

    Engine::GameObject* view = TopLeftOfSideMenus("equipListScrollRect", area->transform(), {0, 60}, {areaWidth, rows});
    // The background takes touches, so a drag can also start in the gaps between rows.
    GraphicOfSideMenus<Engine::Image>(view, AreaColorOfSideMenus, true);
    Engine::GameObject* content = Engine::GameObject::CreateUI("content", view->transform());
    Engine::RectTransform* contentRect = RectOfSideMenus(content);
    // Tied to the view's top edge across its full width, with the pivot at the top, so the content
    // grows downwards as rows are added.
    contentRect->SetAnchorMin({0, 1});
    contentRect->SetAnchorMax({1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({0, rows});
    auto* group = content->AddComponent<Engine::VerticalLayoutGroup>();
    // The layout group takes whole numbers, so a fractional RowPadding would lose its fraction
    // here. SetScrollHeight reads the padding back from the group and would follow the cut value.
    const int padding = static_cast<int>(CoordListLeftSideMenu::RowPadding);
    group->SetPadding({padding, padding, padding, padding});
    group->SetSpacing(CoordListLeftSideMenu::RowSpacing);
    // The group only places the rows. With control and forced expansion off, they keep their own
    // 120 by 120 and are not spread out to fill spare height.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = view->AddComponent<SwiperScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetContent(contentRect);
    menu->equipListScrollRect = Engine::ObjectRef<SwiperScrollRect>(scroll);
    // The row is found by its path, so the column uses whatever template is registered there,
    // which need not be BuildEquipListItem if the path was taken first.
    menu->coordEquipListItemPrefab =
        Engine::Template<CoordEquipListItem>::Load(CoordListLeftSideMenu::RowTemplatePath);

    // The button is a child of the area but lies just outside its right edge, at x 136. When the
    // area slides left by 136, the button comes to rest at x 0 of the root and can still be
    // pressed to bring the column back.
    Engine::GameObject* hide = TopLeftOfSideMenus("hideBtn", area->transform(), {areaWidth, 60}, {48, 96});
    GraphicOfSideMenus<Engine::Image>(hide, HandleColorOfSideMenus, true);
    menu->hideBtn = Engine::ObjectRef<ExButton>(hide->AddComponent<ExButton>());
    Engine::GameObject* icon = Engine::GameObject::CreateUI("hideIcon", hide->transform());
    RectOfSideMenus(icon)->SetSizeDelta({40, 40});
    auto* arrow = LabelOfSideMenus(icon, 30, Engine::Color::white());
    // The arrow is a bare "<", which rich text could take for the start of a tag. OnHide turns the
    // icon by 180 degrees, so it points the other way while the column is hidden.
    arrow->SetSupportRichText(false);
    arrow->SetText("<");
    menu->hideIcon = Engine::ObjectRef<Engine::RectTransform>(RectOfSideMenus(icon));

    Engine::GameObject* none = TopLeftOfSideMenus("nonePrefab", root->transform(), {0, 0}, {areaWidth, 40});
    menu->nonePrefab = none;
    return menu;
}

CoordListRightSideMenu* BuildRightSideMenu(Engine::Transform* parent) {
    // Buttons of 112 by 80 stand 88 apart, at y 8, 96, 184, 272 and 360. The caption ends at 444 +
    // 36 = 480, and a margin of 8 gives the height of 488; the width is 112 + 2 * 8 = 128.
    Engine::GameObject* root = TopLeftOfSideMenus("CoordListRightSideMenu", parent, {0, 0}, {128, 488});
    auto* menu = root->AddComponent<CoordListRightSideMenu>();
    menu->sideMenuEnablePalette.id = "Background/Base";
    menu->sideMenuDisablePalette.id = "Line/Separator";
    menu->lightBtnBgAtLightPalette.id = "Text/Primary";
    menu->lightBtnBgAtDarkPalette.id = "Background/Base";
    menu->lightBtnIconAtLightPalette.id = "Background/Base";
    menu->lightBtnIconAtDarkPalette.id = "Text/Primary";
    Engine::Transform* at = root->transform();
    // Both history buttons start with the same palette entry as sideMenuDisablePalette.
    menu->prevBtn = Engine::ObjectRef<ExButton>(
        EventButtonOfSideMenus(at, "prevBtn", UiEvent::HistoryPrev, "もどす", {8, 8}, "Line/Separator"));
    menu->nextBtn = Engine::ObjectRef<ExButton>(
        EventButtonOfSideMenus(at, "nextBtn", UiEvent::HistoryNext, "すすむ", {8, 96}, "Line/Separator"));
    // The on and off buttons lie on the same spot in a shared holder and carry the same code, so
    // the event alone does not tell which of them was pressed. The avatar pair below is built the
    // same way.
    Engine::GameObject* room = TopLeftOfSideMenus("showRoom", at, {8, 184}, {112, 80});
    menu->showRoomOnBtn = Engine::ObjectRef<ExButton>(
        EventButtonOfSideMenus(room->transform(), "showRoomOnBtn", UiEvent::ShowRoom, "ルーム", {0, 0}, "Background/Base"));
    menu->showRoomOffBtn = Engine::ObjectRef<ExButton>(EventButtonOfSideMenus(
        room->transform(), "showRoomOffBtn", UiEvent::ShowRoom, "ルームなし", {0, 0}, "Line/Separator"));
    Engine::GameObject* avatar = TopLeftOfSideMenus("showAvatar", at, {8, 272}, {112, 80});
    menu->showAvatarOnBtn = Engine::ObjectRef<ExButton>(EventButtonOfSideMenus(
        avatar->transform(), "showAvatarOnBtn", UiEvent::ShowAvatar, "アバター", {0, 0}, "Background/Base"));
    menu->showAvatarOffBtn = Engine::ObjectRef<ExButton>(EventButtonOfSideMenus(
        avatar->transform(), "showAvatarOffBtn", UiEvent::ShowAvatar, "アバターなし", {0, 0}, "Line/Separator"));
    // This button has no text of its own; it gets an icon, and its caption stands below it. Its
    // fill and the icon's start with the ids of the two light palettes set above, so the pair has
    // to be changed together.
    ExButton* light = EventButtonOfSideMenus(at, "changeBgLightBtn", UiEvent::Background, "", {8, 360}, "Text/Primary");
    menu->changeBgLightBtnBg = light->gameObject();
    // Centred in the button: 36 + 40 + 36 = 112 across and 20 + 40 + 20 = 80 down.
    Engine::GameObject* icon = TopLeftOfSideMenus("icon", light->transform(), {36, 20}, {40, 40});
    GraphicOfSideMenus<Brivel::Figma::FigmaImage>(icon, Engine::Color::white());
    icon->AddComponent<Brivel::Figma::FillColorSetter>()->SetPaletteId("Background/Base");
    menu->changeBgLightBtnIcon = icon;
    LabelOfSideMenus(TopLeftOfSideMenus("caption", at, {8, 444}, {112, 36}), 26)->SetText("背景");
    return menu;
}


// A row of the theme list as its cell expects: hung from the content's top, as wide as it.
Engine::GameObject* CellOfThemeList(const char* name, Engine::Transform* parent, float height) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Engine::RectTransform* rect = RectOfSideMenus(go);
    // The anchors span the parent's width, so a size delta of 0 in x means exactly as wide as the
    // parent, and the cell follows when the parent is resized.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({0, height});
    return go;
}

// Shared by the owner label and the tile group, so both kinds of row show rental and own items in
// matching colours.
void ThemeColors(PaletteColorProperty& rental, PaletteColorProperty& own) {
    rental.id = "Line/Separator";
    own.id = "Background/Sub";
}

ThemeNameItem* BuildThemeNameItem(Engine::Transform* parent) {
    Engine::GameObject* root = CellOfThemeList("ThemeNameItem", parent, ThemeNameItem::RowHeight);
    auto* cell = root->AddComponent<ThemeNameItem>();
    Engine::GameObject* label = StretchedOfSideMenus("labelText", root->transform());
    // Moves only the left edge in by 24; the other three stay on the parent's edges.
    RectOfSideMenus(label)->SetOffsetMin({24, 0});
    auto* text = LabelOfSideMenus(label, 30);
    text->SetAlignment(Engine::TextAnchor::MiddleLeft);
    // Theme names are shown as they are, never read as markup.
    text->SetSupportRichText(false);
    cell->labelText = Engine::ObjectRef<ExTmpText>(text);
    return cell;
}

ThemeItemOwnerLabelItem* BuildThemeOwnerLabelItem(Engine::Transform* parent) {
    Engine::GameObject* root = CellOfThemeList("ThemeItemOwnerLabelItem", parent, ThemeItemOwnerLabelItem::RowHeight);
    auto* cell = root->AddComponent<ThemeItemOwnerLabelItem>();
    ThemeColors(cell->rentalColor, cell->ownColor);
    // Created before the label, so it comes first among the siblings and is drawn behind the text.
    cell->bgImage = Engine::ObjectRef<Engine::Image>(
        GraphicOfSideMenus<Engine::Image>(StretchedOfSideMenus("bgImage", root->transform()), Engine::Color::white()));
    Engine::GameObject* label = StretchedOfSideMenus("labelText", root->transform());
    RectOfSideMenus(label)->SetOffsetMin({24, 0});
    auto* text = LabelOfSideMenus(label, 24);
    text->SetAlignment(Engine::TextAnchor::MiddleLeft);
    cell->labelText = Engine::ObjectRef<ExTmpText>(text);
    return cell;
}

ThemeItemGroup* BuildThemeItemGroup(Engine::Transform* parent) {
    Engine::GameObject* root = CellOfThemeList("ThemeItemGroup", parent, ThemeItemGroup::RowHeight);
    auto* cell = root->AddComponent<ThemeItemGroup>();
    ThemeColors(cell->rentalColor, cell->ownColor);
    cell->bgImage = Engine::ObjectRef<Engine::Image>(
        GraphicOfSideMenus<Engine::Image>(StretchedOfSideMenus("bgImage", root->transform()), Engine::Color::white()));
    const auto tile = Engine::Template<Item>::Load(PartsTemplates::PathOf("Item"));
    // The tiles are made once with the cell and kept in themeItems from left to right, so an index
    // in that list is also a place in the row.
    for (std::size_t i = 0; i < ThemeItemGroup::TileCount; ++i) {
        Item* item = tile.Instantiate(root->transform());
        // The tiles step by 140 from -280: -280, -140, 0 and so on. The row is symmetrical about 0
        // with five tiles, so another TileCount needs another starting x.
        RectOfSideMenus(item->gameObject())->SetAnchoredPosition({-280.0f + 140.0f * static_cast<float>(i), 0});
        cell->themeItems.emplace_back(item);
    }
    return cell;
}

ThemeList* BuildThemeList(Engine::Transform* parent) {
    Engine::GameObject* root = StretchedOfSideMenus("ThemeList", parent);
    auto* list = root->AddComponent<ThemeList>();
    Engine::GameObject* view = StretchedOfSideMenus("scrollListView", root->transform());
    // White and touchable across the whole view, so a drag that starts between cells still lands
    // on the scroll area.
    GraphicOfSideMenus<Engine::Image>(view, Engine::Color::white(), true);
    // The scroller hangs the content from the view's top centre: it is as wide as the screen.
    Engine::GameObject* content = CellOfThemeList("content", view->transform(), 0);
    RectOfSideMenus(content)->SetSizeDelta({ThemeListWidth, 0});
    // The scroller and the list view sit on the same object. The scroller gets the view and the
    // content, the list view gets the scroller, and ThemeList itself holds only the list view.
    auto* scroller = view->AddComponent<Brivel::AsyncScrollListView::VerticalScroller>();
    scroller->view = Engine::ObjectRef<Engine::RectTransform>(RectOfSideMenus(view));
    scroller->content = Engine::ObjectRef<Engine::RectTransform>(RectOfSideMenus(content));
    auto* scrollList = view->AddComponent<Brivel::AsyncScrollListView::AsyncScrollListView>();
    scrollList->verticalScroller = Engine::ObjectRef<Brivel::AsyncScrollListView::VerticalScroller>(scroller);
    list->scrollListView = Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView>(scrollList);
    using CellTemplate = Brivel::AsyncScrollListView::AsyncScrollListView::CellTemplate;
    // A new kind of cell has to be added here, not in Register, because these templates wrap the
    // builder functions themselves.
    list->prefabs = {CellTemplate(&BuildThemeNameItem), CellTemplate(&BuildThemeOwnerLabelItem),
                     CellTemplate(&BuildThemeItemGroup)};
    return list;
}

// Turns a builder that returns its component into one that returns the game object, as the
// registry expects. The function pointer is captured by value and outlives this call. The result
// is used without a check, so a builder must not return null.
template <class T>
void RegisterOfSideMenus(const char* path, T* (*builder)(Engine::Transform*)) {
    // The first registration of a path stays in force, which makes repeated calls harmless.
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [builder](Engine::Transform* parent) -> Engine::GameObject* {
        return builder(parent)->gameObject();
    });
}

}  // namespace

void CoordListPartsTemplates::Register() {
    // The shared parts come first, because the equipment row and the theme tile group both load
    // the Item template through PartsTemplates.
    PartsTemplates::Register();
    RegisterOfSideMenus(CoordListLeftSideMenu::RowTemplatePath, &BuildEquipListItem);
    RegisterOfSideMenus(CoordListLeftSideMenu::TemplatePath, &BuildLeftSideMenu);
    RegisterOfSideMenus(CoordListRightSideMenu::TemplatePath, &BuildRightSideMenu);
    RegisterOfSideMenus(ThemeList::TemplatePath, &BuildThemeList);
}

}  // namespace Tamsine::UI
