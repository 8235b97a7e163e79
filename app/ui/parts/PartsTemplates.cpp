/*
 * Builds the common parts in code and registers one builder per class name, so that a template can
 * be loaded by its path. Small helpers create placed or stretched child objects and give them
 * graphics, and the builders join these and store the results in the part's fields. The tab
 * builders share one skeleton and add a label, count, badge or icon to it. StretchTabs is the
 * consumer here: it registers the templates, loads the label tab and prepares a row for a
 * selector, whose own Setup must still be called to create the tabs.
 */
#include "app/ui/parts/PartsTemplates.h"

#include <memory>

#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/widget/AvatarThumb.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/SpriteHolders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/input/NativeEditText.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

// The cast is unchecked, so pass only objects whose transform is a RectTransform, such as those
// made by CreateUI.
Engine::RectTransform* RectOfParts(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

// A child placed by its anchored centre and size under a centre anchor.
Engine::GameObject* PlacedOfParts(const char* name, Engine::Transform* parent, Engine::Vector2 at, Engine::Vector2 size) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectOfParts(go)->SetAnchoredPosition(at);
    RectOfParts(go)->SetSizeDelta(size);
    return go;
}

Engine::GameObject* StretchedOfParts(const char* name, Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::Stretch(RectOfParts(go));
    return go;
}

// Raycasts are turned off here, so that decoration does not catch taps meant for a button. A
// graphic that has to take taps must turn them on again after this call, as the button plates
// below do.
template <class T>
T* GraphicOfParts(Engine::GameObject* go, Engine::Color color) {
    auto* graphic = go->AddComponent<T>();
    graphic->SetColor(color);
    graphic->SetRaycastTarget(false);
    return graphic;
}

ExTmpText* LabelOfParts(Engine::GameObject* go, int fontSize) {
    auto* text = GraphicOfParts<ExTmpText>(go, {0.2f, 0.2f, 0.2f, 1});
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    return text;
}

// The picture is a stretched child, so the size given to the outer object decides the size of the
// thumb.
AvatarThumb* AvatarThumbOfParts(Engine::GameObject* go) {
    auto* thumb = go->AddComponent<AvatarThumb>();
    thumb->SetThumbImage(GraphicOfParts<ExRawImage>(StretchedOfParts("thumb", go->transform()), Engine::Color::white()));
    return thumb;
}

// Loaded on the first call and kept for the life of the program; each built item shares this one
// table instead of loading its own.
const std::shared_ptr<const RaritySpriteHolder>& RarityTableOfParts() {
    static const auto table = std::make_shared<const RaritySpriteHolder>(RaritySpriteHolder::Load());
    return table;
}

