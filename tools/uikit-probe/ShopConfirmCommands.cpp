// The draw confirmations of the shop scene, over the detail last opened by "detail", as the item
// shop presenter opens them on the Middle layer:
//
//   confirm          opens the draw confirmation (closing one open) with the detail's name, gauge
//                    and sales and the total of the ticket counts, then prints per draw button
//                    button SALE_ID spins=N price=P origin=O|- discount=B badges=JSON
//                    and ticketbutton shown|hidden enabled|disabled
//   block, unblock   opens a block scope on the draw confirmation; disposes the one opened last
//   back             (the harness's line, through ShopSceneBack) gives the back key to the
//                    screens: closed NAME, or back blocked when none closed
//   ticketconfirm    opens the ticket choice (closing one open) with the ticket counts, the
//                    detail's rarities and its ticket sales; after its next frame prints
//                    tab Gacha|Choice, tabbadge Gacha N|hidden, tabbadge Choice N|hidden, per item
//                    ticket TYPE shown|hidden count=TEXT use=N enabled=B today=B, then
//                    separator, choicetext and notsupport shown|hidden
//   counts JSON      replaces the ticket counts ([[TYPE, COUNT, SOONEST_MS]...]); an open ticket
//                    choice is set up again and prints the same lines after its next frame

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/itemshop/DetailData.h"
#include "app/itemshop/ShopItemListData.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/parts/ShopBadgeItem.h"
#include "app/ui/parts/TabBadge.h"
#include "app/ui/shop/ShopSpinButton.h"
#include "app/ui/shop/ShopSpinConfirmView.h"
#include "app/ui/shop/ShopTicketConfirmItem.h"
#include "app/ui/shop/ShopTicketConfirmView.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "proto/shop.pb.h"
#include "proto/shop_enum.pb.h"
#include "tools/uikit-probe/ScriptWords.h"
#include "tools/uikit-probe/ShopScene.h"

namespace UikitProbe {

namespace {

constexpr const char* AreaNameOfConfirm = "confirm";
// Frames an opening or a closing transition may take before the probe gives up on it.
constexpr int TransitionFramesOfConfirm = 120;

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::ShopSpinButton;
using Tamsine::UI::ShopSpinConfirmView;
using Tamsine::UI::ShopTicketConfirmItem;
using Tamsine::UI::ShopTicketConfirmView;
using TabTypeOfConfirm = Tamsine::Ticket::Define::TabType;

class ConfirmArea final : public ShopAreaState {
public:
    ~ConfirmArea() override {
        for (const Engine::Disposable& scope : scopes) scope.Dispose();
    }

