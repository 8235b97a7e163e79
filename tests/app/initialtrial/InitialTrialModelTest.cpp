// The trial shops' list and details as the local server answers them, and the display record a
// detail becomes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/initialtrial/InitialTrialFixture.h"

namespace InitialTrialTesting {

class InitialTrialModelTest : public InitialTrialFixture {};

TEST_F(InitialTrialModelTest, TheListHoldsTheTrialShopsAndALoadWhileOneRunsSendsNothing) {
    // The answer is held before the first load starts, so that load is sure to be still running
    // when the second one is called.
    Hold(ListMethod);
    Engine::Task<void> first = model->LoadListAsync();
    Engine::Task<void> second = model->LoadListAsync();
    // The second call does not wait for the running load.
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_TRUE(model->IsLoadingList());
    // Until waits for the request to be held at the server, so the release that follows acts on a
    // request that has arrived.
    ASSERT_TRUE(Until([&] { return server->rpcScript().HeldCount(ListMethod) == 1; }));
    server->rpcScript().Release(ListMethod);
    Wait(first);
    EXPECT_FALSE(model->IsLoadingList());
    EXPECT_EQ(Calls(ListMethod), 1u);
    // The single request asks for INITIAL_TRIAL shops; an ordinary shop list would come from the
    // same call with another mode.
    const auto requests = Requests<pb::GetShopListRequest>(ListMethod);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].shop_mode(), pb::INITIAL_TRIAL);
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"t1", "t2", "t3"}));
    EXPECT_FALSE(model->ShopList().Value()[0]->isRentalTutorial);
    // The next load is sent again.
    Wait(model->LoadListAsync());
    EXPECT_EQ(Calls(ListMethod), 2u);
}

