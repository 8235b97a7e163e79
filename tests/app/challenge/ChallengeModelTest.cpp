// The challenge display models and the challenge model against the local server: sorting and
// grouping of the steps, the badges and their reload signals, reward receipts and what they change
// on the server and in the user's models, the like challenge's cool-down and its reminder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/challenge/ChallengeDisplayModels.h"
#include "app/challenge/Model.h"
#include "app/notification/push/LocalPushService.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tracking/UserEventTracker.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserItemData.h"
#include "app/user/UserTicketModel.h"
#include "app/user/UserWalletModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/SystemInfo.h"
#include "engine/platform/PushMessaging.h"
#include "framework/net/ChallengeServiceRpcClient.h"
#include "localserver/ChallengeStore.h"
#include "localserver/MasterStore.h"
#include "localserver/SeedFile.h"
#include "tests/app/tracking/StartTrackers.h"
#include "tests/app/user/UserServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RowItemMaster.h"

namespace ChallengeModelTesting {

using Tamsine::Challenge::ChallengeClientClientTabStatus;
using Tamsine::Challenge::ChallengeDispatcher;
using Tamsine::Challenge::ChallengeRewardInfo;
using Tamsine::Challenge::ChallengeTab;
using Tamsine::Challenge::ChallengeTabStatusData;
using Tamsine::Challenge::Model;
using Tamsine::Challenge::RewardInfoList;
using Result = pb::ReceiveChallengeRewardResponse;

// The full gRPC names of the two methods. The tests queue scripted outcomes under them, wait for
// held calls by them and count the calls that reached the server, so they have to match the
// service definition exactly.
constexpr const char* ReceiveMethod = "/pb.ChallengeService/ReceiveChallengeReward";
constexpr const char* GetMethod = "/pb.ChallengeService/GetChallengeData";
// 2026-01-01T00:00:00Z
constexpr std::int64_t seedNow = 1767225600000;

// The like steps arrive 30, 10, 20; the reaction list starts with the followed group; the seed's
// tab infos say POST has nothing to receive although it has, so a receipt raises its badge.
constexpr const char* ChallengeSeed = R"({
  "accounts": [{"uid": "test-user"}],
  "challenge": {"test-user": {
    "like": {"progress": 25, "cool_time_min": 90, "info_list": [
      {"id": "L30", "condition_num": 30, "status": "Reward", "item": {"item_id": "ticket-n", "amount": 2, "category": "TICKET", "rarity": "N"}},
      {"id": "CH_LIKE_1", "condition_num": 10, "status": "Complete", "item": {"item_id": "coin", "amount": 5}},
      {"id": "L20", "condition_num": 20, "status": "Reward", "item": {"item_id": "coin", "amount": 50}}]},
    "create": {"next_start_time": "1767225600000", "info_list": [
      {"id": "P1", "title": "First post", "condition_num": 1, "status": "Reward", "item": {"item_id": "dress-1", "amount": 1}},
      {"id": "P3", "condition_num": 3, "status": "InProgress", "item": {"item_id": "dress-3", "amount": 1}}]},
    "reaction_list": [
      {"category": "ReactionFollow", "title": "Followed", "progress": 4, "next_start_time": "1000",
       "info_list": [{"id": "F5", "condition_num": 5, "item": {"item_id": "coin", "amount": 1}}]},
      {"category": "ReactionLike", "title": "Liked", "progress": 2, "next_start_time": "2000",
       "info_list": [{"id": "RL9", "condition_num": 9, "item": {"item_id": "coin", "amount": 1}},
                     {"id": "RL3", "condition_num": 3, "status": "Complete", "item": {"item_id": "coin", "amount": 1}}]},
      {"category": "ReactionSwitch", "title": "Mash-up", "progress": 1},
      {"category": "ReactionLike", "title": "Second liked group", "info_list": [{"id": "RLX", "condition_num": 1}]}],
    "login_list": [
      {"progress": 4, "info_list": [
        {"id": "D7", "condition_num": 7, "item": {"item_id": "coin", "amount": 1}},
        {"id": "EC_WELCOME_V2_3", "condition_num": 3, "status": "Reward", "item": {"item_id": "coin", "amount": 3}},
        {"id": "D5", "condition_num": 5, "item": {"item_id": "coin", "amount": 1}}]},
      {"progress": 9}],
    "login_event_list": [
      {"title": "Spring", "description": "Log in in spring", "progress": 1,
       "term": {"start_time": "1767225600000", "end_time": "1767830400000"},
       "info_list": [{"id": "E1", "condition_num": 1, "status": "Complete", "item": {"item_id": "coin", "amount": 1}}]},
      {"title": "Open", "info_list": [{"id": "E2", "condition_num": 2, "item": {"item_id": "coin", "amount": 1}}]}],
    "tab_info_list": [{"tab": "POST"}, {"tab": "LOGIN", "new_badge": true, "clear_badge": true}, {"tab": "NONE", "clear_badge": true}]
  }}
})";

