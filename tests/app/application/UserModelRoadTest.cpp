#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/define/TemporaryKey.h"
#include "app/user/UserModel.h"
#include "app/utility/TemporaryData.h"
#include "app/network/GrpcActivityClient.h"
#include "engine/platform/PushMessaging.h"
#include "localserver/ActivityNotifyServiceHandler.h"
#include "localserver/AuthServiceHandler.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "tests/app/application/SignInFixture.h"

namespace UserModelRoadTests {
namespace {

using UserSignInTests::SignInFixture;
using Tamsine::LocalSaveKey;

class UserModelRoadTest : public SignInFixture {
protected:
    // A seeded guest signed in through the user model.
    Tamsine::User::UserModel::SignInResult SignInSeeded() {
        if (!server->accounts().Exists("road-guest")) {
            EXPECT_TRUE(server->SeedGuest("road-guest"));
        }
        auth().UpdateUid("road-guest");
        return Await(user().SignInAsync(Args()));
    }
    // The guest "full-guest" whose answer carries a wallet, tickets, wishes, forced news and a
    // fan-club summary, signed in through the user model.
    Tamsine::User::UserModel::SignInResult SignInFull() {
        if (!server->accounts().Exists("full-guest")) LocalServer::ApplySeedText(*server, fullSeed);
        auth().UpdateUid("full-guest");
        return Await(user().SignInAsync(Args()));
    }
    void RunUntil(const std::function<bool()>& done, int frames = 400) {
        for (int i = 0; i < frames && !done(); ++i) RunFor(1);
        EXPECT_TRUE(done()) << "not reached in time";
    }
    std::size_t FcmCalls() { return server->rpcScript().CallsOf(fcmPath).size(); }

    static constexpr const char* fcmPath = "/pb.AuthService/UpdateFCMToken";
    // Two tickets share an expiry; all three are valid for hours on the test clock.
    static constexpr const char* fullSeed = R"({"accounts": [{"uid": "full-guest", "signin": {
        "wallet": {"primary_paid_coin": "12.5", "primary_free_coin": "3"},
        "ticket_book": {"ticket_list": [
            {"ticket_id": "t1", "ticket_type": "SSR", "expiry_time": "1767261600000"},
            {"ticket_id": "t2", "ticket_type": "SSR", "expiry_time": "1767261600000"},
            {"ticket_id": "t3", "ticket_type": "N", "expiry_time": "1767297600000"}]},
        "wish_list": ["item-2", "item-1"],
        "force_pop_news_list": [{"id": "n1"}, {"id": "n2"}],
        "fanclub_summary": {"has_joined_fanclub": true, "has_my_fanclub": true},
        "post_pin_count": 2, "initial_trial": true,
        "profile": {"name": "Ann", "player_code": "P-ann"}}}]})";
};

