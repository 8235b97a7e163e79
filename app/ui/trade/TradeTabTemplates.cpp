// The listings and history tabs of the trade top screen on the 750 x 1334 reference screen. The
// history row: the item tile and its name block, the outcome, the own-listing and receipt marks,
// the end time and the other party. The history tab: four filter buttons, the keeping note, the
// list and the empty block.

#include <string>

#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/ItemInfoContent.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/trade/TradeTopHistoryListItem.h"
#include "app/ui/trade/TradeTopHistoryView.h"
#include "app/ui/trade/TradeUserInfoItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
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

void TradeTopHistoryListItem::RegisterTemplate() {
    TradeUserInfoItem::RegisterTemplate();
    RegisterOfTab(TradeTopHistoryListItem::TemplatePath, &BuildHistoryRowOfTab);
}

void TradeTopHistoryView::RegisterTemplate() {
    TradeTopHistoryListItem::RegisterTemplate();
    RegisterOfTab(TradeTopHistoryView::TemplatePath, &BuildHistoryTabOfTab);
}

}  // namespace Tamsine::UI