// Keeps the order of the list, so comparing the result with a sorted vector checks both the
// contents and the sorting.
std::vector<int> Counts(const RewardInfoList& rewards) {
    std::vector<int> counts;
    for (const auto& reward : rewards) counts.push_back(reward->ConditionCount());
    return counts;
}

// Puts the real model on top of the local server and the real user models, so a test can receive a
// reward through the model and then look at the wallet, the tickets, the inventory or the
// scheduled reminders. The seed is applied before the model exists, but nothing is loaded: a test
// has to load a tab before the model knows its steps.
class ChallengeModelTest : public UserServerFixtures::UserServerFixture {
protected:
    void SetUp() override {
        UserServerFixture::SetUp();
        Engine::SystemInfo::SetAppVersion("1.0.0");
        // Scheduled reminders, server time and the app version are process-wide, so they are set
        // up here and reset again in TearDown to keep tests independent of each other.
        Engine::Platform::PushMessaging::Instance().Reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        // Puts the server time at the start of 2026, the moment that the seed's terms and start
        // times are based on.
        Tamsine::TimeUtility::UpdateServerTime(seedNow);
        LocalServer::ApplySeedText(*server, ChallengeSeed);
        // The coin's category comes from the item master, not from the step.
        pb::MasterData items;
        items.set_name("item");
        auto* coin = items.mutable_item()->add_data_list();
        coin->set_item_id("coin");
        coin->set_category(pb::ItemCategory::COIN);
        server->master().PutTable(items);
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("challenge-user");
        push = std::make_unique<Tamsine::LocalPushService>(db->LocalPushCacheAccessor());
        tickets = std::make_unique<Tamsine::User::UserTicketModel>(*push, db->NotificationDataAccessor());
        pb::ItemMaster::Data dress;
        dress.set_item_id("dress-1");
        dress.set_category(pb::ItemCategory::DRESS);
        itemRows.Put(dress);
        // The session is passed as a function, here and to the model, so it is fetched when needed
        // and not fixed when the objects are built.
        inventory = std::make_unique<Tamsine::UserInventoryModel>(
            [this] { return session; }, [this](const std::string& id) { return itemRows.GetOrDefault(id); });
        model = std::make_unique<Model>([this] { return session; }, wallet, *tickets, *inventory, *push,
                                        db->NotificationDataAccessor());
    }
    void TearDown() override {
        // Removed before anything else, because the observer captures the fixture and writes to
        // its list.
        Tamsine::UserEventTracker::SetEventObserver({});
        Tamsine::UserEventTracker::ResetForTesting();
        // The model was built over the inventory, the tickets and the push service, and those over
        // the database, so they are released in the reverse order. The base class comes last,
        // since the session and the server belong to it.
        model.reset();
        inventory.reset();
        tickets.reset();
        push.reset();
        db.reset();
        Engine::Platform::PushMessaging::Instance().Reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::SystemInfo::Reset();
        UserServerFixture::TearDown();
    }
    void SetChallengeReminder(bool on) {
        // The third argument is the switch for the challenge reminder; the other settings stay at
        // their defaults or off.
        db->NotificationDataAccessor().Save(pb::PushSetting{}, false, on);
    }
    // Has to be called by a test that looks at the tracked events. Without it no observer is set
    // and the list stays empty whatever the model does.
    void TrackEvents() {
        TrackingTesting::StartUserEventTrackers(clock);
        Tamsine::UserEventTracker::SetEventObserver(
            [this](Tamsine::UserEvent event, std::string_view) { tracked.push_back(static_cast<int>(event)); });
    }
    // Runs a receipt through to its answer. Tests that need to act while the receipt is under way
    // call the model directly and await the task later.
    Model::ReceiveResult Receive(const std::string& id) { return Await(model->ReceiveReward(id)); }
    // Title and text are joined into one line so that a whole schedule can be compared at once.
    // The due time is not part of it.
    std::vector<std::string> Reminders() {
        std::vector<std::string> lines;
        for (const auto& n : Engine::Platform::PushMessaging::Instance().Scheduled())
            lines.push_back(n.title + "|" + n.body);
        return lines;
    }
    // Reads the current value without subscribing, so it does not disturb the signal counts. The
    // None tab has no badge, and asking for it throws.
    ChallengeTabStatusData Badge(ChallengeTab tab) { return model->GetChallengeTabStatus(tab).TabStatusRp().Value(); }

    TestSupport::RowItemMaster itemRows;
    // Held by value and declared before the model that is built over it, so it outlives the model
    // even without the explicit release.
    Tamsine::User::UserWalletModel wallet;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<Tamsine::LocalPushService> push;
    std::unique_ptr<Tamsine::User::UserTicketModel> tickets;
    std::unique_ptr<Tamsine::UserInventoryModel> inventory;
    std::unique_ptr<Model> model;
    std::vector<int> tracked;
};