TEST_F(UserModelRoadTest, TheRoadFillsWalletTicketsProfileWishesNewsAndFanStatusInThatOrder) {
    // What the other sub-models hold when each one changes during the sign-in.
    std::vector<std::string> seen;
    auto& m = user();
    const auto state = [&m](const std::string& what) {
        return what + ": mid=" + std::to_string(!m.AccountEntity.MidProperty().Value().empty()) +
               " wallet=" + m.WalletEntity.GetTotalCoin().ToString() +
               " tickets=" + std::to_string(m.TicketEntity.GetTotalTicketCount()) +
               " profile=" + std::to_string(m.Profile()->MyselfClientUserModel() != nullptr) +
               " wish=" + std::to_string(m.WishEntity.ExistWish().Value()) + " news=" + std::to_string(m.NewsEntity.Count());
    };
    Engine::CompositeDisposable subs;
    subs.Add(m.WalletEntity.TotalPrimaryCoin().Subscribe([&](const Engine::Decimal& total) {
        if (total.ToString() == "15.5") seen.push_back(state("wallet"));
    }));
    subs.Add(m.TicketEntity.GetTicketCountProperty().Subscribe([&](int count) {
        if (count == 3) seen.push_back(state("tickets"));
    }));
    subs.Add(m.WishEntity.ExistWish().Subscribe([&](bool any) {
        if (any) seen.push_back(state("wish"));
    }));

    ASSERT_EQ(SignInFull(), (Tamsine::User::UserModel::SignInResult{pb::SignInResponse::SUCCESS, 0}));
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "wallet: mid=1 wallet=15.5 tickets=0 profile=0 wish=0 news=0",
                        "tickets: mid=1 wallet=15.5 tickets=3 profile=0 wish=0 news=0",
                        "wish: mid=1 wallet=15.5 tickets=3 profile=1 wish=1 news=0",
                    }));

    EXPECT_EQ(m.AccountEntity.PostPinCountProperty().Value(), 2);
    EXPECT_EQ(prefs().GetString(LocalSaveKey::UserId), "P-ann");
    EXPECT_EQ(m.TicketEntity.GetValidTicketIds(pb::ShopTicketType::SSR, 5), (std::vector<std::string>{"t1", "t2"}));
    for (const char* id : {"item-1", "item-2"}) {
        SCOPED_TRACE(id);
        ASSERT_NE(m.WishEntity.GetWishInfoModel(id), nullptr);
        EXPECT_TRUE(m.WishEntity.GetWishInfoModel(id)->IsOn().Value());
    }
    pb::NewsInfo news;
    std::vector<std::string> newsIds;
    while (m.NewsEntity.TryDequeueForcePopNews(news)) newsIds.push_back(news.id());
    EXPECT_EQ(newsIds, (std::vector<std::string>{"n1", "n2"}));
    EXPECT_EQ(op->TemporaryData()->Get<std::int32_t>(Tamsine::TemporaryKey::FanManageStatus), 1 | 2 | 4);
}

TEST_F(UserModelRoadTest, TheSubModelsAreClearedInConstructionOrderAndTheRoadFillsTheAccountAndProfile) {
    const auto result = SignInSeeded();
    EXPECT_EQ(result, (Tamsine::User::UserModel::SignInResult{pb::SignInResponse::SUCCESS, 0}));
    const auto profile = server->accounts().Profile("road-guest");
    ASSERT_TRUE(profile);
    EXPECT_EQ(user().AccountEntity.MidProperty().Value(), profile->mid());
    EXPECT_EQ(user().AccountEntity.LangProperty().Value(), "ja");
    EXPECT_EQ(prefs().GetString(LocalSaveKey::UserId), profile->player_code());
    EXPECT_EQ(prefs().GetString(LocalSaveKey::UserName), profile->name());
    ASSERT_NE(user().Profile()->MyselfClientUserModel(), nullptr);
    EXPECT_TRUE(user().Profile()->MyselfClientUserModel()->Basic().IsSelf());
    // No fan-club summary in the answer: only the always-set flag.
    EXPECT_EQ(op->TemporaryData()->Get<std::int32_t>(Tamsine::TemporaryKey::FanManageStatus), 1);
    // Every read-only view is the model's own.
    EXPECT_EQ(user().Wallet(), &user().WalletEntity);
    EXPECT_EQ(user().Ticket(), &user().TicketEntity);
    EXPECT_EQ(user().Inventory(), &user().InventoryEntity);
    EXPECT_EQ(user().Follow(), &user().FollowEntity);
    EXPECT_EQ(user().Wish(), &user().WishEntity);

    // Clear empties every sub-model and keeps the stored entries.
    user().WishEntity.AddWishInfo("w", true);
    user().WalletEntity.UpdateCoin("5", "5");
    user().Clear();
    EXPECT_EQ(user().Profile()->MyselfClientUserModel(), nullptr);
    EXPECT_FALSE(user().WishEntity.ExistWish().Value());
    EXPECT_EQ(user().WalletEntity.GetTotalCoin().ToString(), "0");
    EXPECT_EQ(user().AccountEntity.MidProperty().Value(), "");
    EXPECT_EQ(user().AccountEntity.Mid(), profile->mid());
}

