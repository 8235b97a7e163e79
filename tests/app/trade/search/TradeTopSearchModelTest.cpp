// The trade search model against the local server: the request of each setting, paging to the
// end, reloads with row ids counting on, a reload asked for during a page, and the rows made of
// the listings (self target, counts, the wanted-item cap, users).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/trade/search/TradeSearchFixture.h"

namespace TradeSearchModelTesting {
namespace {

using namespace TradeSearchTesting;
using Tamsine::Trade::TradeFilterType;

class TradeTopSearchModelTest : public TradeSearchFixture {};

// The cases run in order on one model and build on each other. The switch turned off in the second
// case explains why all later ones expect false for it, so a case cannot be moved or removed
// without checking those after it.
TEST_F(TradeTopSearchModelTest, EachSettingShapesTheRequest) {
    List(3, 20);
    struct Case {
        const char* name;
        std::function<void()> set;
        bool canTrade;
        bool wish;
        std::vector<std::string> items;
        pb::GetTradeListRequest::SortType sort;
    };
    const std::vector<Case> cases = {
        {"a new model", [] {}, true, false, {}, pb::GetTradeListRequest::DESC},
        {"switch off", [this] { model->ChangeOnlyCanTrade(); }, false, false, {}, pb::GetTradeListRequest::DESC},
        {"ascending",
         [this] {
             // The working copy starts from the settings in force. Ascending order is set only
             // here, yet the following cases still expect ASC.
             model->InitTempFilterViewModel();
             model->SetTempAsc(true);
             model->ApplyTempFilterViewModel();
         },
         false, false, {}, pb::GetTradeListRequest::ASC},
        {"wish list only",
         [this] {
             model->InitTempFilterViewModel();
             // The filter types exclude one another: wish becomes true here and falls back to
             // false once the next case picks SelectedItem.
             model->ChangeTempFilterType(TradeFilterType::OnlyExistWishList);
             model->ApplyTempFilterViewModel();
         },
         false, true, {}, pb::GetTradeListRequest::ASC},
        // In the order chosen; an id the item master does not know is not added.
        {"chosen items",
         [this] {
             model->InitTempFilterViewModel();
             model->ChangeTempFilterType(TradeFilterType::SelectedItem);
             model->AddTempSelectedItem("hat");
             model->AddTempSelectedItem("ghost");
             model->AddTempSelectedItem("dress");
             model->ApplyTempFilterViewModel();
         },
         false, false, {"hat", "dress"}, pb::GetTradeListRequest::ASC},
        // Edits of a working copy that is not applied leave the search as it was.
        {"closed without search",
         [this] {
             model->InitTempFilterViewModel();
             model->ClearTempAll();
         },
         false, false, {"hat", "dress"}, pb::GetTradeListRequest::ASC},
        {"cleared",
         [this] {
             model->InitTempFilterViewModel();
             // Clearing brings back the descending order and drops the chosen items, but the
             // can-trade switch is not part of the working copy and stays off.
             model->ClearTempAll();
             model->ApplyTempFilterViewModel();
         },
         false, false, {}, pb::GetTradeListRequest::DESC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        // Each case loads from the first page, so the last request recorded is the one shaped by
        // its settings.
        Load(true);
        const auto requests = Requests();
        ASSERT_FALSE(requests.empty());
        const auto& sent = requests.back();
        EXPECT_EQ(sent.only_can_trade(), c.canTrade);
        EXPECT_EQ(sent.only_wish_list_item(), c.wish);
        EXPECT_EQ(std::vector<std::string>(sent.item_id_list().begin(), sent.item_id_list().end()), c.items);
        EXPECT_EQ(sent.sort_type(), c.sort);
        EXPECT_EQ(sent.offset_id(), "");
    }
}

// Five listings in pages of two need three requests. Each further request carries the last id of
// the page before: 4 after the page 5 4, then 2 after the page 3 2.
TEST_F(TradeTopSearchModelTest, PagesFollowTheCursorToTheEndAndAReloadCountsRowIdsOn) {
    List(5, 2);
    Load(true);
    Load(false);
    Load(false);
    EXPECT_EQ(TradeIds(), (std::vector<std::int64_t>{5, 4, 3, 2, 1}));
    EXPECT_EQ(RowIds(), (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
    auto requests = Requests();
    // Stops here on a wrong number, because the lines below index into the requests.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].offset_id(), "4");
    EXPECT_EQ(requests[2].offset_id(), "2");

    // After the last page a more-load sends nothing.
    Load(false);
    EXPECT_EQ(Requests().size(), 3u);

    // The rows are replaced, not added to, but the row id counter goes on: after 1 to 5 the new
    // rows get 6 and 7, so no id is used twice.
    Load(true);
    EXPECT_EQ(TradeIds(), (std::vector<std::int64_t>{5, 4}));
    EXPECT_EQ(RowIds(), (std::vector<std::uint64_t>{6, 7}));
    EXPECT_EQ(Requests().back().offset_id(), "");
}

TEST_F(TradeTopSearchModelTest, ASwitchFlippedDuringAPageReloadsOnceThePageEnds) {
    List(3, 20);
    std::vector<bool> loading;
    // The subscription reports the current value at once, which is the first false in the sequence
    // expected at the end.
    auto watch = model->IsLoading().Subscribe([&](bool on) { loading.push_back(on); });
    auto first = LoadHeld(true);
    // Flipping the switch sends nothing by itself; the load requested after it does the asking.
    model->ChangeOnlyCanTrade();
    auto second = model->LoadSearchAsync(true, {});
    // A more-load meanwhile is dropped.
    auto third = model->LoadSearchAsync(false, {});
    // The second call ends at once, although its reload is still to come. The reload is carried
    // out within the first task, so that is the one to wait for.
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_TRUE(third.IsCompleted());
    EXPECT_TRUE(model->IsLoading().Value());
    server->rpcScript().Release(ListMethod);
    EXPECT_TRUE(Settle([&] { return first.IsCompleted(); }));

    const auto requests = Requests();
    // One request for the held page and one for the reload. A third would mean that the more-load
    // was not dropped.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].only_can_trade());
    EXPECT_FALSE(requests[1].only_can_trade());
    EXPECT_EQ(requests[1].offset_id(), "");
    // Only the rows of the new setting, once.
    EXPECT_EQ(TradeIds(), (std::vector<std::int64_t>{3, 2, 1}));
    EXPECT_FALSE(model->IsLoading().Value());
    // There is no false between the page and its reload, so a loading sign would not flicker.
    EXPECT_EQ(loading, (std::vector<bool>{false, true, false}));
    // The callback writes to a local vector, while the model lives on until TearDown, so the
    // subscription must end before the test does.
    watch.Dispose();
}

// A switch flipped twice, or a filter search that changes nothing, during a page asks for the very
// request that is running: it must still be sent once that page ends, not refused as a duplicate
// of the page it replaces, or the list would end empty.
TEST_F(TradeTopSearchModelTest, AReloadOfTheSameSettingsDuringAPageIsStillSent) {
    List(3, 20);
    auto first = LoadHeld(true);
    // Two flips bring the switch back to where it was, so the reload below asks for exactly what
    // the held request asks for.
    model->ChangeOnlyCanTrade();
    model->ChangeOnlyCanTrade();
    auto second = model->LoadSearchAsync(true, {});
    server->rpcScript().Release(ListMethod);
    EXPECT_TRUE(Settle([&] { return first.IsCompleted(); }));

    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Byte for byte the same request was sent twice, which proves that the reload was not skipped
    // as a repeat.
    EXPECT_EQ(requests[0].SerializeAsString(), requests[1].SerializeAsString());
    EXPECT_EQ(TradeIds(), (std::vector<std::int64_t>{3, 2, 1}));
    EXPECT_FALSE(model->IsLoading().Value());
}

TEST_F(TradeTopSearchModelTest, NoClientOrACancelledTokenLeavesTheListAsItWas) {
    List(3, 2);
    Load(true);
    // Two of three listings are loaded, so a further page does exist and a more-load would have
    // something to send.
    ASSERT_EQ(TradeIds().size(), 2u);
    Engine::CancellationTokenSource cancelled;
    // Cancelled before the load starts, so the task still ends but no second request goes out.
    cancelled.Cancel();
    auto more = model->LoadSearchAsync(false, cancelled.Token());
    EXPECT_TRUE(Settle([&] { return more.IsCompleted(); }));
    EXPECT_EQ(TradeIds().size(), 2u);
    EXPECT_EQ(Requests().size(), 1u);
    // From here the getter gives the model no client. The load must still finish and must not
    // leave the loading flag on.
    withClient = false;
    Load(false);
    EXPECT_EQ(TradeIds().size(), 2u);
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_FALSE(model->IsLoading().Value());
}

TEST_F(TradeTopSearchModelTest, RowsCarryTheListingAsTheUserSeesIt) {
    auto reply = std::make_shared<pb::GetTradeListResponse>();
    auto* aimed = reply->add_trade_list();
    aimed->set_trade_id(9);
    aimed->set_list_item_id("hat");
    // Seven ids, of which five are kept in this order: want_a, want_b, want_a, x1, x2. The
    // repeated want_a counts as an entry of its own, and index 3 is x1, which the item master does
    // not know.
    for (const char* id : {"want_a", "want_b", "want_a", "x1", "x2", "x3", "x4"}) aimed->add_trade_item_id_list(id);
    aimed->set_open_type(pb::TradeOpenType::PRIVATE);
    aimed->mutable_listing_user()->set_mid("st");
    aimed->mutable_listing_user()->set_name("<b>Stranger</b>");
    aimed->mutable_target_user()->set_mid(Self);
    aimed->set_expire_time(FarFuture);
    // This listing is sparse on purpose: an item missing from the item master, a target who is not
    // the user, and no listing user.
    auto* other = reply->add_trade_list();
    other->set_trade_id(8);
    other->set_list_item_id("unknown_item");
    other->set_open_type(pb::TradeOpenType::PRIVATE);
    other->mutable_target_user()->set_mid("someone");
    // The reply is written by hand and takes the place of the server's own answer to the next list
    // request, so it has to be set before the load.
    server->rpcScript().ForceNextReply(ListMethod, reply);
    Load(true);

    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    // Rows gives null for an unexpected row type, so both are checked before they are used.
    ASSERT_TRUE(rows[0] && rows[1]);
    const auto& first = *rows[0]->viewModel;
    EXPECT_TRUE(rows[0]->isTargetSelf);
    EXPECT_EQ(first.listedItemHavingCount.Value(), 0);
    ASSERT_EQ(first.wishItemMasterDataList.size(), 5u) << "at most five wanted items are read";
    // The user owns two want_a and has no want_b, so only the first of these can be given.
    EXPECT_TRUE(first.wishItemMasterDataList[0].CanTrade());
    EXPECT_FALSE(first.wishItemMasterDataList[1].CanTrade());
    EXPECT_EQ(first.wishItemMasterDataList[3].ItemMasterData(), nullptr);
    ASSERT_TRUE(first.listingUserProfile);
    EXPECT_EQ(first.listingUserProfile->Basic().Mid(), "st");
    ASSERT_TRUE(first.targetUserProfile);
    EXPECT_EQ(first.targetUserProfile->Basic().Mid(), Self);
    EXPECT_EQ(first.expireAt, FarFuture);
    EXPECT_FALSE(first.isWishListedItem.Value());

    const auto& second = *rows[1]->viewModel;
    EXPECT_FALSE(rows[1]->isTargetSelf);
    EXPECT_EQ(second.listedItemMasterData, nullptr);
    // A listed item without master data has -1 as its count, which keeps it apart from the 0 of a
    // known item the user does not own.
    EXPECT_EQ(second.listedItemHavingCount.Value(), -1);
    EXPECT_FALSE(second.listingUserProfile) << "no summary gives no card";
}

TEST_F(TradeTopSearchModelTest, DisposeDuringAPageDropsItsAnswer) {
    List(3, 20);
    auto task = LoadHeld(true);
    // The request is still held at the server here, so its answer arrives at a model that has been
    // disposed.
    model->Dispose();
    server->rpcScript().Release(ListMethod);
    // The task has to end even though its answer is dropped, or a caller awaiting it would hang.
    EXPECT_TRUE(Settle([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(TradeIds().empty());
    // The list was still readable after Dispose, so the model is destroyed only now. The reset in
    // TearDown then finds it null and does nothing.
    model.reset();
}

}  // namespace
}  // namespace TradeSearchModelTesting