TEST_F(ChallengeModelTest, ThePostTabBuildsSortedGroupsAndTheReactionSubGroupsByCategory) {
    ASSERT_TRUE(Await(model->LoadChallenge(ChallengeTab::Post)));
    const auto& like = model->LikeDisplayModel();
    ASSERT_NE(like, nullptr);
    // The seed delivers these steps as 30, 10, 20.
    EXPECT_EQ(Counts(like->RewardInfos()), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(like->RewardInfos()[0]->RewardId(), "CH_LIKE_1");
    EXPECT_EQ(like->RewardInfos()[0]->Category(), ChallengeRewardInfo::CategoryType::Like);
    EXPECT_EQ(like->TotalLikeCount(), 25);
    // The seed gives the like group no start time. The missing number reads as 0 milliseconds,
    // which is the Unix epoch.
    EXPECT_EQ(like->NextLikeChallengeStartTimeRp().Value(), Tamsine::TimeUtility::UnixEpoch) << "absent start";
    EXPECT_EQ(model->NextLikeChallengeInterval(), Engine::TimeSpan::FromMinutes(90));

    ASSERT_NE(model->PostDisplayModel(), nullptr);
    EXPECT_EQ(model->PostDisplayModel()->NextResetTime(), Tamsine::TimeUtility::ServerTimeToUtcDateTime(seedNow));
    EXPECT_EQ(model->PostDisplayModel()->RewardInfos()[0]->Title(), "First post");

    const auto& reaction = model->ReactionDisplayModel();
    ASSERT_NE(reaction, nullptr);
    // The followed group says 1000 and the liked group 2000. The page has one reset time, and it
    // is taken from the group at the front of the reply.
    EXPECT_EQ(reaction->NextResetTime(), Tamsine::TimeUtility::ServerTimeToUtcDateTime(1000)) << "from the first group";
    EXPECT_EQ(reaction->LikeChallengeTitle(), "Liked") << "the first group of a category";
    EXPECT_EQ(Counts(reaction->LikeRewardInfos()), (std::vector<int>{3, 9}));
    // The last count is that of the highest step. The seed lists 9 before 3, so this depends on
    // the sorting as well.
    EXPECT_EQ(reaction->GetLastLikeCount(), 9);
    EXPECT_EQ(reaction->TotalFollowedCount(), 4);
    EXPECT_EQ(reaction->GetLastFollowedCount(), 5);
    // A group without steps and a category the reply lacks are both empty.
    EXPECT_EQ(reaction->MashUpChallengeTitle(), "Mash-up");
    EXPECT_TRUE(reaction->MashUpRewardInfos().empty());
    // With no steps there is no highest one to read, and the answer is 0.
    EXPECT_EQ(reaction->GetLastMashUpCount(), 0);
    EXPECT_EQ(reaction->MixChallengeTitle(), "");
    EXPECT_TRUE(reaction->MixRewardInfos().empty());
    EXPECT_EQ(reaction->TotalMixCount(), 0);
    // Looks through the steps of the sub-groups together: RL3 under the liked group is Complete,
    // and no reaction step in the seed has the status Reward.
    EXPECT_TRUE(reaction->HasAnyStatus(pb::Status::Complete));
    EXPECT_FALSE(reaction->HasAnyStatus(pb::Status::Reward));
    // Both lookups have to give the same object. A status change made through one is then seen by
    // whoever holds the other.
    EXPECT_EQ(reaction->FindRewardInfo("F5"), model->FindRewardInfo("F5"));
    EXPECT_EQ(reaction->FindRewardInfo("RLX"), nullptr) << "the second liked group is not shown";

    EXPECT_TRUE(model->LoopLoginDisplayModelList().empty()) << "only the requested tab changes";
    EXPECT_EQ(model->FindRewardInfo("D7"), nullptr);
}

TEST_F(ChallengeModelTest, TheLoginTabSkipsEmptyGroupsAndKeepsTheZeroTermWithoutOne) {
    ASSERT_TRUE(Await(model->LoadChallenge(ChallengeTab::Login)));
    EXPECT_EQ(model->LikeDisplayModel(), nullptr);
    ASSERT_EQ(model->LoopLoginDisplayModelList().size(), 1u) << "the group without steps is left out";
    const auto& loop = *model->LoopLoginDisplayModelList()[0];
    // The seed lists these as 7, 3, 5.
    EXPECT_EQ(Counts(loop.RewardInfos()), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(loop.GetLastLoginCount(), 7);
    EXPECT_EQ(loop.TotalLoginCount(), 4);
    ASSERT_EQ(model->EventLoginDisplayModelList().size(), 2u);
    const auto& spring = *model->EventLoginDisplayModelList()[0];
    EXPECT_EQ(spring.Title(), "Spring");
    EXPECT_EQ(spring.Description(), "Log in in spring");
    EXPECT_EQ(spring.TermStart(), Tamsine::TimeUtility::ServerTimeToUtcDateTime(seedNow));
    // The seed's end time is 604,800,000 ms after its start, which is seven days.
    EXPECT_EQ(spring.TermEnd(), Tamsine::TimeUtility::ServerTimeToUtcDateTime(seedNow + 7 * 86400000LL));
    const auto& open = *model->EventLoginDisplayModelList()[1];
    // Differs from the like challenge, where an absent start reads as the epoch: here the whole
    // term is missing from the reply, and the date is left at its default.
    EXPECT_EQ(open.TermStart(), Engine::DateTime{}) << "no term is the zero date, not 1970";
    EXPECT_EQ(open.TermEnd(), Engine::DateTime{});
    EXPECT_EQ(open.RewardInfos()[0]->Category(), ChallengeRewardInfo::CategoryType::EventLogin);
    EXPECT_EQ(model->FindRewardInfo("E2"), open.RewardInfos()[0]);

    // A reload refills the same lists with new records; the cleared tab finds nothing.
    ASSERT_TRUE(Await(model->LoadChallenge(ChallengeTab::Login)));
    // The references loop, spring and open point to records from before this reload, so they must
    // not be used from here on.
    EXPECT_EQ(model->LoopLoginDisplayModelList().size(), 1u);
    model->Dispose();
    EXPECT_TRUE(model->LoopLoginDisplayModelList().empty());
    EXPECT_EQ(model->FindRewardInfo("E2"), nullptr);
    EXPECT_TRUE(Badge(ChallengeTab::Login).isNew) << "the badges outlive a dispose";
}

TEST_F(ChallengeModelTest, AFailedOrCancelledLoadChangesNothing) {
    ASSERT_TRUE(Await(model->LoadChallenge(ChallengeTab::Post)));
    // A copy of the pointer, not a reference. It keeps the first display model alive, and
    // comparing it later can show whether the model has put another object in its place.
    const auto like = model->LikeDisplayModel();
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::INTERNAL;
    // A queued outcome answers the next call of that method; later calls are served normally
    // again.
    server->rpcScript().Enqueue(GetMethod, failure);
    EXPECT_FALSE(Await(model->LoadChallenge(ChallengeTab::Post)));
    EXPECT_EQ(model->LikeDisplayModel(), like);

    Engine::CancellationTokenSource cancel;
    LocalServer::RpcOutcome held;
    // The server keeps the call open until it is released, which gives the test a point in time
    // between sending and answering.
    held.hold = true;
    server->rpcScript().Enqueue(GetMethod, held);
    auto loading = model->LoadChallenge(ChallengeTab::Login, cancel.Token());
    // Waits until the call has really arrived. Cancelling earlier could stop it before it was
    // sent, and the late answer would not be tested.
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(GetMethod) == 1; }, 10));
    // Cancelled first and released second, so a valid reply arrives for a load that nobody wants
    // any more. It has to be dropped instead of filling the Login lists.
    cancel.Cancel();
    server->rpcScript().Release(GetMethod);
    EXPECT_FALSE(Await(std::move(loading)));
    EXPECT_TRUE(model->LoopLoginDisplayModelList().empty());
}

