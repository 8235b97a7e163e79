/*
 * Turns a shop message into an open gacha detail screen and reads its rows, pairs and tiles back
 * for the tests. A test fills a message with ShopOfDetail and AddRowOfDetail, and Open builds a
 * DetailData from it, adds the view as a layer and connects the fixture's streams and recorders to
 * it. SetupOn and Thumbs read the detail member, so it has to be set before either runs. The local
 * time zone, the server time and the active palette are shared by the whole process: the
 * constructor replaces them, and the destructor puts the zone and palette back and resets the
 * time.
 */
#pragma once

// The shop detail screen opened through the layer facade over a shop detail the test writes, with
// an item master, an inventory and a wish list of its own, the server clock at T0, local time in
// UTC and the Default palette active. Wish switches are recorded; failed wishes and owned counts
// are pushed by the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/itemshop/DetailData.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/post/PostThumbInfo.h"
#include "app/ui/coord/ListItemGroup.h"
#include "app/ui/parts/Item.h"
#include "app/ui/shop/GachaDetailView.h"
#include "app/ui/shop/ShopItemListContent.h"
#include "app/ui/shop/ShopItemListItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/IToggleModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Color.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "proto/item_enum.pb.h"
#include "proto/shop.pb.h"
#include "proto/shop_enum.pb.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/RowItemMaster.h"

namespace ShopDetailTesting {

using Tamsine::ItemShop::DetailData;
using Tamsine::UI::GachaDetailView;
using Tamsine::UI::ShopItemListContent;
using Tamsine::UI::ShopItemListItem;

// 2026-01-01 00:00 UTC on the server clock.
constexpr std::int64_t T0 = 1767225600000;
constexpr std::int64_t HourMs = 3600000;

// Bans nothing, so the ban list has no say in what a test sees.
class NoBannedGifsOfDetail final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view) const override { return false; }
};

// A toggle kept in memory and off at first; Build hands a fresh one to each DetailData.
class LikeOfDetail final : public Tamsine::IToggleModel {
public:
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsOn() const override { return state; }
    void SetIsOn(bool isOn) override { state.SetValue(isOn); }
    void SetIsOnWithoutNotify(bool isOn) override { state.SetValue(isOn); }

private:
    Engine::Rx::ReactiveProperty<bool> state{false};
};

// A rarity row of slots, each slot a list of item ids.
inline void AddRowOfDetail(google::protobuf::RepeatedPtrField<pb::ItemRaritySummary>* rows, pb::ItemRarity::Enum rarity,
                           const std::string& rate, const std::vector<std::vector<std::string>>& slots) {
    // Add appends an empty message that the field owns, and it is filled in place. Rows keep the
    // order of the calls, and two calls with the same rarity give two rows.
    auto* row = rows->Add();
    row->set_rarity(rarity);
    row->set_rate(rate);
    // Each inner list becomes one entry: {{"A"}, {"B", "C"}} gives a slot with one item and a slot
    // with a pair.
    for (const auto& slot : slots) {
        auto* entry = row->add_shop_item_list();
        for (const std::string& id : slot) entry->add_item_list(id);
    }
}

// A shop open from an hour ago for a day, with `posts` model posts of one picture each.
inline pb::ShopDetail ShopOfDetail(int posts = 1) {
    // The shop has no items yet; AddRowOfDetail adds them.
    pb::ShopDetail shop;
    shop.set_shop_id("shop-1");
    shop.set_shop_type(pb::GACHA);
    shop.set_shop_name("春のガチャ");
    // With the server clock at T0 the shop has been open for an hour and has 24 hours left.
    shop.set_start_time(T0 - HourMs);
    shop.set_end_time(T0 + 24 * HourMs);
    for (int i = 0; i < posts; ++i) {
        pb::PostInfo* post = shop.add_model_post_list();
        // Ids count from 0, so the first post is "post-0", the id Build passes to DetailData. With
        // posts at 0 the shop has no post of that id.
        post->set_post_id("post-" + std::to_string(i));
        pb::PostImage* image = post->add_image_list();
        image->set_image_id("image-" + std::to_string(i));
        // Called for its side effect: a protobuf mutable accessor marks the sub-message as present
        // even when none of its fields is set.
        image->mutable_solo_v2();
    }
    return shop;
}