TEST_F(UserModelRoadTest, TwoSignInsLeaveOneSubscriptionFromTheProfileToTheAccount) {
    ASSERT_EQ(SignInSeeded().first, pb::SignInResponse::SUCCESS);
    auto* first = user().ProfileEntity.MyselfClientUser();
    ASSERT_EQ(SignInSeeded().first, pb::SignInResponse::SUCCESS);
    // The first sign-in's profile no longer writes the account; the second's does.
    first = nullptr;
    user().ProfileEntity.MyselfClientUser()->BasicModel().id.SetValue("renamed");
    EXPECT_EQ(prefs().GetString(LocalSaveKey::UserId), "renamed");
    EXPECT_EQ(user().AccountEntity.UserId(), "renamed");
    user().ProfileEntity.MyselfClientUser()->BasicModel().name.SetValue("New name");
    EXPECT_EQ(prefs().GetString(LocalSaveKey::UserName), "New name");
    (void)first;
}

TEST_F(UserModelRoadTest, TwoSignInsLeaveOneSubscriptionToTheActivityStream) {
    ASSERT_EQ(SignInFull().first, pb::SignInResponse::SUCCESS);
    ASSERT_EQ(SignInFull().first, pb::SignInResponse::SUCCESS);
    // The quick restarts of two sign-ins run into the client's limit: the stream comes back after
    // its reconnect delay.
    RunUntil([&] { return server->notifyStreams().OpenCount() == 1 && user().ActivityClient().HasStream(); }, 1500);
    RunFor(5);

    // Each delivery of the summary to the model shows as one change to it: the test empties the
    // counts again as soon as they arrive.
    int deliveries = 0;
    auto& activity = user().ActivityEntity;
    auto sub = activity.SummaryProperty().Subscribe([&](const Tamsine::User::ActivitySummary& summary) {
        if (summary.NewCommentCount != 4) return;
        ++deliveries;
        activity.Clear();
    });
    pb::NotifySummary summary;
    summary.mutable_activity_details()->set_comment(4);
    server->notifyStreams().SendSummary(summary);
    RunUntil([&] { return deliveries > 0; });
    RunFor(5);
    EXPECT_EQ(deliveries, 1);
    sub.Dispose();
}

TEST_F(UserModelRoadTest, APushTokenIsStoredOnlyOnceTheServerTookItAndTheSignInResendsIt) {
    // Before sign-in the server refuses the call: nothing is stored.
    user().UpdateFcmToken("tok-0");
    RunUntil([&] { return FcmCalls() == 1; });
    RunFor(5);
    EXPECT_EQ(prefs().GetString(LocalSaveKey::FcmToken), "");
    EXPECT_EQ(user().FcmToken(), "tok-0");

    // The sign-in sends the held token again, and this time it is stored.
    ASSERT_EQ(SignInSeeded().first, pb::SignInResponse::SUCCESS);
    RunUntil([&] { return prefs().GetString(LocalSaveKey::FcmToken) == "tok-0"; });
    EXPECT_EQ(server->auth().FcmTokens(), (std::vector<std::string>{"tok-0"}));

    // The stored token and an empty one send nothing; a new one is sent and stored.
    const auto calls = FcmCalls();
    user().UpdateFcmToken("tok-0");
    user().UpdateFcmToken("");
    RunFor(10);
    EXPECT_EQ(FcmCalls(), calls);
    user().UpdateFcmToken("tok-1");
    RunUntil([&] { return prefs().GetString(LocalSaveKey::FcmToken) == "tok-1"; });
    EXPECT_EQ(FcmCalls(), calls + 1);

    // A failure is silent and keeps the last stored token.
    server->rpcScript().Enqueue(fcmPath, LocalServer::RpcOutcome{grpc::StatusCode::INVALID_ARGUMENT, "no"});
    user().UpdateFcmToken("tok-2");
    RunUntil([&] { return FcmCalls() == calls + 2; });
    RunFor(10);
    EXPECT_EQ(prefs().GetString(LocalSaveKey::FcmToken), "tok-1");
    EXPECT_EQ(user().FcmToken(), "tok-2");
}