TEST(ChallengeTabStatusTest, OnlyABadgeTurningOnWithNotifyAsksForAReload) {
    struct Case {
        ChallengeTabStatusData before;
        ChallengeTabStatusData after;
        bool notify;
        int signals;
        // How often the value itself is published, counted apart from the reload signal: turning a
        // badge off publishes a new value but asks for no reload.
        int publishes;
    };
    const std::vector<Case> cases = {
        {{false, false}, {true, false}, true, 1, 1},   // clear turns on
        {{false, false}, {false, true}, true, 1, 1},   // new turns on
        {{false, false}, {true, true}, true, 1, 1},    // both: still one signal
        {{false, false}, {true, true}, false, 0, 1},   // during a load
        {{true, true}, {true, true}, true, 0, 0},      // equal: nothing
        {{true, true}, {false, false}, true, 0, 1},    // turning off
        {{true, false}, {false, true}, true, 1, 1},    // one off, one on
    };
    for (const auto& c : cases) {
        ChallengeClientClientTabStatus status;
        // Brings the badge to its starting value before anyone listens and without a signal, so
        // the counters see just the second update.
        status.UpdateTab(c.before.isClear, c.before.isNew, false);
        int signals = 0;
        int publishes = -1;  // the current value comes first
        auto a = status.RequiredUpdateObs().Subscribe([&](Engine::Rx::Unit) { ++signals; });
        auto b = status.TabStatusRp().Subscribe([&](const ChallengeTabStatusData&) { ++publishes; });
        status.UpdateTab(c.after.isClear, c.after.isNew, c.notify);
        EXPECT_EQ(signals, c.signals) << c.after.isClear << c.after.isNew << c.notify;
        EXPECT_EQ(publishes, c.publishes) << c.after.isClear << c.after.isNew << c.notify;
        EXPECT_EQ(status.TabStatusRp().Value(), c.after);
        a.Dispose();
        b.Dispose();
    }
}

