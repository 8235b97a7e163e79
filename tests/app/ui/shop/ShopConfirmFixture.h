/*
 * Builds sales, badges and gauges as protobuf messages, opens the two views and gathers what their
 * streams emit into plain members that a test can compare. The constructor fixes time, palette and
 * templates before a view can be opened. OpenSpin and OpenTickets then load a view, subscribe to
 * it and return it, and Tap and PressBack act on it as a user would. Teardown ends the
 * subscriptions before the layers, then puts back the palette and clock, which are shared beyond
 * this fixture.
 */
#pragma once

// The draw confirmation and the ticket choice opened on the Middle layer through the layer facade,
// as the item shop presenter opens them, with the server clock at T0 and the Default palette.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/itemshop/SpinGaugeBonusData.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/shop/ShopSpinButton.h"
#include "app/ui/shop/ShopSpinConfirmView.h"
#include "app/ui/shop/ShopTicketConfirmItem.h"
#include "app/ui/shop/ShopTicketConfirmView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "proto/common.pb.h"
#include "proto/shop.pb.h"
#include "proto/shop_enum.pb.h"
#include "tests/app/ui/UiKitFixture.h"

namespace ShopConfirmTesting {

using Tamsine::ItemShop::SpinGaugeBonusData;
using Tamsine::UI::ShopSpinButton;
using Tamsine::UI::ShopSpinConfirmView;
using Tamsine::UI::ShopTicketConfirmItem;
using Tamsine::UI::ShopTicketConfirmView;
using TicketType = pb::ShopTicketType;

// 2026-01-01 00:00 UTC on the server clock.
constexpr std::int64_t T0 = 1767225600000;
constexpr std::int64_t HourMillis = 3600000;

// Input for Sale with defaults for a plain one: a single spin for 300 coins, with the discount
// price equal to the price so that nothing is marked down. A test names just the fields it cares
// about.
struct SaleOf {
    std::string id;
    pb::ShopSaleType::Enum type = pb::ShopSaleType::PRIMARY_COIN;
    std::int32_t spins = 1;
    std::int32_t price = 300;
    std::int32_t discount = 300;
    std::vector<pb::ShopBadge> badges = {};
};

inline pb::ShopSale Sale(const SaleOf& of) {
    pb::ShopSale sale;
    sale.set_sale_id(of.id);
    sale.set_sale_type(of.type);
    sale.set_spin_count(of.spins);
    sale.set_price(of.price);
    sale.set_discount_price(of.discount);
    // The add call returns a new empty element, which the badge is copied into; the order of the
    // list is kept.
    for (const pb::ShopBadge& badge : of.badges) *sale.add_sale_badge_list() = badge;
    return sale;
}

inline pb::ShopBadge Badge(pb::ShopBadgeType type, std::int32_t rate, std::int32_t spinCount) {
    pb::ShopBadge badge;
    badge.set_badge_type(type);
    badge.set_rate(rate);
    badge.set_spin_count(spinCount);
    return badge;
}

// A gauge in the server's tenths.
inline pb::ShopSpinGauge Gauge(bool enable, std::int32_t current, std::int32_t max, bool bonus = false,
                               std::int32_t rate = 15) {
    // With current 125 and max 300 the gauge stands at 12.5 of 30, and the default rate of 15
    // means x1.5.
    pb::ShopSpinGauge gauge;
    gauge.set_is_enable(enable);
    gauge.set_current_count(current);
    gauge.set_max_count(max);
    gauge.set_has_bonus(bonus);
    gauge.set_bonus_rate(rate);
    // The end time is set even without a bonus, 30 hours after T0, so it lies in the future while
    // the clock stays near T0.
    gauge.set_bonus_end_time(T0 + 30 * HourMillis);
    return gauge;
}

class ShopConfirmFixture : public UiKitTest::UiKitFixture {
protected:
    ShopConfirmFixture() {
        // Clears whatever time state an earlier test left before the server time is set.
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(T0);
        // The active palette is global, so the former one is kept for the destructor to restore.
        formerPalette = Engine::ColorPaletteStore::ActivePalette();
        Engine::ColorPaletteStore::SetActivePalette("Default");
        // Both templates have to be registered before the layers are asked to add their views.
        ShopSpinConfirmView::RegisterTemplate();
        ShopTicketConfirmView::RegisterTemplate();
        clock.Advance();
    }
    ~ShopConfirmFixture() override {
        // The subscriptions write into members of this fixture, so they end first and closing the
        // layers can no longer reach them.
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        // One frame lets the closed views finish going away while the test palette is still
        // active.
        clock.Advance();
        Engine::ColorPaletteStore::SetActivePalette(formerPalette);
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    // Opens the draw confirmation and sets it up once, as the presenter does; its streams land in
    // `spins`, `ticketTaps` and `sctTaps`.
    ShopSpinConfirmView* OpenSpin(const std::vector<pb::ShopSale>& sales, const pb::ShopSpinGauge& gauge = Gauge(false, 0, 0),
                                  const std::string& title = "春のガチャ") {
        ShopSpinConfirmView* view = Keep(Await(
            layers->AddFirstAsync<ShopSpinConfirmView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::ShopSpinConfirmView)));
        // Null lets the calling test assert on the view; nothing has been subscribed or set up by
        // then.
        if (!view) return nullptr;
        // Held by the fixture because the view is handed a reference to it below. Another OpenSpin
        // replaces it, so one confirmation at a time is expected.
        bonusData = std::make_unique<SpinGaugeBonusData>(&gauge);
        // Subscribed before the set-up calls, so anything sent during them is recorded as well.
        view->SpinObservable().Subscribe([this](const pb::ShopSale& sale) { spins.push_back(sale.sale_id()); }).AddTo(subscriptions);
        view->OpenTicketUseConfirmObservable().Subscribe([this](Engine::Rx::Unit) { ++ticketTaps; }).AddTo(subscriptions);
        view->OpenSctPageObservable().Subscribe([this](Engine::Rx::Unit) { ++sctTaps; }).AddTo(subscriptions);
        view->SetupShopInfo(title, *bonusData);
        view->SetupSaleInfo(sales, ticketCount);
        clock.Advance();
        return view;
    }

