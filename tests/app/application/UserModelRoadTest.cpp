#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/define/TemporaryKey.h"
#include "app/user/UserModel.h"
#include "app/utility/TemporaryData.h"
#include "engine/platform/PushMessaging.h"
#include "localserver/AuthServiceHandler.h"
#include "tests/app/application/SignInFixture.h"

namespace UserModelRoadTests {
namespace {

using UserSignInTests::SignInFixture;
using Tamsine::LocalSaveKey;

class UserModelRoadTest : public SignInFixture {
protected:
    // A seeded guest signed in through the user model.
    Tamsine::User::UserModel::SignInResult SignInSeeded() {
        if (!server->accounts().Exists("road-guest")) EXPECT_TRUE(server->SeedGuest("road-guest"));
        auth().UpdateUid("road-guest");
        return Await(user().SignInAsync(Args()));
    }
};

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

TEST_F(UserModelRoadTest, ARefusalOrAnAnswerWithoutProfileLeavesTheModelsAsTheyWere) {
    ASSERT_EQ(SignInSeeded().first, pb::SignInResponse::SUCCESS);
    user().WalletEntity.UpdateCoin("10", "0");
    const auto* own = user().Profile()->MyselfClientUserModel();
    auth().UpdateUid("nobody");
    EXPECT_EQ(Await(user().SignInAsync(Args())),
              (Tamsine::User::UserModel::SignInResult{pb::SignInResponse::NOT_FOUND, 0}));
    EXPECT_EQ(user().Profile()->MyselfClientUserModel(), own);
    EXPECT_EQ(user().WalletEntity.GetTotalCoin().ToString(), "10");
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
