// The listings and history tabs of the trade top screen on the 750 x 1334 reference screen. The
// listing card: the listed item, the wanted items, the audience and the cancel button. The
// listings tab: a scrolled column of the hidden card template, the cards and the add slot; the
// start bar with the limit texts at the bottom; the empty and the restricted blocks. The history
// row: the item tile and its name block, the outcome, the own-listing and receipt marks,
// the end time and the other party. The history tab: four filter buttons, the keeping note, the
// list and the empty block.

#include <string>

#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/ItemInfoContent.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/trade/TradeTopHistoryListItem.h"
#include "app/ui/trade/TradeListedItemContent.h"
#include "app/ui/trade/TradeTargetContent.h"
#include "app/ui/trade/TradeTemplateParts.h"
#include "app/ui/trade/TradeTopHistoryView.h"
#include "app/ui/trade/TradeTopListingItemView.h"
#include "app/ui/trade/TradeTopListingView.h"
#include "app/ui/trade/TradeWishItemContent.h"
#include "app/ui/trade/TradeUserInfoItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"

namespace Tamsine::UI {

namespace {

namespace TradeParts = TradeTemplateParts;

// Side of the history row's item tile, also used as the height of the name block beside it. Both
// start at 20 and so end at 140, which leaves 10 units before the end time label at 150.
constexpr float TileOfTab = 120;

constexpr Engine::Color CalmOfTab{0.29f, 0.48f, 0.82f, 1};
constexpr Engine::Color PaleCalmOfTab{0.88f, 0.92f, 1.0f, 1};

using TemplatePlacement::Centered;
using TemplatePlacement::FillText;
using TemplatePlacement::MoveTopLeft;
using TemplatePlacement::Panel;
using TemplatePlacement::PlaceTopLeft;
using TemplatePlacement::PlainTextOn;
using TemplatePlacement::RectOf;
using TemplatePlacement::Stretched;


// Builds a small filled label of fixed height 44 and returns its object, not the text, because the
// wording is settled here and the owner only needs to show or hide it.
Engine::GameObject* MarkOfTab(const char* name, Engine::Transform* parent, float x, float y, float width,
                              Engine::Color fill, Engine::Color ink, const char* text) {
    Engine::GameObject* mark = PlaceTopLeft(name, parent, x, y, width, 44);
    Panel(mark, fill, false);
    FillText(mark, 24, ink, Engine::TextAnchor::MiddleCenter, text);
    return mark;
}



// The user block comes from its own template, looked up by path when a row is built, so
// TradeUserInfoItem must be registered by then. The holder object gives it its place and size in
// the row.
TradeUserInfoItem* UserRowOfTab(Engine::Transform* parent, float x, float y) {
    Engine::GameObject* at = PlaceTopLeft("userInfo", parent, x, y, 600, 120);
    return Engine::Template<TradeUserInfoItem>::Load(TradeUserInfoItem::TemplatePath).Instantiate(at->transform());
}

// A list filling the parent below `top`, its rows made from the template at `rowPath`.
Brivel::AsyncScrollListView::AsyncScrollListView* ListOfTab(Engine::Transform* parent, float top, const char* rowPath) {
    Engine::GameObject* listArea = Stretched("listView", parent);
    // The area is stretched over the parent, so a negative top offset pulls its upper edge down:
    // with a top of 150 the list starts 150 units below the parent's upper edge and still reaches
    // the bottom.
    RectOf(listArea)->SetOffsetMax({0, -top});
    Panel(listArea, {1, 1, 1, 0}, true);
    Engine::GameObject* content = Engine::GameObject::CreateUI("Content", listArea->transform());
    // The scroller hangs its content from the top centre, so the content carries the width.
    auto* contentRect = RectOf(content);
    contentRect->SetAnchorMin({0.5f, 1});
    contentRect->SetAnchorMax({0.5f, 1});
    contentRect->SetPivot({0.5f, 1});
    // Both anchors sit at one point, so the size delta is the real size: 750 wide and, before
    // there are rows, 0 high.
    contentRect->SetSizeDelta({750, 0});
    auto* scroller = listArea->AddComponent<Brivel::AsyncScrollListView::VerticalScroller>();
    // The list area is its own viewport, and the content moves inside it.
    scroller->view = Engine::ObjectRef<Engine::RectTransform>(RectOf(listArea));
    scroller->content = Engine::ObjectRef<Engine::RectTransform>(contentRect);
    auto* list = listArea->AddComponent<Brivel::AsyncScrollListView::AsyncScrollListView>();
    list->verticalScroller = Engine::ObjectRef<Brivel::AsyncScrollListView::VerticalScroller>(scroller);
    list->cellSpace = 16;
    // The list makes its rows from this template, so the path has to be registered before the tab
    // is built.
    list->registerCellViewList.push_back(Engine::Template<Engine::GameObject>::Load(rowPath));
    return list;
}


// Makes a block from its own template and then moves it, since the place and size it gets from
// there are not those of the card. The coordinates count from the parent's top left corner.
template <class T>
T* BlockOfTab(const char* path, Engine::Transform* parent, float x, float y, float width, float height) {
    T* block = Engine::Template<T>::Load(path).Instantiate(parent);
    MoveTopLeft(block->gameObject(), x, y, width, height);
    return block;
}

// ---- the listing card

constexpr float CardWidthOfTab = 710;
// The sum of the parts below: the listed item fills 20 to 420, the wanted items 430 to 850, the
// audience 860 to 1100 and the button 1110 to 1200, with 20 left at the bottom. A taller block
// means moving those under it and raising this value.
constexpr float CardHeightOfTab = 1220;

TradeTopListingItemView* BuildListingCardOfTab(Engine::Transform* parent) {
    Engine::GameObject* root = PlaceTopLeft("TradeTopListingItemView", parent, 0, 0, CardWidthOfTab, CardHeightOfTab);
    // The card stays inactive until its references are set, so its component is never active with
    // empty fields. Anything added to the card belongs before the last SetActive.
    root->SetActive(false);
    auto* card = root->AddComponent<TradeTopListingItemView>();
    Panel(root, TradeParts::PanelColor, false);
    Engine::Transform* at = root->transform();
    card->listedItemContent =
        BlockOfTab<TradeListedItemContent>(TradeListedItemContent::TemplatePath, at, 20, 20, 670, 400);
    card->wishItemContent = BlockOfTab<TradeWishItemContent>(TradeWishItemContent::TemplatePath, at, 20, 430, 670, 420);
    card->targetContent = BlockOfTab<TradeTargetContent>(TradeTargetContent::TemplatePath, at, 20, 860, 670, 240);
    card->cancelButton = TradeParts::ButtonAt("cancelButton", at, 20, 1110, 670, 90, TradeParts::PlateColor, TradeParts::InkColor, 28,
                                     TradeTopListingItemView::CancelText);
    root->SetActive(true);
    return card;
}

// ---- the listings tab

constexpr float StartBarHeightOfTab = 190;

// Builds the tab with its bar, its two message blocks, the card template and the add slot all
// hidden; the view turns on what fits its state through the references set here.
TradeTopListingView* BuildListingTabOfTab(Engine::Transform* parent) {
    Engine::GameObject* root = Stretched("TradeTopListingView", parent);
    root->SetActive(false);
    auto* view = root->AddComponent<TradeTopListingView>();
    Panel(root, TradeParts::PlateColor, false);
    Engine::Transform* at = root->transform();

    Engine::GameObject* viewport = Stretched("scrollView", at);
    // Lifts the viewport's lower edge by the height of the start bar, so the last card can be
    // scrolled clear of it. The bar takes its height from the same constant.
    RectOf(viewport)->SetOffsetMin({0, StartBarHeightOfTab});
    Panel(viewport, {1, 1, 1, 0}, true);
    // Cuts off the cards that reach past the viewport, which would otherwise be drawn over the
    // start bar's area.
    viewport->AddComponent<Engine::RectMask2D>();
    Engine::GameObject* content = Engine::GameObject::CreateUI("listingItemRoot", viewport->transform());
    Engine::RectTransform* rect = RectOf(content);
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    // With anchor and pivot at the top centre, the column grows downwards when cards are added and
    // its upper edge stays in place.
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({750, 0});
    auto* layout = content->AddComponent<Engine::VerticalLayoutGroup>();
    layout->SetSpacing(20);
    // The side padding leaves 750 - 20 - 20 = 710 units, exactly the width of a card.
    layout->SetPadding({20, 20, 20, 20});
    layout->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    // The group only positions its children: with control and forced expansion off, the cards and
    // the add slot keep the sizes they were built with.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    // Derives the column's height from its active children, which is what gives the scroll its
    // range. Two cards without the add slot make 20 + 1220 + 20 + 1220 + 20 = 2500; the hidden
    // template takes no room.
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetContent(rect);
    view->listingItemRoot = content->transform();
    // The card template comes first, so the cards follow it and the add slot follows them.
    TradeTopListingItemView* model =
        Engine::Template<TradeTopListingItemView>::Load(TradeTopListingItemView::TemplatePath).Instantiate(content->transform());
    // The card's builder ends by making it active, so the copy kept as a template has to be hidden
    // again, or an empty card would stand at the head of the column.
    model->gameObject()->SetActive(false);
    view->tmpItem = model;
    // Only the size given here lasts: while the slot is active, the layout group sets its place
    // from its order among the children.
    Engine::GameObject* slot = PlaceTopLeft("addObject", content->transform(), 0, 0, CardWidthOfTab, 200);
    Panel(slot, TradeParts::PaleAccentColor, false);
    FillText(slot, 60, TradeParts::AccentColor, Engine::TextAnchor::MiddleCenter, "+");
    slot->SetActive(false);
    view->addObject = slot;

    Engine::GameObject* bar = Stretched("startListingMultiButtonBg", at);
    // With both vertical anchors at the bottom edge, the upper offset becomes the bar's height,
    // which makes a strip 190 high across the full width.
    RectOf(bar)->SetAnchorMax({1, 0});
    RectOf(bar)->SetOffsetMax({0, StartBarHeightOfTab});
    Panel(bar, TradeParts::PanelColor, false);
    view->startListingMultiButton = TradeParts::ButtonAt("startListingMultiButton", bar->transform(), 175, 20, 400, 90,
                                                TradeParts::AccentColor, TradeParts::WhiteColor, 32, TradeTopListingView::StartListingText);
    view->limitText = TradeParts::LabelAt("limitText", bar->transform(), 20, 120, 710, 50, 26, TradeParts::InkColor,
                                 Engine::TextAnchor::MiddleCenter);
    // Lies in the same rectangle as limitText, so only one of the two can be shown at a time. The
    // note's wording is fixed, hence the view keeps the object to switch and not the label.
    view->conditions2Text = TradeParts::LabelAt("conditions2Text", bar->transform(), 20, 120, 710, 50, 26, TradeParts::InkColor,
                                       Engine::TextAnchor::MiddleCenter, TradeTopListingView::OneListingNote)
                                ->gameObject();
    bar->SetActive(false);
    view->startListingMultiButtonBg = bar;

    Engine::GameObject* none = Centered("noListingRoot", at, {710, 400});
    Panel(none, TradeParts::PanelColor, false);
    TradeParts::LabelAt("noListingText", none->transform(), 0, 40, 710, 60, 30, TradeParts::InkColor, Engine::TextAnchor::MiddleCenter,
               TradeTopListingView::NoListingText);
    view->startListingButton = TradeParts::ButtonAt("startListingButton", none->transform(), 155, 150, 400, 100, TradeParts::AccentColor,
                                           TradeParts::WhiteColor, 32, TradeTopListingView::StartListingText);
    // Gets no text here, unlike the line above the button: the view has to fill it in.
    view->tradeLimitText = TradeParts::LabelAt("tradeLimitText", none->transform(), 0, 290, 710, 60, 28, TradeParts::InkColor,
                                      Engine::TextAnchor::MiddleCenter);
    none->SetActive(false);
    view->noListingRoot = none;

    // Shares the centre of the tab with the block for no listings, so the two are meant to take
    // turns, and both start hidden.
    Engine::GameObject* cannot = Centered("cannotListingRoot", at, {710, 300});
    Panel(cannot, TradeParts::PanelColor, false);
    view->cannotListingDayText = TradeParts::LabelAt("cannotListingDayText", cannot->transform(), 0, 60, 710, 70, 34, TradeParts::AccentColor,
                                            Engine::TextAnchor::MiddleCenter);
    TradeParts::LabelAt("cannotListingText", cannot->transform(), 0, 150, 710, 70, 30, TradeParts::InkColor,
               Engine::TextAnchor::MiddleCenter, TradeTopListingView::CannotListingText);
    cannot->SetActive(false);
    view->cannotListingRoot = cannot;
    root->SetActive(true);
    return view;
}

// ---- the history row

TradeTopHistoryListItem* BuildHistoryRowOfTab(Engine::Transform* parent) {
    // The row takes the full 750 units and the card inside it 710, which leaves a margin of 20 on
    // either side.
    Engine::GameObject* root =
        PlaceTopLeft("TradeTopHistoryListItem", parent, 0, 0, 750, TradeTopHistoryListItem::RowHeight);
    root->SetActive(false);
    auto* cell = root->AddComponent<TradeTopHistoryListItem>();
    // Everything sits in one card, so that a row without an item hides as a whole.
    Engine::GameObject* card =
        PlaceTopLeft("content", root->transform(), 20, 0, 710, TradeTopHistoryListItem::RowHeight);
    Panel(card, TradeParts::PanelColor, false);
    Engine::Transform* at = card->transform();
    cell->itemObject = TradeParts::TileAt(at, 20, 20, TileOfTab);
    // Starts 20 units after the tile, 20 + 120 + 20 = 160, and ends at 490, just short of the
    // column of marks at 500.
    cell->itemInfoContent = TradeParts::InfoAt(at, 160, 20, 330, TileOfTab);
    Engine::GameObject* status = PlaceTopLeft("tradeStatus", at, 500, 20, 190, 44);
    // The three outcome marks lie on the same spot, each paired with its status, so showing one
    // means hiding the other two. A new status needs an entry of its own here to be seen.
    cell->tradeStatusItems.push_back(
        {pb::TradeHistoryStatus::COMPLETED, MarkOfTab("completed", status->transform(), 0, 0, 190, TradeParts::PaleAccentColor, TradeParts::AccentColor, "トレード成立")});
    cell->tradeStatusItems.push_back(
        {pb::TradeHistoryStatus::CANCELED, MarkOfTab("canceled", status->transform(), 0, 0, 190, TradeParts::PlateColor, TradeParts::InkColor, "出品キャンセル")});
    cell->tradeStatusItems.push_back(
        {pb::TradeHistoryStatus::EXPIRED, MarkOfTab("expired", status->transform(), 0, 0, 190, PaleCalmOfTab, CalmOfTab, "出品期限切れ")});
    // The marks step down by their height of 44 and a gap of 10: 20, 74, 128.
    cell->myListingTradeIcon = MarkOfTab("myListingTradeIcon", at, 500, 74, 190, TradeParts::PaleAccentColor, TradeParts::AccentColor, "自分の出品");
    // This mark and the next one share a place, as an entry is either received or not; the row
    // must show one of them at most.
    cell->notReceivedIcon = MarkOfTab("notReceivedIcon", at, 500, 128, 190, TradeParts::PanelColor, TradeParts::AccentColor, "未受取");
    cell->hasReceivedIcon = MarkOfTab("hasReceivedIcon", at, 500, 128, 190, TradeParts::PlateColor, TradeParts::FaintColor, "受取済み");
    cell->tradeEndAtText = TradeParts::LabelAt("tradeEndAtText", at, 20, 150, 460, 40, 26, TradeParts::FaintColor, Engine::TextAnchor::MiddleLeft);
    cell->userInfoItem = UserRowOfTab(at, 20, 180);
    // Over the whole card: a tap anywhere opens the entry.
    Engine::GameObject* tap = Stretched("selectButton", at);
    // Fully transparent, as it is there to be hit and not seen. It is the card's last child and so
    // lies above the others; a part added after it would cover it and take its taps.
    Panel(tap, {0, 0, 0, 0}, true);
    cell->selectButton = tap->AddComponent<ExButton>();
    root->SetActive(true);
    return cell;
}

// ---- the history tab

constexpr float HistoryBarHeightOfTab = 150;

TradeTopHistoryView* BuildHistoryTabOfTab(Engine::Transform* parent) {
    Engine::GameObject* root = Stretched("TradeTopHistoryView", parent);
    root->SetActive(false);
    auto* view = root->AddComponent<TradeTopHistoryView>();
    Panel(root, TradeParts::PlateColor, false);
    Engine::Transform* at = root->transform();

    // This order is both the order on screen and that of filterItems. The buttons start at 20,
    // 200, 380 and 560 and the last ends at 730, so a fifth would not fit into 750 without
    // narrower ones.
    const TradeTopHistoryView::Filter filters[] = {
        pb::GetTradeHistoryListRequest::ALL, pb::GetTradeHistoryListRequest::LISTING,
        pb::GetTradeHistoryListRequest::TRADE, pb::GetTradeHistoryListRequest::NOT_RECEIVED};
    float x = 20;
    for (const auto filter : filters) {
        Engine::GameObject* go = PlaceTopLeft("filterButton", at, x, 20, 170, 64);
        TradeTopHistoryView::FilterItem item;
        item.filterType = filter;
        auto* button = go->AddComponent<ExButton>();
        // The same white plate is what the button shows its state on, so it has to exist before
        // the button can be given its target.
        button->SetTargetGraphic(Panel(go, TradeParts::PanelColor, true));
        item.button = button;
        // The chosen filter's plate lies over the white one, under the label.
        Engine::GameObject* on = Stretched("on", go->transform());
        Panel(on, TradeParts::PaleAccentColor, false);
        // The accent line covers the lowest 6 units of the button, 58 to 64, and shows and hides
        // with its parent plate.
        Panel(PlaceTopLeft("bar", on->transform(), 0, 58, 170, 6), TradeParts::AccentColor, false);
        on->SetActive(false);
        item.toggle = on;
        // The label is added after the chosen plate, because later children are drawn on top; the
        // other way round the plate would hide the text. Its wording is left to the view.
        item.labels.emplace_back(TradeParts::LabelAt("label", go->transform(), 0, 0, 170, 64, 24, TradeParts::InkColor,
                                            Engine::TextAnchor::MiddleCenter));
        view->filterItems.push_back(std::move(item));
        x += 180;
    }
    // Sits between the buttons, which end at 84, and the list, which starts at 150: 96 + 44 = 140.
    view->historyExpireText = TradeParts::LabelAt("historyExpireText", at, 20, 96, 710, 44, 22, TradeParts::FaintColor,
                                         Engine::TextAnchor::MiddleLeft);
    view->listView = ListOfTab(at, HistoryBarHeightOfTab, TradeTopHistoryListItem::TemplatePath);

    // Added after the list, so that its text is drawn over the empty list area.
    Engine::GameObject* none = Centered("noItemRoot", at, {600, 120});
    FillText(none, 30, TradeParts::InkColor, Engine::TextAnchor::MiddleCenter, TradeTopHistoryView::NoItemText);
    none->SetActive(false);
    view->noItemRoot = none;
    root->SetActive(true);
    return view;
}

// Registers a builder under its path once; later calls for that path return early and the first
// builder stays. Nothing is built here: the stored function runs when a parent is handed to it,
// and passes on the object of the component that the builder returns.
template <class F>
void RegisterOfTab(const std::string& path, F builder) {
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(path, [builder](Engine::Transform* parent) { return builder(parent)->gameObject(); });
}

}  // namespace

void TradeTopListingItemView::RegisterTemplate() {
    TradeListedItemContent::RegisterTemplate();
    RegisterOfTab(TradeTopListingItemView::TemplatePath, &BuildListingCardOfTab);
}

void TradeTopListingView::RegisterTemplate() {
    // The tab's builder makes a card from its template, so the card's path is registered along
    // with it and callers need only register the tab.
    TradeTopListingItemView::RegisterTemplate();
    RegisterOfTab(TradeTopListingView::TemplatePath, &BuildListingTabOfTab);
}

void TradeTopHistoryListItem::RegisterTemplate() {
    // The row's builder loads the user block by path. Registering it from here keeps the two
    // together, and the check in RegisterOfTab lets several screens ask for this row.
    TradeUserInfoItem::RegisterTemplate();
    RegisterOfTab(TradeTopHistoryListItem::TemplatePath, &BuildHistoryRowOfTab);
}

void TradeTopHistoryView::RegisterTemplate() {
    // Starts a chain: the tab registers the row and the row the user block, so one call makes
    // everything the history list loads by path available.
    TradeTopHistoryListItem::RegisterTemplate();
    RegisterOfTab(TradeTopHistoryView::TemplatePath, &BuildHistoryTabOfTab);
}

}  // namespace Tamsine::UI