// Builds the 120 x 120 item with every optional mark in place and leaves all of them active; this
// builder does not choose which ones show. Positions count from the item's centre, so its edges
// lie at -60 and 60.
Engine::GameObject* BuildItem(Engine::Transform* parent) {
    Engine::GameObject* root = PlacedOfParts("Item", parent, {0, 0}, {120, 120});
    auto* item = root->AddComponent<Item>();
    Engine::Transform* at = root->transform();
    item->bg = GraphicOfParts<ExImage>(StretchedOfParts("bg", at), {0.95f, 0.95f, 0.95f, 1});
    item->thumb = GraphicOfParts<ExImage>(StretchedOfParts("thumb", at), Engine::Color::white());
    item->color = GraphicOfParts<ExImage>(StretchedOfParts("color", at), Engine::Color::white());
    item->rarityImage = GraphicOfParts<Engine::Image>(StretchedOfParts("rarityFrame", at), Engine::Color::white());
    auto* outline = GraphicOfParts<ExImage>(StretchedOfParts("rarityOutline", at), {1, 1, 1, 0});
    outline->SetStrokeWidth(4);
    item->rarityExImage = outline;
    Engine::GameObject* main = StretchedOfParts("btnMain", at);
    // Fully transparent, yet a raycast target: the button takes taps over the whole item without
    // hiding the picture.
    GraphicOfParts<Engine::Image>(main, {0, 0, 0, 0})->SetRaycastTarget(true);
    item->btnMain = main->AddComponent<ExButton>();
    item->frame = GraphicOfParts<ExImage>(StretchedOfParts("frame", at), {1, 0.6f, 0.2f, 1});
    item->count = LabelOfParts(PlacedOfParts("count", at, {30, -45}, {60, 30}), 20);
    item->badge = GraphicOfParts<Engine::Image>(PlacedOfParts("badge", at, {-45, 45}, {24, 24}), {1, 0.3f, 0.3f, 1})
                      ->gameObject();
    item->get = GraphicOfParts<Engine::Image>(PlacedOfParts("get", at, {45, 45}, {24, 24}), {0.3f, 0.8f, 0.3f, 1})
                    ->gameObject();
    // Centred at 48 with a size of 32, it spans 32 to 64 on both axes and so reaches 4 past the
    // item's corner.
    Engine::GameObject* remove = PlacedOfParts("delete", at, {48, 48}, {32, 32});
    GraphicOfParts<Engine::Image>(remove, {0.4f, 0.4f, 0.4f, 1})->SetRaycastTarget(true);
    item->delete_ = remove->AddComponent<ExButton>();
    LabelOfParts(StretchedOfParts("label", remove->transform()), 22)->SetText("×");
    // Spans -89 to -61 vertically, just below the item's bottom edge at -60. Inside it label1
    // takes -60 to -4, the divider -2 to 2 and label2 4 to 60, which fills the width of 120.
    Engine::GameObject* labels = PlacedOfParts("labelRoot", at, {0, -75}, {120, 28});
    item->labelRoot = labels;
    item->label1 = LabelOfParts(PlacedOfParts("label1", labels->transform(), {-32, 0}, {56, 28}), 18);
    item->labelSpace = GraphicOfParts<Engine::Image>(PlacedOfParts("labelSpace", labels->transform(), {0, 0}, {4, 20}),
                                                     {0.6f, 0.6f, 0.6f, 1})
                           ->gameObject();
    item->label2 = LabelOfParts(PlacedOfParts("label2", labels->transform(), {32, 0}, {56, 28}), 18);
    Engine::GameObject* wish = PlacedOfParts("wishToggle", at, {-44, -44}, {32, 32});
    item->wishBg = GraphicOfParts<ExImage>(wish, {1, 1, 1, 0.8f});
    // The background is the toggle's tap area, so it needs the raycasts that the helper turned
    // off.
    item->wishBg->SetRaycastTarget(true);
    auto* toggle = wish->AddComponent<ExToggle>();
    toggle->SetGraphic(GraphicOfParts<Engine::Image>(StretchedOfParts("on", wish->transform()), {1, 0.4f, 0.6f, 1}));
    item->wishToggle = toggle;
    // Shares its centre with the toggle but is no raycast target, so it does not take the toggle's
    // taps.
    item->wishIcon = GraphicOfParts<Engine::Image>(PlacedOfParts("wishIcon", at, {-44, -44}, {24, 24}),
                                                   {1, 0.4f, 0.6f, 1})
                         ->gameObject();
    // Only darkens the item: with raycasts off it does not block btnMain, so a disabled item has
    // to refuse taps by other means.
    item->disableImage = GraphicOfParts<Engine::Image>(StretchedOfParts("disable", at), {0, 0, 0, 0.5f})->gameObject();
    item->rentedIcon = GraphicOfParts<Engine::Image>(PlacedOfParts("rented", at, {44, -20}, {28, 20}),
                                                     {0.3f, 0.5f, 1, 1})
                           ->gameObject();
    item->inUseIcon = GraphicOfParts<Engine::Image>(PlacedOfParts("inUse", at, {-44, 20}, {28, 20}),
                                                    {1, 0.8f, 0.2f, 1})
                          ->gameObject();
    item->avatarIcon = AvatarThumbOfParts(PlacedOfParts("avatarIcon", at, {40, 20}, {36, 36}));
    // The centres come out at x = -20 for i = 0 and x = 20 for i = 1, which leaves a gap of 8
    // between the two 32 wide thumbs.
    for (int i = 0; i < 2; ++i)
        item->avatarIcons.push_back(
            AvatarThumbOfParts(PlacedOfParts(i == 0 ? "avatarIcon1" : "avatarIcon2", at, {-20.0f + 40 * i, 40}, {32, 32})));
    item->raritySprites = RarityTableOfParts();
    return root;
}

