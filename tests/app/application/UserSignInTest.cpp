/*
 * Drives sign-up, sign-in, token refresh, linking and unlinking through auth() and user(), and
 * checks both what the client keeps and what the server received. Most cases first set the stored
 * uid and login token, because those two and the pending token decide whether a guest sign-in, a
 * social one or none is sent. They then await a call and compare its result, the stored entries
 * and the recorded requests. Refusals and broken answers are arranged on the server before the
 * call they should hit, as a scripted error, a queued result, a daily limit or dropped tokens, so
 * that order has to stay.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SignInFixture.h"
#include "app/config/ServerConfiguration.h"
#include "app/user/UserModel.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/core/Settings.h"
#include "engine/platform/ClientPackage.h"
#include "engine/platform/GoogleSignIn.h"
#include "engine/platform/IdentityProvider.h"
#include "engine/rx/Disposable.h"
#include "framework/net/RequestArgs.h"
#include "localserver/AccountStore.h"
#include "localserver/ActivityNotifyServiceHandler.h"
#include "localserver/AuthServiceHandler.h"
#include "localserver/RpcStatus.h"
#include "localserver/Server.h"
#include "proto/auth.pb.h"

namespace UserSignInTests {

class UserSignInTest : public SignInFixture {};

// One non-empty entry of the three is enough to count as an account. The rows set at most one
// entry each, so a check that ignored one of them would fail on that entry's own row.
TEST_F(UserSignInTest, HasAccountCountsAUidAStoredTokenOrAPendingToken) {
    struct Case {
        const char* name;
        std::string uid, jwt;
        // An absent pending token and an empty one are different values here, yet both must count
        // as no account.
        std::optional<std::string> temp;
        bool has;
    };
    const std::vector<Case> cases = {
        {"nothing", "", "", std::nullopt, false},
        {"an empty pending token", "", "", std::string(), false},
        {"a pending token only", "", "", std::string("t"), true},
        {"a uid", "u", "", std::nullopt, true},
        {"a stored token", "", "j", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three entries are written in every round, so no row depends on what the row before
        // it left behind.
        auth().UpdateUid(c.uid);
        auth().UpdateLoginToken(c.jwt);
        auth().SetTempToken(c.temp);
        EXPECT_EQ(auth().HasAccount(), c.has);
        // The user model has to give the same answer as the auth layer for the same stored state.
        EXPECT_EQ(user().HasAccount(), c.has);
    }
    // Nothing is not a value: the entries stay.
    auth().UpdateUid("kept");
    auth().UpdateUid(std::nullopt);
    EXPECT_EQ(auth().Uid(), "kept");
}

TEST_F(UserSignInTest, SignUpStoresTheNewGuestAndCountsTheDay) {
    // A leftover provider token is planted first, so that the empty login token checked after the
    // sign-up has something to prove.
    prefs().SetString(LocalSaveKey::JwtToken, "old provider token");
    const auto made = Await(auth().SignUpAsync(Args()));
    EXPECT_TRUE(made.Success);
    EXPECT_EQ(made.Result, pb::SignUpResponse::SUCCESS);
    // The count in the answer includes the account just made: none before the call, 1 after it.
    EXPECT_EQ(made.TodayCreateCount, 1);
    EXPECT_EQ(made.LimitCreateCount, LocalServer::AccountStore::DefaultDailyCreateLimit);
    EXPECT_FALSE(made.IsServiceClosed);
    EXPECT_TRUE(server->accounts().Exists(auth().Uid()));
    EXPECT_EQ(auth().LoginToken(), "");

    // At the limit nothing is stored.
    server->accounts().SetDailyCreateLimit(1);
    // One account already counts against the new limit of 1, so the next attempt is refused with
    // the count still at 1. The uid saved here has to survive that refusal.
    const std::string uid = auth().Uid();
    const auto refused = Await(auth().SignUpAsync(Args()));
    EXPECT_FALSE(refused.Success);
    EXPECT_EQ(refused.Result, pb::SignUpResponse::DEVICE_INSTALL_LIMITED);
    EXPECT_EQ(refused.TodayCreateCount, 1);
    EXPECT_EQ(refused.LimitCreateCount, 1);
    EXPECT_EQ(auth().Uid(), uid);
}

// Both rounds fail with the same gRPC status, INTERNAL, and differ only in the error id. So it is
// the id that decides whether the failure is reported as a closed service.
TEST_F(UserSignInTest, AFailedSignUpIsServiceClosedOnlyForTheUnknownErrorCode) {
    struct Case {
        const char* id;
        bool closed;
    };
    for (const Case c : {Case{"grpc_unknown_err", true}, Case{"some_other_error", false}}) {
        SCOPED_TRACE(c.id);
        // The outcome is queued before the call and replaces the server's own answer to this one
        // sign-up.
        server->rpcScript().Enqueue(signUpPath, LocalServer::ErrorOutcome(grpc::StatusCode::INTERNAL, c.id, "no"));
        // These calls are meant to fail, so they carry the Ignore rule for error notification in
        // place of the usual Args().
        const auto args = std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::ErrorNotifyRule::Ignore);
        const auto failed = Await(auth().SignUpAsync(args));
        EXPECT_FALSE(failed.Success);
        // No sign-up answer arrived, so the result is NONE and the limit is -1 instead of a number
        // given by the server.
        EXPECT_EQ(failed.Result, pb::SignUpResponse::NONE);
        EXPECT_EQ(failed.LimitCreateCount, -1);
        EXPECT_EQ(failed.IsServiceClosed, c.closed);
        EXPECT_EQ(auth().Uid(), "");
    }
}

TEST_F(UserSignInTest, AGuestSignInSendsTheUidAndInstallsTheTokens) {
    ASSERT_TRUE(server->SeedGuest("guest-uid"));
    auth().UpdateUid("guest-uid");
    std::vector<std::string> installed;
    Engine::CompositeDisposable subscriptions;
    // Each access token the auth layer publishes is recorded by its text. The subscription stays
    // in the composite for the whole test, so the later refresh is recorded too.
    subscriptions.Add(auth().UpdateAccessTokenObs().Subscribe([&](const pb::AccessToken& t) { installed.push_back(t.token()); }));

    const auto [response, code] = Await(auth().SignInAsync(Args()));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->result(), pb::SignInResponse::SUCCESS);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(installed.size(), 1u);
    // The published token has to be the one from this very response.
    EXPECT_EQ(installed[0], response->access_token().token());
    const auto sent = SignInsSent();
    ASSERT_EQ(sent.size(), 1u);
    // A guest is identified by the uid alone, so the provider token field goes out empty. In a
    // social sign-in it is the other way round: the token is filled and the uid is empty.
    EXPECT_EQ(sent[0].uid(), "guest-uid");
    EXPECT_EQ(sent[0].idaas_token(), "");
    EXPECT_EQ(sent[0].sign_in_type(), pb::SignInType::GUEST);
    EXPECT_EQ(sent[0].app_id(), 300005);
    EXPECT_FALSE(sent[0].device_id().empty());

    // The installed token opens authenticated calls, and the kept refresh token renews it.
    EXPECT_NO_THROW(Await(user().InventoryEntity.LoadAsync()));
    // A refresh publishes its new token through the same observable as the sign-in, which takes
    // the recorded count from 1 to 2.
    EXPECT_TRUE(Await(auth().RefreshTokenAsync()));
    EXPECT_EQ(installed.size(), 2u);
}

TEST_F(UserSignInTest, SignInWithoutAnythingToSendMakesNoCall) {
    struct Case {
        const char* name;
        std::string uid, jwt;
        // Separates the two cases that give no response: 0 when there is no account at all, -1
        // when a token is stored but no provider user stands behind it. The second row also has a
        // uid, so a stored token is not quietly passed over in favour of a guest sign-in.
        int code;
    };
    // A stored provider token without a signed-in provider user asks the user to sign in again.
    for (const Case& c : {Case{"no account", "", "", 0}, Case{"a stored token, no provider user", "u", "j", -1}}) {
        SCOPED_TRACE(c.name);
        auth().UpdateUid(c.uid);
        auth().UpdateLoginToken(c.jwt);
        const auto [response, code] = Await(auth().SignInAsync(Args()));
        EXPECT_FALSE(response);
        EXPECT_EQ(code, c.code);
    }
    // Neither case reached the server; both were decided on the client.
    EXPECT_TRUE(SignInsSent().empty());
}

// A refusal by the server is still a response: it is present and carries NOT_FOUND, and the code
// stays 0. No sign-in has succeeded in this test, so the refresh at the end has to fail as well.
TEST_F(UserSignInTest, AnUnknownGuestIsNotFound) {
    auth().UpdateUid("nobody");
    const auto [response, code] = Await(auth().SignInAsync(Args()));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->result(), pb::SignInResponse::NOT_FOUND);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(Await(auth().RefreshTokenAsync()));
}

TEST_F(UserSignInTest, ALinkedProviderUserSignsInSociallyWithARenewedToken) {
    LinkedGoogleGuest();
    EXPECT_FALSE(auth().LoginToken().empty());
    // Starting point for the social path: a login token is stored and the provider user is signed
    // in. With the token alone, the sign-in would end with code -1 and send nothing.
    EXPECT_EQ(auth().GetSignInStatus(), SignInStatus::Google);

    const auto [response, code] = Await(auth().SignInAsync(Args()));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->result(), pb::SignInResponse::SUCCESS);
    const auto sent = SignInsSent();
    ASSERT_FALSE(sent.empty());
    // Only the last request is examined, so sign-ins sent earlier would not disturb the check. The
    // uid must be empty because the provider token identifies the user here.
    EXPECT_EQ(sent.back().uid(), "");
    EXPECT_EQ(sent.back().sign_in_type(), pb::SignInType::SOCIAL);
    EXPECT_FALSE(sent.back().idaas_token().empty());
    // The token that was sent must also be the one kept. If the client renewed it for the call but
    // stored the old one, these two would differ.
    EXPECT_EQ(auth().LoginToken(), sent.back().idaas_token());
}

// Follows a pending token through its whole life: SignInGoogle creates it, the next SignInAsync
// uses it up, and a stored login token is there afterwards.
TEST_F(UserSignInTest, AnExplicitProviderSignInServesTheNextSignInOnly) {
    LinkedGoogleGuest();
    // After these three calls there is no provider user, login token or uid, so the pending token
    // is the only thing that can make HasAccount true further down. The account linked on the
    // server remains, which is why the later sign-in can succeed.
    auth().SignOutProvider();
    auth().UpdateLoginToken(std::string());
    auth().UpdateUid(std::string());

    EXPECT_TRUE(Await(user().SignInGoogle()));
    ASSERT_TRUE(auth().TempToken());
    EXPECT_TRUE(auth().HasAccount());
    const auto [result, code] = Await(user().SignInAsync(Args()));
    EXPECT_EQ(result, pb::SignInResponse::SUCCESS);
    // An absent token and an empty one both count as used up, so the check accepts either.
    EXPECT_FALSE(auth().TempToken() && !auth().TempToken()->empty());
    EXPECT_FALSE(auth().LoginToken().empty());
}

TEST_F(UserSignInTest, ASocialSignInOfAnUnknownProviderUserForgetsTheToken) {
    // This account has a uid but no link to a provider user. It is what the second sign-in falls
    // back on.
    const auto uid = SignedUpGuest();
    ASSERT_TRUE(Await(user().SignInGoogle()));  // a provider user no account knows
    const auto [result, code] = Await(user().SignInAsync(Args()));
    EXPECT_EQ(result, pb::SignInResponse::NOT_FOUND);
    EXPECT_EQ(code, 0);
    // The token and the provider status both have to be gone after the refusal. Otherwise the next
    // sign-in would not go out as a guest with the stored uid.
    EXPECT_EQ(auth().LoginToken(), "");
    EXPECT_EQ(auth().GetSignInStatus(), SignInStatus::None);

    // The stored uid signs in as a guest next.
    EXPECT_EQ(Await(user().SignInAsync(Args())).first, pb::SignInResponse::SUCCESS);
    EXPECT_EQ(SignInsSent().back().sign_in_type(), pb::SignInType::GUEST);
    EXPECT_EQ(SignInsSent().back().uid(), uid);
}

TEST_F(UserSignInTest, ARefusedLinkIsUndoneOnTheProviderSide) {
    // Google account "taken" belongs to the first server account.
    Engine::Platform::GoogleSignIn::SetAnswer(Engine::Platform::GoogleSignInAnswer{Engine::Platform::GoogleSignInAnswer::Kind::Account, "taken", 0});
    // The first account takes the provider user. Signing out and clearing the token afterwards
    // removes only the client's side, so the server still holds the link and will refuse a second
    // one.
    LinkedGoogleGuest();
    auth().SignOutProvider();
    auth().UpdateLoginToken(std::string());

    // A second account, with no provider user: the fresh provider sign-in is signed out again.
    SignedUpGuest();
    // The link attempt has to sign in at the provider before the server can refuse it. Status None
    // and an empty login token show that this half-finished sign-in does not stay behind on the
    // second account.
    EXPECT_EQ(Await(user().LinkGoogle()), pb::LinkResponse::ALREADY_LINK);
    EXPECT_EQ(user().GetLoginStatus(), SignInStatus::None);
    EXPECT_EQ(auth().LoginToken(), "");
}

TEST_F(UserSignInTest, ASuccessfulSignInFillsTheMidAndTheOwnAvatarsAndStartsTheActivityStream) {
    ASSERT_TRUE(server->SeedGuest("seeded"));
    auth().UpdateUid("seeded");
    // The expected values are copied from the server's store, so the checks below compare the
    // client with what the server really holds for this account.
    const auto profile = *server->accounts().Profile("seeded");

    const auto [result, code] = Await(user().SignInAsync(Args()));
    ASSERT_EQ(result, pb::SignInResponse::SUCCESS);
    // The mid has to arrive in three places: the plain getter, the observable property and the
    // saved preferences.
    EXPECT_EQ(user().AccountEntity.Mid(), profile.mid());
    EXPECT_EQ(user().AccountEntity.MidProperty().Value(), profile.mid());
    EXPECT_EQ(prefs().GetString(LocalSaveKey::Mid), profile.mid());
    EXPECT_EQ(user().AccountEntity.LangProperty().Value(), "ja");

    const auto avatars = user().ProfileEntity.OwnAvatars();
    ASSERT_EQ(avatars.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Avatars and their equipped items are compared index by index, so a change of order on
        // the client fails as well as a missing entry.
        const auto& wire = profile.avatars(i);
        EXPECT_EQ(avatars[i]->AvatarId(), wire.avatar_id());
        EXPECT_EQ(avatars[i]->ThumbUrl().Value(), wire.thumb_url());
        ASSERT_EQ(avatars[i]->FashionInfo().EquippedItems().Count(), wire.fashion_list_size());
        for (int k = 0; k < wire.fashion_list_size(); ++k)
            EXPECT_EQ(avatars[i]->FashionInfo().EquippedItems()[k].id(), wire.fashion_list(k).id());
    }
    // The stream opens some time after the sign-in has returned, so the loop keeps running the
    // clock until the server sees it, for at most 200 steps. Checking at once could still find 0
    // streams.
    for (int i = 0; i < 200 && server->notifyStreams().OpenCount() == 0; ++i) RunFor(1);
    EXPECT_EQ(server->notifyStreams().OpenCount(), 1u);

    // SetThumbUrl ignores an empty address.
    avatars[1]->SetThumbUrl("");
    EXPECT_EQ(avatars[1]->ThumbUrl().Value(), "");
    avatars[1]->SetThumbUrl("http://x/file/1");
    EXPECT_EQ(avatars[1]->ThumbUrl().Value(), "http://x/file/1");
}

// A successful sign-in comes first so that there is state to lose: the three avatars it loaded
// must still be there after the next uid is refused.
TEST_F(UserSignInTest, ARefusedSignInLeavesTheUserAsItWasAndSignUpIsToldOnce) {
    ASSERT_TRUE(server->SeedGuest("seeded"));
    auth().UpdateUid("seeded");
    ASSERT_EQ(Await(user().SignInAsync(Args())).first, pb::SignInResponse::SUCCESS);
    auth().UpdateUid("nobody");
    EXPECT_EQ(Await(user().SignInAsync(Args())), (Tamsine::User::UserModel::SignInResult{pb::SignInResponse::NOT_FOUND, 0}));
    EXPECT_EQ(user().ProfileEntity.OwnAvatars().size(), 3u);

    int signUps = 0;
    Engine::CompositeDisposable subscriptions;
    // Counts the notifications of new accounts. Seeding an account does not use up the daily
    // limit, so with a limit of 1 the first sign-up succeeds and the second is refused, and only
    // the first may be announced.
    subscriptions.Add(user().SignUpObs().Subscribe([&](Engine::Rx::Unit) { ++signUps; }));
    server->accounts().SetDailyCreateLimit(1);
    EXPECT_TRUE(Await(user().SignUpAsync(Args())).Success);
    EXPECT_FALSE(Await(user().SignUpAsync(Args())).Success);
    EXPECT_EQ(signUps, 1);
}

}  // namespace UserSignInTests

namespace UserSignInTests {

TEST_F(UserSignInTest, UnlinkingTellsTheServerOnlyAfterTheProviderAgreed) {
    const auto uid = LinkedGoogleGuest();
    const std::string unlinkPath = "/pb.AuthService/Unlink";
    // The provider's answer comes back as it is; the server hears of it only with notifyAp.
    const auto quiet = Await(auth().UnLinkAppleAsync(false, true));
    // This guest is linked to Google and not to Apple, so the provider side does not report
    // success, and no Unlink request may have been recorded.
    EXPECT_NE(quiet, Tamsine::Auth::AuthManager::UnLinkResultType::Success);
    EXPECT_TRUE(server->rpcScript().CallsOf(unlinkPath).empty());

    const auto result = Await(auth().UnLinkGoogleAsync(true, true));
    // A forced unlink of the one provider goes through, and the server hears of it.
    ASSERT_EQ(result, Tamsine::Auth::AuthManager::UnLinkResultType::Success);
    ASSERT_EQ(server->rpcScript().CallsOf(unlinkPath).size(), 1u);
    // The recorded request is held through a base type. The cast gives null if another message was
    // sent to this path, so the pointer is asserted before it is read.
    const auto* request =
        dynamic_cast<const pb::UnlinkRequest*>(server->rpcScript().CallsOf(unlinkPath)[0].request.get());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->platform(), pb::PlatformType::GOOGLE);
    EXPECT_EQ(user().GetLoginStatus(), SignInStatus::None);
    // Apple was never linked on the server.
    EXPECT_FALSE(Await(auth().UnLinkServerAsync(pb::PlatformType::APPLE)));
    // Unlinking removes the provider and leaves the account itself: the uid is still the one from
    // the start.
    EXPECT_EQ(auth().Uid(), uid);
}

TEST_F(UserSignInTest, OnlyAnAnswerThatGivesAnAccountReplacesTheStoredOne) {
    struct Case {
        const char* name;
        // Held as an int so that the table can carry 9, which the client has no name for. Such a
        // value has to come through unchanged and count as a failure.
        int result;
        bool success;
        bool closed;
        // True where the uid must be replaced by the server's and the login token cleared. The two
        // entries change together or not at all.
        bool stores;
    };
    const std::vector<Case> cases = {
        {"already registered", pb::SignUpResponse::ALREADY_REGISTERED, true, false, true},
        {"client update required", pb::SignUpResponse::CLIENT_UPDATE_REQUIRED, false, false, false},
        {"device suspended", pb::SignUpResponse::DEVICE_SUSPENDED, false, false, false},
        {"service closed", pb::SignUpResponse::SERVICE_CLOSED, false, true, false},
        {"none", pb::SignUpResponse::NONE, false, false, false},
        {"a result this client does not know", 9, false, false, false},
    };
    // The device made one account today; a later answer of ALREADY_REGISTERED names it.
    ASSERT_TRUE(Await(auth().SignUpAsync(Args())).Success);
    const std::string made = auth().Uid();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both entries are reset to marker texts in every round, because the row that stores an
        // account overwrites them.
        auth().UpdateUid(std::string("stored uid"));
        auth().UpdateLoginToken(std::string("stored provider token"));
        server->auth().EnqueueResult("SignUp", c.result);
        const auto answer = Await(auth().SignUpAsync(Args()));
        EXPECT_EQ(answer.Success, c.success);
        EXPECT_EQ(static_cast<int>(answer.Result), c.result);
        // The one account made before the loop is the whole count. The queued answers create
        // nothing, and even a refusal has to report the count and the limit.
        EXPECT_EQ(answer.TodayCreateCount, 1);
        EXPECT_EQ(answer.LimitCreateCount, LocalServer::AccountStore::DefaultDailyCreateLimit);
        // Here the closed service comes from the SERVICE_CLOSED result; a call that fails outright
        // reaches the same flag through its error id.
        EXPECT_EQ(answer.IsServiceClosed, c.closed);
        EXPECT_EQ(auth().Uid(), c.stores ? made : "stored uid");
        EXPECT_EQ(auth().LoginToken(), c.stores ? "" : "stored provider token");
    }
}

TEST_F(UserSignInTest, ASuccessWithoutTokensIsAFailedCall) {
    ASSERT_TRUE(server->SeedGuest("tokenless"));
    auth().UpdateUid("tokenless");
    auth().UpdateLoginToken(std::string());
    std::vector<std::string> installed;
    std::vector<pb::RefreshAccessTokenResponse::ResultType> refreshes;
    Engine::CompositeDisposable subscriptions;
    subscriptions.Add(auth().UpdateAccessTokenObs().Subscribe([&](const pb::AccessToken& t) { installed.push_back(t.token()); }));
    // Refresh results have their own observable, so a failed refresh can be heard even though it
    // publishes no token.
    subscriptions.Add(auth().RefreshAccessTokenObs().Subscribe(
        [&](pb::RefreshAccessTokenResponse::ResultType result) { refreshes.push_back(result); }));

    server->auth().DropNextTokens("SignIn");
    const auto [response, code] = Await(auth().SignInAsync(Args()));
    // The code is 0 although the sign-in failed, so callers have to look at the response and not
    // at the code alone.
    EXPECT_FALSE(response);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(installed.empty());
    EXPECT_EQ(auth().Uid(), "tokenless");

    // A whole sign-in, then a refresh answered SUCCESS without a token: heard as FAILED.
    ASSERT_TRUE(Await(auth().SignInAsync(Args())).first);
    // The drop applied to a single answer, so this second sign-in brought its tokens and the first
    // one is now recorded.
    ASSERT_EQ(installed.size(), 1u);
    server->auth().DropNextTokens("RefreshAccessToken");
    EXPECT_FALSE(Await(auth().RefreshTokenAsync()));
    EXPECT_EQ(refreshes, (std::vector<pb::RefreshAccessTokenResponse::ResultType>{pb::RefreshAccessTokenResponse::FAILED}));
    EXPECT_EQ(installed.size(), 1u);
    // The kept refresh token is good: the next refresh succeeds.
    EXPECT_TRUE(Await(auth().RefreshTokenAsync()));
    // The failed refresh must not throw away the refresh token from the sign-in, or this second
    // attempt would have nothing to send.
    EXPECT_EQ(refreshes.back(), pb::RefreshAccessTokenResponse::SUCCESS);
    EXPECT_EQ(installed.size(), 2u);
}

}  // namespace UserSignInTests
