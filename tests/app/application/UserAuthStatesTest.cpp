#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SignInFixture.h"
#include "app/network/proto/MessageDump.h"
#include "app/utility/device/DeviceIdWrapper.h"
#include "app/utility/time/TimeUtility.h"
#include "app/user/UserModel.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"
#include "engine/rx/Disposable.h"
#include "framework/net/AuthServiceRpcClient.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "localserver/AccountStore.h"
#include "localserver/AuthServiceHandler.h"
#include "localserver/RpcStatus.h"
#include "localserver/Server.h"
#include "proto/auth.pb.h"

namespace UserAuthStatesTests {

using UserSignInTests::SignInFixture;
using Tamsine::LocalSaveKey;
using RefreshResult = pb::RefreshAccessTokenResponse::ResultType;

const std::string refreshPath = "/pb.AuthService/RefreshAccessToken";
const std::string wakeupPath = "/pb.AuthService/Wakeup";

// Sets an environment variable for the scope and puts the old value back.
class ScopedEnvironmentOfAuthStates {
public:
    ScopedEnvironmentOfAuthStates(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironmentOfAuthStates() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class UserAuthStatesTest : public SignInFixture {
protected:
    std::shared_ptr<Brivel::Net::GrpcClient> Core() { return op->NetworkEntity().GetClientEntity(); }
    // Like Await, but each frame first waits for the answers in flight, so that game time moves
    // only as far as the work needs frames.
    template <class T>
    T AwaitPatiently(Engine::Task<T> task) {
        for (int i = 0; i < 2000 && !task.IsCompleted(); ++i) {
            clock.PumpUntil([&] { return task.IsCompleted(); }, 0.2);
            if (!task.IsCompleted()) Frames();
        }
        EXPECT_TRUE(task.IsCompleted()) << "no result in time";
        return task.Result();
    }
    std::size_t CallsOf(const std::string& path) { return server->rpcScript().CallsOf(path).size(); }
    // Starts `count` wake-up calls at once and waits for all of them; the number that succeeded.
    int WakeUps(int count) {
        auto args = std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::AllowDuplicate,
                                                                     Brivel::Net::ErrorNotifyRule::Ignore);
        std::vector<Engine::Task<Brivel::Net::RpcResult<pb::WakeupResponse>>> calls;
        for (int i = 0; i < count; ++i) calls.push_back(Core()->AuthService().WakeupAsync(pb::WakeupRequest(), args));
        int succeeded = 0;
        for (auto& call : calls) succeeded += AwaitPatiently(std::move(call)).HasError() ? 0 : 1;
        return succeeded;
    }
};

TEST_F(UserAuthStatesTest, TheRegionComesFromTheSettingElseTheLocaleElseJapan) {
    struct Case {
        const char* name;
        const char* setting;
        const char* lcAll;
        const char* lang;
        const char* region;
    };
    const std::vector<Case> cases = {
        {"the setting, upper-cased", "us", "fr_FR.UTF-8", nullptr, "US"},
        {"a setting that is no region", "USA", nullptr, "fr_FR.UTF-8", "FR"},
        {"LC_ALL before LANG", nullptr, "de_AT", "fr_FR", "AT"},
        {"a locale without a region", nullptr, nullptr, "C.UTF-8", "JP"},
        {"a region of digits", nullptr, nullptr, "es_419.UTF-8", "JP"},
        {"nothing", nullptr, nullptr, nullptr, "JP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironmentOfAuthStates setting("PLUMETTA_REGION", c.setting);
        ScopedEnvironmentOfAuthStates lcAll("LC_ALL", c.lcAll);
        ScopedEnvironmentOfAuthStates messages("LC_MESSAGES", nullptr);
        ScopedEnvironmentOfAuthStates lang("LANG", c.lang);
        EXPECT_EQ(Tamsine::User::UserAuth::DeviceRegionCode(), c.region);
    }

    ScopedEnvironmentOfAuthStates setting("PLUMETTA_REGION", "kr");
    user().AccountEntity.UpdateLanguage("ko");
    ASSERT_TRUE(Await(auth().SignUpAsync(Args())).Success);
    const auto calls = server->rpcScript().CallsOf(UserSignInTests::signUpPath);
    ASSERT_EQ(calls.size(), 1u);
    const auto* sent = dynamic_cast<const pb::SignUpRequest*>(calls[0].request.get());
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->country_code(), "KR");
    EXPECT_EQ(sent->language_code(), "ko");
    EXPECT_EQ(sent->app_id(), 300005);
    EXPECT_FALSE(sent->device_id().empty());
    EXPECT_FALSE(sent->client_version().empty());
}

TEST_F(UserAuthStatesTest, ASignInFillsThePinCountTheTrialFlagAndTheStoredIdAndName) {
    ASSERT_TRUE(server->SeedGuest("facts"));
    server->accounts().SetSignInFacts("facts", 4, true);
    auth().UpdateUid("facts");
    const auto profile = *server->accounts().Profile("facts");
    auto& account = user().AccountEntity;

    ASSERT_EQ(Await(user().SignInAsync(Args())).first, pb::SignInResponse::SUCCESS);
    EXPECT_EQ(account.PostPinCountProperty().Value(), 4);
    EXPECT_TRUE(account.InitialTrialProperty().Value());
    EXPECT_EQ(account.UserId(), profile.player_code());
    EXPECT_EQ(account.UserName(), profile.name());
    EXPECT_EQ(prefs().GetString(LocalSaveKey::UserId), profile.player_code());

    // The next sign-in replaces them; a clear resets the pins and the trial, the stored id stays.
    server->accounts().SetSignInFacts("facts", 0, false);
    ASSERT_EQ(Await(user().SignInAsync(Args())).first, pb::SignInResponse::SUCCESS);
    EXPECT_EQ(account.PostPinCountProperty().Value(), 0);
    EXPECT_FALSE(account.InitialTrialProperty().Value());
    server->accounts().SetSignInFacts("facts", 2, true);
    ASSERT_EQ(Await(user().SignInAsync(Args())).first, pb::SignInResponse::SUCCESS);
    user().Clear();
    EXPECT_EQ(account.PostPinCountProperty().Value(), 0);
    EXPECT_FALSE(account.InitialTrialProperty().Value());
    EXPECT_EQ(account.UserId(), profile.player_code());
}

TEST_F(UserAuthStatesTest, OnlyATokenTenSecondsOrLessFromExpiryIsRefreshedOnceBeforeQueuedCalls) {
    struct Case {
        int lifetime;
        std::size_t refreshes;
    };
    for (const Case c : {Case{9, 1}, Case{10, 1}, Case{11, 0}}) {
        SCOPED_TRACE(c.lifetime);
        ASSERT_TRUE(server->SeedGuest("expiring-" + std::to_string(c.lifetime)));
        auth().UpdateUid("expiring-" + std::to_string(c.lifetime));
        server->accounts().SetTokenLifetime(std::chrono::seconds(c.lifetime));
        // The account half alone: the user model's activity stream would be a call of its own.
        const auto signedIn = AwaitPatiently(auth().SignInAsync(Args())).first;
        ASSERT_EQ(signedIn->result(), pb::SignInResponse::SUCCESS);
        // The client's clock starts at the answer's server time and moved by the frames since.
        const auto left = signedIn->access_token().expire_at() - Tamsine::TimeUtility::GetCurrentUnixTimestampMillis();
        EXPECT_GT(left, c.lifetime * 1000 - 500);
        EXPECT_LE(left, c.lifetime * 1000);
        // The renewed token lasts an hour: later calls need no refresh.
        server->accounts().SetTokenLifetime(std::chrono::seconds(3600));
        const auto before = CallsOf(refreshPath);
        const auto wakeupsBefore = CallsOf(wakeupPath);
        EXPECT_EQ(WakeUps(3), 3);
        EXPECT_EQ(CallsOf(refreshPath) - before, c.refreshes);
        EXPECT_EQ(CallsOf(wakeupPath) - wakeupsBefore, 3u);
        EXPECT_EQ(WakeUps(2), 2);
        EXPECT_EQ(CallsOf(refreshPath) - before, c.refreshes);
    }
}

TEST_F(UserAuthStatesTest, EachRefreshResultIsPublishedAndOnlySuccessInstallsAToken) {
    struct Case {
        const char* name;
        std::function<void(const std::string& uid)> arrange;
        RefreshResult result;
    };
    const std::vector<Case> cases = {
        {"success", [](const std::string&) {}, pb::RefreshAccessTokenResponse::SUCCESS},
        {"signed in elsewhere",
         [this](const std::string& uid) { server->accounts().RenewRefreshToken(uid, "another-device"); },
         pb::RefreshAccessTokenResponse::OTHER_DEVICE_LOGGING_IN},
        {"banned", [this](const std::string& uid) { server->accounts().SetBanned(uid, true); },
         pb::RefreshAccessTokenResponse::ACCOUNT_BANNED},
        {"suspended",
         [this](const std::string&) {
             server->accounts().SetDeviceSuspended(Tamsine::DeviceIdWrapper::DeviceUniqueIdentifier(), true);
         },
         pb::RefreshAccessTokenResponse::DEVICE_SUSPENDED},
        {"an expired refresh token",
         [this](const std::string&) {
             auto* manual = dynamic_cast<LocalServer::ManualServerClock*>(&server->clock());
             ASSERT_TRUE(manual);
             manual->Advance(std::chrono::hours(24 * 31));
         },
         pb::RefreshAccessTokenResponse::INVALID_REFRESH_TOKEN},
        {"scripted", [this](const std::string&) { server->auth().EnqueueResult("RefreshAccessToken", 6); },
         pb::RefreshAccessTokenResponse::CLIENT_UPDATE_REQUIRED},
    };
    std::vector<RefreshResult> published;
    int installed = 0;
    Engine::CompositeDisposable subscriptions;
    subscriptions.Add(auth().RefreshAccessTokenObs().Subscribe([&](RefreshResult r) { published.push_back(r); }));
    subscriptions.Add(auth().UpdateAccessTokenObs().Subscribe([&](const pb::AccessToken&) { ++installed; }));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string uid = "refreshing-" + std::to_string(++n);
        ASSERT_TRUE(server->SeedGuest(uid));
        auth().UpdateUid(uid);
        server->accounts().SetDeviceSuspended(Tamsine::DeviceIdWrapper::DeviceUniqueIdentifier(), false);
        ASSERT_EQ(Await(auth().SignInAsync(Args())).first->result(), pb::SignInResponse::SUCCESS);
        c.arrange(uid);
        published.clear();
        installed = 0;
        const bool ok = c.result == pb::RefreshAccessTokenResponse::SUCCESS;
        EXPECT_EQ(Await(auth().RefreshTokenAsync()), ok);
        EXPECT_EQ(published, std::vector<RefreshResult>{c.result});
        EXPECT_EQ(installed, ok ? 1 : 0);
    }

