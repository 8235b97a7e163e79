/*
 * Sets up a clock, a palette and a host canvas on which trade cells can be made one by one, and
 * offers helpers that build their data and read back what they show. Make puts a cell on the host,
 * and OpenFilter goes through the layers instead. Wanted builds the item records and keeps their
 * counts in the fixture, so a test can change a count after a cell was bound to it. The clock and
 * the active palette are shared static state, which is why the destructor puts the former palette
 * back and resets the time.
 */
#pragma once

// The trade cells and the filter screen over the layer facade under the test clock: the trade
// templates registered, the server clock at T0, a palette with the two deadline colours, and a
// host panel with its own canvas where the cells are made.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/network/proto/ItemMasterRow.h"
#include "app/trade/TradeWishItemInfo.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/RectSizeLimiter.h"
#include "app/ui/trade/TradeFilterView.h"
#include "app/ui/trade/TradeItemContent.h"
#include "app/ui/trade/TradeListedItemContent.h"
#include "app/ui/trade/TradeTargetContent.h"
#include "app/ui/trade/TradeUserInfoItem.h"
#include "app/ui/trade/TradeWishItemContent.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "tests/app/ui/UiKitFixture.h"

namespace TradeCellsTesting {

using Tamsine::Item;
using Tamsine::ItemShow;
using Tamsine::Trade::TradeWishItemInfo;
using Tamsine::UI::TradeFilterView;
using Tamsine::UI::TradeItemContent;
using Tamsine::UI::TradeListedItemContent;
using Tamsine::UI::TradeTargetContent;
using Tamsine::UI::TradeUserInfoItem;
using Tamsine::UI::TradeWishItemContent;
using Strings = std::vector<std::string>;
using Row = std::shared_ptr<const Tamsine::Proto::IItemMasterData>;

// 2026-01-01 00:00 UTC on the server clock.
constexpr std::int64_t T0 = 1767225600000;
constexpr std::int64_t HourMillis = 3600000;

// An empty name falls back to the id. The category and rarity are the same for each row, so tests
// tell items apart by id.
inline Row MakeRow(const std::string& id, const std::string& name = "") {
    pb::ItemMaster::Data data;
    data.set_item_id(id);
    data.set_name(name.empty() ? id : name);
    data.set_category(pb::DRESS);
    data.set_rarity(pb::ItemRarity::SR);
    return Tamsine::Proto::ItemMasterRow::Create(std::move(data));
}

class TradeCellsFixture : public UiKitTest::UiKitFixture {
protected:
    TradeCellsFixture() {
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(T0);
        // Remembered before the trade palette replaces it, so that the destructor can restore it
        // for the tests that follow.
        formerPalette = Engine::ColorPaletteStore::ActivePalette();
        auto palette = std::make_shared<Engine::ColorPalette>("Trade");
        // The two colours must differ, because the deadline test tells the two states apart by
        // colour alone.
        palette->SetColor("Trade/RemainOverOneDay", {0.2f, 0.4f, 0.8f, 1});
        palette->SetColor("Trade/RemainUnderOneDay", {0.8f, 0.1f, 0.2f, 1});
        Engine::ColorPaletteStore::SetActivePalette(palette);
        TradeFilterView::RegisterTemplate();
        using namespace Tamsine::UI::TemplatePlacement;
        Engine::GameObject* host = Stretched("TradeCellsHost", canvasRoot->transform());
        host->AddComponent<Engine::Canvas>();
        Panel(host, {0.96f, 0.96f, 0.97f, 1}, false);
        hostObject = host;
        clock.Advance();
    }
    ~TradeCellsFixture() override {
        // The callbacks may hold references to locals of the test body, which are gone by now, so
        // they are cut before the teardown can set off any event.
        subscriptions.Dispose();
        if (hostObject) Engine::Object::DestroyImmediate(hostObject.Get());
        if (layers) layers->Dispose();
        layers.reset();
        // One more frame runs after the host and the layers are gone, while the trade palette and
        // the clock are still in place.
        clock.Advance();
        Engine::ColorPaletteStore::SetActivePalette(formerPalette);
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    template <class T>
    T* Make(const char* path, float x, float y) {
        // The cell is made as a child of the host and moved to the given place from the top left.
        // Its own size is passed back in, so only the position changes.
        T* made = Engine::Template<T>::Load(path).Instantiate(hostObject->transform());
        Tamsine::UI::TemplatePlacement::MoveTopLeft(made->gameObject(), x, y,
                                                    Tamsine::UI::TemplatePlacement::RectOf(made->gameObject())->sizeDelta().x,
                                                    Tamsine::UI::TemplatePlacement::RectOf(made->gameObject())->sizeDelta().y);
        return made;
    }

    // A wanted item with an owned count (none when absent) and the copies worn.
    std::shared_ptr<const TradeWishItemInfo> Wanted(const std::string& id, std::optional<std::int32_t> owned,
                                                    std::int32_t worn = 0) {
        // Stays empty when no owned count is given, which is a different input from a count of
        // zero.
        std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>> count;
        if (owned) {
            // The property is kept in the fixture so that a test can change it later.
            // counts.back() is the one made by the latest call that had an owned count.
            counts.emplace_back(*owned);
            count = counts.back();
        }
        return std::make_shared<const TradeWishItemInfo>(MakeRow(id), count, worn);
    }

    TradeFilterView* OpenFilter() {
        return Keep(Await(layers->AddFirstAsync<TradeFilterView>(Tamsine::LayerType::Middle,
                                                                 Tamsine::SubLayerType::TradeFilterView)));
    }

    // Shown tiles' ids in order.
    static Strings ShownIds(const TradeWishItemContent& block) {
        // Hidden tiles stay in the block for reuse, so the active flag decides what is listed and
        // not the number of tile objects.
        Strings ids;
        for (Item* tile : block.ItemObjects())
            if (tile->gameObject()->activeSelf()) ids.push_back(tile->ItemId());
        return ids;
    }
    // Shown large cells: the item id, or "+" for an empty slot.
    static Strings ShownCells(const TradeWishItemContent& block) {
        Strings cells;
        for (TradeItemContent* cell : block.LargeItemObjects()) {
            if (!cell->gameObject()->activeSelf()) continue;
            // The "no item" part decides first, since the item id of a cell that shows the empty
            // slot says nothing about the screen.
            cells.push_back(cell->noItemRoot->activeSelf() ? "+" : cell->selectedItemObject->ItemId());
        }
        return cells;
    }
    // A missing part counts as not shown, and so does a part under an inactive parent.
    static bool Shown(const Engine::GameObject* part) { return part && part->activeInHierarchy(); }
    template <class T>
    static bool Shown(const Engine::ObjectRef<T>& part) {
        // Only the matching branch is compiled for each type: a game object is asked directly,
        // anything else through the game object it sits on.
        if constexpr (std::is_same_v<T, Engine::GameObject>)
            return Shown(part.Get());
        else
            return part && Shown(part->gameObject());
    }
    // Half a second and one frame pass before the click, so that taps made one after another are
    // apart in time.
    void Tap(Engine::Button* button) {
        clock.AdvanceRealTime(0.5);
        clock.Advance();
        UiKitTest::Click(button);
    }

    // The owned counts made by Wanted, in the order of the calls; records without a count add
    // nothing here.
    std::vector<Engine::Rx::ReactiveProperty<std::int32_t>> counts;
    Engine::ObjectRef<Engine::GameObject> hostObject;
    Engine::CompositeDisposable subscriptions;
    std::shared_ptr<Engine::ColorPalette> formerPalette;
};

}  // namespace TradeCellsTesting