// A load that fails must not leave the shops of an earlier load on show. Each case first fills the
// list, then makes the next load fail in its own way, and expects an empty list with the loading
// flag down again.
TEST_F(InitialTrialModelTest, AFailedListLoadEmptiesTheList) {
    struct Case {
        const char* name;
        std::function<void()> fail;
    };
    // The steps are lambdas over this because they must act on the model that the loop builds for
    // their round, not on the one present when the table is made.
    const Case cases[] = {
        {"a server error",
         [this] {
             LocalServer::RpcOutcome down;
             down.code = grpc::StatusCode::INTERNAL;
             server->rpcScript().Enqueue(ListMethod, down);
         }},
        {"no session", [this] { model = std::make_unique<TrialModel>([] { return nullptr; }, inventory, master, bannedGifs); }},
        {"a disposed model", [this] { model->Dispose(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round needs a fresh model, since the case before may have left one without a
        // session or a disposed one.
        model = MakeModel();
        Wait(model->LoadListAsync());
        // Three shops must be there first, or the empty list at the end would prove nothing about
        // the failure.
        ASSERT_EQ(ListedIds().size(), 3u);
        std::vector<std::size_t> sizes;
        c.fail();
        // Subscribed only after fail() has run: the no session case replaces the model, and a
        // subscription made earlier would watch the list of the old one.
        Engine::Disposable watching = Engine::Rx::Observable<TrialModel::Shops>(model->ShopList())
                                          .Subscribe([&sizes](const TrialModel::Shops& shops) { sizes.push_back(shops.size()); });
        Wait(model->LoadListAsync());
        EXPECT_TRUE(ListedIds().empty());
        EXPECT_FALSE(model->IsLoadingList());
        // Only the last published size is fixed. Sizes seen before it, such as 3 from the good
        // load, are allowed.
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(sizes.back(), 0u);
        // The callback writes to sizes through a reference, so it has to stop before this round's
        // vector is destroyed.
        watching.Dispose();
    }
}

// The first load asks the server and keeps the record in the model; the second hands out that same
// record. In between, the test checks how the items of the shop are sorted into the avatar and
// room lists.
TEST_F(InitialTrialModelTest, ADetailIsAskedForOnceAndItsRecordKeepsOnlyItemsOfTheListsType) {
    const TrialModel::Detail first = Wait(model->LoadDetailAsync("t1"));
    EXPECT_EQ(first.first, pb::GetShopDetailResponse::SUCCESS);
    ASSERT_NE(first.second, nullptr);
    const Record& record = *first.second;
    EXPECT_EQ(record.shopId, "t1");
    EXPECT_EQ(record.shopName, "Spring");
    ASSERT_EQ(record.modelList.size(), 3u);
    ASSERT_TRUE(record.modelList[2].itemIds);
    EXPECT_EQ(*record.modelList[2].itemIds, (std::vector<std::string>{"A", "F"}));
    // Repeats kept; the room item of an avatar group and the unknown id are left out.
    EXPECT_EQ(IdsOf(record.avatarDataList), (std::vector<std::string>{"A", "A", "F", "B"}));
    EXPECT_EQ(IdsOf(record.roomDataList), (std::vector<std::string>{"S"}));
    // B stands in avatarDataList and HasItem still denies it, so being listed there is not enough
    // to count. An empty id is never an item.
    EXPECT_TRUE(record.HasItem("A"));
    EXPECT_FALSE(record.HasItem("B"));
    EXPECT_FALSE(record.HasItem(""));

    const TrialModel::Detail again = Wait(model->LoadDetailAsync("t1"));
    EXPECT_EQ(again.first, pb::GetShopDetailResponse::SUCCESS);
    // This compares pointers, not contents: the repeated load and GetShopDetail both share the
    // first record, and the call count stays at 1.
    EXPECT_EQ(again.second, first.second);
    EXPECT_EQ(model->GetShopDetail("t1"), first.second);
    EXPECT_EQ(Calls(DetailMethod), 1u);
}

// Four different causes give the same answer, NONE with a null record, so a caller cannot tell
// them apart. Nothing is cached either, which leaves a later load free to ask again.
TEST_F(InitialTrialModelTest, ADetailWithoutAShopOrModelPostOrAnswerYieldsNone) {
    struct Case {
        const char* name;
        std::string shopId;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"no model post", "t2", nullptr},
        {"an unknown shop", "nowhere", nullptr},
        {"a server error", "t1",
         [this] {
             LocalServer::RpcOutcome down;
             down.code = grpc::StatusCode::INTERNAL;
             // Shop t1 loads well in other tests, so here the NONE can come only from this queued
             // error.
             server->rpcScript().Enqueue(DetailMethod, down);
         }},
        {"no session", "t1", [this] { model = std::make_unique<TrialModel>([] { return nullptr; }, inventory, master, bannedGifs); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model = MakeModel();
        // It runs after MakeModel because the no session case swaps the model. The first two cases
        // have no step, and calling an empty std::function would throw.
        if (c.before) c.before();
        const TrialModel::Detail answer = Wait(model->LoadDetailAsync(c.shopId));
        EXPECT_EQ(answer.first, pb::GetShopDetailResponse::NONE);
        EXPECT_EQ(answer.second, nullptr);
        EXPECT_EQ(model->GetShopDetail(c.shopId), nullptr);
    }
}

// A closed shop's record travels in the answer but is never stored, so GetShopDetail stays null
// and each load goes back to the server. Three kinds of answer are tried: a forced CLOSED with
// detail, the server's own CLOSED, and results without any shop.
TEST_F(InitialTrialModelTest, AnEndedShopsRecordIsNotCachedSoItAnswersClosedEveryTime) {
    // An ended shop that still comes with its detail.
    auto closed = std::make_shared<pb::GetShopDetailResponse>();
    closed->set_result(pb::GetShopDetailResponse::CLOSED);
    closed->mutable_shop()->set_shop_id("t3");
    // One post with a picture is the least a record needs. A post without a picture is dropped,
    // and a shop left without posts would be answered as NONE.
    closed->mutable_shop()->add_model_post_list()->add_image_list()->mutable_shop_solo_v2();
    server->rpcScript().ForceNextReply(DetailMethod, closed);
    const TrialModel::Detail first = Wait(model->LoadDetailAsync("t3"));
    EXPECT_EQ(first.first, pb::GetShopDetailResponse::CLOSED);
    EXPECT_NE(first.second, nullptr);
    EXPECT_EQ(model->GetShopDetail("t3"), nullptr);
    // Past its end the server answers CLOSED itself; asked again, it answers again.
    serverClock->Advance(std::chrono::milliseconds(2 * Hour));
    // Counting from here keeps the check below to the second load alone.
    const std::size_t before = Calls(DetailMethod);
    const TrialModel::Detail second = Wait(model->LoadDetailAsync("t3"));
    EXPECT_EQ(second.first, pb::GetShopDetailResponse::CLOSED);
    ASSERT_NE(second.second, nullptr);
    // The forced shop had no name, so "Autumn" shows that this record was built from the server's
    // own data.
    EXPECT_EQ(second.second->shopName, "Autumn");
    EXPECT_EQ(model->GetShopDetail("t3"), nullptr);
    EXPECT_EQ(Calls(DetailMethod), before + 1);
    // A withdrawn or unknown shop comes without detail: nothing to say about it.
    struct Case {
        const char* name;
        pb::GetShopDetailResponse::ResultType result;
    };
    // CLOSED is not passed on when no shop comes with it; it turns into NONE just like NOT_FOUND.
    // Shop t1 was not loaded by this model before, so no cached record can answer in place of the
    // forced reply.
    for (const Case c : {Case{"withdrawn", pb::GetShopDetailResponse::CLOSED}, Case{"not found", pb::GetShopDetailResponse::NOT_FOUND}}) {
        SCOPED_TRACE(c.name);
        auto bare = std::make_shared<pb::GetShopDetailResponse>();
        bare->set_result(c.result);
        server->rpcScript().ForceNextReply(DetailMethod, bare);
        const TrialModel::Detail answer = Wait(model->LoadDetailAsync("t1"));
        EXPECT_EQ(answer.first, pb::GetShopDetailResponse::NONE);
        EXPECT_EQ(answer.second, nullptr);
    }
}

// Builds the record straight from a message, without server or model, to show both limits. The
// item limit is shared by avatars and rooms, and the post limit counts posts before those without
// a picture are dropped.
TEST(ShopDetailDisplayModelTest, AShopIsReadUpToTwentyModelPostsAndFiveHundredItemIds) {
    TestSupport::RowItemMaster master;
    pb::ItemMaster::Data row;
    row.set_item_id("A");
    row.set_type(pb::AVATAR);
    master.Put(row);
    row.set_item_id("S");
    row.set_type(pb::SCENE);
    master.Put(row);
    NoBannedGifsOfTrial banned;
    // The lookup holds master by reference, so master is declared first and outlives the
    // inventory.
    Tamsine::UserInventoryModel inventory{{}, [&master](const std::string& id) { return master.GetOrDefault(id); }};

    pb::ShopDetail detail;
    detail.set_shop_id("big");
    for (int i = 0; i < 25; ++i) {
        auto* post = detail.add_model_post_list();
        post->set_post_id("p" + std::to_string(i));
        // Every third post has no picture and is dropped.
        if (i % 3 != 0) post->add_image_list()->mutable_shop_solo_v2();
    }
    auto* group = detail.add_avatar_rarity_list()->add_shop_item_list();
    // The same id 400 times: repeats are neither merged nor free, each one uses up a place of the
    // 500.
    for (int i = 0; i < 400; ++i) group->add_item_list("A");
    auto* rooms = detail.add_room_rarity_list()->add_shop_item_list();
    for (int i = 0; i < 200; ++i) rooms->add_item_list("S");

    const Record record(detail, inventory, master, banned);
    // Posts 0..19 are read; 7 of them (0, 3, .., 18) have no picture.
    EXPECT_EQ(record.modelList.size(), 13u);
    // Avatar items are read first and take 400 of the 500 places, so only 100 of the 200 room
    // items still fit.
    EXPECT_EQ(record.avatarDataList.size(), 400u);
    EXPECT_EQ(record.roomDataList.size(), 100u);
    // A default record has no posts or items and must still answer HasItem.
    EXPECT_FALSE(Record().HasItem("A"));
}

}  // namespace InitialTrialTesting