TEST(ChallengeDispatcherTest, EachTabRunsItsOwnActionAndNoneRunsNothing) {
    std::string ran;
    // The value 9 is not one of the named tabs. It stands for a number from outside the enum and
    // must run neither action, like None.
    for (const auto tab : {ChallengeTab::Post, ChallengeTab::Login, ChallengeTab::None, static_cast<ChallengeTab>(9)})
        ChallengeDispatcher::DispatchTab(tab, [&] { ran += "P"; }, [&] { ran += "L"; });
    EXPECT_EQ(ran, "PL");
    // Calling an empty std::function would throw, so the dispatcher has to test for it. It also
    // may not fall back to the other tab's action.
    ChallengeDispatcher::DispatchTab(ChallengeTab::Post, {}, [&] { ran += "L"; });
    EXPECT_EQ(ran, "PL") << "an absent action is skipped";
}

TEST_F(ChallengeModelTest, BadgesFollowTheLoadWithoutSignalsAndARisingOneAfterAReceiptSignalsOnce) {
    int postSignals = 0;
    int loginSignals = 0;
    auto a = model->GetChallengeTabStatus(ChallengeTab::Post).RequiredUpdateObs().Subscribe(
        [&](Engine::Rx::Unit) { ++postSignals; });
    auto b = model->GetChallengeTabStatus(ChallengeTab::Login).RequiredUpdateObs().Subscribe(
        [&](Engine::Rx::Unit) { ++loginSignals; });
    // There is no badge object to return for None, so the call fails loudly instead of handing out
    // one that never changes.
    EXPECT_THROW(model->GetChallengeTabStatus(ChallengeTab::None), Engine::ArgumentOutOfRangeException);

    ASSERT_TRUE(Await(model->LoadChallenge(ChallengeTab::Post)));
    // Both Login badges rise from off to on here, yet the counter below stays at 0: a load has
    // just fetched the data, so a reload signal would be pointless.
    EXPECT_EQ(Badge(ChallengeTab::Login), (ChallengeTabStatusData{true, true})) << "a rising badge in a load";
    EXPECT_EQ(loginSignals, 0);
    EXPECT_TRUE(model->HasAnyClearedChallenge());
    // The seed's entry for POST carries no badge fields, so both read as false.
    EXPECT_EQ(Badge(ChallengeTab::Post), (ChallengeTabStatusData{false, false}));

    // The server answers POST clear (L20 and L30 still wait) and LOGIN as before.
    EXPECT_EQ(Receive("P1").first, Result::SUCCESS);
    // Rises from off to on outside a load, which is the one combination that signals.
    EXPECT_EQ(Badge(ChallengeTab::Post), (ChallengeTabStatusData{true, false}));
    EXPECT_EQ(postSignals, 1);
    EXPECT_EQ(loginSignals, 0) << "an equal value";
    // L30 still waits after this receipt, so the server goes on reporting the tab as clear.
    EXPECT_EQ(Receive("L20").first, Result::SUCCESS);
    EXPECT_EQ(postSignals, 1) << "already on";
    a.Dispose();
    b.Dispose();
}

