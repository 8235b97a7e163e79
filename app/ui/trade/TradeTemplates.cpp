// The trade cells' and the filter screen's templates on the 750 x 1334 reference screen. The large
// item cell: the tile with the name block beside it, or the empty slot's dashed plate, with the
// add button over either. The listed item: the title, the cell, the deadline line with its clock,
// the lister's row and the own-listing mark. The user row: the common row with the icon and fan
// mark limits. The audience block: title, audience label, the user row and the message button. The wanted items: title, body texts, the row of tiles with the add button, the
// "no item" label and the column of large cells. The filter: two direction toggles, three
// restriction toggles, the chosen item's slot with its add button, the note and the two buttons.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/control/PullDownButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/FollowRelationItem.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/ItemInfoContent.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/parts/RectSizeLimiter.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/trade/TradeFilterView.h"
#include "app/ui/trade/TradeItemContent.h"
#include "app/ui/trade/TradeListedItemContent.h"
#include "app/ui/trade/TradeTargetContent.h"
#include "app/ui/trade/TradeTemplateParts.h"
#include "app/ui/trade/TradeTopSearchListItem.h"
#include "app/ui/trade/TradeTopSearchView.h"
#include "app/ui/trade/TradeUserInfoItem.h"
#include "app/ui/trade/TradeWishItemContent.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

