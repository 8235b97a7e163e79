// The two item pickers' templates on the 750 x 1334 reference screen: the common header with the
// title alone, a band under it (the full spin gauge, or the chosen ticket's icon and name), and a
// scrolling column of the avatar and room blocks, each with its owned and not-owned grids of
// tiles. The choice-ticket picker has its back button in a bar at the foot.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/shop/ShopBonusGauge.h"
#include "app/ui/shop/ShopBonusItemSelectView.h"
#include "app/ui/shop/ShopChoiceTicketItemSelectView.h"
#include "app/ui/shop/ShopItemSelectViewBase.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/text/TextGenerationSettings.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Tamsine::UI {

namespace {

// The screen is stacked from these heights: header to 100, band to 230, then the list, then the
// foot if the picker has one.
constexpr float ScreenWidthOfPicker = 750;
constexpr float ScreenHeightOfPicker = 1334;
constexpr float HeaderHeightOfPicker = 100;
constexpr float BandHeightOfPicker = 130;
constexpr float FootHeightOfPicker = 130;
constexpr float TileOfPicker = 120;
constexpr float TileGapOfPicker = 16;
constexpr int ColumnsOfPicker = 5;

constexpr Engine::Color BackdropOfPicker{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color BandOfPicker{1, 1, 1, 1};
constexpr Engine::Color HeadingOfPicker{0.93f, 0.91f, 0.96f, 1};
constexpr Engine::Color InkOfPicker{0.2f, 0.2f, 0.24f, 1};
constexpr Engine::Color FaintInkOfPicker{0.45f, 0.44f, 0.5f, 1};
constexpr Engine::Color AccentOfPicker{1.0f, 0.36f, 0.54f, 1};
// Alpha zero has two uses: it makes the viewport's touch panel invisible, and it tells
// HeadingOfPickerIn to add no panel at all.
constexpr Engine::Color ClearOfPicker{0, 0, 0, 0};
constexpr Engine::Color WhiteOfPicker{1, 1, 1, 1};

// These are pointers to the placement functions, so a call through them has to give every
// argument.
constexpr auto RectOfPicker = TemplatePlacement::RectOf;
constexpr auto PlaceInPicker = TemplatePlacement::PlaceTopLeft;
constexpr auto StretchedInPicker = TemplatePlacement::Stretched;
constexpr auto PanelOfPicker = TemplatePlacement::Panel;

// A column that stacks its shown children at their preferred heights.
Engine::VerticalLayoutGroup* ColumnOfPicker(Engine::GameObject* go, float spacing, Engine::RectOffset padding = {}) {
    // The column sets its children's sizes from what they ask for. A hidden child takes no part in
    // the layout, so the blocks and parts below it move up and no gap remains.
    auto* column = go->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(true);
    // Needed for the headings, whose height exists only as a preferred height on their
    // LayoutElement.
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    // Spare height is not shared out; otherwise the headings and grids would stretch whenever the
    // column is taller than its contents.
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(spacing);
    column->SetPadding(padding);
    return column;
}

// A heading line of that height in a column.
void HeadingOfPickerIn(Engine::Transform* parent, const char* name, float height, int fontSize, Engine::Color back,
                       Engine::Color ink, const char* words) {
    Engine::GameObject* heading = Engine::GameObject::CreateUI(name, parent);
    // The column sets the heading's rect, so a height written to the rect directly would be
    // overwritten; the wish goes through the LayoutElement.
    heading->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(height);
    if (back.a > 0) PanelOfPicker(heading, back, false);
    Engine::GameObject* label = StretchedInPicker("label", heading->transform());
    auto* rect = RectOfPicker(label);
    // Insets the label by 28 at each side; the right offset is negative because it counts from the
    // right edge. A heading 750 wide leaves 694 for its words.
    rect->SetOffsetMin({28, 0});
    rect->SetOffsetMax({-28, 0});
    TemplatePlacement::PlainTextOn(label, fontSize, ink, Engine::TextAnchor::MiddleLeft, words);
}

// One part of a block: its heading and the grid of tiles; the part and its grid.
struct PartOfPicker {
    // Switched on and off as one, so the heading goes with its tiles.
    Engine::GameObject* root;
    // The parent for the tiles; its grid places whatever is put under it.
    Engine::Transform* content;
};

// Builds a part with an empty grid and leaves it hidden. The two names are those of the part and
// of its grid, so the same code makes all four parts of a picker.
PartOfPicker PartOfPickerIn(Engine::Transform* parent, const char* name, const char* contentName, const char* words) {
    Engine::GameObject* part = Engine::GameObject::CreateUI(name, parent);
    ColumnOfPicker(part, 8);
    HeadingOfPickerIn(part->transform(), "heading", 44, 24, ClearOfPicker, FaintInkOfPicker, words);
    Engine::GameObject* content = Engine::GameObject::CreateUI(contentName, part->transform());
    auto* grid = content->AddComponent<Engine::GridLayoutGroup>();
    grid->SetCellSize({TileOfPicker, TileOfPicker});
    grid->SetSpacing({TileGapOfPicker, TileGapOfPicker});
    // The columns are fixed and the rows grow with the tiles. Eleven tiles make three rows: 3 x
    // 120 + 2 x 16 = 392, and with the 8 below them the grid asks for a height of 400.
    grid->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(ColumnsOfPicker);
    // Centres the grid in the screen: five tiles and four gaps take 600 + 64 = 664 of 750, which
    // leaves 86, or 43 at each side. The padding is a whole number, so an odd rest would lose its
    // half unit. A larger tile or a sixth column must still leave this at zero or more.
    const int side = static_cast<int>((ScreenWidthOfPicker - ColumnsOfPicker * TileOfPicker -
                                       (ColumnsOfPicker - 1) * TileGapOfPicker) / 2);
    grid->SetPadding({side, side, 0, 8});
    part->SetActive(false);
    return {part, content->transform()};
}

// The avatar or the room block: its heading, then the owned and the not-owned part.
void BlockOfPickerIn(ShopItemSelectViewBase& view, Engine::Transform* parent, bool avatar) {
    // One routine builds both blocks so that they stay alike; the flag picks the names, the words
    // and the view's fields.
    Engine::GameObject* block = Engine::GameObject::CreateUI(avatar ? "avatarRoot" : "sceneRoot", parent);
    // The padding is given as left, right, top, bottom, so this leaves 16 under the block.
    ColumnOfPicker(block, 4, {0, 0, 0, 16});
    HeadingOfPickerIn(block->transform(), "title", 64, 28, HeadingOfPicker, InkOfPicker,
                      avatar ? "アバターアイテム" : "ルームアイテム");
    const PartOfPicker owned = PartOfPickerIn(block->transform(), avatar ? "ownedAvatarItemRoot" : "ownedSceneItemRoot",
                                              avatar ? "ownedAvatarItemContentRoot" : "ownedSceneItemContentRoot",
                                              "所持しているアイテム");
    const PartOfPicker unowned =
        PartOfPickerIn(block->transform(), avatar ? "unownedAvatarItemRoot" : "unownedSceneItemRoot",
                       avatar ? "unownedAvatarItemContentRoot" : "unownedSceneItemContentRoot", "未所持のアイテム");
    // The block starts hidden, and so does each part inside it. Tiles appear only when both the
    // block and their part are switched on.
    block->SetActive(false);
    using GameObjectRef = Engine::ObjectRef<Engine::GameObject>;
    using TransformRef = Engine::ObjectRef<Engine::Transform>;
    // The fields belong to the base class both pickers share. A field added for one block needs
    // its partner in the other branch, or that block keeps an empty reference.
    if (avatar) {
        view.avatarRoot = GameObjectRef(block);
        view.ownedAvatarItemRoot = GameObjectRef(owned.root);
        view.ownedAvatarItemContentRoot = TransformRef(owned.content);
        view.unownedAvatarItemRoot = GameObjectRef(unowned.root);
        view.unownedAvatarItemContentRoot = TransformRef(unowned.content);
    } else {
        view.sceneRoot = GameObjectRef(block);
        view.ownedSceneItemRoot = GameObjectRef(owned.root);
        view.ownedSceneItemContentRoot = TransformRef(owned.content);
        view.unownedSceneItemRoot = GameObjectRef(unowned.root);
        view.unownedSceneItemContentRoot = TransformRef(unowned.content);
    }
}

// The scrolling column of both blocks between top and top + height.
void ListOfPickerIn(ShopItemSelectViewBase& view, Engine::Transform* parent, float top, float height) {
    // The list scrolls up and down only; its height comes from the caller, since just one picker
    // has a foot.
    Engine::GameObject* scrollObject = PlaceInPicker("scroll", parent, 0, top, ScreenWidthOfPicker, height);
    auto* scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    Engine::GameObject* viewport = StretchedInPicker("viewport", scrollObject->transform());
    // The top-left pivot matches the corner the content is placed from.
    RectOfPicker(viewport)->SetPivot({0, 1});
    viewport->AddComponent<Engine::RectMask2D>();
    // Drags anywhere in the view, gaps included, move the list.
    PanelOfPicker(viewport, ClearOfPicker, true);
    // The height of zero is only a start; the fitter below replaces it.
    Engine::GameObject* content = PlaceInPicker("content", viewport->transform(), 0, 0, ScreenWidthOfPicker, 0);
    ColumnOfPicker(content, 0, {0, 0, 16, 40});
    // Three steps give the scroll length: the grids and headings state their heights, the columns
    // add them up, and this fitter makes the content that tall. Without it the content would stay
    // at height zero and there would be nothing to scroll.
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetViewport(RectOfPicker(viewport));
    scroll->SetContent(RectOfPicker(content));
    // The column stacks its children in the order they are made, so the avatar block stands above
    // the room block.
    BlockOfPickerIn(view, content->transform(), true);
    BlockOfPickerIn(view, content->transform(), false);
}

// The screen's backdrop, header and list; the band and the foot are the caller's.
template <class View>
View* ScreenOfPicker(const char* name, Engine::Transform* parent, float footHeight) {
    // Works for any view type that derives from ShopItemSelectViewBase and has the item template
    // and header fields set here.
    Engine::GameObject* root = StretchedInPicker(name, parent);
    PanelOfPicker(root, BackdropOfPicker, true);
    auto* view = root->AddComponent<View>();
    // The list starts at 100 + 130 = 230. Without a foot it is 1334 - 230 = 1104 high; with the
    // foot of 130 it is 974.
    const float listTop = HeaderHeightOfPicker + BandHeightOfPicker;
    ListOfPickerIn(*view, root->transform(), listTop, ScreenHeightOfPicker - listTop - footHeight);
    // Has to come before the two loads below, which find the tile and the header by the paths
    // registered here.
    PartsTemplates::Register();
    view->itemTemplate = Engine::Template<Item>::Load(PartsTemplates::PathOf("Item"));
    CommonHeader* bar = Engine::Template<CommonHeader>::Load(PartsTemplates::PathOf("CommonHeader")).Instantiate(root->transform());
    // If no header could be made, the view's reference stays empty and the rest of the screen is
    // still built.
    if (bar) {
        // The pickers' own buttons close them; the header carries the title alone.
        bar->SetupOption(CommonHeader::OptionType::MainText);
        view->header = Engine::ObjectRef<CommonHeader>(bar);
    }
    return view;
}

// The band fills exactly the space ScreenOfPicker leaves between the header and the list, so its
// height must come from the same constant.
Engine::GameObject* BandOfPickerIn(Engine::Transform* parent) {
    Engine::GameObject* band = PlaceInPicker("band", parent, 0, HeaderHeightOfPicker, ScreenWidthOfPicker, BandHeightOfPicker);
    PanelOfPicker(band, BandOfPicker, false);
    return band;
}

ShopBonusItemSelectView* BuildBonusPicker(Engine::Transform* parent) {
    // The foot height of 0 lets the list run to the bottom of the screen.
    auto* view = ScreenOfPicker<ShopBonusItemSelectView>("ShopBonusItemSelectView", parent, 0);
    Engine::GameObject* band = BandOfPickerIn(view->transform());
    // Caption and gauge share the left edge at 40 and the width of 670, which leaves 40 at the
    // right. The caption takes y 14 to 54 of the band and the gauge 66 to 110.
    Engine::GameObject* caption = PlaceInPicker("caption", band->transform(), 40, 14, 670, 40);
    TemplatePlacement::PlainTextOn(caption, 24, FaintInkOfPicker, Engine::TextAnchor::MiddleLeft,
                                   "ボーナスゲージ");
    ShopBonusGauge* gauge = ShopBonusGauge::Build(band->transform(), {670, 44});
    // The gauge is built at its size first and then placed; the size given here repeats the one
    // passed to Build, so the two must be changed together.
    TemplatePlacement::MoveTopLeft(gauge->gameObject(), 40, 66, 670, 44);
    view->bonusGauge = Engine::ObjectRef<ShopBonusGauge>(gauge);
    return view;
}

// Adds the ticket's icon and name in the band and a foot with the back button. The icon and the
// name are left empty here.
ShopChoiceTicketItemSelectView* BuildChoicePicker(Engine::Transform* parent) {
    auto* view = ScreenOfPicker<ShopChoiceTicketItemSelectView>("ShopChoiceTicketItemSelectView", parent,
                                                               FootHeightOfPicker);
    Engine::GameObject* band = BandOfPickerIn(view->transform());
    // The icon is centred in the band's height: (130 - 80) / 2 = 25.
    Engine::GameObject* icon = PlaceInPicker("choiceTicketIcon", band->transform(), 40, 25, 80, 80);
    auto* iconImage = icon->AddComponent<ExImage>();
    // The icon is for show only and lets touches pass.
    iconImage->SetRaycastTarget(false);
    view->choiceTicketIcon = Engine::ObjectRef<ExImage>(iconImage);
    // The name starts 24 past the icon, at 40 + 80 + 24 = 144, and ends at 710, which leaves the
    // same 40 at the right as the icon has at the left.
    Engine::GameObject* name = PlaceInPicker("choiceTicketName", band->transform(), 144, 25, 566, 80);
    // Ticket names come from the server: shown as written.
    view->choiceTicketName = Engine::ObjectRef<ExTmpText>(
        TemplatePlacement::PlainTextOn(name, 30, InkOfPicker, Engine::TextAnchor::MiddleLeft, ""));

    // The foot starts at 1334 - 130 = 1204, just where the list ends (230 + 974). Nothing is
    // covered, so this list needs no extra padding for the foot.
    Engine::GameObject* foot = PlaceInPicker("foot", view->transform(), 0, ScreenHeightOfPicker - FootHeightOfPicker,
                                             ScreenWidthOfPicker, FootHeightOfPicker);
    PanelOfPicker(foot, BandOfPicker, false);
    // Centred in the foot: (750 - 400) / 2 = 175 across and (130 - 80) / 2 = 25 down.
    Engine::GameObject* back = PlaceInPicker("backBtn", foot->transform(), 175, 25, 400, 80);
    auto* button = back->AddComponent<ExButton>();
    // The coloured panel is also the button's touch area, so it takes touches while the foot's own
    // panel does not.
    button->SetTargetGraphic(PanelOfPicker(back, AccentOfPicker, true));
    TemplatePlacement::FillText(back, 30, WhiteOfPicker, Engine::TextAnchor::MiddleCenter, "戻る");
    view->backBtn = Engine::ObjectRef<ExButton>(button);
    return view;
}

void RegisterOfPicker(SubLayerType kind, Engine::GameObject* (*builder)(Engine::Transform*)) {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(kind);
    // The first builder filed for a path stays, so repeated registration changes nothing.
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, builder);
}

}  // namespace

void ShopBonusItemSelectView::RegisterTemplate() {
    // Only the builder is filed here; the picker is built when its template is instantiated.
    RegisterOfPicker(SubLayerType::ShopBonusItemSelectView,
                     [](Engine::Transform* parent) { return BuildBonusPicker(parent)->gameObject(); });
}

void ShopChoiceTicketItemSelectView::RegisterTemplate() {
    // The path comes from the layer type, so the type given here must be that of the view the
    // builder makes.
    RegisterOfPicker(SubLayerType::ShopChoiceTicketItemSelectView,
                     [](Engine::Transform* parent) { return BuildChoicePicker(parent)->gameObject(); });
}

}  // namespace Tamsine::UI