TEST_F(ChallengeModelTest, AReceiptCompletesTheStepAndBooksItsRewardByCategory) {
    TrackEvents();
    ASSERT_TRUE(Await(model->LoadChallenge(ChallengeTab::Post)));
    const auto l20 = model->FindRewardInfo("L20");
    std::vector<pb::Status::Enum> statuses;
    // The subscription delivers the current status first, so the list starts with Reward before
    // anything has been received.
    auto listening = l20->Status().Subscribe([&](pb::Status::Enum s) { statuses.push_back(s); });

    // A coin to the free balance (the master's category).
    auto [coinResult, coinItem] = Receive("L20");
    EXPECT_EQ(coinResult, Result::SUCCESS);
    EXPECT_EQ(statuses, (std::vector<pb::Status::Enum>{pb::Status::Reward, pb::Status::Complete}));
    // The step gives 50 of the item coin and names no category. The entry put into the item master
    // during SetUp is what sends it to the wallet.
    EXPECT_EQ(wallet.FreePrimaryCoin().Value().ToString(), "50");
    ASSERT_NE(coinItem, nullptr);
    // A ticket to the ticket book, one per unit, at its rarity.
    EXPECT_EQ(Receive("L30").first, Result::SUCCESS);
    // L30 gives an amount of 2, which becomes two separate tickets and not one ticket with a
    // count.
    EXPECT_EQ(tickets->GetTotalTicketCount(), 2);
    for (const auto& ticket : tickets->GetAllTickets()) {
        EXPECT_EQ(ticket.item_id(), "ticket-n");
        EXPECT_EQ(ticket.ticket_type(), pb::ShopTicketType::N);
    }
    EXPECT_EQ(wallet.FreePrimaryCoin().Value().ToString(), "50") << "the new wallet, not a sum";
    // Any other item to the owned items; the receipt tells what was given (for the reward
    // animation), not the new total.
    inventory->Upsert("dress-1", 1);
    auto [dressResult, dress] = Receive("P1");
    EXPECT_EQ(dressResult, Result::SUCCESS);
    ASSERT_NE(dress, nullptr);
    EXPECT_EQ(dress->Count.Value(), 1);
    ASSERT_NE(inventory->GetOrDefault("dress-1"), nullptr);
    EXPECT_EQ(inventory->GetOrDefault("dress-1")->Count.Value(), 2);

    // A step not in Reward fails on the server and changes nothing.
    for (const char* id : {"P1", "P3"}) {
        const auto status = model->FindRewardInfo(id)->Status().Value();
        auto [result, item] = Receive(id);
        EXPECT_EQ(result, Result::FAILED) << id;
        EXPECT_EQ(item, nullptr);
        EXPECT_EQ(model->FindRewardInfo(id)->Status().Value(), status) << id;
    }
    EXPECT_EQ(wallet.FreePrimaryCoin().Value().ToString(), "50");
    // The calls so far are L20, L30 and P1 with success and P1 and P3 refused. Refused receipts do
    // reach the server, unlike the unknown ids below.
    EXPECT_EQ(CallsOf(ReceiveMethod), 5u);
    // An id the model does not hold is not sent at all.
    EXPECT_EQ(Receive("nope"), (Model::ReceiveResult{Result::NONE, nullptr}));
    EXPECT_EQ(Receive("D7"), (Model::ReceiveResult{Result::NONE, nullptr})) << "the Login tab is not loaded";
    EXPECT_EQ(CallsOf(ReceiveMethod), 5u);
    EXPECT_TRUE(tracked.empty()) << "none of these ids is tracked";

    // What the server holds now: the received steps are Complete on the next load.
    ASSERT_TRUE(Await(model->LoadChallenge(ChallengeTab::Post)));
    // Read from freshly built records, so Complete comes from the server's stored data and not
    // from the change made locally at the receipt.
    EXPECT_EQ(model->FindRewardInfo("L30")->Status().Value(), pb::Status::Complete);
    listening.Dispose();
}

TEST_F(ChallengeModelTest, TheServerRefusesAnUnknownIdAndAnErrorReadsAsNone) {
    pb::ReceiveChallengeRewardRequest unknown;
    unknown.set_id("missing");
    // Sent through the service client, because the model does not forward an id it does not hold
    // and the server's own check would not be reached.
    auto sent = core->ChallengeService().ReceiveChallengeRewardAsync(unknown);
    auto answer = Await(std::move(sent));
    // The call itself succeeds. A refusal is a normal reply with the result FAILED, whereas an
    // error at the gRPC level gives no result at all.
    ASSERT_FALSE(answer.HasError());
    EXPECT_EQ(answer.Result->result(), Result::FAILED);

    TrackEvents();
    ASSERT_TRUE(Await(model->LoadChallenge(ChallengeTab::Login)));
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::INTERNAL;
    server->rpcScript().Enqueue(ReceiveMethod, failure);
    // NONE and not FAILED: the server gave no answer about the step, so the model reports neither
    // a success nor a refusal.
    EXPECT_EQ(Receive("EC_WELCOME_V2_3"), (Model::ReceiveResult{Result::NONE, nullptr}));
    // The step stays in Reward after an error, so it can be received again.
    EXPECT_EQ(model->FindRewardInfo("EC_WELCOME_V2_3")->Status().Value(), pb::Status::Reward);
    EXPECT_TRUE(tracked.empty());
    EXPECT_EQ(Receive("EC_WELCOME_V2_3").first, Result::SUCCESS) << "the server kept the step";
    // One event for two attempts: tracking waits for a successful receipt.
    EXPECT_EQ(tracked, std::vector<int>{static_cast<int>(Tamsine::UserEvent::ChallengeWelcome03)});
}

TEST_F(ChallengeModelTest, ASecondTapWhileTheReceiptRunsSendsNothing) {
    ASSERT_TRUE(Await(model->LoadChallenge(ChallengeTab::Post)));
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(ReceiveMethod, held);
    // Not awaited yet. The receipt has to stay open while the second tap is tried.
    auto first = model->ReceiveReward("P1");
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ReceiveMethod) == 1; }, 10));
    EXPECT_TRUE(model->IsReceiving("P1"));
    // Awaiting this works although the server still holds the first call, because the second
    // request ends inside the model without going out.
    EXPECT_EQ(Await(model->ReceiveReward("P1")), (Model::ReceiveResult{Result::NONE, nullptr}));
    EXPECT_TRUE(model->IsReceiving("P1")) << "the second tap leaves the first receipt running";
    EXPECT_EQ(model->FindRewardInfo("P1")->Status().Value(), pb::Status::Reward) << "the row waits for the answer";
    server->rpcScript().Release(ReceiveMethod);
    EXPECT_EQ(Await(std::move(first)).first, Result::SUCCESS);
    // The mark is cleared when the answer is in; if it stayed, the model would go on turning away
    // receipts for this id.
    EXPECT_FALSE(model->IsReceiving("P1"));
    EXPECT_EQ(CallsOf(ReceiveMethod), 1u);
}