// A thumbnail of one colour.
inline std::shared_ptr<Tamsine::ThumbData> ThumbOfDetail(Engine::Color color) {
    auto texture = Engine::Texture2D::Create(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, color);
    texture->Apply();
    return std::make_shared<Tamsine::ThumbData>(texture);
}

class ShopDetailFixture : public UiKitTest::UiKitFixture {
protected:
    // The former zone is read in the initialiser list because the body replaces it at once; the
    // palette is likewise read just before its own replacement.
    ShopDetailFixture() : formerZone(Engine::TimeZoneInfo::Local()) {
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::Utc());
        // The reset comes before the new server time, so nothing left by an earlier test mixes
        // with T0.
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(T0);
        formerPalette = Engine::ColorPaletteStore::ActivePalette();
        Engine::ColorPaletteStore::SetActivePalette("Default");
        // The template is registered here, ahead of any AddAsync for the view.
        GachaDetailView::RegisterTemplate();
        // Rows may use the ids A, B, C, F and S straight away; any other id needs its own Put
        // before it has a master row.
        Put("A", pb::AVATAR, pb::ItemRarity::SR);
        Put("B", pb::AVATAR, pb::ItemRarity::SR);
        Put("C", pb::AVATAR, pb::ItemRarity::R);
        Put("F", pb::FACE, pb::ItemRarity::N);
        Put("S", pb::SCENE, pb::ItemRarity::N);
        clock.Advance();
    }
    ~ShopDetailFixture() override {
        // The order matters. The recorders are cut off first so that closing the screen cannot add
        // to them, then the layers go, and the detail is released only after the view that was set
        // up with it.
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        detail.reset();
        Engine::ColorPaletteStore::SetActivePalette(formerPalette);
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::TimeZoneInfo::SetLocal(formerZone);
    }

    // The name is the id itself, so a name read from the screen can be compared with the id
    // directly.
    void Put(const std::string& id, pb::ItemType type, pb::ItemRarity::Enum rarity,
             pb::ItemCategory category = pb::ITEM_CATEGORY_NONE) {
        pb::ItemMaster::Data row;
        row.set_item_id(id);
        row.set_name(id);
        row.set_type(type);
        row.set_rarity(rarity);
        row.set_category(category);
        master.Put(row);
    }

    // Returns a new detail and leaves the detail member alone; a caller that goes on to SetupOn
    // has to store it there first, as Open does.
    std::shared_ptr<DetailData> Build(const pb::ShopDetail& info) {
        return std::make_shared<DetailData>("post-0", info, inventory, wishes, master, bannedGifs,
                                            std::make_shared<LikeOfDetail>(), 12, 3);
    }

    // Opens the view without setting it up. The recorders are subscribed before any Setup, so they
    // miss nothing it might emit. Returns null when no view came back, and then nothing is
    // subscribed.
    GachaDetailView* OpenView() {
        GachaDetailView* view = Keep(Await(layers->AddAsync<GachaDetailView>(Tamsine::LayerType::Middle,
                                                                             Tamsine::SubLayerType::GachaDetailView)));
        if (view) {
            view->OnSelectItemObservable().Subscribe([this](const std::string& id) { tapped.push_back(id); }).AddTo(subscriptions);
            view->OnBackObservable().Subscribe([this](Engine::Rx::Unit) { ++backs; }).AddTo(subscriptions);
        }
        return view;
    }

    // Opens the screen and sets it up over `info` as the presenter does: the model posts'
    // pictures, the owned count stream, the wish callback and the failure stream.
    GachaDetailView* Open(const pb::ShopDetail& info) {
        // Stored before the view opens because SetupOn reads it. When opening fails, Open returns
        // null and the detail stays set.
        detail = Build(info);
        GachaDetailView* view = OpenView();
        if (!view) return nullptr;
        SetupOn(*view);
        clock.Advance();
        return view;
    }

    // The wish callback only records the id and the wanted state. It neither changes the wish
    // model nor reports a failure; a test does that itself, the latter through wishFailed.
    void SetupOn(GachaDetailView& view) {
        view.Setup(detail, Thumbs(), ownedCount,
                   [this](const std::string& id, bool isOn) { wishCalls.emplace_back(id, isOn); }, wishFailed);
    }

    // One entry for each model of the detail, in the same order. The detail must not be null.
    std::vector<std::shared_ptr<Tamsine::Post::PostThumbInfo>> Thumbs() const {
        std::vector<std::shared_ptr<Tamsine::Post::PostThumbInfo>> thumbs;
        for (const auto& model : detail->modelList) thumbs.push_back(model.thumbInfo);
        return thumbs;
    }

    // Asks for activity in the hierarchy, so a part under a hidden parent counts as hidden, and so
    // does a null one.
    static bool Shown(const Engine::GameObject* part) { return part && part->activeInHierarchy(); }
    template <class T>
    static bool Shown(const Engine::ObjectRef<T>& part) {
        // A GameObject handle is asked directly, any other component through its object. With if
        // constexpr the branch not taken is never instantiated, so GameObject needs no
        // gameObject() of its own.
        if constexpr (std::is_same_v<T, Engine::GameObject>)
            return Shown(part.Get());
        else
            return part && Shown(part->gameObject());
    }
    static std::string TextOf(const Engine::ObjectRef<Tamsine::UI::ExTmpText>& part) {
        return part ? part->text() : std::string("<none>");
    }
    // Empty handles are skipped, so the result can be shorter than the content's own list. Hidden
    // rows are kept.
    static std::vector<ShopItemListItem*> Rows(GachaDetailView* view) {
        std::vector<ShopItemListItem*> rows;
        for (const auto& handle : view->itemListContent->Rows())
            if (ShopItemListItem* row = handle.Get()) rows.push_back(row);
        return rows;
    }
    // The pairs of a twin row as the user sees them: the item ids of cells 0 and 1.
    static std::vector<std::pair<std::string, std::string>> Pairs(ShopItemListItem* row) {
        std::vector<std::pair<std::string, std::string>> pairs;
        Engine::Transform* parent = row->itemWParent.Get();
        // A row without the parent gives an empty list. Children that are hidden or carry no
        // ListItemGroup are passed over; every other one must have cells 0 and 1, which are read
        // without a check.
        for (std::size_t i = 0; parent && i < parent->childCount(); ++i) {
            auto* group = parent->GetChild(i)->gameObject()->GetComponent<Tamsine::UI::ListItemGroup>();
            if (!group || !Shown(group->gameObject())) continue;
            pairs.emplace_back(group->GetItem(0)->ItemId(), group->GetItem(1)->ItemId());
        }
        return pairs;
    }
    // Returns a list because one id may stand in several rows or slots. Tiles are matched by id
    // alone, whether shown or not.
    static std::vector<Tamsine::Item*> TilesOf(GachaDetailView* view, const std::string& id) {
        std::vector<Tamsine::Item*> tiles;
        for (ShopItemListItem* row : Rows(view))
            for (const auto& handle : row->Tiles())
                if (Tamsine::Item* tile = handle.Get(); tile && tile->ItemId() == id) tiles.push_back(tile);
        return tiles;
    }

    TestSupport::RowItemMaster master;
    // The lambda looks items up in master through this, so master is declared above: it is built
    // earlier and destroyed later than the inventory.
    Tamsine::UserInventoryModel inventory{{}, [this](const std::string& id) { return master.GetOrDefault(id); }};
    Tamsine::UserWishModel wishes;
    NoBannedGifsOfDetail bannedGifs;
    std::shared_ptr<DetailData> detail;
    // A subject does not replay, so a count or a failure pushed before the view is set up is lost;
    // push after Open.
    Engine::Rx::Subject<std::int32_t> ownedCount;
    Engine::Rx::Subject<std::string> wishFailed;
    std::vector<std::pair<std::string, bool>> wishCalls;
    std::vector<std::string> tapped;
    int backs = 0;
    Engine::CompositeDisposable subscriptions;
    std::shared_ptr<Engine::ColorPalette> formerPalette;
    Engine::TimeZoneInfo formerZone;
};

}  // namespace ShopDetailTesting
