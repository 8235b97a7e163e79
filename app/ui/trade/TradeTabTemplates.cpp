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

constexpr float TileOfTab = 120;

constexpr Engine::Color PanelOfTab{1, 1, 1, 1};
constexpr Engine::Color InkOfTab{0.2f, 0.2f, 0.24f, 1};
constexpr Engine::Color FaintOfTab{0.5f, 0.5f, 0.55f, 1};
constexpr Engine::Color PlateOfTab{0.92f, 0.92f, 0.94f, 1};
constexpr Engine::Color AccentOfTab{1.0f, 0.36f, 0.54f, 1};
constexpr Engine::Color PaleAccentOfTab{1.0f, 0.9f, 0.93f, 1};
constexpr Engine::Color WhiteOfTab{1, 1, 1, 1};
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

ExTmpText* LabelOfTab(const char* name, Engine::Transform* parent, float x, float y, float width, float height,
                      int fontSize, Engine::Color color, Engine::TextAnchor anchor, const std::string& value = "") {
    return PlainTextOn(PlaceTopLeft(name, parent, x, y, width, height), fontSize, color, anchor, value);
}

Engine::GameObject* MarkOfTab(const char* name, Engine::Transform* parent, float x, float y, float width,
                              Engine::Color fill, Engine::Color ink, const char* text) {
    Engine::GameObject* mark = PlaceTopLeft(name, parent, x, y, width, 44);
    Panel(mark, fill, false);
    FillText(mark, 24, ink, Engine::TextAnchor::MiddleCenter, text);
    return mark;
}

Item* TileOfTabAt(Engine::Transform* parent, float x, float y) {
    Item* tile = Engine::Template<Item>::Load(PartsTemplates::PathOf("Item")).Instantiate(parent);
    MoveTopLeft(tile->gameObject(), x, y, TileOfTab, TileOfTab);
    return tile;
}

ItemInfoContent* InfoOfTab(Engine::Transform* parent, float x, float y, float width) {
    Engine::GameObject* block = PlaceTopLeft("itemInfoContent", parent, x, y, width, TileOfTab);
    auto* info = block->AddComponent<ItemInfoContent>();
    // Item names are the master's: shown as written.
    info->itemNameText = LabelOfTab("itemName", block->transform(), 0, 0, width, 60, 28, InkOfTab,
                                    Engine::TextAnchor::MiddleLeft);
    Engine::GameObject* rarityRow = PlaceTopLeft("rarityCategory", block->transform(), 0, 64, width, 50);
    info->rarityCategoryRoot = rarityRow;
    for (auto rarity : {pb::ItemRarity::N, pb::ItemRarity::R, pb::ItemRarity::SR, pb::ItemRarity::SSR}) {
        const std::string name = pb::ItemRarity::Enum_Name(rarity);
        ExTmpText* mark = LabelOfTab(name.c_str(), rarityRow->transform(), 0, 0, 70, 50, 24, AccentOfTab,
                                     Engine::TextAnchor::MiddleLeft, name);
        info->rarityObjects.push_back({rarity, mark->gameObject()});
    }
    info->lineObject = Panel(PlaceTopLeft("line", rarityRow->transform(), 76, 10, 2, 30), FaintOfTab, false)
                           ->gameObject();
    info->categoryText = LabelOfTab("category", rarityRow->transform(), 90, 0, width - 90, 50, 24, FaintOfTab,
                                    Engine::TextAnchor::MiddleLeft);
    return info;
}

TradeUserInfoItem* UserRowOfTab(Engine::Transform* parent, float x, float y) {
    Engine::GameObject* at = PlaceTopLeft("userInfo", parent, x, y, 600, 120);
    return Engine::Template<TradeUserInfoItem>::Load(TradeUserInfoItem::TemplatePath).Instantiate(at->transform());
}

