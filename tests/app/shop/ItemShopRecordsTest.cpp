// The item shop's records built from shop replies: the rows and slots a detail keeps, the owned
// count and the wish flags shared with the user's lists, the shop's end, the spin gauge and its
// bonus timer, the like count following the toggle, and the caps on what a reply may hold.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/itemshop/Define.h"
#include "app/itemshop/DetailData.h"
#include "app/itemshop/DetailModelData.h"
#include "app/itemshop/ListData.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/post/PostThumbInfo.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/IToggleModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/TestClock.h"
#include "proto/shop.pb.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RowItemMaster.h"

namespace ItemShopRecordsTesting {
namespace {

using Tamsine::TimeUtility;
using Tamsine::ItemShop::Define;
using Tamsine::ItemShop::DetailData;
using Tamsine::ItemShop::DetailModelData;
using Tamsine::ItemShop::ListData;
using Tamsine::ItemShop::ShopItemListData;
using Tamsine::ItemShop::SpinGaugeBonusData;

// 2026-01-01 00:00 UTC.
constexpr std::int64_t T0 = 1767225600000;

class NoBannedGifs final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view) const override { return false; }
};

// A toggle the test flips by hand.
class HandToggle final : public Tamsine::IToggleModel {
public:
    explicit HandToggle(bool isOn) : state(isOn) {}
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsOn() const override { return state; }
    void SetIsOn(bool isOn) override { state.SetValue(isOn); }
    void SetIsOnWithoutNotify(bool isOn) override { state.SetValue(isOn); }

private:
    Engine::Rx::ReactiveProperty<bool> state;
};

void AddSlot(pb::ItemRaritySummary& row, std::vector<std::string> ids) {
    auto* slot = row.add_shop_item_list();
    for (auto& id : ids) slot->add_item_list(std::move(id));
}

pb::ItemRaritySummary& AddRow(google::protobuf::RepeatedPtrField<pb::ItemRaritySummary>* rows,
                              pb::ItemRarity::Enum rarity, const std::string& rate) {
    auto* row = rows->Add();
    row->set_rarity(rarity);
    row->set_rate(rate);
    return *row;
}

pb::PostAvatarInfo* AddAvatar(google::protobuf::RepeatedPtrField<pb::PostAvatarInfo>* avatars,
                              std::vector<std::string> items, bool fromOrigin) {
    auto* avatar = avatars->Add();
    if (fromOrigin) avatar->set_post_avatar_type(pb::PostAvatarInfo::PostAvatarType::ORIGINAL_POST_AVATAR);
    for (auto& id : items) avatar->add_fashion_list()->set_id(std::move(id));
    return avatar;
}

class ItemShopRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TimeUtility::UpdateServerTime(T0);
        Put("A", pb::AVATAR, pb::ItemRarity::SR);
        Put("B", pb::AVATAR, pb::ItemRarity::SR);
        Put("F", pb::FACE, pb::ItemRarity::R);
        Put("S", pb::SCENE, pb::ItemRarity::N);
        Put("D", pb::DECO, pb::ItemRarity::N);
    }
    void TearDown() override { TimeUtility::ResetAllForTesting(); }

    void Put(const std::string& id, pb::ItemType type, pb::ItemRarity::Enum rarity) {
        pb::ItemMaster::Data row;
        row.set_item_id(id);
        row.set_type(type);
        row.set_rarity(rarity);
        master.Put(row);
    }

    std::unique_ptr<DetailData> Build(const pb::ShopDetail& info, std::shared_ptr<Tamsine::IToggleModel> like = nullptr,
                                      std::int64_t likeCount = 0, std::int64_t commentCount = 0) {
        return std::make_unique<DetailData>("post-1", info, inventory, wishes, master, bannedGifs, std::move(like),
                                            likeCount, commentCount);
    }

    static std::vector<std::string> IdsOf(const ShopItemListData& row) {
        std::vector<std::string> ids;
        for (const auto& group : row.itemGroupData) {
            std::string slot;
            for (const auto& item : group.UserItemData())
                slot += (slot.empty() ? "" : "+") + item->UserItemData().Value()->Master->ItemId();
            ids.push_back(slot);
        }
        return ids;
    }

    Engine::TestClock clock;
    TestSupport::RowItemMaster master;
    Tamsine::UserInventoryModel inventory{{}, [this](const std::string& id) { return master.GetOrDefault(id); }};
    Tamsine::UserWishModel wishes;
    NoBannedGifs bannedGifs;
};