TEST_F(ChallengeModelTest, TheLastLikeStepMovesTheNextStartAndSchedulesTheReminderOnlyWhenSwitchedOn) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "reminder on" : "reminder off");
        // Empties the user's challenge data, so neither the fixture's seed nor the steps received
        // in the first round carry over into this one.
        server->challenges().Set("test-user", {});
        LocalServer::ApplySeedText(*server, R"({"challenge": {"test-user": {"like": {"cool_time_min": 90,
            "next_start_time": "5", "info_list": [
              {"id": "A", "condition_num": 1, "status": "Reward"}, {"id": "B", "condition_num": 2, "status": "Reward"}]},
            "create": {"info_list": [{"id": "P", "condition_num": 1, "status": "Reward"}]}}}})");
        Engine::Platform::PushMessaging::Instance().Reset();
        SetChallengeReminder(on);
        ASSERT_TRUE(Await(model->LoadChallenge(ChallengeTab::Post)));
        const auto like = model->LikeDisplayModel();
        std::vector<Engine::DateTime> starts;
        // The current start time arrives with the subscription, so the list holds one entry before
        // any receipt.
        auto listening = like->NextLikeChallengeStartTimeRp().Subscribe([&](Engine::DateTime t) { starts.push_back(t); });

        // Not the last like step, because B is still waiting. The post step P that follows
        // completes its group, but that group has no influence on the like challenge.
        EXPECT_EQ(Receive("A").first, Result::SUCCESS);
        EXPECT_EQ(Receive("P").first, Result::SUCCESS) << "the last post step";
        EXPECT_EQ(starts.size(), 1u) << "neither moves the like start";
        EXPECT_TRUE(Reminders().empty());
        EXPECT_FALSE(like->IsAllComplete());

        // Taken just before the receipt, so the new start is at least the 90 minutes of the
        // cool-down later. The limit of 91 leaves a minute for the round trip without accepting a
        // different cool-down.
        const auto before = Tamsine::TimeUtility::UtcNow();
        EXPECT_EQ(Receive("B").first, Result::SUCCESS);
        EXPECT_TRUE(like->IsAllComplete());
        ASSERT_EQ(starts.size(), 2u);
        // Entry 0 is the time that came with the subscription and entry 1 the moved one; the size
        // check above makes this index valid.
        const auto moved = starts[1] - before;
        EXPECT_GE(moved, Engine::TimeSpan::FromMinutes(90));
        EXPECT_LT(moved, Engine::TimeSpan::FromMinutes(91));
        if (on) {
            EXPECT_EQ(Reminders(), std::vector<std::string>{"🌟新しいチャレンジ|コーデにいいねしましょう"});
        } else {
            EXPECT_TRUE(Reminders().empty());
        }
        listening.Dispose();
    }
}

TEST_F(ChallengeModelTest, ASecondLastLikeReceiptReplacesTheEarlierReminder) {
    SetChallengeReminder(true);
    // The platform's schedule is not reset between the rounds, so a reminder left over from the
    // first would be counted as a second one.
    for (int round = 0; round < 2; ++round) {
        LocalServer::ApplySeedText(*server, R"({"challenge": {"test-user": {"like": {"cool_time_min": 1,
            "info_list": [{"id": "A", "condition_num": 1, "status": "Reward"}]}}}})");
        ASSERT_TRUE(Await(model->LoadChallenge(ChallengeTab::Post)));
        // The seed puts A back to Reward in the second round, which is why the same step can be
        // received twice.
        EXPECT_EQ(Receive("A").first, Result::SUCCESS);
    }
    EXPECT_EQ(Reminders().size(), 1u);
}