// Builds a bar 100 high with a back button on the left, a sort button on the right, and title,
// subtitle and search field between them. The title and the search field share the middle band,
// and both are left active here.
Engine::GameObject* BuildCommonHeader(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("CommonHeader", parent);
    Brivel::RectTransformExtension::TopStretch(RectOfParts(root), 100);
    auto* header = root->AddComponent<CommonHeader>();
    Engine::Transform* at = root->transform();
    header->bgImage = GraphicOfParts<Engine::Image>(StretchedOfParts("bg", at), Engine::Color::white());
    Engine::GameObject* back = Engine::GameObject::CreateUI("back", at);
    Brivel::RectTransformExtension::LeftStretch(RectOfParts(back), 100);
    // The buttons' plates are light, so their dark labels read on them.
    constexpr Engine::Color plate{0.93f, 0.93f, 0.93f, 1};
    auto* backIcon = GraphicOfParts<Engine::Image>(back, plate);
    backIcon->SetRaycastTarget(true);
    header->backButton = back->AddComponent<ExButton>();
    LabelOfParts(StretchedOfParts("label", back->transform()), 26)->SetText("戻る");
    Engine::GameObject* sort = Engine::GameObject::CreateUI("sort", at);
    // Anchored to the right edge over the full height: the pivot at x = 1 makes the width of 100
    // grow inwards, and a height delta of 0 keeps the parent's height. It mirrors the back
    // button's strip.
    RectOfParts(sort)->SetAnchorMin({1, 0});
    RectOfParts(sort)->SetAnchorMax({1, 1});
    RectOfParts(sort)->SetPivot({1, 0.5f});
    RectOfParts(sort)->SetSizeDelta({100, 0});
    auto* sortIcon = GraphicOfParts<Engine::Image>(sort, plate);
    sortIcon->SetRaycastTarget(true);
    header->sortButton = sort->AddComponent<ExButton>();
    LabelOfParts(StretchedOfParts("label", sort->transform()), 22)->SetText("並び替え");
    // These are the button plates, not their labels, so a colour applied to the icon images
    // changes the plates.
    header->iconImages = {backIcon, sortIcon};
    auto* title = GraphicOfParts<Brivel::UI::NativeText>(PlacedOfParts("mainText", at, {0, 12}, {540, 50}),
                                                         {0.2f, 0.2f, 0.2f, 1});
    title->SetFontSize(32);
    title->SetAlignment(Engine::TextAnchor::MiddleCenter);
    // Drawn as an image, so the title is part of the screen's own picture.
    title->SetRenderType(Brivel::UI::NativeText::RenderType::Png);
    header->mainText = title;
    header->subText = LabelOfParts(PlacedOfParts("subText", at, {0, -30}, {540, 30}), 20);
    Engine::GameObject* search = PlacedOfParts("inputRoot", at, {40, 0}, {560, 70});
    GraphicOfParts<Engine::Image>(search, {0.93f, 0.93f, 0.93f, 1});
    header->inputRoot = search;
    header->input = StretchedOfParts("input", search->transform())->AddComponent<Brivel::Input::NativeEditText>();
    // Only palette ids are stored here; no colour is looked up while the template is built.
    header->bgLightColor.id = "Header/BgLight";
    header->bgDarkColor.id = "Header/BgDark";
    header->iconLightColor.id = "Header/IconLight";
    header->iconDarkColor.id = "Header/IconDark";
    header->mainTextLightColor.id = "Header/TextLight";
    header->mainTextDarkColor.id = "Header/TextDark";
    header->subTextLightColor.id = "Header/SubTextLight";
    header->subTextDarkColor.id = "Header/SubTextDark";
    return root;
}

