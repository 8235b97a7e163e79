/*
 * Turns short shop descriptions into list entries, opens the real list view over them and reads
 * back what its cells show. A test fills `entries` before it calls OpenList, which adds the view,
 * subscribes to its selections, gives it a getter that reads `entries` by index and steps a frame.
 * The getter and the tap callback both point back into the fixture, so they depend on it outliving
 * the view. The clock and the palette are process-wide, so each test sets them up and puts them
 * back.
 */
#pragma once

// The shop list opened through the layer facade over a list of entries the test writes, with the
// server clock at T0 and the Default palette active.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/itemshop/ListData.h"
#include "app/ui/parts/ShopBadgeItem.h"
#include "app/ui/shop/ShopListItem.h"
#include "app/ui/shop/ShopListView.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/ui/LayoutGroup.h"
#include "proto/shop.pb.h"
#include "proto/shop_enum.pb.h"
#include "tests/app/ui/UiKitFixture.h"

namespace ShopListTesting {

using Tamsine::ItemShop::ListData;
using Tamsine::UI::ShopBadgeItem;
using Tamsine::UI::ShopListItem;
using Tamsine::UI::ShopListView;

// 2026-01-01 00:00 UTC on the server clock.
constexpr std::int64_t T0 = 1767225600000;

// The units depend on the badge type: SPIN_BONUS_UP with rate 15 is displayed as "BONUS x1.5",
// while DISCOUNT with rate 100 and 10 spins reads "10連 無料".
inline pb::ShopBadge BadgeOf(pb::ShopBadgeType type, std::int32_t rate = 0, std::int32_t spinCount = 0) {
    pb::ShopBadge badge;
    badge.set_badge_type(type);
    badge.set_rate(rate);
    badge.set_spin_count(spinCount);
    return badge;
}

// Tests fill this with designated initializers, which must follow declaration order, so moving a
// field breaks its callers.
struct ShopOf {
    std::string id;
    std::string name = "ショップ";
    // One second before T0, so a shop counts as started unless a test says otherwise.
    std::int64_t start = T0 - 1000;
    std::vector<pb::ShopBadge> badges;
    bool isNew = false;
    bool twin = false;
    bool completed = false;
    bool reprint = false;
    bool wish = false;
};

// `rental` travels beside the summary and is independent of an ENABLE_RENTAL badge: the flag
// brings the tutorial pop, the badge brings the rental mark.
inline std::shared_ptr<ListData> EntryOf(const ShopOf& shop, bool rental = false) {
    pb::ShopSummary summary;
    summary.set_shop_id(shop.id);
    summary.set_shop_name(shop.name);
    summary.set_shop_type(pb::GACHA);
    summary.set_start_time(shop.start);
    summary.set_new_badge(shop.isNew);
    summary.set_is_gacha_w(shop.twin);
    summary.set_is_completed(shop.completed);
    summary.set_is_reprint(shop.reprint);
    summary.set_has_wish_item(shop.wish);
    for (const pb::ShopBadge& badge : shop.badges) *summary.add_badge_list() = badge;
    return std::make_shared<ListData>(summary, rental);
}

class ShopListFixture : public UiKitTest::UiKitFixture {
protected:
    ShopListFixture() {
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(T0);
        // Must be read before the next line replaces it, or the destructor would restore the wrong
        // palette.
        formerPalette = Engine::ColorPaletteStore::ActivePalette();
        Engine::ColorPaletteStore::SetActivePalette("Default");
        ShopListView::RegisterTemplate();
        clock.Advance();
    }
    // The view goes while `entries` and `selected` still exist. Members of this class die before
    // the base destructor runs, so leaving `layers` to the base would let the view outlive the
    // data its callbacks use.
    ~ShopListFixture() override {
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        Engine::ColorPaletteStore::SetActivePalette(formerPalette);
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    // Opens the list over `entries` as the presenter does; the taps land in `selected`.
    ShopListView* OpenList(bool closedExists = false) {
        ShopListView* view = Keep(Await(layers->AddAsync<ShopListView>(Tamsine::LayerType::Back,
                                                                       Tamsine::SubLayerType::ShopThumbListView)));
        if (!view) return nullptr;
        view->SelectObservable().Subscribe([this](const std::string& id) { selected.push_back(id); }).AddTo(subscriptions);
        view->Setup(
            [this](int index) -> std::shared_ptr<ListData> {
                // The count is fixed when Setup is called but the vector is read on each call, so
                // an index outside it gives null.
                if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return nullptr;
                return entries[static_cast<std::size_t>(index)];
            },
            static_cast<std::int32_t>(entries.size()));
        view->EnableClosedShopButton(closedExists);
        view->UpdateCount(static_cast<std::int32_t>(entries.size()));
        clock.Advance();
        return view;
    }
    // The pointer OpenList returned must not be used after this.
    void CloseList() {
        Await(layers->RemoveAsync(true, Tamsine::LayerType::Back, {Tamsine::SubLayerType::ShopThumbListView}));
        clock.Advance();
    }

    static ShopListItem* CellAt(ShopListView* view, int index) {
        Brivel::UI::LayoutGroup* group = view ? view->Group() : nullptr;
        return group ? dynamic_cast<ShopListItem*>(group->ActiveItem(index)) : nullptr;
    }
    static bool Shown(const Engine::GameObject* part) { return part && part->activeSelf(); }
    // Looks only at the part's own active flag, so a part under a hidden parent still counts as
    // shown. An empty reference counts as hidden.
    template <class T>
    static bool Shown(const Engine::ObjectRef<T>& part) {
        if constexpr (std::is_same_v<T, Engine::GameObject>)
            return Shown(part.Get());
        else
            return part && Shown(part->gameObject());
    }
    // The pop's alpha as a user sees it: 0 while the pop is hidden.
    static float PopAlpha(ShopListItem* cell) {
        if (!cell || !Shown(cell->tutorialPopObject) || !cell->tutorialPopCanvasGroup) return 0;
        return cell->tutorialPopCanvasGroup->alpha();
    }
    // Keeps the row's order and skips hidden badges. The cell must not be null.
    static std::vector<std::string> BadgeTexts(ShopListItem* cell) {
        std::vector<std::string> texts;
        for (ShopBadgeItem* badge : cell->CommonBadges())
            if (Shown(badge->commonBadgeRoot)) texts.push_back(badge->text->text());
        return texts;
    }

    std::vector<std::shared_ptr<ListData>> entries;
    std::vector<std::string> selected;
    Engine::CompositeDisposable subscriptions;
    std::shared_ptr<Engine::ColorPalette> formerPalette;
};

}  // namespace ShopListTesting