    // Opens the ticket choice; the chosen types land in `selected`. The tab is chosen on the frame
    // after each set-up.
    ShopTicketConfirmView* OpenTickets() {
        ShopTicketConfirmView* view = Keep(Await(
            layers->AddFirstAsync<ShopTicketConfirmView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::ShopTicketConfirmView)));
        if (!view) return nullptr;
        // Unlike OpenSpin this only subscribes; the test sets the view up itself and then runs a
        // frame for the tab.
        view->OnSelectObservable().Subscribe([this](TicketType::Enum type) { selected.push_back(type); }).AddTo(subscriptions);
        return view;
    }

    // A left click as the event system delivers it; the buttons' mash lock is let pass first.
    void Tap(Engine::Button* button) {
        // Real time passes first, then a frame, so the button sees the new time before the click
        // arrives.
        clock.AdvanceRealTime(0.5);
        clock.Advance();
        UiKitTest::Click(button);
    }
    // The back key, with the frames a closing transition takes.
    void PressBack() {
        layers->OnBack();
        clock.AdvanceFrames(20);
    }

    // A null part counts as hidden. Just the part's own flag is read, so one that is active under
    // a hidden parent still counts as shown.
    static bool Shown(const Engine::GameObject* part) { return part && part->activeSelf(); }
    template <class T>
    static bool Shown(const Engine::ObjectRef<T>& part) {
        // A reference to a component is judged by its game object. The choice is made at compile
        // time, so the branch that does not fit T is never compiled.
        if constexpr (std::is_same_v<T, Engine::GameObject>)
            return Shown(part.Get());
        else
            return part && Shown(part->gameObject());
    }
    // A missing text reads the same as an empty one; check the reference itself where the
    // difference matters.
    static std::string TextOf(const Engine::ObjectRef<Tamsine::UI::ExTmpText>& text) { return text ? text->text() : ""; }

    // Handed to the view by OpenSpin; set it beforehand to open with tickets in hand.
    Engine::Rx::ReactiveProperty<std::int32_t> ticketCount{0};
    std::unique_ptr<SpinGaugeBonusData> bonusData;
    // Sale ids in the order they were sent, with repeats kept, so a double draw shows as two
    // entries.
    std::vector<std::string> spins;
    int ticketTaps = 0;
    int sctTaps = 0;
    std::vector<TicketType::Enum> selected;
    Engine::CompositeDisposable subscriptions;
    std::shared_ptr<Engine::ColorPalette> formerPalette;
};

}  // namespace ShopConfirmTesting
