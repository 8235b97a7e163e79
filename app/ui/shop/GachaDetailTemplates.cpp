// The shop detail's templates on the 750 x 1334 reference screen: a bar with the back button and the
// balances, then a scrolled column of the title block (name, sales period, closed mark, gauge and
// bonus line), the model posts (the large picture on a tinted backdrop, the like and comment
// buttons beside it, the strip of thumbnails under it), the notes, and the item list with the
// owned count over the rarity rows; the footer with the badge, the rental buttons and the draw
// button stays at the foot. Twin rows hold pairs on a backdrop in the rarity's colour.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/post/cell/PostRenderItem.h"
#include "app/post/cell/PostSideMenuItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/ListItemGroup.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/parts/ShopBadgeItem.h"
#include "app/ui/shop/GachaDetailView.h"
#include "app/ui/shop/ShopBonusGauge.h"
#include "app/ui/shop/ShopDetailBonusInfo.h"
#include "app/ui/shop/ShopItemListContent.h"
#include "app/ui/shop/ShopItemListItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::UI {

namespace {

// Template paths are string keys: RegisterTemplate files a builder under each, and the builders
// below load by the same constant, so both ends change together.
constexpr const char* RowPathOfDetail = "UI/Shop/ShopItemListItem";
constexpr const char* ThumbPathOfDetail = "UI/Shop/GachaDetailThumb";
// A prefix, not a whole path: the rarity's name from the pair looks is appended, giving for
// example "UI/Shop/ShopItemPair/SR".
constexpr const char* PairPathOfDetail = "UI/Shop/ShopItemPair/";
constexpr float ScreenWidthOfDetail = 750;
constexpr float ScreenHeightOfDetail = 1334;
constexpr float BarHeightOfDetail = 100;
constexpr float FooterHeightOfDetail = 170;
// The screen width less a margin of 24 on both sides: 750 - 48 = 702.
constexpr float ColumnWidthOfDetail = 702;
// Five tiles must fit one grid line of the column: 5 * 128 + 4 * 12 = 688, and with the grid's
// left padding of 12 that is 700 of 702. A larger tile or gap breaks the five-column grid.
constexpr float TileOfDetail = 128;
constexpr float TileGapOfDetail = 12;
// With the strip's spacing of 8, eight thumbnails take 8 * 76 + 7 * 8 = 664 of the 702 available;
// a ninth would need 748.
constexpr float ThumbWidthOfDetail = 76;
constexpr float ThumbHeightOfDetail = 110;
// The large picture in the model posts' 750 x 1084 shape.
constexpr float PictureWidthOfDetail = 400;
// Derived from the width to keep the shape: 400 * 1084 / 750 is about 578. Change the two together
// or the picture is distorted or leaves a border.
constexpr float PictureHeightOfDetail = 578;

constexpr Engine::Color BackdropOfDetail{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color BarOfDetail{1, 1, 1, 1};
constexpr Engine::Color InkOfDetail{0.2f, 0.2f, 0.24f, 1};
constexpr Engine::Color FaintOfDetail{0.45f, 0.45f, 0.5f, 1};
constexpr Engine::Color AccentOfDetail{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color RentalOfDetail{0.16f, 0.56f, 0.5f, 1};
constexpr Engine::Color ClosedOfDetail{0.35f, 0.35f, 0.4f, 1};
// The backdrop before any picture is chosen.
constexpr Engine::Color GreyOfDetail{0.9f, 0.88f, 0.92f, 1};
constexpr Engine::Color PictureOfDetail{0.88f, 0.87f, 0.9f, 1};
// Partly transparent, so the chosen thumbnail still shows through its marker.
constexpr Engine::Color MarkerOfDetail{1.0f, 0.36f, 0.54f, 0.45f};
constexpr Engine::Color HeaderOfDetail{1, 1, 1, 1};
constexpr Engine::Color CompleteInkOfDetail{0.45f, 0.27f, 0.02f, 1};
constexpr Engine::Color WhiteOfDetail{1, 1, 1, 1};
// Fully transparent: it gives a button or a drag area a graphic to be hit on without drawing
// anything.
constexpr Engine::Color ClearOfDetail{0, 0, 0, 0};

constexpr auto RectOfDetail = TemplatePlacement::RectOf;
constexpr auto PlaceInDetail = TemplatePlacement::PlaceTopLeft;
constexpr auto StretchedInDetail = TemplatePlacement::Stretched;
constexpr auto PanelOfDetail = TemplatePlacement::Panel;
constexpr auto TextOfDetail = TemplatePlacement::FillText;

// Ties a rarity to its template: the name ends the template path, the colour goes into the
// builder, and the rarity is stored beside the loaded template so that a row can pick the matching
// one.
struct PairLookOfDetail {
    pb::ItemRarity::Enum rarity;
    const char* name;
    Engine::Color color;
};

// The backdrop of a pair in its rarity's colour.
constexpr PairLookOfDetail PairLooksOfDetail[] = {
    {pb::ItemRarity::N, "N", {0.86f, 0.88f, 0.9f, 1}},
    {pb::ItemRarity::R, "R", {0.78f, 0.88f, 1.0f, 1}},
    {pb::ItemRarity::SR, "SR", {1.0f, 0.86f, 0.94f, 1}},
    {pb::ItemRarity::SSR, "SSR", {1.0f, 0.9f, 0.6f, 1}},
};

// The column sizes its children itself: they are stretched to its inner width, and their height is
// the one they ask for. The width and height a child was placed with therefore don't last; a child
// of fixed height needs a layout element, and a nested layout group reports the height of its
// content.
Engine::VerticalLayoutGroup* ColumnOfDetail(Engine::GameObject* go, float spacing, Engine::RectOffset padding = {}) {
    auto* column = go->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(spacing);
    column->SetPadding(padding);
    column->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);
    return column;
}

// A block of fixed height in a column.
Engine::GameObject* BlockOfDetail(const char* name, Engine::Transform* parent, float height) {
    // The placed size is just a starting value. The preferred height on the layout element is what
    // the parent column reads, and without it an empty block would collapse to nothing.
    Engine::GameObject* block = PlaceInDetail(name, parent, 0, 0, ScreenWidthOfDetail, height);
    block->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(height);
    return block;
}

// Makes an object into a button whose own panel is the target graphic. Pass a null label when the
// caller needs to keep the text component, as the draw button does; the font size is then unused.
ExButton* ButtonOfDetail(Engine::GameObject* go, Engine::Color color, const char* label, int fontSize) {
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(PanelOfDetail(go, color, true));
    if (label) TextOfDetail(go, fontSize, WhiteOfDetail, Engine::TextAnchor::MiddleCenter, label);
    return button;
}

// A grid with a fixed number of columns that grows downward, so its final height follows from the
// number of cells and not from the height it is placed with. The caller must choose cell and
// column count so that a line fits: 12 of left padding, the cells and the gaps between them may
// not exceed 702.
Engine::GameObject* GridOfDetail(const char* name, Engine::Transform* parent, Engine::Vector2 cell, int columns) {
    Engine::GameObject* go = PlaceInDetail(name, parent, 0, 0, ColumnWidthOfDetail, TileOfDetail);
    auto* grid = go->AddComponent<Engine::GridLayoutGroup>();
    grid->SetCellSize(cell);
    grid->SetSpacing({TileGapOfDetail, TileGapOfDetail});
    grid->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(columns);
    grid->SetPadding({12, 0, 0, 8});
    return go;
}

// ---- the item tiles, pairs and rows ------------------------------------------------------------

ListItemGroup* BuildPairOfDetail(Engine::Transform* parent, Engine::Color color) {
    // Two tiles, the gap between them and a border of 6 at either side: 256 + 12 + 12 = 280. The
    // height is 128 + 12 = 140 by the same border. The pair grid in BuildRowOfDetail repeats these
    // sums as its cell size, so the two have to stay equal.
    const float width = 2 * TileOfDetail + TileGapOfDetail + 12;
    Engine::GameObject* root = PlaceInDetail("ShopItemPair", parent, 0, 0, width, TileOfDetail + 12);
    PanelOfDetail(root, color, false);
    auto* group = root->AddComponent<ListItemGroup>();
    // The item tile must be registered before Load asks for it by path, and it is instantiated
    // right here while the pair is being built.
    PartsTemplates::Register();
    const auto tile = Engine::Template<Tamsine::Item>::Load(PartsTemplates::PathOf("Item"));
    for (int i = 0; i < 2; ++i) {
        Tamsine::Item* item = tile.Instantiate(root->transform());
        // The first tile starts at x = 6 and the second at 6 + 140 = 146, ending at 274, which
        // leaves the same 6 at the right edge of the 280.
        TemplatePlacement::MoveTopLeft(item->gameObject(), 6 + i * (TileOfDetail + TileGapOfDetail), 6, TileOfDetail,
                                       TileOfDetail);
        // The order matters to whoever fills the group: index 0 is the left tile, index 1 the
        // right one.
        group->items.emplace_back(item);
    }
    return group;
}

// Builds one rarity row as a column of three parts: the header line, the grid for single items and
// the grid for pairs. No item is created here; the row receives the two grid parents and the
// templates to fill them with. The height of 200 is provisional, since the column computes the
// real one from the grids.
ShopItemListItem* BuildRowOfDetail(Engine::Transform* parent) {
    Engine::GameObject* root = PlaceInDetail("ShopItemListItem", parent, 0, 0, ColumnWidthOfDetail, 200);
    ColumnOfDetail(root, 6, {0, 0, 0, 12});
    PanelOfDetail(root, HeaderOfDetail, false);
    auto* row = root->AddComponent<ShopItemListItem>();
    Engine::Transform* at = root->transform();

    Engine::GameObject* header = BlockOfDetail("headerRoot", at, 56);
    Engine::GameObject* title = PlaceInDetail("titleText", header->transform(), 16, 3, 200, 50);
    // The text starts blank and is set as plain text, so whatever is written to it later is shown
    // literally.
    row->titleText = Engine::ObjectRef<ExTmpText>(
        TemplatePlacement::PlainTextOn(title, 32, AccentOfDetail, Engine::TextAnchor::MiddleLeft, ""));
    Engine::GameObject* icon = PlaceInDetail("titleIcon", header->transform(), 220, 14, 28, 28);
    PanelOfDetail(icon, AccentOfDetail, false);
    // Hidden in the template, so a freshly made row shows no icon until one is switched on.
    icon->SetActive(false);
    row->titleIcon = Engine::ObjectRef<Engine::GameObject>(icon);
    // The rate sits in a root of its own, so the whole part can be switched off without touching
    // the title. It ends at 470 + 220 = 690, just inside the 702 of the row.
    Engine::GameObject* rate = PlaceInDetail("rateRoot", header->transform(), 470, 6, 220, 44);
    Engine::GameObject* rateLabel = PlaceInDetail("rateText", rate->transform(), 0, 0, 220, 44);
    row->rateText = Engine::ObjectRef<ExTmpText>(
        TemplatePlacement::PlainTextOn(rateLabel, 26, FaintOfDetail, Engine::TextAnchor::MiddleRight, ""));
    row->rateRoot = Engine::ObjectRef<Engine::GameObject>(rate);
    row->headerRoot = Engine::ObjectRef<Engine::GameObject>(header);

    // Single items, five to a line: 12 + 5 * 128 + 4 * 12 = 700.
    Engine::GameObject* singles = GridOfDetail("itemParent", at, {TileOfDetail, TileOfDetail}, 5);
    row->itemParent = Engine::ObjectRef<Engine::Transform>(singles->transform());
    PartsTemplates::Register();
    row->itemTemplate = Engine::Template<Tamsine::Item>::Load(PartsTemplates::PathOf("Item"));
    // Pairs, two to a line: 12 + 280 + 12 + 280 = 584, while a third would need 876 and overflow
    // the 702. The cell must equal the size BuildPairOfDetail lays its tiles out for, because the
    // grid imposes the cell size on the pair's root while the tiles inside keep their fixed
    // places.
    Engine::GameObject* pairs = GridOfDetail("itemWParent", at, {2 * TileOfDetail + TileGapOfDetail + 12, TileOfDetail + 12}, 2);
    row->itemWParent = Engine::ObjectRef<Engine::Transform>(pairs->transform());
    // One pair template per rarity, each carrying its backdrop colour. The paths have to be
    // registered by the time a row is built, which RegisterTemplate sees to by registering the
    // pairs ahead of the row.
    for (const PairLookOfDetail& look : PairLooksOfDetail)
        row->itemWTemplates.push_back(
            {look.rarity, Engine::Template<ListItemGroup>::Load(std::string(PairPathOfDetail) + look.name)});
    return row;
}

// Builds the item list: the owned-count bar, then one parent for avatar rows and one for room
// rows. Side padding of 24 turns the 750 of the screen into the 702 the rows are laid out for. The
// rows themselves are made later from `rowTemplate`.
ShopItemListContent* BuildItemListOfDetail(Engine::Transform* parent) {
    Engine::GameObject* root = PlaceInDetail("itemListContent", parent, 0, 0, ScreenWidthOfDetail, 200);
    ColumnOfDetail(root, 16, {24, 24, 8, 24});
    auto* content = root->AddComponent<ShopItemListContent>();

    // Created at screen width, but the padded column narrows it to 702; the positions inside are
    // chosen for that narrower width.
    Engine::GameObject* owned = BlockOfDetail("completeBg", root->transform(), 72);
    content->completeBg = Engine::ObjectRef<ExImage>(PanelOfDetail(owned, WhiteOfDetail, false));
    Engine::GameObject* count = PlaceInDetail("ownedItemCountText", owned->transform(), 20, 10, 400, 52);
    content->ownedItemCountText = Engine::ObjectRef<ExTmpText>(
        TemplatePlacement::PlainTextOn(count, 32, InkOfDetail, Engine::TextAnchor::MiddleLeft, ""));
    // Ends at 452 + 230 = 682, leaving 20 at the right to match the 20 before the count on the
    // left.
    Engine::GameObject* complete = PlaceInDetail("completeObject", owned->transform(), 452, 12, 230, 48);
    TextOfDetail(complete, 28, CompleteInkOfDetail, Engine::TextAnchor::MiddleCenter, "COMPLETE");
    // Starts hidden, so an incomplete list never flashes the mark before its content has been set.
    complete->SetActive(false);
    content->completeObject = Engine::ObjectRef<Engine::GameObject>(complete);

    // Starts with no height and grows with the rows put into it, because it is a column inside a
    // column. The rooms' parent below works the same way, and keeping the two apart keeps avatar
    // rows above room rows however they are filled.
    Engine::GameObject* avatars = PlaceInDetail("avatarItemListParent", root->transform(), 0, 0, ColumnWidthOfDetail, 0);
    ColumnOfDetail(avatars, 16);
    content->avatarItemListParent = Engine::ObjectRef<Engine::Transform>(avatars->transform());
    Engine::GameObject* rooms = PlaceInDetail("roomItemListParent", root->transform(), 0, 0, ColumnWidthOfDetail, 0);
    ColumnOfDetail(rooms, 16);
    content->roomItemListParent = Engine::ObjectRef<Engine::Transform>(rooms->transform());
    // Loads by path what RegisterTemplate filed under the same constant.
    content->rowTemplate = Engine::Template<ShopItemListItem>::Load(RowPathOfDetail);
    return content;
}

// ---- the screen --------------------------------------------------------------------------------

Engine::GameObject* BuildThumbOfDetail(Engine::Transform* parent) {
    // The size matters beyond this template: the strip that holds the copies doesn't resize its
    // children, so they keep these 76 x 110.
    Engine::GameObject* root = PlaceInDetail("GachaDetailThumb", parent, 0, 0, ThumbWidthOfDetail, ThumbHeightOfDetail);
    PanelOfDetail(root, PictureOfDetail, false);
    Engine::GameObject* picture = StretchedInDetail("thumb", root->transform());
    auto* raw = picture->AddComponent<ExRawImage>();
    // The picture itself is the button's target graphic, so it has to accept touches for the
    // thumbnail to be tappable.
    raw->SetRaycastTarget(true);
    auto* button = picture->AddComponent<ExButton>();
    button->useAnimation = false;
    button->SetTargetGraphic(raw);
    // The name is a shared constant because GachaDetailView hands the same one to
    // BindModelThumbCopy; a literal here could drift apart from it. The marker is added after the
    // picture, so it is drawn on top of it.
    Engine::GameObject* marker = StretchedInDetail(GachaDetailView::SelectMarkerName, root->transform());
    // Built without taking touches: it covers the whole thumbnail and would otherwise swallow taps
    // meant for the button beneath.
    PanelOfDetail(marker, MarkerOfDetail, false);
    marker->SetActive(false);
    return root;
}

void BuildTitleOfDetail(GachaDetailView& view, Engine::Transform* column) {
    // The height is fixed at 230, and the gauge area ends at 118 + 104 = 222 inside it.
    Engine::GameObject* block = BlockOfDetail("title", column, 230);
    Engine::Transform* at = block->transform();
    PanelOfDetail(block, BarOfDetail, false);
    // Ends at 24 + 540 = 564, which leaves 12 before the closed mark at 576, so a name clipped to
    // its box never runs under the mark.
    Engine::GameObject* name = PlaceInDetail("gachaTitleText", at, 24, 10, 540, 56);
    // Shop names come from the server: shown as written, tags and all.
    view.gachaTitleText = Engine::ObjectRef<ExTmpText>(
        TemplatePlacement::PlainTextOn(name, 34, InkOfDetail, Engine::TextAnchor::MiddleLeft, ""));
    Engine::GameObject* term = PlaceInDetail("gachaTermText", at, 24, 72, 702, 36);
    view.gachaTermText = Engine::ObjectRef<ExTmpText>(
        TemplatePlacement::PlainTextOn(term, 24, FaintOfDetail, Engine::TextAnchor::MiddleLeft, ""));
    // Its right edge is 576 + 150 = 726, the same margin of 24 as on the left.
    Engine::GameObject* closed = PlaceInDetail("closedLabel", at, 576, 18, 150, 44);
    PanelOfDetail(closed, ClosedOfDetail, false);
    TextOfDetail(closed, 24, WhiteOfDetail, Engine::TextAnchor::MiddleCenter, "販売終了");
    // Hidden until SetupFooter has asked the detail whether the shop is closed.
    closed->SetActive(false);
    view.closedLabel = Engine::ObjectRef<Engine::GameObject>(closed);

    // Holds everything about the bonus gauge, so switching this one object hides gauge, bonus
    // line, tap area and hint point together. GaugeOnScreen also measures this rectangle.
    Engine::GameObject* gaugeRoot = PlaceInDetail("bonusGaugeRoot", at, 24, 118, 702, 104);
    ShopBonusGauge* gauge = ShopBonusGauge::Build(gaugeRoot->transform(), {520, 44});
    TemplatePlacement::MoveTopLeft(gauge->gameObject(), 0, 0, 520, 44);
    view.bonusGauge = Engine::ObjectRef<ShopBonusGauge>(gauge);
    ShopDetailBonusInfo* info = ShopDetailBonusInfo::Build(gaugeRoot->transform(), {520, 44});
    TemplatePlacement::MoveTopLeft(info->gameObject(), 0, 56, 520, 44);
    // The line is shown by SetupTitle when the gauge has a bonus.
    info->gameObject()->SetActive(false);
    view.bonusInfo = Engine::ObjectRef<ShopDetailBonusInfo>(info);
    // An invisible tap area of exactly the gauge's size. It is created after the gauge, so it lies
    // above it and receives the touch.
    Engine::GameObject* tap = PlaceInDetail("bonusGaugeButton", gaugeRoot->transform(), 0, 0, 520, 44);
    auto* tapButton = tap->AddComponent<ExButton>();
    tapButton->useAnimation = false;
    tapButton->SetTargetGraphic(PanelOfDetail(tap, ClearOfDetail, true));
    view.bonusGaugeButton = Engine::ObjectRef<ExButton>(tapButton);
    // A point under the bar, right of its middle: the hint's wide bubble then hangs below the bar
    // and stays on screen with its usual shift to the left.
    Engine::GameObject* pop = PlaceInDetail("bonusGaugeTutorialPopRect", gaugeRoot->transform(), 376, 48, 0, 0);
    view.bonusGaugeTutorialPopRect = Engine::ObjectRef<Engine::RectTransform>(RectOfDetail(pop));
    // Hidden until SetupTitle finds the gauge enabled. The title block keeps its 230 either way,
    // so the parts below don't move when the gauge appears.
    gaugeRoot->SetActive(false);
    view.bonusGaugeRoot = Engine::ObjectRef<Engine::GameObject>(gaugeRoot);
}

void BuildThumbsOfDetail(GachaDetailView& view, Engine::Transform* column) {
    // The extra 40 covers the gaps. From the top: picture 8 to 586, backdrop 0 to 594, strip 602
    // to 712, underline 720 to 726, end of block 728. Children without a layout group keep these
    // places, so a change to one height has to be carried through the sums below.
    Engine::GameObject* block = BlockOfDetail("thumbs", column, PictureHeightOfDetail + ThumbHeightOfDetail + 40);
    Engine::Transform* at = block->transform();
    // The backdrop and the strip's underline take the chosen picture's header colour.
    Engine::GameObject* grad = PlaceInDetail("grad", at, 0, 0, ScreenWidthOfDetail, PictureHeightOfDetail + 16);
    auto* gradImage = PanelOfDetail(grad, GreyOfDetail, false);
    Engine::GameObject* line = PlaceInDetail("gradLine", at, 0, PictureHeightOfDetail + ThumbHeightOfDetail + 32, ScreenWidthOfDetail, 6);
    auto* lineImage = PanelOfDetail(line, GreyOfDetail, false);
    // ShowThumb paints both images from one colour stream, so a further part to be tinted belongs
    // in this list.
    view.gradImages = {Engine::ObjectRef<Engine::Image>(gradImage), Engine::ObjectRef<Engine::Image>(lineImage)};

    // Centres the picture: (750 - 400) / 2 = 175.
    const float left = (ScreenWidthOfDetail - PictureWidthOfDetail) / 2;
    // Added after the backdrop so that it is drawn over it. Tapping it is what
    // OpenShopModelThumbObservable reports.
    Engine::GameObject* bg = PlaceInDetail("bgButton", at, left, 8, PictureWidthOfDetail, PictureHeightOfDetail);
    auto* bgButton = bg->AddComponent<ExButton>();
    bgButton->useAnimation = false;
    bgButton->SetTargetGraphic(PanelOfDetail(bg, PictureOfDetail, true));
    view.bgButton = Engine::ObjectRef<ExButton>(bgButton);
    // Registered first, because Load looks the template up by path and the result is instantiated
    // at once. The side menu below follows the same order.
    PostRenderItem::RegisterTemplate();
    auto* picture = Engine::Template<PostRenderItem>::Load(PostRenderItem::TemplatePath).Instantiate(bg->transform());
    // Created once with the screen and then refilled by ShowThumb for each chosen index.
    view.mainThumb = Engine::ObjectRef<PostRenderItem>(picture);

    PostSideMenuItem::RegisterTemplate();
    auto* menu = Engine::Template<PostSideMenuItem>::Load(PostSideMenuItem::TemplatePath).Instantiate(at);
    // To the right of the picture: 175 + 400 + 24 = 599, and 599 + 120 = 719 stays on the 750 wide
    // screen.
    TemplatePlacement::MoveTopLeft(menu->gameObject(), left + PictureWidthOfDetail + 24, 200, 120, 380);
    view.sideMenuItem = Engine::ObjectRef<PostSideMenuItem>(menu);

    Engine::GameObject* strip =
        PlaceInDetail("thumbListParent", at, 24, PictureHeightOfDetail + 24, ColumnWidthOfDetail, ThumbHeightOfDetail);
    auto* row = strip->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(8);
    // Neither width nor height is controlled or expanded, so the thumbnails keep their own size
    // and are simply set side by side; otherwise a few of them would be stretched across the
    // strip.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    view.thumbListParent = Engine::ObjectRef<Engine::Transform>(strip->transform());
    // The strip is left empty here. SetupThumbs makes the copies, and it removes every child of
    // the strip first, so nothing permanent may be put into it.
    view.thumbTemplate = Engine::Template<Engine::GameObject>::Load(ThumbPathOfDetail);
}

void BuildNotesOfDetail(GachaDetailView& view, Engine::Transform* column) {
    // No height of its own: the column adds up the notes that are active.
    Engine::GameObject* block = PlaceInDetail("notes", column, 0, 0, ScreenWidthOfDetail, 0);
    ColumnOfDetail(block, 4, {24, 24, 4, 4});
    // Each note is a block of fixed height with plain text, so longer words need a larger height
    // passed in; the block doesn't grow with them.
    const auto note = [&](const char* name, float height, const char* words) {
        Engine::GameObject* go = BlockOfDetail(name, block->transform(), height);
        return TemplatePlacement::PlainTextOn(go, 22, FaintOfDetail, Engine::TextAnchor::UpperLeft, words);
    };
    // SetupFooter takes the words it finds here as the base and appends to them, so a wording for
    // all shops belongs in this template. The height leaves room for the appended part.
    view.defaultGachaText = Engine::ObjectRef<ExTmpText>(note("defaultGachaText", 96, ""));
    view.gachaWText = Engine::ObjectRef<ExTmpText>(note("gachaWText", 34, "※ツインガチャは2つのアイテムが1組で出ます"));
    view.ticketText = Engine::ObjectRef<ExTmpText>(note("ticketText", 34, "※チケットでも回せます"));
    // Both notes depend on the shop: SetupFooter shows one for twin shops and the other when a
    // ticket sale exists. While inactive they take no room in the column.
    view.gachaWText->gameObject()->SetActive(false);
    view.ticketText->gameObject()->SetActive(false);
}

void BuildFooterOfDetail(GachaDetailView& view, Engine::Transform* parent) {
    // Starts at 1334 - 170 = 1164, where the scroll area ends. It hangs on the screen's root and
    // not on the scrolled content, so it stays put.
    Engine::GameObject* footer = PlaceInDetail("footerRoot", parent, 0, ScreenHeightOfDetail - FooterHeightOfDetail,
                                               ScreenWidthOfDetail, FooterHeightOfDetail);
    PanelOfDetail(footer, BarOfDetail, true);
    Engine::Transform* at = footer->transform();
    Engine::GameObject* badge = ShopBadgeItem::BuildTemplate(at, false);
    TemplatePlacement::MoveTopLeft(badge, 300, 10, ShopBadgeItem::TemplateWidth, ShopBadgeItem::TemplateHeight);
    // Hidden until the badge stream delivers a badge that has a type.
    badge->SetActive(false);
    view.shopBadgeItem = Engine::ObjectRef<ShopBadgeItem>(badge->GetComponent<ShopBadgeItem>());

    // Shares its place, 24 to 174, with the all-rented button below. SetupRental never shows both
    // at once, and that is what makes the overlap possible.
    Engine::GameObject* rental = PlaceInDetail("rentalButton", at, 24, 56, 150, 90);
    view.rentalButton = Engine::ObjectRef<ExButton>(ButtonOfDetail(rental, RentalOfDetail, "レンタル", 26));
    rental->SetActive(false);
    Engine::GameObject* rented = PlaceInDetail("allRentedButton", at, 24, 56, 150, 90);
    view.allRentedButton = Engine::ObjectRef<ExButton>(ButtonOfDetail(rented, ClosedOfDetail, "レンタル済", 24));
    rented->SetActive(false);

    Engine::GameObject* spin = PlaceInDetail("spinButton", at, 200, 56, 400, 90);
    // Built without a label because its words vary: SetupFooter writes them through
    // `spinButtonText`, so the text component is created and kept separately on the same object.
    view.spinButton = Engine::ObjectRef<ExButton>(ButtonOfDetail(spin, AccentOfDetail, nullptr, 0));
    view.spinButtonText =
        Engine::ObjectRef<ExTmpText>(TextOfDetail(spin, 32, WhiteOfDetail, Engine::TextAnchor::MiddleCenter, ""));
    view.footerRoot = Engine::ObjectRef<Engine::GameObject>(footer);
}

void BuildBarOfDetail(GachaDetailView& view, Engine::Transform* parent) {
    Engine::GameObject* bar = PlaceInDetail("header", parent, 0, 0, ScreenWidthOfDetail, BarHeightOfDetail);
    PanelOfDetail(bar, BarOfDetail, true);
    Engine::GameObject* back = PlaceInDetail("backButton", bar->transform(), 16, 16, 68, 68);
    auto* button = back->AddComponent<ExButton>();
    button->SetTargetGraphic(PanelOfDetail(back, BackdropOfDetail, true));
    TextOfDetail(back, 40, InkOfDetail, Engine::TextAnchor::MiddleCenter, "<");
    view.backButton = Engine::ObjectRef<ExButton>(button);
    // Pinned to the bar by anchors instead of a fixed position. With anchors and pivot at the
    // right edge and half height, its right end stays 16 from the edge whatever its width, and it
    // is centred vertically.
    Engine::GameObject* currency = CurrencyItem::BuildParts(bar->transform());
    auto* rect = RectOfDetail(currency);
    rect->SetAnchorMin({1, 0.5f});
    rect->SetAnchorMax({1, 0.5f});
    rect->SetPivot({1, 0.5f});
    rect->SetAnchoredPosition({-16, 0});
    view.currencyItem = Engine::ObjectRef<CurrencyItem>(currency->GetComponent<CurrencyItem>());
}

// Assembles the screen from root to bar and fills the view's references on the way. The order of
// children is the drawing order: the scroll area first, then the footer and the bar over it.
GachaDetailView* BuildScreenOfDetail(Engine::Transform* parent) {
    Engine::GameObject* root = StretchedInDetail("GachaDetailView", parent);
    PanelOfDetail(root, BackdropOfDetail, true);
    auto* view = root->AddComponent<GachaDetailView>();
    Engine::Transform* at = root->transform();

    // What is left between bar and footer: 1334 - 100 - 170 = 1064, running from y = 100 to 1164.
    const float height = ScreenHeightOfDetail - BarHeightOfDetail - FooterHeightOfDetail;
    Engine::GameObject* scrollObject = PlaceInDetail("scroll", at, 0, BarHeightOfDetail, ScreenWidthOfDetail, height);
    auto* scroll = scrollObject->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    Engine::GameObject* viewport = StretchedInDetail("viewport", scrollObject->transform());
    // The pivot at the top left makes the content hang from the top of the viewport.
    RectOfDetail(viewport)->SetPivot({0, 1});
    // Clips the column to the scroll area. GaugeOnScreen looks for this very component on its way
    // up from the gauge, so replacing it with another kind of mask would make a gauge that is
    // scrolled away count as visible.
    viewport->AddComponent<Engine::RectMask2D>();
    // An invisible surface over the whole viewport, so that a drag beginning between two blocks
    // still has something to hit.
    PanelOfDetail(viewport, ClearOfDetail, true);
    Engine::GameObject* content = PlaceInDetail("content", viewport->transform(), 0, 0, ScreenWidthOfDetail, 0);
    ColumnOfDetail(content, 0, {0, 0, 0, 24});
    // Sets the content's height to the sum of its blocks. Without it the height would stay at the
    // 0 given above and there would be nothing to scroll.
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetViewport(RectOfDetail(viewport));
    scroll->SetContent(RectOfDetail(content));

    // The calls put their blocks into the column in order, so this sequence is what the user sees
    // from top to bottom.
    BuildTitleOfDetail(*view, content->transform());
    BuildThumbsOfDetail(*view, content->transform());
    BuildNotesOfDetail(*view, content->transform());
    view->itemListContent = Engine::ObjectRef<ShopItemListContent>(BuildItemListOfDetail(content->transform()));
    BuildFooterOfDetail(*view, at);
    BuildBarOfDetail(*view, at);
    return view;
}

// The first registration of a path wins and later ones are ignored, so RegisterTemplate can be
// called repeatedly without replacing a builder.
void RegisterOfDetail(const std::string& path, Engine::TemplateBuilder builder) {
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, std::move(builder));
}

}  // namespace

