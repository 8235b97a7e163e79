/*
 * Sets up the shared state both trial screens depend on, opens either screen and records what it
 * reports. The constructor replaces process-wide settings (server time, colour palette, picture
 * load method) and the destructor puts them back or clears them, in an order that matters. For the
 * list, data runs from `shops` through the getter into the cells, whose picture requests come back
 * in `loads`. For the detail, it runs from a Record into Setup, and taps come back in `tapped` and
 * `nexts`.
 */
#pragma once

// The trial screens opened on the Back layer over the UI kit's test screen: the list over shops
// the test makes, its picture loads held by the test until it answers them, and the detail over a
// display record the test fills, with an item master and an inventory of its own. The server clock
// stands at a fixed time.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/itemshop/DetailModelData.h"
#include "app/itemshop/ListData.h"
#include "app/post/PostThumbInfo.h"
#include "app/ui/initialtrial/InitialShopDetailView.h"
#include "app/ui/initialtrial/InitialShopListItem.h"
#include "app/ui/initialtrial/InitialShopView.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/user/UserInventoryModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Subjects.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "proto/shop.pb.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/RowItemMaster.h"

namespace InitialTrialTesting {

using Tamsine::InitialTrial::ShopDetailDisplayModel;
using Tamsine::ItemShop::DetailModelData;
using Tamsine::ItemShop::ListData;
using Tamsine::UI::InitialTrial::InitialShopDetailView;
using Tamsine::UI::InitialTrial::InitialShopListItem;
using Tamsine::UI::InitialTrial::InitialShopView;

// 2026-01-01 00:00 UTC on the server clock.
constexpr std::int64_t Now = 1767225600000;
// In milliseconds like Now: 60 * 60 * 1000.
constexpr std::int64_t Hour = 3600000;

// A thumbnail of one colour.
inline std::shared_ptr<Tamsine::ThumbData> ThumbOf(Engine::Color color) {
    auto texture = Engine::Texture2D::Create(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, color);
    // Comes after all 64 pixel writes, so that the texture takes every one of them.
    texture->Apply();
    return std::make_shared<Tamsine::ThumbData>(texture);
}

class InitialTrialFixture : public UiKitTest::UiKitFixture {
protected:
    using ExRawImage = Tamsine::UI::ExRawImage;
    using TexturePtr = std::shared_ptr<Engine::Texture2D>;
    // One picture request as the load method received it. The method only stores it and pushes no
    // texture itself, so a requested picture stays pending.
    struct Load {
        std::string url;
        Engine::CancellationToken token;
        Engine::Rx::Subject<TexturePtr> answer;
    };