// A tab 160 x 80: a tap button over it and a toggle that only shows the selected look.
template <class Tab>
Tab* TabOfParts(Engine::Transform* parent, const char* name) {
    Engine::GameObject* root = PlacedOfParts(name, parent, {0, 0}, {160, 80});
    auto* tab = root->AddComponent<Tab>();
    Engine::GameObject* look = StretchedOfParts("toggle", root->transform());
    auto* toggle = look->AddComponent<Engine::Toggle>();
    // The user cannot flip the look directly; taps go to the separate button, and code has to set
    // the toggle.
    toggle->SetInteractable(false);
    toggle->SetGraphic(GraphicOfParts<Engine::Image>(StretchedOfParts("on", look->transform()), {1, 0.9f, 0.95f, 1}));
    tab->toggle = toggle;
    Engine::GameObject* tap = StretchedOfParts("button", root->transform());
    // An invisible plate that gives the button a tap area over the whole tab.
    GraphicOfParts<Engine::Image>(tap, {0, 0, 0, 0})->SetRaycastTarget(true);
    tab->button = tap->AddComponent<Engine::Button>();
    return tab;
}

// The grey is only a starting colour: LabelTabSelector sets the active or inactive one once it
// binds the tab. Rich text is on, so markup in a label is read as formatting.
Engine::Text* TabLabelOfParts(Engine::Transform* parent) {
    auto* text = GraphicOfParts<Engine::Text>(StretchedOfParts("label", parent), {0.4f, 0.4f, 0.4f, 1});
    text->SetFontSize(26);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetSupportRichText(true);
    return text;
}

// Tab must have countTextRoot and countText. The plate spans 42 to 78 across and 10 to 38 up,
// inside the tab's upper right quarter, which ends at 80 and 40. The text starts without a value;
// a caller sets the count later.
template <class Tab>
void CountOfParts(Tab* tab) {
    Engine::GameObject* root = PlacedOfParts("countRoot", tab->transform(), {60, 24}, {36, 28});
    GraphicOfParts<Engine::Image>(root, {1, 0.35f, 0.45f, 1});
    tab->countTextRoot = root;
    auto* text = GraphicOfParts<Engine::Text>(StretchedOfParts("count", root->transform()), Engine::Color::white());
    text->SetFontSize(18);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    tab->countText = text;
}

Engine::GameObject* BuildTabItem(Engine::Transform* parent) { return TabOfParts<TabItem>(parent, "TabItem")->gameObject(); }

Engine::GameObject* BuildLabelTabItem(Engine::Transform* parent) {
    auto* tab = TabOfParts<LabelTabItem>(parent, "LabelTabItem");
    tab->labelText = TabLabelOfParts(tab->transform());
    return tab->gameObject();
}

Engine::GameObject* BuildLabelWithCountTabItem(Engine::Transform* parent) {
    auto* tab = TabOfParts<LabelWithCountTabItem>(parent, "LabelWithCountTabItem");
    tab->labelText = TabLabelOfParts(tab->transform());
    CountOfParts(tab);
    return tab->gameObject();
}

// The badge spans 59 to 73 across and 23 to 37 up, so it lies within the area of the count plate.
Engine::GameObject* BuildTradeTopTabItem(Engine::Transform* parent) {
    auto* tab = TabOfParts<TradeTopTabItem>(parent, "TradeTopTabItem");
    tab->labelText = TabLabelOfParts(tab->transform());
    CountOfParts(tab);
    tab->badgeRoot = GraphicOfParts<Engine::Image>(PlacedOfParts("badge", tab->transform(), {66, 30}, {14, 14}),
                                                   {1, 0.3f, 0.3f, 1})
                         ->gameObject();
    return tab->gameObject();
}