TEST_F(UserModelRoadTest, ARefusalOrAnAnswerWithoutProfileLeavesTheModelsAsTheyWere) {
    ASSERT_EQ(SignInSeeded().first, pb::SignInResponse::SUCCESS);
    user().WalletEntity.UpdateCoin("10", "0");
    const auto* own = user().Profile()->MyselfClientUserModel();
    auth().UpdateUid("nobody");
    EXPECT_EQ(Await(user().SignInAsync(Args())),
              (Tamsine::User::UserModel::SignInResult{pb::SignInResponse::NOT_FOUND, 0}));
    EXPECT_EQ(user().Profile()->MyselfClientUserModel(), own);
    EXPECT_EQ(user().WalletEntity.GetTotalCoin().ToString(), "10");

    // A success without a profile is no answer at all.
    LocalServer::ApplySeedText(*server, R"({"accounts": [{"uid": "no-profile", "signin": {
        "wallet": {"primary_paid_coin": "99"}, "wish_list": ["w"]}}]})");
    auth().UpdateUid("no-profile");
    EXPECT_EQ(Await(user().SignInAsync(Args())), (Tamsine::User::UserModel::SignInResult{pb::SignInResponse::NONE, 0}));
    EXPECT_EQ(user().Profile()->MyselfClientUserModel(), own);
    EXPECT_EQ(user().WalletEntity.GetTotalCoin().ToString(), "10");
    EXPECT_FALSE(user().WishEntity.ExistWish().Value());
}

TEST_F(UserModelRoadTest, TheLanguageIsAnAvailableOneAndJapaneseAfterSignIn) {
    prefs().SetString(LocalSaveKey::Language, "xx");
    user().UpdateLanguageCode();
    const std::string chosen = prefs().GetString(LocalSaveKey::Language);
    EXPECT_NE(chosen, "xx");
    EXPECT_FALSE(chosen.empty());
    ASSERT_EQ(SignInSeeded().first, pb::SignInResponse::SUCCESS);
    EXPECT_EQ(prefs().GetString(LocalSaveKey::Language), "ja");
    user().UpdateLanguageCode();
    EXPECT_EQ(prefs().GetString(LocalSaveKey::Language), "ja");
}

TEST_F(UserModelRoadTest, UserDeleteKeepsOnlyThePushTokenAndTellsTheApp) {
    ASSERT_EQ(SignInSeeded().first, pb::SignInResponse::SUCCESS);
    prefs().SetString(LocalSaveKey::FcmToken, "push-token");
    const std::string key = prefs().UserKey();
    std::vector<std::string> events;
    auto& broker = Engine::Rx::MessageBroker::Default();
    Engine::CompositeDisposable subs;
    subs.Add(broker.Receive<Tamsine::Login::Model::DeleteUserEvent>().Subscribe(
        [&](const Tamsine::Login::Model::DeleteUserEvent&) { events.push_back("delete"); }));
    subs.Add(broker.Receive<Tamsine::Login::Model::ChangeUserEvent>().Subscribe(
        [&](const Tamsine::Login::Model::ChangeUserEvent& e) { events.push_back("change " + e.UserKey); }));
    user().UserDelete();
    EXPECT_EQ(events, (std::vector<std::string>{"delete", "change " + key}));
    EXPECT_EQ(prefs().UserKey(), key);
    EXPECT_EQ(prefs().GetString(LocalSaveKey::FcmToken), "push-token");
    EXPECT_EQ(prefs().GetString(LocalSaveKey::Mid), "");
    EXPECT_EQ(prefs().GetString(LocalSaveKey::UserId), "");
    EXPECT_FALSE(prefs().GetString(LocalSaveKey::Language).empty());
    EXPECT_EQ(user().Profile()->MyselfClientUserModel(), nullptr);
}

}  // namespace
}  // namespace UserModelRoadTests