    // A call that fails publishes nothing; without a uid or a stored token nothing is sent.
    published.clear();
    server->rpcScript().Enqueue(refreshPath, LocalServer::ErrorOutcome(grpc::StatusCode::INTERNAL, "boom", "no"));
    EXPECT_FALSE(Await(auth().RefreshTokenAsync()));
    EXPECT_TRUE(published.empty());
    const auto sent = CallsOf(refreshPath);
    auth().UpdateUid(std::string());
    auth().UpdateLoginToken(std::string());
    EXPECT_FALSE(Await(auth().RefreshTokenAsync()));
    EXPECT_EQ(CallsOf(refreshPath), sent);
    EXPECT_TRUE(published.empty());
}

TEST_F(UserAuthStatesTest, AGuestSignInSignsTheProviderUserOutFirst) {
    const auto uid = LinkedGoogleGuest();
    ASSERT_EQ(auth().GetSignInStatus(), UserSignInTests::SignInStatus::Google);
    auth().UpdateLoginToken(std::string());
    const auto [response, code] = Await(auth().SignInAsync(Args()));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->result(), pb::SignInResponse::SUCCESS);
    EXPECT_EQ(SignInsSent().back().uid(), uid);
    EXPECT_EQ(auth().GetSignInStatus(), UserSignInTests::SignInStatus::None);
    EXPECT_EQ(auth().LoginToken(), "");
}