// Files the builders this screen is made of. Parts come before the things that load them: gauge
// and bonus line, pairs, row, thumbnail and finally the screen, so a path is known by the time a
// builder further down asks for it.
void GachaDetailView::RegisterTemplate() {
    ShopBonusGauge::RegisterTemplate();
    ShopDetailBonusInfo::RegisterTemplate();
    for (const PairLookOfDetail& look : PairLooksOfDetail) {
        // Copied by value so that the stored builder, which runs after this loop has ended,
        // carries its own colour.
        const Engine::Color color = look.color;
        RegisterOfDetail(std::string(PairPathOfDetail) + look.name,
                         [color](Engine::Transform* parent) { return BuildPairOfDetail(parent, color)->gameObject(); });
    }
    RegisterOfDetail(RowPathOfDetail, [](Engine::Transform* parent) { return BuildRowOfDetail(parent)->gameObject(); });
    RegisterOfDetail(ThumbPathOfDetail, [](Engine::Transform* parent) { return BuildThumbOfDetail(parent); });
    // The screen's path is derived from its layer type, so opening by that type finds this
    // builder.
    RegisterOfDetail(SubLayerTypeExtension::ToResourcePath(SubLayerType::GachaDetailView),
                     [](Engine::Transform* parent) { return BuildScreenOfDetail(parent)->gameObject(); });
}

}  // namespace Tamsine::UI