namespace Tamsine::UI {

namespace {

namespace TradeParts = TradeTemplateParts;

// On the 750 wide reference screen a cell of 670 leaves 40 on either side, and the filter panel of
// 690 leaves 30. A tile of 120 in a cell of 150 leaves 15 above and below.
constexpr float CellWidthOfTrade = 670;
constexpr float CellHeightOfTrade = 150;
constexpr float TileOfTrade = 120;
constexpr float FilterWidthOfTrade = 690;
constexpr float FilterHeightOfTrade = 1000;


using TemplatePlacement::FillText;
using TemplatePlacement::MoveTopLeft;
using TemplatePlacement::Panel;
using TemplatePlacement::PlaceTopLeft;
using TemplatePlacement::PlainTextOn;
using TemplatePlacement::RectOf;
using TemplatePlacement::Stretched;





// ---- the large item cell

TradeItemContent* BuildItemContentOfTrade(Engine::Transform* parent) {
    Engine::GameObject* root = PlaceTopLeft("TradeItemContent", parent, 0, 0, CellWidthOfTrade, CellHeightOfTrade);
    // The root stays inactive until the fields are filled, so that the component does not start
    // with unset references. The other builders that switch their root off and on do it for the
    // same reason.
    root->SetActive(false);
    auto* cell = root->AddComponent<TradeItemContent>();
    Engine::Transform* at = root->transform();
    Panel(root, TradeParts::PlateColor, false);
    // The empty and the selected state are stretched over the same area and both are left active
    // here; the cell holds both roots so that it can show one of them.
    Engine::GameObject* empty = Stretched("noItemRoot", at);
    TradeParts::LabelAt("noItemLabel", empty->transform(), 160, 0, 300, CellHeightOfTrade, 26, TradeParts::FaintColor,
                 Engine::TextAnchor::MiddleLeft, "アイテムを選択");
    cell->noItemRoot = empty;
    Engine::GameObject* selected = Stretched("itemSelectedRoot", at);
    // The tile spans 15 to 135, the name block 150 to 530 and the add button 560 to 650, so the
    // button overlaps neither.
    cell->selectedItemObject = TradeParts::TileAt(selected->transform(), 15, 15, TileOfTrade);
    cell->itemInfoContent = TradeParts::InfoAt(selected->transform(), 150, 15, 380, TileOfTrade);
    cell->itemSelectedRoot = selected;
    // Made a child of the cell itself and not of either state, so the button remains when the
    // states are switched.
    cell->addItemButton = TradeParts::ButtonAt("addItemButton", at, CellWidthOfTrade - 110, 35, 90, 80, TradeParts::AccentColor,
                                        TradeParts::WhiteColor, 40, "+");
    root->SetActive(true);
    return cell;
}

// ---- the user row

TradeUserInfoItem* BuildUserInfoOfTrade(Engine::Transform* parent) {
    Engine::GameObject* root = PlaceTopLeft("TradeUserInfoItem", parent, 0, 0, 600, 120);
    root->SetActive(false);
    auto* item = root->AddComponent<TradeUserInfoItem>();
    // The common row is built directly as a child and then extended with the trade limits, so its
    // look stays defined in one place.
    Engine::GameObject* row = UserInfoItem::BuildTemplate(root->transform());
    auto* common = row->GetComponent<UserInfoItem>();
    item->userInfoItem = common;
    // The icons belong to the common row and may be absent; the matching limiter field then stays
    // unset.
    if (common->avatarIcon) {
        auto* limiter = common->avatarIcon->gameObject()->AddComponent<RectSizeLimiter>();
        limiter->maxWidth = 100;
        item->profIcon = limiter;
    }
    if (common->fanIcon) {
        // fanIcon is a game object already, whereas avatarIcon is a component whose object has to
        // be fetched first.
        auto* limiter = common->fanIcon->AddComponent<RectSizeLimiter>();
        limiter->maxWidth = 40;
        item->fanIcon = limiter;
    }
    if (common->relationItem) item->relationItem = RectOf(common->relationItem->gameObject());
    // The limit of 560 lies 40 inside the root's width of 600.
    item->maxWidth = 560;
    item->space = 10;
    root->SetActive(true);
    return item;
}

// ---- the listed item

TradeListedItemContent* BuildListedItemOfTrade(Engine::Transform* parent) {
    // From top to bottom: title 0 to 50, cell 56 to 206, deadline 212 to 256, user row 264 to 384.
    // That leaves 16 of the 400 at the bottom; a taller cell means moving everything below it.
    Engine::GameObject* root = PlaceTopLeft("TradeListedItemContent", parent, 0, 0, CellWidthOfTrade, 400);
    root->SetActive(false);
    auto* block = root->AddComponent<TradeListedItemContent>();
    Engine::Transform* at = root->transform();
    Panel(root, TradeParts::PanelColor, false);
    block->titleLabel = TradeParts::LabelAt("titleLabel", at, 20, 0, 630, 50, 28, TradeParts::InkColor, Engine::TextAnchor::MiddleLeft);
    Engine::GameObject* cellRoot = PlaceTopLeft("cell", at, 0, 56, CellWidthOfTrade, CellHeightOfTrade);
    // The nested cell switches its own root on when it is finished, but it remains inactive in the
    // hierarchy until the outer root is switched on below.
    block->tradeItemContent = BuildItemContentOfTrade(cellRoot->transform());
    Engine::GameObject* expire = PlaceTopLeft("expireTimeRoot", at, 20, 212, 630, 44);
    block->expireAtIcon = Panel(PlaceTopLeft("expireAtIcon", expire->transform(), 0, 7, 30, 30), TradeParts::WhiteColor, false);
    // The deadline carries its colour as a tag.
    ExTmpText* deadline = TradeParts::LabelAt("expireTimeLabel", expire->transform(), 40, 0, 590, 44, 26, TradeParts::InkColor,
                                       Engine::TextAnchor::MiddleLeft);
    // With rich text off, the colour tag would appear as plain characters in the line.
    deadline->SetSupportRichText(true);
    block->expireTimeLabel = deadline;
    block->expireTimeRoot = expire;
    // The search row uses the same two colour ids, so a change here needs the same change there to
    // keep both deadlines alike.
    block->remainOverOneDayColor.id = "Trade/RemainOverOneDay";
    block->remainUnderOneDayColor.id = "Trade/RemainUnderOneDay";
    Engine::GameObject* user = PlaceTopLeft("userInfo", at, 20, 264, 630, 120);
    block->userInfoItem = BuildUserInfoOfTrade(user->transform());
    // The tap area is created after the row, so that it lies over it. It fills the holder of 630 x
    // 120 and so reaches 30 past the row's own 600.
    Engine::GameObject* tap = Stretched("userInfoItemButton", user->transform());
    Panel(tap, {0, 0, 0, 0}, true);
    block->userInfoItemButton = tap->AddComponent<ExButton>();
    // The mark sits at the right end of the title band: it starts at 670 - 150 = 520 and ends at
    // 650, 20 short of the edge.
    Engine::GameObject* mine = PlaceTopLeft("myListingRoot", at, CellWidthOfTrade - 150, 8, 130, 36);
    Panel(mine, TradeParts::PaleAccentColor, false);
    FillText(mine, 22, TradeParts::AccentColor, Engine::TextAnchor::MiddleCenter, "自分の出品");
    block->myListingRoot = mine;
    root->SetActive(true);
    return block;
}

// ---- the audience or counterpart block

TradeTargetContent* BuildTargetOfTrade(Engine::Transform* parent) {
    Engine::GameObject* root = PlaceTopLeft("TradeTargetContent", parent, 0, 0, CellWidthOfTrade, 240);
    // TradeTargetContent::Awake subscribes only to buttons that are already set. Activating the
    // root before userInfoItemButton and dmButton are assigned would leave their taps without a
    // handler.
    root->SetActive(false);
    auto* block = root->AddComponent<TradeTargetContent>();
    Engine::Transform* at = root->transform();
    Panel(root, TradeParts::PanelColor, false);
    block->titleLabel = TradeParts::LabelAt("titleLabel", at, 20, 0, 400, 50, 28, TradeParts::InkColor, Engine::TextAnchor::MiddleLeft);
    block->targetLabel = TradeParts::LabelAt("targetLabel", at, 20, 54, 630, 50, 30, TradeParts::InkColor,
                                      Engine::TextAnchor::MiddleLeft);
    Engine::GameObject* user = PlaceTopLeft("userInfoRoot", at, 20, 110, 500, 120);
    block->userInfoItem = BuildUserInfoOfTrade(user->transform());
    // The area takes the holder's width of 500, not the row's 600, so it ends at x = 520 and
    // leaves the message button at 540 its own taps.
    Engine::GameObject* tap = Stretched("userInfoItemButton", user->transform());
    Panel(tap, {0, 0, 0, 0}, true);
    block->userInfoItemButton = tap->AddComponent<ExButton>();
    // The tap area is a child of this root, so hiding the user row for an audience other than
    // PRIVATE removes the tap with it.
    block->userInfoRoot = user;
    // Centred on the user row: the row runs from 110 to 230 and the button from 130 to 210, both
    // around 170. The holder has the button's exact size, and SetDm switches the holder.
    Engine::GameObject* dm = PlaceTopLeft("dmRoot", at, 540, 130, 110, 80);
    block->dmButton = TradeParts::ButtonAt("dmButton", dm->transform(), 0, 0, 110, 80, TradeParts::PaleAccentColor, TradeParts::AccentColor, 24,
                                    "DM");
    block->dmRoot = dm;
    root->SetActive(true);
    return block;
}

// ---- the wanted items

TradeWishItemContent* BuildWishItemsOfTrade(Engine::Transform* parent) {
    Engine::GameObject* root = PlaceTopLeft("TradeWishItemContent", parent, 0, 0, CellWidthOfTrade, 420);
    root->SetActive(false);
    auto* block = root->AddComponent<TradeWishItemContent>();
    Engine::Transform* at = root->transform();
    Panel(root, TradeParts::PanelColor, false);
    block->titleLabel = TradeParts::LabelAt("titleLabel", at, 20, 0, 630, 50, 28, TradeParts::InkColor, Engine::TextAnchor::MiddleLeft);
    Engine::GameObject* body = PlaceTopLeft("bodyRoot", at, 20, 50, 630, 70);
    block->bodyLabel = TradeParts::LabelAt("bodyLabel", body->transform(), 0, 0, 630, 36, 22, TradeParts::InkColor,
                                    Engine::TextAnchor::MiddleLeft);
    block->subBodyLabel = TradeParts::LabelAt("subBodyLabel", body->transform(), 0, 36, 630, 34, 20, TradeParts::FaintColor,
                                       Engine::TextAnchor::MiddleLeft);
    // Both body texts hang under this one root, so they can be hidden together while the title
    // stays.
    block->bodyRoot = body;
    Engine::GameObject* none = PlaceTopLeft("noItemLabelRoot", at, 20, 130, 630, 120);
    FillText(none, 24, TradeParts::FaintColor, Engine::TextAnchor::MiddleCenter, "アイテムがありません");
    // The label takes the same band as the row of tiles, from 130 to 250, so it starts hidden and
    // the two do not overlap.
    none->SetActive(false);
    block->noItemLabelRoot = none;
    Engine::GameObject* row = PlaceTopLeft("itemRoot", at, 10, 130, 650, TileOfTrade);
    // With control and expansion off, the group only positions its children and leaves their sizes
    // alone. Five squares of 120 with four gaps of 8 take 632 of the 650; a sixth would need 760.
    auto* layout = row->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->SetSpacing(8);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    block->itemRoot = row->transform();
    // Only the template handle is stored; the tiles are made later, as children of itemRoot.
    block->itemTemplate = Engine::Template<Item>::Load(PartsTemplates::PathOf("Item"));
    // The add button is a child of the row, so the layout group places it along with the tiles.
    // The (0, 0) given here is just a start value, while the size of 120 is kept.
    block->addItemButton = TradeParts::ButtonAt("addItemButton", row->transform(), 0, 0, TileOfTrade, TileOfTrade,
                                         TradeParts::PaleAccentColor, TradeParts::AccentColor, 48, "+");
    // The column starts 10 below the row of tiles, which ends at 250. Its children keep the size
    // of the cell template, as in the row above.
    Engine::GameObject* column = PlaceTopLeft("largeItemRoot", at, 0, 260, CellWidthOfTrade, 5 * CellHeightOfTrade);
    auto* stack = column->AddComponent<Engine::VerticalLayoutGroup>();
    stack->SetSpacing(8);
    stack->SetChildControlWidth(false);
    stack->SetChildControlHeight(false);
    stack->SetChildForceExpandWidth(false);
    stack->SetChildForceExpandHeight(false);
    block->largeItemRoot = column->transform();
    // Loaded by path, so the cell's template has to be registered before this block is built;
    // RegisterPartsOfTrade registers both.
    block->largeItemTemplate = Engine::Template<TradeItemContent>::Load(TradeItemContent::TemplatePath);
    root->SetActive(true);
    return block;
}

// ---- the filter screen

TradeFilterView::ToggleItem ToggleOfTrade(const char* name, Engine::Transform* parent, float x, float y, float width,
                                          const char* label) {
    // One option consists of a plate, a toggle that shows the state through its "on" panel, and a
    // separate button for the tap. The two are returned as a pair because the tap does not reach
    // the toggle by itself: the view has to set it.
    Engine::GameObject* go = PlaceTopLeft(name, parent, x, y, width, 80);
    Panel(go, TradeParts::PlateColor, false);
    Engine::GameObject* look = Stretched("toggle", go->transform());
    auto* toggle = look->AddComponent<ExToggle>();
    toggle->SetGraphic(Panel(Stretched("on", look->transform()), TradeParts::PaleAccentColor, false));
    FillText(go, 28, TradeParts::InkColor, Engine::TextAnchor::MiddleCenter, label);
    // Created last, so that the tap area lies over the toggle and the label.
    Engine::GameObject* tap = Stretched("button", go->transform());
    Panel(tap, {0, 0, 0, 0}, true);
    return {tap->AddComponent<ExButton>(), toggle};
}

TradeFilterView* BuildFilterScreenOfTrade(Engine::Transform* parent) {
    // The screen fills its parent, and the content sits in a centred panel whose top left corner
    // is the origin for the positions below.
    Engine::GameObject* screen = Stretched("TradeFilterView", parent);
    auto* view = screen->AddComponent<TradeFilterView>();
    view->useCurtain = true;
    view->isParts = true;
    Engine::GameObject* panel = TemplatePlacement::Centered("panel", screen->transform(),
                                                            {FilterWidthOfTrade, FilterHeightOfTrade});
    Panel(panel, TradeParts::PanelColor, true);
    Engine::Transform* at = panel->transform();
    TradeParts::LabelAt("title", at, 0, 20, FilterWidthOfTrade, 60, 34, TradeParts::InkColor, Engine::TextAnchor::MiddleCenter, "絞り込み");
    TradeParts::LabelAt("sortTitle", at, 30, 100, 630, 44, 26, TradeParts::FaintColor, Engine::TextAnchor::MiddleLeft, "並び順");
    // The two directions share a line: 30 to 335 and 355 to 660, with a gap of 20 and a margin of
    // 30 at the right of the 690 wide panel.
    view->descToggleItem = ToggleOfTrade("desc", at, 30, 150, 305, "新しい順");
    view->ascToggleItem = ToggleOfTrade("asc", at, 355, 150, 305, "古い順");
    TradeParts::LabelAt("typeTitle", at, 30, 260, 630, 44, 26, TradeParts::FaintColor, Engine::TextAnchor::MiddleLeft, "アイテム");
    // The three restrictions are stacked 90 apart, each 80 high, so the last one ends at 570 and
    // the item slot can start at 590.
    view->allItemToggleItem = ToggleOfTrade("all", at, 30, 310, 630, "すべて");
    view->wishOnlyToggleItem = ToggleOfTrade("wishOnly", at, 30, 400, 630, "ウィッシュリストのみ");
    view->itemSelectToggleItem = ToggleOfTrade("itemSelect", at, 30, 490, 630, "アイテムを指定");
    Engine::GameObject* slot = PlaceTopLeft("itemRoot", at, 30, 590, 630, 140);
    Panel(slot, TradeParts::PlateColor, false);
    view->itemObject = TradeParts::TileAt(slot->transform(), 10, 10, TileOfTrade);
    // The button covers the same square as the tile and has an opaque plate, so the tile is
    // visible only while the button is hidden.
    view->addItemButton = TradeParts::ButtonAt("addItemButton", slot->transform(), 10, 10, TileOfTrade, TileOfTrade,
                                        TradeParts::PaleAccentColor, TradeParts::AccentColor, 48, "+");
    view->itemRoot = slot;
    // Left empty here for the view to fill. The text hangs from the upper left, so that further
    // lines run down within the 90 available above the buttons.
    ExTmpText* note = TradeParts::LabelAt("noteText", at, 30, 745, 630, 90, 22, TradeParts::FaintColor, Engine::TextAnchor::UpperLeft);
    view->noteText = note;
    // The buttons end at 960, 40 above the lower edge of the 1000 high panel.
    view->clearButton = TradeParts::ButtonAt("clearButton", at, 30, 860, 300, 100, TradeParts::PlateColor, TradeParts::InkColor, 30, "クリア");
    view->searchButton = TradeParts::ButtonAt("searchButton", at, 360, 860, 300, 100, TradeParts::AccentColor, TradeParts::WhiteColor, 30, "検索");
    return view;
}

// ---- the search tab's row

TradeTopSearchListItem* BuildSearchRowOfTrade(Engine::Transform* parent) {
    // The row takes the full 750, the card inside it 710 with 20 on either side. RowHeight is
    // shared with the class and has to cover the user row, which ends at 320.
    Engine::GameObject* root = PlaceTopLeft("TradeTopSearchListItem", parent, 0, 0, 750,
                                            TradeTopSearchListItem::RowHeight);
    root->SetActive(false);
    auto* cell = root->AddComponent<TradeTopSearchListItem>();
    // Everything sits in one card, so that a row without a listing hides as a whole.
    Engine::GameObject* card = PlaceTopLeft("content", root->transform(), 20, 0, 710, TradeTopSearchListItem::RowHeight);
    Panel(card, TradeParts::PanelColor, false);
    Engine::Transform* at = card->transform();
    cell->itemObject = TradeParts::TileAt(at, 20, 20, TileOfTrade);
    cell->itemInfoContent = TradeParts::InfoAt(at, 160, 20, 330, TileOfTrade);
    // The two badges share the right column, 24 to 68 and 80 to 124, beside the tile that spans 20
    // to 140. Their positions are fixed, so hiding one does not move the other.
    Engine::GameObject* canTrade = PlaceTopLeft("canTradeIcon", at, 500, 24, 190, 44);
    Panel(canTrade, TradeParts::AccentColor, false);
    FillText(canTrade, 22, TradeParts::WhiteColor, Engine::TextAnchor::MiddleCenter, "トレードOK");
    cell->canTradeIcon = canTrade;
    Engine::GameObject* self = PlaceTopLeft("selfTarget", at, 500, 80, 190, 44);
    Panel(self, TradeParts::PaleAccentColor, false);
    FillText(self, 22, TradeParts::AccentColor, Engine::TextAnchor::MiddleCenter, "あなた限定");
    // The class takes a list of objects for this state; this layout supplies a single one.
    cell->selfTargetObjects.emplace_back(self);
    Engine::GameObject* expire = PlaceTopLeft("expireAt", at, 20, 152, 670, 44);
    cell->expireAtIcon = Panel(PlaceTopLeft("expireAtIcon", expire->transform(), 0, 10, 24, 24), TradeParts::WhiteColor, false);
    // The deadline carries its colour as a tag.
    ExTmpText* deadline = TradeParts::LabelAt("expireAtText", expire->transform(), 44, 0, 626, 44, 30, TradeParts::InkColor,
                                       Engine::TextAnchor::MiddleLeft);
    deadline->SetSupportRichText(true);
    cell->expireAtText = deadline;
    cell->remainOverOneDayColor.id = "Trade/RemainOverOneDay";
    cell->remainUnderOneDayColor.id = "Trade/RemainUnderOneDay";
    // The user row has no button of its own here, unlike in the listed item, because a tap on it
    // is meant to open the listing too.
    Engine::GameObject* user = PlaceTopLeft("userInfo", at, 20, 200, 600, 120);
    cell->userInfoItem = BuildUserInfoOfTrade(user->transform());
    // Over the whole card: a tap anywhere opens the listing.
    Engine::GameObject* tap = Stretched("selectButton", at);
    Panel(tap, {0, 0, 0, 0}, true);
    // The button is the card's last child. Anything tappable added to the card after it would lie
    // above it and take taps away from it.
    cell->selectButton = tap->AddComponent<ExButton>();
    root->SetActive(true);
    return cell;
}

// ---- the search tab

constexpr float SearchBarHeightOfTrade = 100;

TradeTopSearchView* BuildSearchTabOfTrade(Engine::Transform* parent) {
    Engine::GameObject* root = Stretched("TradeTopSearchView", parent);
    root->SetActive(false);
    auto* view = root->AddComponent<TradeTopSearchView>();
    Panel(root, TradeParts::PlateColor, false);
    Engine::Transform* at = root->transform();

    Engine::GameObject* pullDown = PlaceTopLeft("filterButton", at, 20, 20, 260, 60);
    // The pull-down component and the button share one object, and the component reaches the
    // button through its own field. The label spans 10 to 210, so it stays clear of the icon at
    // 222.
    auto* filter = pullDown->AddComponent<PullDownButton>();
    filter->button = pullDown->AddComponent<ExButton>();
    filter->button->SetTargetGraphic(Panel(pullDown, TradeParts::PanelColor, true));
    filter->label = TradeParts::LabelAt("label", pullDown->transform(), 10, 0, 200, 60, 26, TradeParts::InkColor,
                                 Engine::TextAnchor::MiddleCenter, TradeTopSearchView::FilterText);
    filter->icon = Panel(PlaceTopLeft("icon", pullDown->transform(), 222, 18, 24, 24), TradeParts::InkColor, false);
    view->filterButton = filter;

    Engine::GameObject* onlyCanTrade = PlaceTopLeft("onlyCanTrade", at, 300, 20, 430, 60);
    TradeParts::LabelAt("label", onlyCanTrade->transform(), 0, 0, 300, 60, 26, TradeParts::InkColor, Engine::TextAnchor::MiddleRight,
                 TradeTopSearchView::OnlyCanTradeText);
    Engine::GameObject* track = PlaceTopLeft("onlyCanTradeToggle", onlyCanTrade->transform(), 320, 10, 100, 40);
    Panel(track, TradeParts::FaintColor, false);
    auto* toggle = track->AddComponent<ExToggle>();
    // The "on" panel has the size of the track and covers its faint colour completely, so the
    // switch changes colour as a whole.
    toggle->SetGraphic(Panel(PlaceTopLeft("on", track->transform(), 0, 0, 100, 40), TradeParts::AccentColor, false));
    view->onlyCanTradeToggle = toggle;
    // The tap area spans the whole 430 x 60 block, so the label reacts as well as the track. The
    // view gets button and toggle separately and has to pass the state on.
    Engine::GameObject* tap = Stretched("onlyCanTradeButton", onlyCanTrade->transform());
    Panel(tap, {0, 0, 0, 0}, true);
    view->onlyCanTradeButton = tap->AddComponent<ExButton>();

    Engine::GameObject* listArea = Stretched("listView", at);
    // Lowers the top edge by the bar's height and leaves the other edges alone: in a parent 1334
    // high the list gets 1234.
    RectOf(listArea)->SetOffsetMax({0, -SearchBarHeightOfTrade});
    // White with alpha 0: the area gets a graphic without hiding the plate behind it.
    Panel(listArea, {1, 1, 1, 0}, true);
    Engine::GameObject* content = Engine::GameObject::CreateUI("Content", listArea->transform());
    // The scroller hangs its content from the top centre, so the content carries the width.
    auto* contentRect = RectOf(content);
    contentRect->SetAnchorMin({0.5f, 1});
    contentRect->SetAnchorMax({0.5f, 1});
    contentRect->SetPivot({0.5f, 1});
    // The height starts at 0. Because the pivot is at the top, any height set later extends the
    // content downwards from the upper edge.
    contentRect->SetSizeDelta({750, 0});
    auto* scroller = listArea->AddComponent<Brivel::AsyncScrollListView::VerticalScroller>();
    // The list area itself is the viewport, and the content is its child; the scroller needs both
    // set.
    scroller->view = Engine::ObjectRef<Engine::RectTransform>(RectOf(listArea));
    scroller->content = Engine::ObjectRef<Engine::RectTransform>(contentRect);
    auto* list = listArea->AddComponent<Brivel::AsyncScrollListView::AsyncScrollListView>();
    list->verticalScroller = Engine::ObjectRef<Brivel::AsyncScrollListView::VerticalScroller>(scroller);
    list->cellSpace = 16;
    // The row is loaded by its path, so its template has to be registered before this tab is
    // built; TradeTopSearchView::RegisterTemplate sees to that.
    list->registerCellViewList.push_back(
        Engine::Template<Engine::GameObject>::Load(TradeTopSearchListItem::TemplatePath));
    view->listView = list;

    Engine::GameObject* none = TemplatePlacement::Centered("noItemRoot", at, {600, 120});
    FillText(none, 30, TradeParts::InkColor, Engine::TextAnchor::MiddleCenter, TradeTopSearchView::NoItemText);
    // Hidden at first, so that the message does not show before the view has a result to judge.
    none->SetActive(false);
    view->noItemRoot = none;
    root->SetActive(true);
    return view;
}

template <class F>
void RegisterOfTrade(const std::string& path, F builder) {
    // Makes repeated registration harmless. The public RegisterTemplate methods overlap in what
    // they register, so the same path comes by here several times, and the first builder is kept.
    if (Engine::Templates::IsRegistered(path)) return;
    // The builder is captured by value and runs when the engine asks for the template, not now. It
    // returns the component, from which the game object the engine expects is taken.
    Engine::Templates::Register(path, [builder](Engine::Transform* parent) { return builder(parent)->gameObject(); });
}

// Registers the shared parts together because the blocks nest: the listed item contains the large
// cell and the user row, and the cell contains the common tile. The common parts come first, since
// the trade builders rest on them.
void RegisterPartsOfTrade() {
    PartsTemplates::Register();
    UserInfoItem::RegisterTemplate();
    RegisterOfTrade(TradeItemContent::TemplatePath, &BuildItemContentOfTrade);
    RegisterOfTrade(TradeUserInfoItem::TemplatePath, &BuildUserInfoOfTrade);
    RegisterOfTrade(TradeListedItemContent::TemplatePath, &BuildListedItemOfTrade);
    RegisterOfTrade(TradeWishItemContent::TemplatePath, &BuildWishItemsOfTrade);
    RegisterOfTrade(TradeTargetContent::TemplatePath, &BuildTargetOfTrade);
}

}  // namespace

// Whichever of these five is called first registers the whole family, so a caller need not know
// what its block is made of.
void TradeItemContent::RegisterTemplate() { RegisterPartsOfTrade(); }
void TradeUserInfoItem::RegisterTemplate() { RegisterPartsOfTrade(); }
void TradeListedItemContent::RegisterTemplate() { RegisterPartsOfTrade(); }
void TradeWishItemContent::RegisterTemplate() { RegisterPartsOfTrade(); }
void TradeTargetContent::RegisterTemplate() { RegisterPartsOfTrade(); }

void TradeTopSearchListItem::RegisterTemplate() {
    RegisterPartsOfTrade();
    RegisterOfTrade(TradeTopSearchListItem::TemplatePath, &BuildSearchRowOfTrade);
}

void TradeTopSearchView::RegisterTemplate() {
    // Also brings in the shared parts, because the row's own registration starts with them.
    TradeTopSearchListItem::RegisterTemplate();
    RegisterOfTrade(TradeTopSearchView::TemplatePath, &BuildSearchTabOfTrade);
}

void TradeFilterView::RegisterTemplate() {
    RegisterPartsOfTrade();
    // The path is derived from the sub layer type, not from a TemplatePath constant, so the
    // template is found under the path that belongs to that layer.
    RegisterOfTrade(SubLayerTypeExtension::ToResourcePath(SubLayerType::TradeFilterView), &BuildFilterScreenOfTrade);
}

}  // namespace Tamsine::UI