TEST_F(UserAuthStatesTest, NoCredentialReachesTheLogTheMessageDumpsOrThePreferenceFileInTheClear) {
    std::string logged;
    const auto previous = Engine::Debug::logHandler();
    Engine::Debug::SetLogHandler([&](Engine::LogType type, const std::string& message, const Engine::Object* context) {
        logged += message + "\n";
        if (previous) previous(type, message, context);
    });
    const auto uid = UserSignInTests::SignInFixture::SignedUpGuest();
    ASSERT_EQ(Await(auth().LinkToGoogleAsync()), pb::LinkResponse::SUCCESS);
    const auto [response, code] = Await(auth().SignInAsync(Args()));
    ASSERT_TRUE(response);
    EXPECT_TRUE(Await(auth().RefreshTokenAsync()));
    server->auth().EnqueueResult("Link", pb::LinkResponse::FAILED);
    Await(auth().LinkToAppleAsync());
    Engine::Debug::SetLogHandler(previous);

    const std::vector<std::string> secrets = {uid, auth().LoginToken(), response->access_token().token(),
                                              response->refresh_token().token()};
    std::string dumps = Tamsine::Proto::MessageDump::ToLogString(*response);
    for (const auto& call : server->rpcScript().Calls())
        if (call.request) dumps += Tamsine::Proto::MessageDump::ToLogString(*call.request);
    std::string stored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Engine::Paths::persistentDataPath())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        stored.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    for (const auto& secret : secrets) {
        ASSERT_GE(secret.size(), 8u);
        EXPECT_EQ(logged.find(secret), std::string::npos);
        EXPECT_EQ(dumps.find(secret), std::string::npos);
        EXPECT_EQ(stored.find(secret), std::string::npos);
    }
}

}  // namespace UserAuthStatesTests