    // The active palette is saved in the initializer list, before the body switches to "Default";
    // later it would save the wrong one.
    InitialTrialFixture() : formerPalette(Engine::ColorPaletteStore::ActivePalette()) {
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(Now);
        Engine::ColorPaletteStore::SetActivePalette("Default");
        // The static load method holds a lambda that captures this fixture, so it must not stay
        // installed after the fixture is gone.
        ExRawImage::SetLoadMethod(
            Engine::Sprite::Create(Engine::Texture2D::Create(4, 4), Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
            [this](const std::string& url, Engine::CancellationToken token) -> Engine::Rx::Observable<TexturePtr> {
                Engine::Rx::Subject<TexturePtr> answer;
                loads.push_back({url, token, answer});
                return answer.AsObservable();
            },
            [](float) {});
        InitialShopView::RegisterTemplate();
        InitialShopDetailView::RegisterTemplate();
        // These ids are the ones the detail tests use: four avatar-side items, counting the face,
        // and two scene items for the room section.
        Put("hat", pb::AVATAR, pb::ItemRarity::SR);
        Put("dress", pb::AVATAR, pb::ItemRarity::R);
        Put("shoes", pb::AVATAR, pb::ItemRarity::N);
        Put("face", pb::FACE, pb::ItemRarity::N);
        Put("sofa", pb::SCENE, pb::ItemRarity::R);
        Put("lamp", pb::SCENE, pb::ItemRarity::N);
        clock.Advance();
    }
    ~InitialTrialFixture() override {
        // Goes first. Handlers may write to members of the derived test class, which are already
        // destroyed when this destructor runs, so nothing may be reported while the layers close.
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        // Lets the closing of the screens run out while the load method, palette and server time
        // are still in place.
        clock.Advance();
        ExRawImage::SetLoadMethod(nullptr, ExRawImage::LoadDelegate(), ExRawImage::CompressDelegate());
        Engine::ColorPaletteStore::SetActivePalette(formerPalette);
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    // ---- the list

    // A trial shop that started an hour ago, its picture at "https://img.test/ID.png".
    static std::shared_ptr<ListData> Shop(const std::string& id, const std::string& name = "",
                                          std::int64_t startTime = Now - Hour) {
        pb::ShopSummary summary;
        summary.set_shop_id(id);
        // An empty name falls back to the id: Shop("a") is called "Shop a".
        summary.set_shop_name(name.empty() ? "Shop " + id : name);
        summary.set_start_time(startTime);
        // Well past the two hours that tests move the server clock, so only the start time decides
        // whether a shop shows.
        summary.set_end_time(Now + 24 * Hour);
        summary.mutable_model_post()->set_thumb_url(UrlOf(id));
        return std::make_shared<ListData>(summary, false);
    }
    static std::string UrlOf(const std::string& id) { return "https://img.test/" + id + ".png"; }

    // Opens the list as its presenter does: the getter reads `shops` at call time.
    InitialShopView* OpenList() {
        list = Keep(Await(layers->AddFirstAsync<InitialShopView>(Tamsine::LayerType::Back,
                                                                 Tamsine::SubLayerType::IntroThumbListView)));
        // Null tells the test that the opening failed; callers assert on it before they use
        // `list`.
        if (!list) return nullptr;
        // The opening's frames moved the clock on; the cells are judged at `Now`.
        Tamsine::TimeUtility::UpdateServerTime(Now);
        // Only the count is fixed here. The getter answers null for an index outside `shops`, so
        // with three shops index 3 gives no data instead of reading past the end.
        list->Setup(
            [this](int i) -> std::shared_ptr<ListData> {
                return i >= 0 && i < static_cast<int>(shops.size()) ? shops[static_cast<std::size_t>(i)] : nullptr;
            },
            static_cast<int>(shops.size()));
        Settle();
        return list;
    }
    // The list's layout passes run in the late update from the group's fourth frame.
    void Settle() { clock.AdvanceFrames(6); }
    // Lets the buttons' shared lock after a click run out.
    void AfterClick() { clock.AdvanceSeconds(0.4); }

    // Every cell of the list by element index, shown or hidden.
    std::map<int, InitialShopListItem*> Cells() const {
        std::map<int, InitialShopListItem*> cells;
        // Without an open list the group is null and the map comes back empty, so Cell answers
        // null rather than failing.
        Brivel::UI::LayoutGroup* group = list && list->scrollGroup ? list->scrollGroup->LayoutGroup() : nullptr;
        if (group)
            for (auto [index, item] : group->activeItems())
                if (auto* cell = dynamic_cast<InitialShopListItem*>(item)) cells[index] = cell;
        return cells;
    }
    // Null means that the group has no cell at this index; a hidden cell is still returned, so
    // visibility is asked separately with CellShown.
    InitialShopListItem* Cell(int index) const {
        const auto cells = Cells();
        const auto found = cells.find(index);
        return found == cells.end() ? nullptr : found->second;
    }
    static bool CellShown(const InitialShopListItem* cell) { return cell && cell->gameObject()->activeSelf(); }
    // Searches from the newest request back, so after a cell has bound again to the same url the
    // latest load is found. The pointer leads into `loads` and holds until the next request is
    // added.
    Load* LastLoadOf(const std::string& url) {
        for (auto it = loads.rbegin(); it != loads.rend(); ++it)
            if (it->url == url) return &*it;
        return nullptr;
    }

    // ---- the detail

    void Put(const std::string& id, pb::ItemType type, pb::ItemRarity::Enum rarity) {
        // The id doubles as the name. An item has to be put here before Rows looks it up for a
        // record.
        pb::ItemMaster::Data row;
        row.set_item_id(id);
        row.set_name(id);
        row.set_type(type);
        row.set_rarity(rarity);
        master.Put(row);
    }
    // One row per id in the given order, repeats included: hat, dress, hat gives three rows.
    // Dropping repeats is left to the screen.
    ShopDetailDisplayModel::ItemRows Rows(const std::vector<std::string>& ids) const {
        ShopDetailDisplayModel::ItemRows rows;
        for (const std::string& id : ids) rows.push_back(master.GetOrDefault(id));
        return rows;
    }
    // A model post whose thumbnail is one colour and which shows `itemIds`.
    static DetailModelData Post(Engine::Color color, std::vector<std::string> itemIds) {
        // Each call makes its own info and thumbnail, so two posts of the same colour still have
        // different textures.
        DetailModelData data;
        data.thumbInfo = std::make_shared<Tamsine::Post::PostThumbInfo>();
        data.thumbInfo->thumbTex.SetValue(ThumbOf(color));
        data.itemIds = std::move(itemIds);
        return data;
    }
    std::shared_ptr<ShopDetailDisplayModel> Record(const std::string& name, std::vector<DetailModelData> posts,
                                                   const std::vector<std::string>& avatarIds,
                                                   const std::vector<std::string>& roomIds) {
        auto record = std::make_shared<ShopDetailDisplayModel>();
        record->shopId = "trial-1";
        record->shopName = name;
        record->modelList = std::move(posts);
        // A plain pointer to the fixture's inventory: the record doesn't own it, and later changes
        // to the inventory are seen through it.
        record->inventoryModel = &inventory;
        record->avatarDataList = Rows(avatarIds);
        record->roomDataList = Rows(roomIds);
        return record;
    }

    InitialShopDetailView* OpenDetail(std::shared_ptr<const ShopDetailDisplayModel> record) {
        detail = Keep(Await(layers->AddFirstAsync<InitialShopDetailView>(Tamsine::LayerType::Back,
                                                                         Tamsine::SubLayerType::IntroDetailView)));
        if (!detail) return nullptr;
        // The recorders are attached to each newly opened view before Setup fills it. `tapped` and
        // `nexts` aren't cleared, so they add up over several openings in one test.
        detail->OpenItemDetailObs().Subscribe([this](const std::string& id) { tapped.push_back(id); }).AddTo(subscriptions);
        detail->NextObs().Subscribe([this](Engine::Rx::Unit) { ++nexts; }).AddTo(subscriptions);
        detail->Setup(std::move(record));
        clock.Advance();
        return detail;
    }

    std::shared_ptr<Engine::ColorPalette> formerPalette;
    std::vector<std::shared_ptr<ListData>> shops;
    std::vector<Load> loads;
    // Not owned here. Set by OpenList, and null until then or when the opening failed.
    InitialShopView* list = nullptr;

    TestSupport::RowItemMaster master;
    // Declared after `master` because its lookup reads it: members are destroyed in reverse order,
    // so the inventory goes first. The lookup runs per call, so rows put in the constructor body
    // are found although the inventory was built before them.
    Tamsine::UserInventoryModel inventory{{}, [this](const std::string& id) { return master.GetOrDefault(id); }};
    InitialShopDetailView* detail = nullptr;
    std::vector<std::string> tapped;
    int nexts = 0;
    // Collects the tests' own subscriptions as well, so that the destructor can drop them all in
    // one step.
    Engine::CompositeDisposable subscriptions;
};

}  // namespace InitialTrialTesting