// A list filling the parent below `top`, its rows made from the template at `rowPath`.
Brivel::AsyncScrollListView::AsyncScrollListView* ListOfTab(Engine::Transform* parent, float top, const char* rowPath) {
    Engine::GameObject* listArea = Stretched("listView", parent);
    RectOf(listArea)->SetOffsetMax({0, -top});
    Panel(listArea, {1, 1, 1, 0}, true);
    Engine::GameObject* content = Engine::GameObject::CreateUI("Content", listArea->transform());
    // The scroller hangs its content from the top centre, so the content carries the width.
    auto* contentRect = RectOf(content);
    contentRect->SetAnchorMin({0.5f, 1});
    contentRect->SetAnchorMax({0.5f, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({750, 0});
    auto* scroller = listArea->AddComponent<Brivel::AsyncScrollListView::VerticalScroller>();
    scroller->view = Engine::ObjectRef<Engine::RectTransform>(RectOf(listArea));
    scroller->content = Engine::ObjectRef<Engine::RectTransform>(contentRect);
    auto* list = listArea->AddComponent<Brivel::AsyncScrollListView::AsyncScrollListView>();
    list->verticalScroller = Engine::ObjectRef<Brivel::AsyncScrollListView::VerticalScroller>(scroller);
    list->cellSpace = 16;
    list->registerCellViewList.push_back(Engine::Template<Engine::GameObject>::Load(rowPath));
    return list;
}

ExButton* ButtonOfTab(const char* name, Engine::Transform* parent, float x, float y, float width, float height,
                      Engine::Color fill, Engine::Color ink, int fontSize, const char* label) {
    Engine::GameObject* go = PlaceTopLeft(name, parent, x, y, width, height);
    auto* button = go->AddComponent<ExButton>();
    button->SetTargetGraphic(Panel(go, fill, true));
    FillText(go, fontSize, ink, Engine::TextAnchor::MiddleCenter, label);
    return button;
}

template <class T>
T* BlockOfTab(const char* path, Engine::Transform* parent, float x, float y, float width, float height) {
    T* block = Engine::Template<T>::Load(path).Instantiate(parent);
    MoveTopLeft(block->gameObject(), x, y, width, height);
    return block;
}

// ---- the listing card

constexpr float CardWidthOfTab = 710;
constexpr float CardHeightOfTab = 1220;

TradeTopListingItemView* BuildListingCardOfTab(Engine::Transform* parent) {
    Engine::GameObject* root = PlaceTopLeft("TradeTopListingItemView", parent, 0, 0, CardWidthOfTab, CardHeightOfTab);
    root->SetActive(false);
    auto* card = root->AddComponent<TradeTopListingItemView>();
    Panel(root, PanelOfTab, false);
    Engine::Transform* at = root->transform();
    card->listedItemContent =
        BlockOfTab<TradeListedItemContent>(TradeListedItemContent::TemplatePath, at, 20, 20, 670, 400);
    card->wishItemContent = BlockOfTab<TradeWishItemContent>(TradeWishItemContent::TemplatePath, at, 20, 430, 670, 420);
    card->targetContent = BlockOfTab<TradeTargetContent>(TradeTargetContent::TemplatePath, at, 20, 860, 670, 240);
    card->cancelButton = ButtonOfTab("cancelButton", at, 20, 1110, 670, 90, PlateOfTab, InkOfTab, 28,
                                     TradeTopListingItemView::CancelText);
    root->SetActive(true);
    return card;
}

// ---- the listings tab

constexpr float StartBarHeightOfTab = 190;

TradeTopListingView* BuildListingTabOfTab(Engine::Transform* parent) {
    Engine::GameObject* root = Stretched("TradeTopListingView", parent);
    root->SetActive(false);
    auto* view = root->AddComponent<TradeTopListingView>();
    Panel(root, PlateOfTab, false);
    Engine::Transform* at = root->transform();

    Engine::GameObject* viewport = Stretched("scrollView", at);
    RectOf(viewport)->SetOffsetMin({0, StartBarHeightOfTab});
    Panel(viewport, {1, 1, 1, 0}, true);
    viewport->AddComponent<Engine::RectMask2D>();
    Engine::GameObject* content = Engine::GameObject::CreateUI("listingItemRoot", viewport->transform());
    Engine::RectTransform* rect = RectOf(content);
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({750, 0});
    auto* layout = content->AddComponent<Engine::VerticalLayoutGroup>();
    layout->SetSpacing(20);
    layout->SetPadding({20, 20, 20, 20});
    layout->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetContent(rect);
    view->listingItemRoot = content->transform();
    // The card template comes first, so the cards follow it and the add slot follows them.
    TradeTopListingItemView* model =
        Engine::Template<TradeTopListingItemView>::Load(TradeTopListingItemView::TemplatePath).Instantiate(content->transform());
    model->gameObject()->SetActive(false);
    view->tmpItem = model;
    Engine::GameObject* slot = PlaceTopLeft("addObject", content->transform(), 0, 0, CardWidthOfTab, 200);
    Panel(slot, PaleAccentOfTab, false);
    FillText(slot, 60, AccentOfTab, Engine::TextAnchor::MiddleCenter, "+");
    slot->SetActive(false);
    view->addObject = slot;

    Engine::GameObject* bar = Stretched("startListingMultiButtonBg", at);
    RectOf(bar)->SetAnchorMax({1, 0});
    RectOf(bar)->SetOffsetMax({0, StartBarHeightOfTab});
    Panel(bar, PanelOfTab, false);
    view->startListingMultiButton = ButtonOfTab("startListingMultiButton", bar->transform(), 175, 20, 400, 90,
                                                AccentOfTab, WhiteOfTab, 32, TradeTopListingView::StartListingText);
    view->limitText = LabelOfTab("limitText", bar->transform(), 20, 120, 710, 50, 26, InkOfTab,
                                 Engine::TextAnchor::MiddleCenter);
    view->conditions2Text = LabelOfTab("conditions2Text", bar->transform(), 20, 120, 710, 50, 26, InkOfTab,
                                       Engine::TextAnchor::MiddleCenter, TradeTopListingView::OneListingNote)
                                ->gameObject();
    bar->SetActive(false);
    view->startListingMultiButtonBg = bar;

    Engine::GameObject* none = Centered("noListingRoot", at, {710, 400});
    Panel(none, PanelOfTab, false);
    LabelOfTab("noListingText", none->transform(), 0, 40, 710, 60, 30, InkOfTab, Engine::TextAnchor::MiddleCenter,
               TradeTopListingView::NoListingText);
    view->startListingButton = ButtonOfTab("startListingButton", none->transform(), 155, 150, 400, 100, AccentOfTab,
                                           WhiteOfTab, 32, TradeTopListingView::StartListingText);
    view->tradeLimitText = LabelOfTab("tradeLimitText", none->transform(), 0, 290, 710, 60, 28, InkOfTab,
                                      Engine::TextAnchor::MiddleCenter);
    none->SetActive(false);
    view->noListingRoot = none;

    Engine::GameObject* cannot = Centered("cannotListingRoot", at, {710, 300});
    Panel(cannot, PanelOfTab, false);
    view->cannotListingDayText = LabelOfTab("cannotListingDayText", cannot->transform(), 0, 60, 710, 70, 34, AccentOfTab,
                                            Engine::TextAnchor::MiddleCenter);
    LabelOfTab("cannotListingText", cannot->transform(), 0, 150, 710, 70, 30, InkOfTab,
               Engine::TextAnchor::MiddleCenter, TradeTopListingView::CannotListingText);
    cannot->SetActive(false);
    view->cannotListingRoot = cannot;
    root->SetActive(true);
    return view;
}

// ---- the history row

TradeTopHistoryListItem* BuildHistoryRowOfTab(Engine::Transform* parent) {
    Engine::GameObject* root =
        PlaceTopLeft("TradeTopHistoryListItem", parent, 0, 0, 750, TradeTopHistoryListItem::RowHeight);
    root->SetActive(false);
    auto* cell = root->AddComponent<TradeTopHistoryListItem>();
    // Everything sits in one card, so that a row without an item hides as a whole.
    Engine::GameObject* card =
        PlaceTopLeft("content", root->transform(), 20, 0, 710, TradeTopHistoryListItem::RowHeight);
    Panel(card, PanelOfTab, false);
    Engine::Transform* at = card->transform();
    cell->itemObject = TileOfTabAt(at, 20, 20);
    cell->itemInfoContent = InfoOfTab(at, 160, 20, 330);
    Engine::GameObject* status = PlaceTopLeft("tradeStatus", at, 500, 20, 190, 44);
    cell->tradeStatusItems.push_back(
        {pb::TradeHistoryStatus::COMPLETED, MarkOfTab("completed", status->transform(), 0, 0, 190, PaleAccentOfTab, AccentOfTab, "トレード成立")});
    cell->tradeStatusItems.push_back(
        {pb::TradeHistoryStatus::CANCELED, MarkOfTab("canceled", status->transform(), 0, 0, 190, PlateOfTab, InkOfTab, "出品キャンセル")});
    cell->tradeStatusItems.push_back(
        {pb::TradeHistoryStatus::EXPIRED, MarkOfTab("expired", status->transform(), 0, 0, 190, PaleCalmOfTab, CalmOfTab, "出品期限切れ")});
    cell->myListingTradeIcon = MarkOfTab("myListingTradeIcon", at, 500, 74, 190, PaleAccentOfTab, AccentOfTab, "自分の出品");
    cell->notReceivedIcon = MarkOfTab("notReceivedIcon", at, 500, 128, 190, PanelOfTab, AccentOfTab, "未受取");
    cell->hasReceivedIcon = MarkOfTab("hasReceivedIcon", at, 500, 128, 190, PlateOfTab, FaintOfTab, "受取済み");
    cell->tradeEndAtText = LabelOfTab("tradeEndAtText", at, 20, 150, 460, 40, 26, FaintOfTab, Engine::TextAnchor::MiddleLeft);
    cell->userInfoItem = UserRowOfTab(at, 20, 180);
    // Over the whole card: a tap anywhere opens the entry.
    Engine::GameObject* tap = Stretched("selectButton", at);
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
    Panel(root, PlateOfTab, false);
    Engine::Transform* at = root->transform();

    const TradeTopHistoryView::Filter filters[] = {
        pb::GetTradeHistoryListRequest::ALL, pb::GetTradeHistoryListRequest::LISTING,
        pb::GetTradeHistoryListRequest::TRADE, pb::GetTradeHistoryListRequest::NOT_RECEIVED};
    float x = 20;
    for (const auto filter : filters) {
        Engine::GameObject* go = PlaceTopLeft("filterButton", at, x, 20, 170, 64);
        TradeTopHistoryView::FilterItem item;
        item.filterType = filter;
        auto* button = go->AddComponent<ExButton>();
        button->SetTargetGraphic(Panel(go, PanelOfTab, true));
        item.button = button;
        // The chosen filter's plate lies over the white one, under the label.
        Engine::GameObject* on = Stretched("on", go->transform());
        Panel(on, PaleAccentOfTab, false);
        Panel(PlaceTopLeft("bar", on->transform(), 0, 58, 170, 6), AccentOfTab, false);
        on->SetActive(false);
        item.toggle = on;
        item.labels.emplace_back(LabelOfTab("label", go->transform(), 0, 0, 170, 64, 24, InkOfTab,
                                            Engine::TextAnchor::MiddleCenter));
        view->filterItems.push_back(std::move(item));
        x += 180;
    }
    view->historyExpireText = LabelOfTab("historyExpireText", at, 20, 96, 710, 44, 22, FaintOfTab,
                                         Engine::TextAnchor::MiddleLeft);
    view->listView = ListOfTab(at, HistoryBarHeightOfTab, TradeTopHistoryListItem::TemplatePath);

    Engine::GameObject* none = Centered("noItemRoot", at, {600, 120});
    FillText(none, 30, InkOfTab, Engine::TextAnchor::MiddleCenter, TradeTopHistoryView::NoItemText);
    none->SetActive(false);
    view->noItemRoot = none;
    root->SetActive(true);
    return view;
}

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
    TradeTopListingItemView::RegisterTemplate();
    RegisterOfTab(TradeTopListingView::TemplatePath, &BuildListingTabOfTab);
}

void TradeTopHistoryListItem::RegisterTemplate() {
    TradeUserInfoItem::RegisterTemplate();
    RegisterOfTab(TradeTopHistoryListItem::TemplatePath, &BuildHistoryRowOfTab);
}

void TradeTopHistoryView::RegisterTemplate() {
    TradeTopHistoryListItem::RegisterTemplate();
    RegisterOfTab(TradeTopHistoryView::TemplatePath, &BuildHistoryTabOfTab);
}

}  // namespace Tamsine::UI
