/*
 * Drives the inventory and the wish model against a test server whose state the tests can seed,
 * script and read directly. Both models get callbacks that read the fixture's members at the
 * moment of the call, so a test can swap a master row or drop the session after the model is made.
 * Inventory changes come in either as a server reply, which replaces entries, or as an upsert,
 * which adds to them and hands back a record of the change. Wish toggles go out as requests, and
 * their outcomes land in one log that also shows their order.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/network/proto/ItemMasterRow.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/time/TimeUtility.h"
#include "framework/net/GrpcClientException.h"
#include "tests/app/user/UserServerFixture.h"
#include "tests/support/CaseName.h"

namespace InventoryWishTests {
namespace {

using Tamsine::UpsertItemData;
using Tamsine::UserInventoryModel;
using Tamsine::UserItemData;

// Builds an item master row from just an id and a category; without a category the row has the
// enum's zero value, which the tests use for plain items kept in the inventory.
std::shared_ptr<const Tamsine::Proto::IItemMasterData> Row(const std::string& id,
                                                           pb::ItemCategory category = pb::ItemCategory{}) {
    pb::ItemMaster::Data data;
    data.set_item_id(id);
    data.set_category(category);
    return Tamsine::Proto::ItemMasterRow::Create(data);
}

// The item master knows "hair", "top", "hat", the coin "coin" and the ticket "ticket".
class InventoryTest : public UserServerFixtures::UserServerFixture {
protected:
    // The base fixture comes first because it prepares the session that the inventory's first
    // callback returns.
    void SetUp() override {
        UserServerFixture::SetUp();
        Tamsine::TimeUtility::ResetAllForTesting();
        // Fixes the server time, so that the acquisition time of a newly gained item can be
        // compared exactly with now.
        Tamsine::TimeUtility::UpdateServerTime(now);
        for (const char* id : {"hair", "top", "hat"}) master[id] = Row(id);
        master["coin"] = Row("coin", pb::COIN);
        master["ticket"] = Row("ticket", pb::TICKET);
        // The callbacks give the session, look up a master row (null for an unknown id) and note
        // the ids reported as newly gained. They capture the fixture, so later edits to master or
        // session take effect without a new model.
        inventory = std::make_unique<UserInventoryModel>(
            [this] { return session; },
            [this](const std::string& id) {
                auto it = master.find(id);
                return it == master.end() ? nullptr : it->second;
            },
            [this](const std::string& id) { recorded.push_back(id); });
    }
    void TearDown() override {
        // Goes before the base teardown, since the model's callbacks reach into this fixture.
        inventory.reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        UserServerFixture::TearDown();
    }
    // Owns `count` of the item.
    void Own(const std::string& id, int count) {
        // Takes the path of a server reply, not of an upsert, so nothing is recorded as new. The
        // times 1000 and 2000 differ from now and from the 77 of the upsert cases, which shows
        // where a time in a result came from.
        pb::OwnedItemResponse reply;
        auto* item = reply.add_items();
        item->set_id(id);
        item->set_count(count);
        item->set_acquisition_time(1000);
        item->set_use_time(2000);
        inventory->UpdateOwnItems(reply);
    }

    const std::int64_t now = 1767225600000;
    std::map<std::string, std::shared_ptr<const Tamsine::Proto::IItemMasterData>> master;
    // Ids the model reported as newly gained, in the order of the reports.
    std::vector<std::string> recorded;
    std::unique_ptr<UserInventoryModel> inventory;
};

struct UpsertCase {
    std::string name;
    std::string id;
    std::optional<int> owned;  // before the change; none: no entry
    // Added to the owned count; a negative value takes items away.
    int change;
    // -2 can serve as the marker because it is no real result: an id that isn't owned reads as -1,
    // and a stored count stops at 0.
    int expectStored;  // -2: no entry is made
    // Expected both as the record's own flag and as one report to the recording callback.
    bool expectNew;
    bool expectMaster;
};

class UpsertTest : public InventoryTest, public ::testing::WithParamInterface<UpsertCase> {};

TEST_P(UpsertTest, AppliesOneChange) {
    const auto& c = GetParam();
    // No value leaves the inventory without an entry, while an owned count of 0 does make one; the
    // two starts are separate cases.
    if (c.owned) Own(c.id, *c.owned);
    // One record comes back even for an unknown or empty id, otherwise at(0) would throw. The 77
    // is the use time sent along with the change.
    const auto record = inventory->Upsert(std::vector<UpsertItemData>{{c.id, c.change, 77}}).at(0);
    EXPECT_EQ(record.IsNew, c.expectNew);
    EXPECT_EQ(record.Master != nullptr, c.expectMaster);
    if (c.expectStored == -2) {
        // Nothing stored: the record is the empty one or a wallet item's.
        EXPECT_TRUE(inventory->AllItems().empty());
        EXPECT_EQ(record.LastUseTime, 0);
        // A coin or ticket is known to the master but not stored here: its record still has the
        // change and the current time. An unknown id gives zeros.
        EXPECT_EQ(record.Count, c.expectMaster ? c.change : 0);
        EXPECT_EQ(record.AcquisitionTime, c.expectMaster ? now : 0);
    } else {
        EXPECT_EQ(inventory->PossessCount(c.id), c.expectStored);
        // The record carries the change, not the total.
        EXPECT_EQ(record.Count, c.change);
        EXPECT_EQ(record.LastUseTime, 77);
        EXPECT_EQ(record.AcquisitionTime, c.owned ? 1000 : now);
        // The stored entry keeps its own times.
        EXPECT_EQ(inventory->GetOrDefault(c.id)->LastUseTime, c.owned ? 2000 : 0);
    }
    // A newly gained id is reported exactly once, and the other cases must leave the list empty.
    EXPECT_EQ(recorded, c.expectNew ? std::vector<std::string>{c.id} : std::vector<std::string>{});
}

// Counts stop at zero: one less of an item never owned ends at 0, not at -1 or -2. Of the stored
// cases just the gain of 3 from no entry counts as new; 3 + 2 = 5 on an owned item does not, nor
// does a change of 0.
INSTANTIATE_TEST_SUITE_P(
    Changes, UpsertTest,
    ::testing::Values(UpsertCase{"ThreeOfAnItemNotOwned", "hair", {}, 3, 3, true, true},
                      UpsertCase{"TwoMoreOfThree", "hair", 3, 2, 5, false, true},
                      UpsertCase{"OneLessOfOne", "hair", 1, -1, 0, false, true},
                      UpsertCase{"OneLessOfNone", "hair", 0, -1, 0, false, true},
                      UpsertCase{"OneLessOfAnItemNeverOwned", "hat", {}, -1, 0, false, true},
                      UpsertCase{"ZeroOfAnItemNotOwned", "hat", {}, 0, 0, false, true},
                      UpsertCase{"ACoin", "coin", {}, 50, -2, false, true},
                      UpsertCase{"ATicket", "ticket", {}, 1, -2, false, true},
                      UpsertCase{"AnIdTheMasterLacks", "ghost", {}, 1, -2, false, false},
                      UpsertCase{"AnEmptyId", "", {}, 1, -2, false, false}),
    [](const ::testing::TestParamInfo<UpsertCase>& info) { return Engine::Testing::CaseName(info.param.name); });

TEST_F(InventoryTest, PlaceholdersAreKeptButNotListed) {
    EXPECT_EQ(inventory->PossessCount("hat"), -1);
    // Asking for a known id that isn't owned makes an entry with count -1 and an unknown
    // acquisition time. An empty id gets null instead.
    const auto placeholder = inventory->GetOrDefault("hat");
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->AcquisitionTime, UserItemData::UnknownAcquisitionTime);
    EXPECT_EQ(placeholder->Master, master["hat"]);
    EXPECT_TRUE(inventory->AllItems().empty());
    EXPECT_EQ(inventory->GetOrDefault(""), nullptr);
    EXPECT_EQ(inventory->PossessCount(""), -1);

    // A grant fills the placeholder in place, which keeps its acquisition time.
    std::vector<int> counts;
    auto sub = placeholder->Count.Subscribe([&](int n) { counts.push_back(n); });
    inventory->Upsert("hat", 2);
    // Subscribing delivers the present value first, hence the -1. The grant of 2 then gives 2, not
    // -1 + 2 = 1: the -1 means not owned and is no amount to add to.
    EXPECT_EQ(counts, (std::vector<int>{-1, 2}));
    // The same object stays in place, so whoever took the placeholder earlier sees the grant.
    EXPECT_EQ(inventory->GetOrDefault("hat"), placeholder);
    EXPECT_EQ(placeholder->AcquisitionTime, UserItemData::UnknownAcquisitionTime);

    inventory->UpdateUseTime("top", 99);  // makes a placeholder
    EXPECT_EQ(inventory->GetOrDefault("top")->LastUseTime, 99);
    inventory->UpdateUseTime("", 5);
    // Just "hat" is listed. "top" has a use time but still no count, and the call with the empty
    // id made nothing.
    EXPECT_EQ(inventory->AllItems().size(), 1u);
}

TEST_F(InventoryTest, OwnedItemsReplaceTheirEntriesInFirstArrivalOrder) {
    Own("top", 1);
    Own("hair", 2);
    // Both pointers are taken before the second reply, to tell a replaced entry from an untouched
    // one.
    const auto oldHair = inventory->GetOrDefault("hair");
    const auto oldTop = inventory->GetOrDefault("top");
    pb::OwnedItemResponse reply;
    auto* item = reply.add_items();
    item->set_id("hair");
    item->set_count(4);
    item->set_use_time(9);
    // The reply names "hair" alone. Its entry becomes a new object with the reply's count, 4 and
    // not 2 + 4, while "top" stays as it was, since a reply does not remove what it leaves out.
    inventory->UpdateOwnItems(reply);
    EXPECT_NE(inventory->GetOrDefault("hair"), oldHair);
    EXPECT_EQ(inventory->GetOrDefault("hair")->Count.Value(), 4);
    EXPECT_EQ(inventory->GetOrDefault("hair")->LastUseTime, 9);
    EXPECT_EQ(inventory->GetOrDefault("top"), oldTop);
    const auto all = inventory->AllItems();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], oldTop);
    // The same entries with their ids; a placeholder is not one of them.
    inventory->GetOrDefault("hat");
    const auto entries = inventory->AllItemEntries();
    ASSERT_EQ(entries.size(), 2u);
    // "hair" was replaced last but keeps its second place, because the order is that of first
    // arrival.
    EXPECT_EQ(entries[0].first, "top");
    EXPECT_EQ(entries[0].second, oldTop);
    EXPECT_EQ(entries[1].first, "hair");
    EXPECT_EQ(entries[1].second, all[1]);
    inventory->Clear();
    EXPECT_TRUE(inventory->AllItems().empty());
}

TEST_F(InventoryTest, ManyIdsKeepTheirEntriesAndTheirOrderAsTheInventoryGrows) {
    // Ids of every length up to past two words, and ids that differ only in their last byte, so
    // that the index grows many times over.
    std::vector<std::string> ids;
    for (std::size_t length = 1; length <= 20; ++length) ids.push_back(std::string(length, 'x'));
    for (int i = 0; i < 3000; ++i) ids.push_back("item-" + std::to_string(i));
    // These last bytes run from 0 to 255, so one id ends in a zero byte and half of them lie
    // outside ASCII. Ids must be compared over their full length as raw bytes; stopping at a zero
    // byte would break the match.
    for (int i = 0; i < 256; ++i) ids.push_back(std::string("same-prefix-") + static_cast<char>(i));
    pb::OwnedItemResponse reply;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        auto* item = reply.add_items();
        // The count equals the position, so a mixed-up entry shows itself by its number.
        item->set_id(ids[i]);
        item->set_count(static_cast<int>(i));
    }
    // An upsert needs a master row, so the one id changed below gets it. The others are loaded
    // without a row, which a server reply allows.
    master["item-2999"] = Row("item-2999");
    // The second round refills the same inventory, which shows that Clear leaves no stale
    // positions behind.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first fill" : "after Clear");
        inventory->UpdateOwnItems(reply);
        const auto entries = inventory->AllItemEntries();
        ASSERT_EQ(entries.size(), ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            ASSERT_EQ(entries[i].first, ids[i]);
            ASSERT_EQ(entries[i].second->Count.Value(), static_cast<int>(i));
            ASSERT_EQ(inventory->GetOrDefault(ids[i]), entries[i].second) << "id #" << i;
        }
        EXPECT_EQ(inventory->Upsert("item-2999", 1).Count, 1);
        EXPECT_EQ(inventory->PossessCount("item-2999"), 20 + 2999 + 1);  // its place in the reply, and one more
        EXPECT_EQ(inventory->PossessCount("item-3000"), -1);  // a placeholder, not one of them
        EXPECT_EQ(inventory->AllItems().size(), ids.size());
        inventory->Clear();
        EXPECT_TRUE(inventory->AllItems().empty());
        EXPECT_EQ(inventory->PossessCount("item-0"), -1);  // the index forgot it too
        // Clearing once more with nothing listed must leave the inventory fit for the next load.
        inventory->Clear();
    }
}

TEST_F(InventoryTest, AGroupUpsertGivesTheRecordsInIdOrder) {
    // The records follow the order of the ids passed in, not the alphabet, and so do the reports
    // of new items.
    const auto group = inventory->Upsert(std::vector<std::string>{"top", "hair"}, 1);
    EXPECT_TRUE(group.IsMulti());
    ASSERT_EQ(group.Items().size(), 2u);
    EXPECT_EQ(group.Items()[0].Master, master["top"]);
    EXPECT_EQ(group.Items()[1].Master, master["hair"]);
    EXPECT_EQ(recorded, (std::vector<std::string>{"top", "hair"}));
    // A list with a single id gives a plain record, not a group.
    EXPECT_FALSE(inventory->Upsert(std::vector<std::string>{"hat"}, 1).IsMulti());
    pb::ItemIdAndAmount amount;
    amount.set_item_id("hat");
    amount.set_amount(2);
    // The record shows the 2 of this change, while the stored count is 1 from the call above plus
    // 2, so 3.
    EXPECT_EQ(inventory->Upsert(amount).Count, 2);
    EXPECT_EQ(inventory->PossessCount("hat"), 3);
}

TEST_F(InventoryTest, AnEntryKeepsTheRowItWasMadeWith) {
    // Loaded before the master knew the id: the master is asked at the change, and the record
    // carries the entry's own (absent) row.
    Own("cap", 1);
    // With no row from the master the change is refused: the record is empty and the count stays
    // at 1.
    EXPECT_EQ(inventory->Upsert("cap", 1).Count, 0);
    EXPECT_EQ(inventory->PossessCount("cap"), 1);
    master["cap"] = Row("cap");
    const auto record = inventory->Upsert("cap", 1);
    EXPECT_EQ(record.Count, 1);
    // The master's new row lets the change through, 1 + 1 = 2, but it is not written into the
    // entry, so the record has no row either.
    EXPECT_EQ(record.Master, nullptr);
    EXPECT_EQ(inventory->PossessCount("cap"), 2);

    // An entry made with its row goes on with it when the master later lacks the id.
    inventory->Upsert("hat", 1);
    // Kept aside before the erase, as the row the next record must still point to.
    const auto row = master["hat"];
    master.erase("hat");
    EXPECT_EQ(inventory->Upsert("hat", 1).Master, row);
    EXPECT_EQ(inventory->PossessCount("hat"), 2);
}

TEST_F(InventoryTest, AChangeReadsTheRowTheEntryHoldsNow) {
    // The entry's row is public: a change after it is swapped goes by the new row's category, both
    // ways, and the record carries that row.
    inventory->Upsert("hat", 2);
    const auto entry = inventory->GetOrDefault("hat");
    const auto coinRow = Row("hat", pb::COIN);
    entry->Master = coinRow;
    // Under the coin row the 5 is treated as a wallet change: the record has the new row, but the
    // stored count stays at 2.
    const auto asCoin = inventory->Upsert("hat", 5);
    EXPECT_EQ(asCoin.Master, coinRow);
    EXPECT_EQ(inventory->PossessCount("hat"), 2);

    const auto plainRow = Row("hat");
    entry->Master = plainRow;
    // Back under a plain row the same entry counts again, 2 + 1 = 3.
    EXPECT_EQ(inventory->Upsert("hat", 1).Master, plainRow);
    EXPECT_EQ(inventory->PossessCount("hat"), 3);
}

TEST_F(InventoryTest, AnObserverMayDropTheEntryDuringTheChange) {
    inventory->Upsert("hair", 1);
    // The subscription first delivers 1, which does nothing. The upsert then sets 1 + 2 = 3 and
    // the observer empties the inventory while that upsert is still running, so the upsert must
    // not depend on the inventory keeping the entry when it builds its record.
    auto sub = inventory->GetOrDefault("hair")->Count.Subscribe([this](int n) {
        if (n == 3) inventory->Clear();
    });
    const auto record = inventory->Upsert("hair", 2);
    EXPECT_EQ(record.Count, 2);
    EXPECT_EQ(record.Master, master["hair"]);
    EXPECT_TRUE(inventory->AllItems().empty());
}

TEST_F(InventoryTest, ACountSaturatesInsteadOfWrapping) {
    Own("hair", INT32_MAX - 1);
    // INT32_MAX - 1 + 5 does not fit in 32 bits; the sum must stop at INT32_MAX, since a wrapped
    // one would turn negative.
    inventory->Upsert("hair", 5);
    EXPECT_EQ(inventory->PossessCount("hair"), INT32_MAX);
}

TEST_F(InventoryTest, LoadTakesTheOwnedItemsAndFailsTowardsItsCaller) {
    server->SeedGuest(self);
    Engine::Task<void> loading = inventory->LoadAsync();
    EXPECT_NO_THROW(Await(std::move(loading)));
    // The expected size is read from the server, so the test does not depend on what a seeded
    // guest owns.
    const auto owned = server->accounts().OwnedItems(self);
    EXPECT_EQ(inventory->AllItems().size(), owned.size());

    // Scripts an error for the next call of this method. The load must pass it on through the task
    // to whoever awaits it, not swallow it.
    server->rpcScript().Enqueue("/pb.UserItemService/OwnedItems", {.code = grpc::StatusCode::INTERNAL});
    Engine::Task<void> failing = inventory->LoadAsync();
    EXPECT_THROW(Await(std::move(failing)), Brivel::Net::GrpcClientException);

    // Without a client nothing happens.
    session.reset();
    inventory->Clear();
    Engine::Task<void> none = inventory->LoadAsync();
    EXPECT_NO_THROW(Await(std::move(none)));
    EXPECT_TRUE(inventory->AllItems().empty());
}

// ---- wishes

class WishTest : public UserServerFixtures::UserServerFixture {
protected:
    void SetUp() override {
        UserServerFixture::SetUp();
        // Toasts, dialogs and failure reports share one list with a prefix each, so a test can
        // check their order as well as their text.
        wish = std::make_unique<Tamsine::UserWishModel>(
            [this] { return session; }, [this](const std::string& text) { log.push_back("toast " + text); },
            [this](const std::string& text) { log.push_back("dialog " + text); });
        sub = wish->OnWishFailedObs().Subscribe([this](const std::string& id) { log.push_back("failed " + id); });
    }
    void TearDown() override {
        // The subscription belongs to the model's observable, so it ends before the model goes.
        sub.Dispose();
        wish.reset();
        UserServerFixture::TearDown();
    }

    std::vector<std::string> log;
    std::unique_ptr<Tamsine::UserWishModel> wish;
    Engine::Disposable sub;
};

TEST_F(WishTest, TheAnyWishFlagFollowsTheToggles) {
    std::vector<bool> flags;
    auto flagSub = wish->ExistWish().Subscribe([&](bool on) { flags.push_back(on); });
    // Enters a state already known from the server; no request is sent for it.
    auto hair = wish->AddWishInfo("hair", false);
    EXPECT_FALSE(wish->ExistWish().Value());
    hair->SetIsOn(true);
    EXPECT_FALSE(hair->IsOn().Value());  // not ahead of the server
    // The toast marks the arrival of the answer, and the toggle's value may change no earlier than
    // that.
    ASSERT_TRUE(clock.PumpUntil([&] { return !log.empty(); }, 30));
    EXPECT_EQ(log, std::vector<std::string>{"toast ウィッシュリストに登録しました"});
    EXPECT_TRUE(wish->ExistWish().Value());
    EXPECT_EQ(server->social().Wishes(self), std::vector<std::string>{"hair"});

    auto top = wish->AddWishInfoReturnReactiveProperty("top", true);
    EXPECT_TRUE(top.Value());
    hair->SetIsOn(false);
    // A successful unwish logs nothing, so there is no entry to wait for as there was with the
    // toast.
    Settle();
    EXPECT_FALSE(hair->IsOn().Value());
    EXPECT_TRUE(wish->ExistWish().Value());  // "top" is still wished
    wish->AddWishInfo("top", false);          // the server's state, without a request
    EXPECT_FALSE(wish->ExistWish().Value());
    // The first false comes from subscribing, true from "hair", and the last false from "top"
    // going off. Adding "top" and removing "hair" in between leave the flag true, and it must not
    // be sent again.
    EXPECT_EQ(flags, (std::vector<bool>{false, true, false}));
    // An unwish shows nothing.
    EXPECT_EQ(log.size(), 1u);

    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> info;
    EXPECT_TRUE(wish->TryGetWishInfo("hair", info));
    EXPECT_FALSE(info->Value());
    // The optional still holds the result for "hair"; a miss must empty it, so a caller can't go
    // on with the property of another item.
    EXPECT_FALSE(wish->TryGetWishInfo("ghost", info));
    EXPECT_FALSE(info.has_value());

    wish->AddWishInfo("hat", true);
    EXPECT_TRUE(wish->ExistWish().Value());
    wish->Clear();
    EXPECT_FALSE(wish->ExistWish().Value());
    EXPECT_EQ(wish->GetWishInfoModel("hat"), nullptr);
}

TEST_F(WishTest, ARefusalAtTheCapOpensTheDialogAndReportsTheItem) {
    server->social().SetLimits({.wish = 1});
    // One wish against a limit of one makes the server refuse the next.
    server->social().SetWishes(self, {"top"});
    auto hair = wish->AddWishInfo("hair", false);
    hair->SetIsOn(true);
    ASSERT_TRUE(clock.PumpUntil([&] { return log.size() >= 2; }, 30));
    EXPECT_EQ(log, (std::vector<std::string>{"dialog ウィッシュリストが登録上限に達しています\nウィッシュリストを整理してください",
                                             "failed hair"}));
    EXPECT_FALSE(hair->IsOn().Value());
    // The flag covers what the model has been told: "top" is wished on the server but was not
    // added here, so the refused "hair" leaves it false.
    EXPECT_FALSE(wish->ExistWish().Value());
}

TEST_F(WishTest, FailuresWithoutAnAnswerOnlyReportTheItem) {
    auto hair = wish->AddWishInfo("hair", false);
    // The call ends in a transport error instead of an answer with a reason, so there is no dialog
    // or toast, just the report of the item.
    server->rpcScript().Enqueue("/pb.UserItemService/Wish", {.code = grpc::StatusCode::UNAVAILABLE});
    hair->SetIsOn(true);
    ASSERT_TRUE(clock.PumpUntil([&] { return !log.empty(); }, 30));
    EXPECT_EQ(log, std::vector<std::string>{"failed hair"});

    log.clear();
    session.reset();
    hair->SetIsOn(true);
    // Checked without pumping the clock: with no session the failure is reported before SetIsOn
    // returns.
    EXPECT_EQ(log, std::vector<std::string>{"failed hair"});
    EXPECT_FALSE(hair->IsOn().Value());
    // The one call is from the first attempt; the second did not reach the server.
    EXPECT_EQ(CallsOf("/pb.UserItemService/Wish"), 1u);
}

}  // namespace
}  // namespace InventoryWishTests