TEST(ItemShopDefineTest, RefusedDrawsHaveTheirTextAndTheOthersNone) {
    struct Case {
        pb::ShopPurchaseResponse::ResultType result;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {pb::ShopPurchaseResponse::NONE, "購入エラー"},
        {pb::ShopPurchaseResponse::SUCCESS, std::nullopt},
        {pb::ShopPurchaseResponse::CLOSED, "ショップの公開期限を過ぎています"},
        {pb::ShopPurchaseResponse::NOT_ENOUGH_CURRENCY, "通貨が不足しています"},
        {pb::ShopPurchaseResponse::UPDATED_PRICE, "価格が変更されました"},
        {pb::ShopPurchaseResponse::NOT_EXISTS_RARITY_ITEM, "該当するレアリティのアイテムが存在しません"},
        {pb::ShopPurchaseResponse::EXIST_PURCHASE_BONUS, "受取可能なボーナスがあります"},
        {pb::ShopPurchaseResponse::INVALID_TICKET_TYPE, std::nullopt},
        {pb::ShopPurchaseResponse::INVALID_TICKET, "有効なチケットがありません"},
        {pb::ShopPurchaseResponse::EXPIRED_TICKET, "チケットの有効期限が過ぎています"},
        {static_cast<pb::ShopPurchaseResponse::ResultType>(42), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        EXPECT_EQ(Define::GachaPurchaseFailedMessage(c.result), c.text);
    }
    EXPECT_EQ(Define::GachaPurchaseFailedMessages().size(), 8u);
}

TEST(ItemShopListDataTest, CopiesTheSummaryAndLoadsOnlyWebThumbnails) {
    pb::ShopSummary summary;
    summary.set_shop_id("s1");
    summary.set_shop_name("Spring");
    summary.set_shop_type(pb::GACHA);
    summary.set_start_time(T0);
    summary.set_end_time(T0 + 1000);
    summary.set_new_badge(true);
    summary.set_has_wish_item(true);
    summary.set_is_gacha_w(true);
    summary.add_badge_list()->set_badge_type(pb::ENABLE_RENTAL);
    summary.add_badge_list()->set_badge_type(pb::LAST_DAY);
    summary.mutable_model_post()->set_thumb_url("https://cdn.example.com/s1.png");
    const ListData entry(summary, true);
    EXPECT_EQ(entry.shopId, "s1");
    EXPECT_EQ(entry.shopType, pb::GACHA);
    EXPECT_EQ(entry.endTime, T0 + 1000);
    EXPECT_TRUE(entry.isNew);
    EXPECT_FALSE(entry.isCompleted);
    EXPECT_TRUE(entry.isGachaW);
    EXPECT_TRUE(entry.hasWishItem.Value());
    ASSERT_EQ(entry.badges.size(), 2u);
    EXPECT_EQ(entry.badges[1].badge_type(), pb::LAST_DAY);
    EXPECT_EQ(entry.thumbUrl, "https://cdn.example.com/s1.png");
    EXPECT_TRUE(entry.isRentalTutorial);

    struct Case {
        const char* name;
        std::optional<std::string> url;
        std::string expected;
    };
    const Case cases[] = {
        {"no model post", std::nullopt, ""},
        {"plain http", "http://cdn.example.com/a.png", "http://cdn.example.com/a.png"},
        {"a file on the device", "file:///etc/passwd", ""},
        {"a script", "javascript:alert(1)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pb::ShopSummary other;
        if (c.url) other.mutable_model_post()->set_thumb_url(*c.url);
        EXPECT_EQ(ListData(other, false).thumbUrl, c.expected);
    }
}

TEST_F(ItemShopRecordsTest, RowsKeepOnlySlotsOfTheirKindAndCountTwinPlaces) {
    pb::ShopDetail info;
    auto& sr = AddRow(info.mutable_avatar_rarity_list(), pb::ItemRarity::SR, "3.5%");
    AddSlot(sr, {"S"});         // a room item among the avatars
    AddSlot(sr, {"A", "B"});    // a twin slot
    AddSlot(sr, {"missing"});   // not in the master
    AddSlot(sr, {});            // empty
    AddSlot(sr, {"F"});
    auto& n = AddRow(info.mutable_avatar_rarity_list(), pb::ItemRarity::N, "60%");
    AddSlot(n, {"D"});          // a row left without slots
    auto& room = AddRow(info.mutable_room_rarity_list(), pb::ItemRarity::N, "10%");
    AddSlot(room, {"A"});
    AddSlot(room, {"S"});
    inventory.Upsert("A", 1);

    const auto detail = Build(info);

    ASSERT_EQ(detail->avatarDataList.size(), 1u);
    EXPECT_EQ(detail->avatarDataList[0].rarity, pb::ItemRarity::SR);
    EXPECT_EQ(detail->avatarDataList[0].rate, "3.5%");
    EXPECT_EQ(IdsOf(detail->avatarDataList[0]), (std::vector<std::string>{"A+B", "F"}));
    ASSERT_EQ(detail->roomDataList.size(), 1u);
    EXPECT_EQ(IdsOf(detail->roomDataList[0]), (std::vector<std::string>{"S"}));
    EXPECT_EQ(detail->allItemCount, 4);
    EXPECT_EQ(detail->allOwnedItemCountRp().Value(), 1);

    const auto& twin = detail->avatarDataList[0].itemGroupData[0];
    EXPECT_EQ(twin.GetItem(0)->UserItemData().Value()->Master->ItemId(), "A");
    EXPECT_EQ(twin.GetWItem()->UserItemData().Value()->Master->ItemId(), "B");
    EXPECT_EQ(twin.GetItemRarity(), pb::ItemRarity::SR);
    EXPECT_THROW(twin.GetItem(2), std::out_of_range);
    const auto& single = detail->avatarDataList[0].itemGroupData[1];
    EXPECT_EQ(single.GetWItem(), single.GetItem(0));
    EXPECT_EQ(single.GetItemRarity(), pb::ItemRarity::R);
}

TEST_F(ItemShopRecordsTest, ARepeatedIdGivesBothPositions) {
    pb::ShopDetail info;
    AddSlot(AddRow(info.mutable_avatar_rarity_list(), pb::ItemRarity::SR, "1%"), {"A", "A"});
    AddSlot(AddRow(info.mutable_avatar_rarity_list(), pb::ItemRarity::R, "1%"), {"B", "A"});
    const auto detail = Build(info);
    const auto& same = detail->avatarDataList[0].itemGroupData[0];
    EXPECT_EQ(same.GetItemDataIndexList("A"), (std::vector<std::int32_t>{0, 1}));
    EXPECT_TRUE(same.GetItemDataIndexList("B").empty());
    EXPECT_EQ(detail->avatarDataList[1].itemGroupData[0].GetItemDataIndexList("A"), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(detail->allItemCount, 4);
}

TEST_F(ItemShopRecordsTest, OwnedCountFollowsRecordsRepublishedAfterAGrant) {
    pb::ShopDetail info;
    AddSlot(AddRow(info.mutable_avatar_rarity_list(), pb::ItemRarity::SR, "1%"), {"A", "B"});
    AddSlot(AddRow(info.mutable_room_rarity_list(), pb::ItemRarity::N, "1%"), {"S"});
    const auto detail = Build(info);
    EXPECT_EQ(detail->allOwnedItemCountRp().Value(), 0);

    // A grant changes the stored record in place; the shop hands the same record back.
    inventory.Upsert("S", 1);
    const auto& room = detail->roomDataList[0].itemGroupData[0].GetItem(0);
    const auto record = room->UserItemData().Value();
    EXPECT_EQ(record, inventory.GetOrDefault("S"));
    int published = 0;
    const auto watch = room->UserItemData().Skip(1).Subscribe([&](const auto&) { ++published; });
    room->UpdateItemData(record);
    EXPECT_EQ(published, 1);
    EXPECT_EQ(detail->allOwnedItemCountRp().Value(), 1);

    inventory.Upsert("B", 1);
    detail->avatarDataList[0].itemGroupData[0].GetWItem()->UpdateItemData(inventory.GetOrDefault("B"));
    EXPECT_EQ(detail->allOwnedItemCountRp().Value(), 2);

    // After Dispose the count no longer follows.
    detail->Dispose();
    inventory.Upsert("A", 1);
    detail->avatarDataList[0].itemGroupData[0].GetItem(0)->UpdateItemData(inventory.GetOrDefault("A"));
    EXPECT_EQ(detail->allOwnedItemCountRp().Value(), 2);
    watch.Dispose();
}

TEST_F(ItemShopRecordsTest, ADetailDestroyedByItsOwnedCountsListenerEndsCleanly) {
    pb::ShopDetail info;
    AddSlot(AddRow(info.mutable_avatar_rarity_list(), pb::ItemRarity::SR, "1%"), {"A", "B"});
    auto detail = Build(info);
    // A screen still holds the item when the detail goes.
    const auto item = detail->avatarDataList[0].itemGroupData[0].GetItem(0);
    int seen = 0;
    const auto watch = detail->allOwnedItemCountRp().Skip(1).Subscribe([&](std::int32_t owned) {
        seen = owned;
        detail.reset();
    });
    inventory.Upsert("A", 1);
    item->UpdateItemData(inventory.GetOrDefault("A"));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(detail, nullptr);
    // The item outlives its detail and no longer counts anywhere.
    item->UpdateItemData(inventory.GetOrDefault("A"));
    EXPECT_EQ(item->UserItemData().Value()->Count.Value(), 1);
    watch.Dispose();
}

TEST_F(ItemShopRecordsTest, WishFlagsAreTheSharedOnesAndNewItemsGetANotWishedToggle) {
    const auto wished = wishes.AddWishInfoReturnReactiveProperty("A", true);
    pb::ShopDetail info;
    AddSlot(AddRow(info.mutable_avatar_rarity_list(), pb::ItemRarity::SR, "1%"), {"A", "B"});
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> before;
    ASSERT_FALSE(wishes.TryGetWishInfo("B", before));

    const auto detail = Build(info);
    const auto& slot = detail->avatarDataList[0].itemGroupData[0];
    EXPECT_TRUE(slot.GetItem(0)->isWish.Value());
    EXPECT_FALSE(slot.GetItem(1)->isWish.Value());
    EXPECT_FALSE(slot.GetItem(0)->isEquipped.Value());

    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> created;
    ASSERT_TRUE(wishes.TryGetWishInfo("B", created));
    // The wish list's toggle drives the item's flag.
    wishes.GetWishInfoModel("B")->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(slot.GetItem(1)->isWish.Value());
    wishes.GetWishInfoModel("A")->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(slot.GetItem(0)->isWish.Value());
}

TEST_F(ItemShopRecordsTest, TheShopClosesOnlyOnceItsEndHasPassed) {
    const std::int64_t now = TimeUtility::GetCurrentUnixTimestampMillis();
    struct Case {
        const char* name;
        std::int64_t endTime;
        bool closed;
    };
    const Case cases[] = {
        {"no end", 0, false},
        {"ends now", now, false},
        {"ended a millisecond ago", now - 1, true},
        {"ends later", now + 1, false},
        {"the earliest time", INT64_MIN, true},
        {"the latest time", INT64_MAX, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pb::ShopDetail info;
        info.set_end_time(c.endTime);
        EXPECT_EQ(Build(info)->IsShopClosed(), c.closed);
    }
    // No end stays open however late it gets.
    pb::ShopDetail endless;
    const auto detail = Build(endless);
    TimeUtility::UpdateServerTime(220000000000000);  // the year 8941
    EXPECT_FALSE(detail->IsShopClosed());
}

TEST_F(ItemShopRecordsTest, GaugeShowsTenthsAndUpdateKeepsThePreviousCount) {
    pb::ShopSpinGauge gauge;
    gauge.set_is_enable(true);
    gauge.set_current_count(7);
    gauge.set_max_count(10);
    gauge.set_bonus_rate(15);
    SpinGaugeBonusData data(&gauge);
    EXPECT_TRUE(data.isEnable());
    EXPECT_FLOAT_EQ(data.CurrentCount(), 0.7f);
    EXPECT_FLOAT_EQ(data.PreviousCount(), 0.7f);
    EXPECT_FLOAT_EQ(data.maxCount(), 1.0f);
    EXPECT_FLOAT_EQ(data.bonusRate(), 1.5f);
    EXPECT_FALSE(data.HasReward());

    std::vector<float> shown;
    const auto watch = data.currentCountRp().Subscribe([&](float value) { shown.push_back(value); });
    pb::ShopSpinGauge full;
    full.set_current_count(10);
    full.set_has_reward(true);
    full.set_max_count(99);  // only the count and the reward follow an update
    data.Update(&full);
    EXPECT_FLOAT_EQ(data.PreviousCount(), 0.7f);
    EXPECT_FLOAT_EQ(data.CurrentCount(), 1.0f);
    EXPECT_TRUE(data.HasReward());
    EXPECT_FLOAT_EQ(data.maxCount(), 1.0f);
    EXPECT_TRUE(data.isEnable());
    data.Update(nullptr);
    EXPECT_FLOAT_EQ(data.PreviousCount(), 0.7f);
    pb::ShopSpinGauge emptied;
    emptied.set_max_count(10);
    data.Update(&emptied);
    EXPECT_FLOAT_EQ(data.PreviousCount(), 1.0f);
    EXPECT_FLOAT_EQ(data.CurrentCount(), 0.0f);
    EXPECT_FALSE(data.HasReward());
    EXPECT_EQ(shown, (std::vector<float>{0.7f, 1.0f, 0.0f}));
    watch.Dispose();
}

TEST_F(ItemShopRecordsTest, GaugesThatCannotFillReadAsDisabled) {
    struct Case {
        const char* name;
        std::optional<pb::ShopSpinGauge> gauge;
    };
    pb::ShopSpinGauge off;
    off.set_current_count(5);
    off.set_max_count(10);
    pb::ShopSpinGauge noMax;
    noMax.set_is_enable(true);
    noMax.set_current_count(5);
    noMax.set_has_reward(true);
    pb::ShopSpinGauge negativeMax = noMax;
    negativeMax.set_max_count(-10);
    const Case cases[] = {
        {"no gauge", std::nullopt},
        {"switched off", off},
        {"a maximum of 0", noMax},
        {"a negative maximum", negativeMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pb::ShopDetail info;
        if (c.gauge) *info.mutable_spin_gauge() = *c.gauge;
        const auto detail = Build(info);
        const auto& data = detail->spinGaugeBonusData;
        EXPECT_FALSE(data.isEnable());
        EXPECT_FLOAT_EQ(data.CurrentCount(), 0.0f);
        EXPECT_FLOAT_EQ(data.maxCount(), 0.0f);
        EXPECT_FALSE(data.HasReward());
    }

    pb::ShopSpinGauge negative;
    negative.set_is_enable(true);
    negative.set_current_count(-30);
    negative.set_max_count(10);
    negative.set_bonus_rate(-5);
    const SpinGaugeBonusData data(&negative);
    EXPECT_FLOAT_EQ(data.CurrentCount(), 0.0f);
    EXPECT_FLOAT_EQ(data.bonusRate(), 0.0f);
}

TEST_F(ItemShopRecordsTest, BonusEndsAtTheFirstTickPastItsEnd) {
    struct Case {
        const char* name;
        // From now, or as it stands when not relative.
        std::int64_t bonusEnd;
        bool relative;
        // Whole seconds after which the flag is still set, and then cleared.
        int stillOn;
        int clearedBy;
    };
    const Case cases[] = {
        {"already over", -1000, true, 0, 1},
        {"an end past the calendar", INT64_MAX, false, 0, 1},
        {"an end before the calendar", INT64_MIN, false, 0, 1},
        {"two and a half seconds left", 2500, true, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pb::ShopSpinGauge gauge;
        gauge.set_is_enable(true);
        gauge.set_max_count(10);
        gauge.set_has_bonus(true);
        gauge.set_bonus_end_time(c.relative ? TimeUtility::GetCurrentUnixTimestampMillis() + c.bonusEnd : c.bonusEnd);
        const SpinGaugeBonusData data(&gauge);
        EXPECT_TRUE(data.hasBonus());
        clock.AdvanceSeconds(c.stillOn + 0.9);
        EXPECT_TRUE(data.hasBonus());
        clock.AdvanceSeconds(c.clearedBy - c.stillOn - 0.9 + 0.05);
        EXPECT_FALSE(data.hasBonus());
    }

    // A disposed gauge's timer has stopped.
    pb::ShopDetail info;
    auto* gauge = info.mutable_spin_gauge();
    gauge->set_is_enable(true);
    gauge->set_max_count(10);
    gauge->set_has_bonus(true);
    gauge->set_bonus_end_time(TimeUtility::GetCurrentUnixTimestampMillis() - 1000);
    const auto detail = Build(info);
    detail->Dispose();
    clock.AdvanceSeconds(2);
    EXPECT_TRUE(detail->spinGaugeBonusData.hasBonus());
}

TEST_F(ItemShopRecordsTest, LikeCountFollowsLaterTogglesOnly) {
    pb::ShopDetail info;
    auto liked = std::make_shared<HandToggle>(true);
    const auto detail = Build(info, liked, 5, 3);
    EXPECT_EQ(detail->likeCount.Value(), 5);
    EXPECT_EQ(detail->commentCount.Value(), 3);
    liked->SetIsOn(false);
    EXPECT_EQ(detail->likeCount.Value(), 4);
    liked->SetIsOn(true);
    EXPECT_EQ(detail->likeCount.Value(), 5);

    // A post whose like state was missing: not liked, and counts below 0 read as 0.
    auto unliked = std::make_shared<HandToggle>(false);
    const auto bare = Build(info, unliked, -2, -1);
    EXPECT_EQ(bare->likeCount.Value(), 0);
    EXPECT_EQ(bare->commentCount.Value(), 0);
    unliked->SetIsOn(true);
    EXPECT_EQ(bare->likeCount.Value(), 1);
    unliked->SetIsOn(false);
    EXPECT_EQ(bare->likeCount.Value(), 0);
    // A stale count never goes below 0.
    auto stale = std::make_shared<HandToggle>(true);
    const auto zero = Build(info, stale, 0);
    stale->SetIsOn(false);
    EXPECT_EQ(zero->likeCount.Value(), 0);

    const auto none = Build(info, nullptr, 7);
    EXPECT_EQ(none->likeModel, nullptr);
    EXPECT_EQ(none->likeCount.Value(), 7);

    detail->Dispose();
    liked->SetIsOn(false);
    EXPECT_EQ(detail->likeCount.Value(), 5);
}

TEST_F(ItemShopRecordsTest, ModelPostsKeepReadablePicturesWithTheirItemsInOrder) {
    pb::ShopDetail info;
    info.add_model_post_list()->set_post_id("no picture");
    info.add_model_post_list()->add_image_list()->set_image_id("no content");
    auto* picture = info.add_model_post_list()->add_image_list();
    auto* content = picture->mutable_shop_mix_v2();
    AddAvatar(content->mutable_avatar_list(), {"O1"}, true);
    AddAvatar(content->mutable_avatar_list(), {"A", "B"}, false);
    AddAvatar(content->mutable_avatar_list(), {"A"}, false);
    content->add_room_list()->set_id("S");
    auto* second = info.add_model_post_list()->add_image_list()->mutable_shop_solo_v2();
    AddAvatar(second->mutable_avatar_list(), {"F"}, false);

    const auto detail = Build(info);
    ASSERT_EQ(detail->modelList.size(), 2u);
    EXPECT_EQ(detail->modelList[0].itemIds, (std::vector<std::string>{"A", "B", "A", "O1", "S"}));
    EXPECT_EQ(detail->modelList[1].itemIds, (std::vector<std::string>{"F"}));
    EXPECT_EQ(detail->postId, "post-1");

    const DetailModelData empty(nullptr);
    EXPECT_FALSE(empty.itemIds.has_value());
}

TEST_F(ItemShopRecordsTest, OversizedRepliesAreCutWithOneWarningEach) {
    pb::ShopDetail info;
    info.set_shop_id("big");
    for (int i = 0; i < DetailData::MaxModelPosts + 5; ++i)
        AddAvatar(info.add_model_post_list()->add_image_list()->mutable_shop_solo_v2()->mutable_avatar_list(), {"A"},
                  false);
    auto& row = AddRow(info.mutable_avatar_rarity_list(), pb::ItemRarity::SR, "1%");
    AddSlot(row, {"A", "B", "A", "B", "A", "B"});
    for (int i = 0; i < DetailData::MaxSlots + 10; ++i) AddSlot(row, {"F"});
    for (int i = 0; i < DetailData::MaxRarityRows + 3; ++i)
        AddSlot(AddRow(info.mutable_room_rarity_list(), pb::ItemRarity::N, "1%"), {"S"});

    Engine::Testing::LogCapture log;
    const auto detail = Build(info);
    EXPECT_EQ(detail->modelList.size(), static_cast<std::size_t>(DetailData::MaxModelPosts));
    ASSERT_EQ(detail->avatarDataList.size(), 1u);
    EXPECT_EQ(detail->avatarDataList[0].itemGroupData.size(), static_cast<std::size_t>(DetailData::MaxSlots));
    EXPECT_EQ(detail->avatarDataList[0].itemGroupData[0].UserItemData().size(),
              static_cast<std::size_t>(DetailData::MaxItemsPerSlot));
    EXPECT_EQ(detail->roomDataList.size(), static_cast<std::size_t>(DetailData::MaxRarityRows));
    EXPECT_EQ(detail->allItemCount, DetailData::MaxItemsPerSlot + DetailData::MaxSlots - 1 + DetailData::MaxRarityRows);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 3u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "big"));
}

}  // namespace
}  // namespace ItemShopRecordsTesting