    Engine::ObjectRef<ShopSpinConfirmView> spinView;
    Engine::ObjectRef<ShopTicketConfirmView> ticketView;
    // The detail the ticket choice was set up from.
    std::shared_ptr<Tamsine::ItemShop::DetailData> ticketDetail;
    // Block scopes in the order opened.
    std::vector<Engine::Disposable> scopes;
    // The total of the ticket counts, as the user's ticket model gives it.
    Engine::Rx::ReactiveProperty<std::int32_t> ticketTotal{0};
};

ConfirmArea& AreaOfConfirm(ShopSceneContext& context) {
    auto& state = context.states[AreaNameOfConfirm];
    if (!state) state = std::make_unique<ConfirmArea>();
    return static_cast<ConfirmArea&>(*state);
}

std::int32_t TotalOfConfirm(const std::vector<ShopTicketCount>& counts) {
    std::int64_t total = 0;
    for (const ShopTicketCount& entry : counts)
        if (entry.count > 0) total += entry.count;
    return total > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                             : static_cast<std::int32_t>(total);
}

const std::shared_ptr<Tamsine::ItemShop::DetailData>& DetailOfConfirm(ShopSceneContext& context, const std::string& command) {
    if (!context.openDetail) Malformed(command + ": no shop detail was opened (detail opens one)");
    return context.openDetail;
}

template <class T>
T* OpenOfConfirm(ShopSceneContext& context, SubLayerType kind, const std::string& command) {
    // A second opening starts from a new screen, as the presenter's does.
    if (context.layers.Exists(LayerType::Middle, kind)) {
        Engine::Task<void> closing = context.layers.RemoveAsync(true, LayerType::Middle, {kind});
        for (int i = 0; i < TransitionFramesOfConfirm && !closing.IsCompleted(); ++i) context.RunFrames(1);
    }
    Engine::Task<T*> opening = context.layers.AddFirstAsync<T>(LayerType::Middle, kind);
    for (int i = 0; i < TransitionFramesOfConfirm && !opening.IsCompleted(); ++i) context.RunFrames(1);
    T* view = opening.IsCompleted() ? opening.Result() : nullptr;
    if (!view) throw ScriptError{command + ": the screen did not open"};
    return view;
}

const char* ShownOfConfirm(const Engine::GameObject* object) { return object && object->activeSelf() ? "shown" : "hidden"; }

std::string TextOfConfirm(const Engine::ObjectRef<Tamsine::UI::ExTmpText>& text) { return text ? text->text() : std::string(); }

// ---- the draw confirmation

void PrintSpinOfConfirm(ShopSceneContext& context, ShopSpinConfirmView& view) {
    for (ShopSpinButton* button : view.SpinButtonList()) {
        const bool discounted = button->discountRoot && button->discountRoot->activeSelf();
        nlohmann::json badges = nlohmann::json::array();
        for (Tamsine::UI::ShopBadgeItem* badge : button->Badges())
            if (badge->commonBadgeRoot && badge->commonBadgeRoot->activeSelf() && badge->text) badges.push_back(badge->text->text());
        context.Print("button " + button->SaleInfo().sale_id() + " spins=" + TextOfConfirm(button->spinCountText) +
                      " price=" + TextOfConfirm(discounted ? button->discountedPriceText : button->priceText) +
                      " origin=" + (discounted ? TextOfConfirm(button->originPriceText) : std::string("-")) +
                      " discount=" + Bool(discounted) + " badges=" + badges.dump());
    }
    const Tamsine::UI::ExButton* tickets = view.ticketButton.Get();
    context.Print(std::string("ticketbutton ") + ShownOfConfirm(tickets ? tickets->gameObject() : nullptr) + " " +
                  (tickets && tickets->interactable() ? "enabled" : "disabled"));
}

void ConfirmOfConfirm(ShopSceneContext& context, const Words& words) {
    Arity(words, 0, 0);
    const std::shared_ptr<Tamsine::ItemShop::DetailData> detail = DetailOfConfirm(context, "confirm");
    ConfirmArea& area = AreaOfConfirm(context);
    // Scopes of a closed screen mean nothing to the next one.
    for (const Engine::Disposable& scope : area.scopes) scope.Dispose();
    area.scopes.clear();
    area.ticketTotal.SetValue(TotalOfConfirm(context.ticketCounts));
    ShopSpinConfirmView::RegisterTemplate();
    ShopSpinConfirmView* view = OpenOfConfirm<ShopSpinConfirmView>(context, SubLayerType::ShopSpinConfirmView, "confirm");
    area.spinView = Engine::ObjectRef<ShopSpinConfirmView>(view);
    view->SetupShopInfo(detail->shopName, detail->spinGaugeBonusData);
    view->SetupSaleInfo(detail->saleInfos, area.ticketTotal);
    context.RunFrames(1);
    context.frames = 0;
    PrintSpinOfConfirm(context, *view);
}

ShopSpinConfirmView& SpinViewOfConfirm(ShopSceneContext& context, const std::string& command) {
    ShopSpinConfirmView* view = AreaOfConfirm(context).spinView.Get();
    if (!view || view->Closed()) Malformed(command + ": the draw confirmation is not open (confirm opens it)");
    return *view;
}

// ---- the back key

constexpr SubLayerType ShopKindsOfConfirm[] = {
    SubLayerType::ShopTicketConfirmView,          SubLayerType::ShopSpinConfirmView,
    SubLayerType::ShopChoiceTicketItemSelectView, SubLayerType::ShopBonusItemSelectView,
    SubLayerType::GachaResult,                    SubLayerType::GachaDetailView,
    SubLayerType::ClosedShopThumbListView,        SubLayerType::TicketOwnedListView,
    SubLayerType::ShopThumbListView};
constexpr LayerType LayersOfConfirm[] = {LayerType::Back, LayerType::Middle, LayerType::Front};

// The scene's back key (the harness's "back" line).
void ShopSceneBack(ShopSceneContext& context) {
    struct Watched {
        Engine::ObjectRef<Tamsine::AbstractSubLayer> screen;
        std::string name;
        std::shared_ptr<bool> closing;
    };
    std::vector<Watched> watched;
    Engine::CompositeDisposable subscriptions;
    for (const LayerType layer : LayersOfConfirm)
        for (const SubLayerType kind : ShopKindsOfConfirm)
            for (Tamsine::AbstractSubLayer* screen : context.layers.GetAll<Tamsine::AbstractSubLayer>(layer, kind)) {
                if (screen->Closed()) continue;
                auto closing = std::make_shared<bool>(false);
                screen->ClosingObservable()
                    .Subscribe([closing](bool starts) {
                        if (starts) *closing = true;
                    })
                    .AddTo(subscriptions);
                watched.push_back({Engine::ObjectRef<Tamsine::AbstractSubLayer>(screen), Engine::Enums::ToString(kind), closing});
            }

    context.layers.OnBack();
    context.RunFrames(1);
    for (const Watched& entry : watched) {
        if (!*entry.closing) continue;
        for (int i = 0; i < TransitionFramesOfConfirm && entry.screen && !entry.screen->Closed(); ++i) context.RunFrames(1);
        context.Print("closed " + entry.name);
        return;
    }
    context.Print("back blocked");
}

// ---- the ticket choice

std::vector<ShopTicketConfirmView::TicketInfo> TicketInfosOfConfirm(const std::vector<ShopTicketCount>& counts) {
    std::vector<ShopTicketConfirmView::TicketInfo> infos;
    for (const ShopTicketCount& entry : counts) infos.emplace_back(entry.type, entry.count, entry.soonest);
    return infos;
}

std::set<pb::ItemRarity::Enum> RaritiesOfConfirm(const Tamsine::ItemShop::DetailData& detail) {
    std::set<pb::ItemRarity::Enum> rarities;
    for (const Tamsine::ItemShop::ShopItemListData& row : detail.avatarDataList) rarities.insert(row.rarity);
    for (const Tamsine::ItemShop::ShopItemListData& row : detail.roomDataList) rarities.insert(row.rarity);
    return rarities;
}

std::vector<pb::ShopSale> TicketSalesOfConfirm(const Tamsine::ItemShop::DetailData& detail) {
    std::vector<pb::ShopSale> sales;
    for (const pb::ShopSale& sale : detail.saleInfos)
        if (sale.sale_type() == pb::ShopSaleType::TICKET || sale.sale_type() == pb::ShopSaleType::TICKET_MS ||
            sale.sale_type() == pb::ShopSaleType::CHOICE_TICKET)
            sales.push_back(sale);
    return sales;
}

std::string BadgeOfConfirm(const ShopTicketConfirmView& view, TabTypeOfConfirm tab) {
    const Tamsine::UI::TabBadge* badge = view.GetTabBadge(tab);
    if (!badge || !badge->badge || !badge->badge->activeSelf()) return "hidden";
    return TextOfConfirm(badge->text);
}

void PrintTicketsOfConfirm(ShopSceneContext& context, const ShopTicketConfirmView& view) {
    context.Print(std::string("tab ") + (view.CurrentTabType().Value() == TabTypeOfConfirm::Choice ? "Choice" : "Gacha"));
    context.Print("tabbadge Gacha " + BadgeOfConfirm(view, TabTypeOfConfirm::Gacha));
    context.Print("tabbadge Choice " + BadgeOfConfirm(view, TabTypeOfConfirm::Choice));
    for (const Engine::ObjectRef<ShopTicketConfirmItem>& ref : view.items) {
        const ShopTicketConfirmItem* item = ref.Get();
        if (!item) continue;
        const Tamsine::UI::ExButton* button = item->button.Get();
        const Engine::GameObject* mark = item->expireTodayObject.Get();
        context.Print("ticket " + pb::ShopTicketType::Enum_Name(item->TicketType()) + " " + ShownOfConfirm(item->gameObject()) +
                      " count=" + TextOfConfirm(item->ticketCountText) + " use=" + TextOfConfirm(item->useTicketCountText) +
                      " enabled=" + Bool(button && button->interactable()) + " today=" + Bool(mark && mark->activeSelf()));
    }
    context.Print(std::string("separator ") + ShownOfConfirm(view.separator.Get()));
    context.Print(std::string("choicetext ") + ShownOfConfirm(view.choiceText.Get()));
    context.Print(std::string("notsupport ") + ShownOfConfirm(view.choiceNotSupportText.Get()));
}

// Sets the choice up from the counts and prints it once its next frame has chosen the tab.
void SetupTicketsOfConfirm(ShopSceneContext& context, ConfirmArea& area, ShopTicketConfirmView& view) {
    const Tamsine::ItemShop::DetailData& detail = *area.ticketDetail;
    view.Setup(TicketInfosOfConfirm(context.ticketCounts), RaritiesOfConfirm(detail), TicketSalesOfConfirm(detail));
    context.RunFrames(1);
    context.frames = 0;
    PrintTicketsOfConfirm(context, view);
}

void TicketConfirmOfConfirm(ShopSceneContext& context, const Words& words) {
    Arity(words, 0, 0);
    ConfirmArea& area = AreaOfConfirm(context);
    area.ticketDetail = DetailOfConfirm(context, "ticketconfirm");
    ShopTicketConfirmView::RegisterTemplate();
    ShopTicketConfirmView* view =
        OpenOfConfirm<ShopTicketConfirmView>(context, SubLayerType::ShopTicketConfirmView, "ticketconfirm");
    area.ticketView = Engine::ObjectRef<ShopTicketConfirmView>(view);
    SetupTicketsOfConfirm(context, area, *view);
}

std::vector<ShopTicketCount> ParseCountsOfConfirm(const Words& words) {
    std::string text;
    for (std::size_t i = 1; i < words.size(); ++i) text += (i > 1 ? " " : "") + words[i];
    try {
        return ParseShopTicketCounts(text);
    } catch (const ShopFixtureError& error) {
        Malformed("counts: " + error.message);
    }
}

void CountsOfConfirm(ShopSceneContext& context, const Words& words) {
    if (words.size() < 2) Malformed("counts takes a JSON list of [TYPE, COUNT, SOONEST_MS]");
    context.ticketCounts = ParseCountsOfConfirm(words);
    ConfirmArea& area = AreaOfConfirm(context);
    area.ticketTotal.SetValue(TotalOfConfirm(context.ticketCounts));
    ShopTicketConfirmView* view = area.ticketView.Get();
    if (view && !view->Closed() && area.ticketDetail) SetupTicketsOfConfirm(context, area, *view);
}

bool ConfirmCommand(ShopSceneContext& context, const Words& words) {
    if (words.empty()) return false;
    const std::string& command = words[0];
    if (command == "confirm") {
        ConfirmOfConfirm(context, words);
        return true;
    }
    if (command == "block") {
        Arity(words, 0, 0);
        ConfirmArea& area = AreaOfConfirm(context);
        area.scopes.push_back(SpinViewOfConfirm(context, "block").BlockLayerScope());
        return true;
    }
    if (command == "unblock") {
        Arity(words, 0, 0);
        ConfirmArea& area = AreaOfConfirm(context);
        if (area.scopes.empty()) Malformed("unblock: no block scope is open (block opens one)");
        area.scopes.back().Dispose();
        area.scopes.pop_back();
        return true;
    }
    if (command == "ticketconfirm") {
        TicketConfirmOfConfirm(context, words);
        return true;
    }
    if (command == "counts") {
        CountsOfConfirm(context, words);
        return true;
    }
    return false;
}

const ShopCommandRegistration registrationOfConfirm{AreaNameOfConfirm, ConfirmCommand};
const ShopBackRegistration backOfConfirm{ShopSceneBack};
}  // namespace

}  // namespace UikitProbe
