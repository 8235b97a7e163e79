/*
 * Exercises the Google and Apple sign-in replacements, whose dialogs answer from a scripted
 * answer, from a setting, or with a default success. Google results come as tasks that complete
 * when the TestClock advances, while Apple results come as callbacks fired by
 * AppleAuthManager::Update. Successful sign-ins carry identity tokens that StandInTokens can
 * verify. Both plug-ins keep static state, so the tests also check that an engine shutdown clears
 * it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AppleSignIn.h"
#include "engine/platform/GoogleSignIn.h"
#include "engine/platform/StandInTokens.h"

namespace Engine::Platform {
namespace {

// A setting given through the environment for the length of a test.
class ScopedSetting {
public:
    ScopedSetting(const char* name, const char* value) : variable_(Settings::EnvironmentName(name)) {
        setenv(variable_.c_str(), value, 1);
        // Settings must be reloaded after the environment changes for the new value to be seen;
        // the destructor does the same after removing it.
        Settings::Reload();
    }
    ~ScopedSetting() {
        unsetenv(variable_.c_str());
        Settings::Reload();
    }

private:
    std::string variable_;
};

class SignInPluginsTest : public testing::Test {
protected:
    template <class T>
    Task<T> Settle(Task<T> task) {
        // Gives the task at most ten frames, so a task that never finishes fails the check below
        // and does not hang the run. An already completed task costs no frame.
        for (int frame = 0; frame < 10 && !task.IsCompleted(); ++frame) clock.Advance();
        EXPECT_TRUE(task.IsCompleted());
        return task;
    }

    ScopedPaths paths;
    TestClock clock;
};

TEST_F(SignInPluginsTest, GoogleSignsInOnlyOnceConfigured) {
    // Without a configuration the call still returns a task, and the refusal is thrown only when
    // Result is read.
    auto unconfigured = Settle(GoogleSignIn::DefaultInstance().SignIn());
    try {
        unconfigured.Result();
        // Reached only if Result did not throw; without this line a wrongly successful sign-in
        // would pass unnoticed.
        ADD_FAILURE() << "a sign-in before the configuration succeeded";
    } catch (const GoogleSignInException& e) {
        EXPECT_EQ(e.Status(), GoogleSignIn::DeveloperErrorStatus);
    }

    GoogleSignInConfiguration configuration;
    configuration.webClientId = "client";
    GoogleSignIn::SetConfiguration(configuration);
    EXPECT_EQ(GoogleSignIn::Configuration(), configuration);
    auto signIn = GoogleSignIn::DefaultInstance().SignIn();
    EXPECT_FALSE(signIn.IsCompleted());  // the dialog answers a frame later
    const auto user = Settle(std::move(signIn)).Result();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->Email(), GoogleSignIn::DefaultAccount);
    const auto claims = StandInTokens::Verify(user->IdToken());
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->provider, "google");
    EXPECT_EQ(claims->user, GoogleSignIn::DefaultAccount);
    EXPECT_TRUE(GoogleSignIn::DefaultInstance().IsSignedIn());
    GoogleSignIn::DefaultInstance().SignOut();
    EXPECT_FALSE(GoogleSignIn::DefaultInstance().IsSignedIn());
    // Two sign-ins were made but one dialog was counted, so the unconfigured attempt failed before
    // any dialog opened.
    EXPECT_EQ(GoogleSignIn::DialogCount(), 1);
}

TEST_F(SignInPluginsTest, GoogleAnswersFromItsSetting) {
    // An empty configuration is enough: what counts is that one was set, not that it holds a
    // client id.
    GoogleSignIn::SetConfiguration({});
    struct Case {
        const char* setting;
        const char* account;  // null: no user
        int errorStatus;      // 0: no error
    };
    // The setting's text picks the outcome: an address signs that account in, "cancel" gives no
    // user, "error" gives the internal error status, and "error:7" gives status 7.
    const Case cases[] = {
        {"someone@example.com", "someone@example.com", 0},
        {"cancel", nullptr, 0},
        {"error", nullptr, GoogleSignIn::InternalErrorStatus},
        {"error:7", nullptr, 7},
    };
    for (const auto& c : cases) {
        ScopedSetting setting("GoogleSignInAnswer", c.setting);
        auto task = Settle(GoogleSignIn::DefaultInstance().SignIn());
        if (c.errorStatus != 0) {
            // This check catches a task that did not fail; the try block below would pass silently
            // if Result returned.
            EXPECT_TRUE(task.IsFaulted()) << c.setting;
            try {
                task.Result();
            } catch (const GoogleSignInException& e) {
                EXPECT_EQ(e.Status(), c.errorStatus) << c.setting;
            }
        } else if (!c.account) {
            // A cancelled dialog is not an error: the task succeeds and holds a null user.
            EXPECT_EQ(task.Result(), nullptr) << c.setting;
        } else {
            ASSERT_TRUE(task.Result()) << c.setting;
            EXPECT_EQ(task.Result()->Email(), c.account);
        }
    }
    // The test hook takes the setting's place.
    ScopedSetting setting("GoogleSignInAnswer", "cancel");
    GoogleSignIn::SetAnswer(GoogleSignInAnswer{GoogleSignInAnswer::Kind::Account, "hook@example.com", 0});
    EXPECT_EQ(Settle(GoogleSignIn::DefaultInstance().SignIn()).Result()->Email(), "hook@example.com");
}

TEST_F(SignInPluginsTest, TheEngineShutdownForgetsConfigurationAndAnswers) {
    GoogleSignIn::SetConfiguration({});
    GoogleSignIn::SetAnswer(GoogleSignInAnswer{GoogleSignInAnswer::Kind::Cancel, "", 0});
    AppleSignIn::SetPlatformSupported(false);
    // Raises the disconnect count, so the zero checked after the shutdown can only come from a
    // reset.
    GoogleSignIn::DefaultInstance().Disconnect();
    Application::Shutdown();
    EXPECT_FALSE(GoogleSignIn::Configuration());
    EXPECT_EQ(GoogleSignIn::DisconnectCount(), 0);
    EXPECT_TRUE(AppleSignIn::IsPlatformSupported());
}

// The native Apple plug-in, pumped by hand.
struct AppleLoginResult {
    // At most one of the two is expected to be filled. Both being empty means that no callback has
    // run yet.
    std::shared_ptr<ICredential> credential;
    std::optional<AppleError> error;
};

AppleLoginResult LoginOnce(AppleAuthManager& manager, const std::string& nonce) {
    AppleLoginResult result;
    // The callbacks write into a local by reference, which holds only because Update runs them
    // before this function returns. Leaving a login pending here would let a later Update write
    // into a dead object.
    manager.LoginWithAppleId(
        AppleAuthLoginArgs{3, nonce, ""}, [&](std::shared_ptr<ICredential> c) { result.credential = std::move(c); },
        [&](const AppleError& e) { result.error = e; });
    EXPECT_FALSE(result.credential || result.error) << "answered before the pump ran";
    manager.Update();
    return result;
}

TEST_F(SignInPluginsTest, TheNativeAppleDialogAnswersThroughThePump) {
    AppleAuthManager manager(std::make_shared<PayloadDeserializer>());
    const std::string nonce(64, 'a');
    const auto success = LoginOnce(manager, nonce);
    // The callback hands over the general credential interface; the cast gives null if it is not
    // an Apple ID credential, and the next line stops the test there.
    const auto apple = std::dynamic_pointer_cast<AppleIDCredential>(success.credential);
    ASSERT_TRUE(apple);
    EXPECT_EQ(apple->User(), AppleSignIn::DefaultUser);
    const auto claims =
        StandInTokens::Verify(std::string(apple->IdentityToken().begin(), apple->IdentityToken().end()));
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->provider, "apple");
    // The nonce given to the login must come back inside the signed token, which is what ties the
    // token to this request.
    EXPECT_EQ(claims->nonce, nonce);
    EXPECT_EQ(apple->AuthorizationCode().size(), 32u);
    EXPECT_EQ(AppleSignIn::LastNativeNonce(), nonce);

    struct Case {
        AppleSignInAnswer answer;
        int code;
    };
    // A cancel reaches the caller through the error callback too, told apart from a failure by its
    // code: 1001 here against 1004.
    for (const Case& c : {Case{{AppleSignInAnswer::Kind::Cancel, 1001}, 1001}, Case{{AppleSignInAnswer::Kind::Error, 1004}, 1004}}) {
        AppleSignIn::SetAnswer(c.answer);
        const auto failed = LoginOnce(manager, nonce);
        ASSERT_TRUE(failed.error);
        EXPECT_EQ(failed.error->GetAuthorizationErrorCode(), c.code);
        EXPECT_FALSE(failed.error->LocalizedFailureReason().empty());
    }
    // One successful login and two failing ones make three dialogs, so a dialog that ends in an
    // error is counted as well.
    EXPECT_EQ(AppleSignIn::NativeDialogCount(), 3);

    // An unsupported platform reports it and fails every login.
    AppleSignIn::SetAnswer(std::nullopt);
    AppleSignIn::SetPlatformSupported(false);
    EXPECT_FALSE(AppleAuthManager::IsCurrentPlatformSupported());
    EXPECT_TRUE(LoginOnce(manager, nonce).error);
}

TEST_F(SignInPluginsTest, AppleAnswersAndSupportComeFromSettings) {
    struct Case {
        const char* setting;
        AppleSignInAnswer::Kind kind;
        int code;
    };
    // A bare "error" falls back to code 1000 and "error:1004" keeps its own. The code decides the
    // kind, so "error:1001" is reported as a cancel.
    const Case cases[] = {
        {"ok", AppleSignInAnswer::Kind::Success, 0},
        {"cancel", AppleSignInAnswer::Kind::Cancel, 1001},
        {"error", AppleSignInAnswer::Kind::Error, 1000},
        {"error:1004", AppleSignInAnswer::Kind::Error, 1004},
        {"error:1001", AppleSignInAnswer::Kind::Cancel, 1001},
    };
    for (const auto& c : cases) {
        ScopedSetting setting("AppleSignInAnswer", c.setting);
        const auto answer = AppleSignIn::Answer();
        EXPECT_EQ(answer.kind, c.kind) << c.setting;
        EXPECT_EQ(answer.errorCode, c.code) << c.setting;
    }
    EXPECT_TRUE(AppleSignIn::IsPlatformSupported());
    ScopedSetting unsupported("AppleSignInSupported", "false");
    EXPECT_FALSE(AppleSignIn::IsPlatformSupported());
}

TEST_F(SignInPluginsTest, UnreadablePayloadsBecomePluginErrors) {
    PayloadDeserializer deserializer;
    // A whole error answer that would read, but for its nesting.
    const std::string tooDeep = R"({"success":false,"error":{"code":1001,"domain":"com.apple.AuthenticationServices.)"
                                R"(AuthorizationError","localizedFailureReason":"","x":)" +
                                std::string(15, '[') + std::string(15, ']') + "}}";
    // Each payload fails at a different stage: no text, an array in place of an object, success
    // without a credential, a credential with an unusable identity token, a code given as a
    // string, and nesting that is too deep.
    const std::string payloads[] = {"", "[]", R"({"success":true})", R"({"success":true,"appleIdCredential":{"user":"u",
         "identityToken":"!!","authorizationCode":""}})", R"({"success":false,"error":{"code":"1001"}})", tooDeep};
    for (const std::string& payload : payloads) {
        const auto response = deserializer.DeserializeLoginWithAppleIdResponse(payload);
        EXPECT_FALSE(response.credential) << payload;
        ASSERT_TRUE(response.error) << payload;
        // Code -1 marks an error raised by the plug-in itself, so even the payload that carries
        // 1001 must not pass that code on.
        EXPECT_EQ(response.error->GetAuthorizationErrorCode(), -1) << payload;
    }
}

TEST_F(SignInPluginsTest, ACallbackMayDestroyTheManager) {
    auto manager = std::make_unique<AppleAuthManager>(nullptr);
    bool answered = false;
    manager->LoginWithAppleId(AppleAuthLoginArgs{3, "n", ""},
                              [&](std::shared_ptr<ICredential>) {
                                  // Destroys the manager from inside its own Update. The pump must
                                  // therefore not touch the manager's members once a callback has
                                  // returned.
                                  manager.reset();
                                  answered = true;
                              },
                              [](const AppleError&) {});
    // A second login is waiting when the first callback destroys the manager, so Update also has
    // to survive having more work queued at that moment.
    manager->LoginWithAppleId(AppleAuthLoginArgs{3, "n", ""}, [&](std::shared_ptr<ICredential>) {}, [](const AppleError&) {});
    manager->Update();
    EXPECT_TRUE(answered);
    EXPECT_EQ(manager, nullptr);
}

}  // namespace
}  // namespace Engine::Platform