// Has no label, so the label binding of LabelTabSelector does not apply to it.
Engine::GameObject* BuildIconTabItem(Engine::Transform* parent) {
    auto* tab = TabOfParts<IconTabItem>(parent, "IconTabItem");
    tab->iconImage = GraphicOfParts<Engine::Image>(PlacedOfParts("icon", tab->transform(), {0, 0}, {56, 56}),
                                                   Engine::Color::white());
    return tab->gameObject();
}

// The check lets a template registered earlier win and makes repeated calls harmless. Without it,
// a later call could try to register a second builder at the same path.
void RegisterPart(const char* className, Engine::TemplateBuilder builder) {
    const std::string path = PartsTemplates::PathOf(className);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, std::move(builder));
}

}  // namespace

// Each name becomes the end of the template's path, so it must match the name that loaders pass to
// PathOf. Renaming one here means changing those callers too.
void PartsTemplates::Register() {
    RegisterPart("Item", &BuildItem);
    RegisterPart("CommonHeader", &BuildCommonHeader);
    RegisterPart("TabItem", &BuildTabItem);
    RegisterPart("LabelTabItem", &BuildLabelTabItem);
    RegisterPart("LabelWithCountTabItem", &BuildLabelWithCountTabItem);
    RegisterPart("TradeTopTabItem", &BuildTradeTopTabItem);
    RegisterPart("IconTabItem", &BuildIconTabItem);
}

// The selector must be added before StretchTabs, which writes its root, template, bar and colours
// into it.
PartsTemplates::StretchedTabs PartsTemplates::AddStretchedLabelTabs(Engine::GameObject* row, float barWidth) {
    auto* tabs = row->AddComponent<LabelTabSelector>();
    return {tabs, StretchTabs(tabs, row, barWidth)};
}

// Expects a selector without its layout: each call adds another tab root and another bar to the
// row. The template is always the plain label tab, so a subclass that binds another tab class,
// such as LabelWithCountTabSelector, needs its own tabTemplate set after this call and before
// Setup; otherwise its label and count bindings skip the tabs.
Engine::GameObject* PartsTemplates::StretchTabs(LabelTabSelector* tabs, Engine::GameObject* row, float barWidth) {
    Engine::GameObject* tabRoot = StretchedOfParts("tabRoot", row->transform());
    auto* layout = tabRoot->AddComponent<Engine::HorizontalLayoutGroup>();
    // With control and expansion on for both axes, the tabs share the row evenly and their own 160
    // x 80 gives way. Three tabs in a row 600 wide get 200 each if there is no spacing or padding.
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(true);
    layout->SetChildForceExpandWidth(true);
    layout->SetChildForceExpandHeight(true);
    tabs->root = tabRoot->transform();
    // Ensures that a builder exists at the path before the load below, even if nobody called
    // Register earlier.
    Register();
    tabs->tabTemplate = Engine::Template<TabItem>::Load(PathOf("LabelTabItem"));
    // Placed along the tabs' centres, as the tab root lays them out.
    Engine::GameObject* bar = Engine::GameObject::CreateUI("selector", row->transform());
    auto* barRect = RectOfParts(bar);
    // Both anchors sit at the row's lower left corner and the pivot is the bar's centre, so its x
    // is a distance from the row's left edge. For three tabs of 200, x = 300 puts the bar under
    // the middle tab.
    barRect->SetAnchorMin({0, 0});
    barRect->SetAnchorMax({0, 0});
    barRect->SetPivot({0.5f, 0});
    barRect->SetSizeDelta({barWidth, 6});
    tabs->selector = Engine::ObjectRef<Engine::RectTransform>(barRect);
    // Set these before the selector's Setup: BindLabels copies both colour properties into each
    // tab's binding, so a later change does not reach tabs already bound.
    tabs->activeColor.id = "Text/Primary";
    tabs->inactiveColor.id = "Text/Secondary";
    return bar;
}

}  // namespace Tamsine::UI