// Runs without the fixture, so it starts the trackers with a clock of its own and has to remove
// the observer itself at the end; the observer refers to locals of this test.
TEST(ChallengeTrackingTest, ReceivedRewardIdsMapToTheirEvents) {
    Engine::TestClock clock;
    TrackingTesting::StartUserEventTrackers(clock);
    std::vector<int> tracked;
    Tamsine::UserEventTracker::SetEventObserver(
        [&](Tamsine::UserEvent event, std::string_view value) {
            EXPECT_TRUE(value.empty());
            tracked.push_back(static_cast<int>(event));
        });
    // The numbers are event values, with 0 for an id that must not be tracked. The welcome ids
    // with and without V2 share their events: step n gives 43 + n, so step 3 gives 46 and step 7
    // gives 50. Ids are compared exactly, so a step 8, lower case or a trailing space does not
    // match.
    const std::vector<std::tuple<std::string, int>> cases = {
        {"CH_LIKE_1", 43}, {"EC_WELCOME_1", 44}, {"EC_WELCOME_7", 50}, {"EC_WELCOME_V2_3", 46},
        {"EC_WELCOME_V2_7", 50}, {"EC_WELCOME_8", 0}, {"ch_like_1", 0}, {"EC_WELCOME_V2_3 ", 0}, {"other", 0}};
    for (const auto& [id, event] : cases) {
        tracked.clear();
        // Called on the class and not on an object, so the mapping is tested without a server, a
        // load or a receipt.
        Model::TrackReceiveRewardEvent(id);
        // Unknown reaches no tracker.
        EXPECT_EQ(tracked, event == 0 ? std::vector<int>{} : std::vector<int>{event}) << id;
    }
    Tamsine::UserEventTracker::SetEventObserver({});
    Tamsine::UserEventTracker::ResetForTesting();
}

TEST_F(ChallengeModelTest, OversizedRepliesAreCutWithAWarning) {
    pb::GetChallengeDataResponse data;
    auto* like = data.mutable_like();
    for (int i = 0; i < 201; ++i) {
        auto* step = like->add_info_list();
        step->set_id("S" + std::to_string(i));
        // The counts run downwards, from 201 for S0 to 1 for S200, so the reply arrives in the
        // reverse of the sorted order. That makes it matter whether the list is sorted before or
        // after it is cut.
        step->set_condition_num(201 - i);
    }
    // 40 loop groups and 11 event groups make 51, one more than the model takes for the tab.
    for (int i = 0; i < 40; ++i) data.add_login_list()->add_info_list()->set_id("loop" + std::to_string(i));
    for (int i = 0; i < 11; ++i) data.add_login_event_list()->add_info_list()->set_id("event" + std::to_string(i));
    // Stored directly as a message, in place of the fixture's seed for this user.
    server->challenges().Set("test-user", data);

    Engine::Testing::LogCapture logs;
    ASSERT_TRUE(Await(model->LoadChallenge(ChallengeTab::Post)));
    ASSERT_EQ(model->LikeDisplayModel()->RewardInfos().size(), Model::MaxStepsPerGroup);
    // Sorting comes first and the cut second, so the step for 201 is dropped. Cutting first would
    // have lost S200 with its count of 1 and kept 201 at the end.
    EXPECT_EQ(model->LikeDisplayModel()->RewardInfos().back()->ConditionCount(), 200) << "the lowest steps stay";
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "201 steps"));

    ASSERT_TRUE(Await(model->LoadChallenge(ChallengeTab::Login)));
    EXPECT_EQ(model->LoopLoginDisplayModelList().size(), 40u);
    // The limit of 50 covers both kinds together, and the loop groups are counted first: all 40
    // stay, which leaves room for 10 of the 11 event groups.
    EXPECT_EQ(model->EventLoginDisplayModelList().size(), 10u);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "50 groups"));
}

TEST(ChallengeDisplayModelTest, TheLikeStartNotifiesOnlyOnChangeAndAllCompleteFollowsTheSteps) {
    // Builds a like step with nothing but an id and a status. The other fields of the message keep
    // their defaults, which is enough for these checks.
    auto step = [](const char* id, pb::Status::Enum status) {
        pb::ChallengeInfo info;
        info.set_id(id);
        info.set_status(status);
        return std::make_shared<ChallengeRewardInfo>(ChallengeRewardInfo::CategoryType::Like, info);
    };
    const Engine::DateTime start(2026, 1, 1, Engine::DateTimeKind::Utc);
    Tamsine::Challenge::LikeChallengeDisplayModel like(
        {step("a", pb::Status::Complete), step("b", pb::Status::Reward)}, 3, start);
    int heard = 0;
    auto listening = like.NextLikeChallengeStartTimeRp().Subscribe([&](Engine::DateTime) { ++heard; });
    like.UpdateNextLikeChallengeStartTime(start);
    // The one call heard so far is the current value delivered on subscribing.
    EXPECT_EQ(heard, 1) << "the same time again";
    like.UpdateNextLikeChallengeStartTime(start + Engine::TimeSpan::FromMinutes(1));
    EXPECT_EQ(heard, 2);

    EXPECT_FALSE(like.IsAllComplete());
    // Changes the step behind the display model's back. The model reads the statuses when asked,
    // so it needs no notice of the change.
    like.RewardInfos()[1]->Status().SetValue(pb::Status::Complete);
    EXPECT_TRUE(like.IsAllComplete());
    // A group without steps has nothing left to do and counts as complete.
    EXPECT_TRUE(Tamsine::Challenge::LikeChallengeDisplayModel({}, 0, start).IsAllComplete());
    listening.Dispose();
}

}  // namespace ChallengeModelTesting
