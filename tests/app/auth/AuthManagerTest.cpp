/*
 * Runs AuthManager against scripted Google and Apple dialogs and a local identity provider. The
 * fixture starts a PushAnalyticsCore, which sign-ins wait for, and builds the manager on it. A
 * test sets the answer a dialog will give, starts a task, and passes frames until the task ends.
 * Results are then judged by the returned value, the current user's id, the provider status and
 * the number of dialogs shown. Answers and injected failures are static state, so they must be set
 * before the call they are meant for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/auth/AuthManager.h"
#include "app/system/PushAnalyticsCore.h"
#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AppleSignIn.h"
#include "engine/platform/ClientPackage.h"
#include "engine/platform/GoogleSignIn.h"
#include "engine/platform/IdentityProvider.h"
#include "engine/platform/StandInTokens.h"

namespace Tamsine::Auth {
namespace {

using Engine::Platform::AppleSignIn;
using Engine::Platform::AppleSignInAnswer;
using Engine::Platform::ClientPackage;
using Engine::Platform::DependencyStatus;
using Engine::Platform::GoogleSignIn;
using Engine::Platform::GoogleSignInAnswer;
using Engine::Platform::IdentityProvider;
using SignInStatus = AuthManager::SignInStatus;
using UnLinkResultType = AuthManager::UnLinkResultType;

class AuthManagerTest : public testing::Test {
protected:
    void SetUp() override { auth = std::make_unique<AuthManager>(StartedCore(true)); }

    // The dependency answer has to be in place before Initialize, which starts the check; the two
    // frames let the start finish. A status other than Available gives a core that has started but
    // cannot be used.
    std::shared_ptr<PushAnalyticsCore> StartedCore(bool appleLogin, DependencyStatus status = DependencyStatus::Available) {
        ClientPackage::SetDependencyAnswer(ClientPackage::DependencyAnswer{status, false});
        auto core = std::make_shared<PushAnalyticsCore>("web-client", false, appleLogin);
        core->Initialize();
        Frames(2);
        return core;
    }

    // Frames that take no time: only the tests move the clocks.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) clock.Advance(0);
    }

    // Passes up to 50 frames until the task ends, so a task that hangs fails the test instead of
    // blocking it. The task is returned unread, which lets a test look at a cancelled or faulted
    // one.
    template <class T>
    Engine::Task<T> Settle(Engine::Task<T> task) {
        for (int frame = 0; frame < 50 && !task.IsCompleted(); ++frame) clock.Advance(0);
        EXPECT_TRUE(task.IsCompleted());
        return task;
    }
    // Reads the result as well, so a cancelled or faulted task throws here; tests that expect such
    // an end use Settle.
    template <class T>
    T Run(Engine::Task<T> task) {
        return Settle(std::move(task)).Result();
    }

    // Gives an empty id when nobody is signed in, so tests can compare ids without a null check.
    static std::string CurrentUid() {
        auto user = IdentityProvider::DefaultInstance().CurrentUser();
        return user ? user->UserId() : std::string();
    }
    static void GoogleAnswers(std::string account) {
        GoogleSignIn::SetAnswer(GoogleSignInAnswer{GoogleSignInAnswer::Kind::Account, std::move(account), 0});
    }
    static void GoogleAnswers(GoogleSignInAnswer::Kind kind) { GoogleSignIn::SetAnswer(GoogleSignInAnswer{kind, "", 12}); }
    static void AppleAnswers(AppleSignInAnswer::Kind kind, int code = 0) { AppleSignIn::SetAnswer(AppleSignInAnswer{kind, code}); }
    // The identity provider starts over with no users.
    void ForgetAllUsers() {
        // Both copies have to go: the instance in use and the file under the test's data path from
        // which a new instance could read the users again.
        IdentityProvider::ReleaseDefaultInstance();
        std::filesystem::remove(paths.persistentDataPath() / "platform" / "identity.json");
    }

    // Members are destroyed in reverse order, so the manager goes first, while the clock and the
    // paths it may use still exist.
    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<AuthManager> auth;
};

TEST_F(AuthManagerTest, TheStatusFollowsTheCurrentUsersProviders) {
    EXPECT_EQ(auth->GetSignInStatus(), SignInStatus::None);
    ASSERT_TRUE(Run(auth->SignInAnonymous(false)));
    EXPECT_EQ(auth->GetSignInStatus(), SignInStatus::Anonymous);
    ASSERT_TRUE(Run(auth->SignInGoogle(true)));
    EXPECT_EQ(auth->GetSignInStatus(), SignInStatus::Google);
    ASSERT_TRUE(Run(auth->SignInApple(true)));
    // The status is a set of flags: Google is 4 and Apple is 8, so a user with both has 12. The
    // anonymous flag, 1, was dropped when Google was linked.
    EXPECT_EQ(static_cast<int>(auth->GetSignInStatus()), 12);
    auth->SignOutProviderUser();
    EXPECT_EQ(auth->GetSignInStatus(), SignInStatus::None);
}

TEST_F(AuthManagerTest, AGoogleSignInGivesTheProviderUsersFreshToken) {
    const auto token = Run(auth->SignInGoogle(false));
    ASSERT_TRUE(token);
    const auto claims = Engine::Platform::StandInTokens::Verify(*token);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->provider, "google");
    EXPECT_EQ(claims->user, CurrentUid());
    // The Google session is closed again once its credential has been used; the identity
    // provider's user stays signed in.
    EXPECT_FALSE(GoogleSignIn::DefaultInstance().IsSignedIn());
    EXPECT_EQ(GoogleSignIn::DialogCount(), 1);
}

// With true, the credential is linked to the current user before the sign-in. The user id must
// therefore stay the anonymous one, both in the provider and in the token, while the status
// changes to Google.
TEST_F(AuthManagerTest, TheCredentialFormLinksAndThenSignsInWithTheSameCredential) {
    Run(auth->SignInAnonymous(true));
    const std::string anonymous = CurrentUid();
    const auto token = Run(auth->SignInGoogle(true));
    ASSERT_TRUE(token);
    EXPECT_EQ(CurrentUid(), anonymous);
    EXPECT_EQ(Engine::Platform::StandInTokens::Verify(*token)->user, anonymous);
    EXPECT_EQ(auth->GetSignInStatus(), SignInStatus::Google);
}

TEST_F(AuthManagerTest, AFailedLinkReturnsNullWithoutTheSignIn) {
    // The Google account already belongs to another user: signing in with it would switch users.
    GoogleAnswers("taken@example.com");
    // Makes the Google account belong to a first user. The anonymous user created after the
    // sign-out is a different one, so linking the same account to it must fail.
    Run(auth->SignInGoogle(false));
    const std::string owner = CurrentUid();
    auth->SignOutProviderUser();
    Run(auth->SignInAnonymous(false));
    const std::string anonymous = CurrentUid();
    EXPECT_FALSE(Run(auth->SignInGoogle(true)));
    EXPECT_EQ(CurrentUid(), anonymous);
    EXPECT_NE(CurrentUid(), owner);
    EXPECT_EQ(auth->GetSignInStatus(), SignInStatus::Anonymous);

    // The link call itself fails.
    GoogleAnswers("fresh@example.com");
    // Arms one failure, which the next identity provider call uses up; here that is the link.
    IdentityProvider::FailNextCall(17);
    EXPECT_FALSE(Run(auth->SignInGoogle(true)));
    EXPECT_EQ(CurrentUid(), anonymous);
    EXPECT_EQ(auth->GetSignInStatus(), SignInStatus::Anonymous);

    // Nobody to link to.
    auth->SignOutProviderUser();
    EXPECT_FALSE(Run(auth->SignInGoogle(true)));
    EXPECT_EQ(CurrentUid(), "");
}

// Apple runs as a flow inside the identity provider, so no credential passes through the manager
// and the flows are counted instead of dialogs.
TEST_F(AuthManagerTest, TheProviderFormLinksOrSignsIn) {
    Run(auth->SignInAnonymous(false));
    const std::string anonymous = CurrentUid();
    ASSERT_TRUE(Run(auth->SignInApple(true)));
    EXPECT_EQ(CurrentUid(), anonymous);
    EXPECT_EQ(auth->GetSignInStatus(), SignInStatus::Apple);

    auth->SignOutProviderUser();
    ASSERT_TRUE(Run(auth->SignInApple(false)));
    // Apple was linked to the anonymous user above, so signing in with it after the sign-out leads
    // back to the same id.
    EXPECT_EQ(CurrentUid(), anonymous);
    EXPECT_EQ(AppleSignIn::ProviderFlowCount(), 2);

    // Linking without a current user shows no dialog.
    auth->SignOutProviderUser();
    EXPECT_FALSE(Run(auth->SignInApple(true)));
    EXPECT_EQ(AppleSignIn::ProviderFlowCount(), 2);
}

TEST_F(AuthManagerTest, SignInsWaitForTheCoreAndAppleOffAnswersAtOnce) {
    ClientPackage::SetDependencyAnswer(std::nullopt);
    auto core = std::make_shared<PushAnalyticsCore>("web-client", false, false);
    AuthManager manager(core);
    auto apple = manager.SignInApple(false);
    // No frame has passed and the core has not started: with Apple login off, the answer does not
    // wait for the core.
    ASSERT_TRUE(apple.IsCompleted());
    EXPECT_FALSE(apple.Result());

    auto google = manager.SignInGoogle(false);
    // Shows that the Google sign-in is really held back, not just slow; it goes on after
    // Initialize.
    Frames(20);
    EXPECT_FALSE(google.IsCompleted());
    core->Initialize();
    EXPECT_TRUE(Run(google));
    EXPECT_EQ(AppleSignIn::ProviderFlowCount(), 0);
}

// The core finishes its start here but is unusable, so each sign-in ends with null. The counts of
// 0 show that this is decided before the user sees a dialog.
TEST_F(AuthManagerTest, AnUnusableCoreGivesNullEverywhere) {
    AuthManager manager(StartedCore(true, DependencyStatus::UnavailableOther));
    EXPECT_FALSE(Run(manager.SignInAnonymous(true)));
    EXPECT_FALSE(Run(manager.SignInGoogle(false)));
    EXPECT_FALSE(Run(manager.SignInApple(false)));
    EXPECT_EQ(GoogleSignIn::DialogCount(), 0);
    EXPECT_EQ(AppleSignIn::ProviderFlowCount(), 0);
}

// A cancelled dialog, a failed dialog and a failed provider call look alike to the caller: null,
// and no current user.
TEST_F(AuthManagerTest, CancelledAndFailedDialogsGiveNull) {
    GoogleAnswers(GoogleSignInAnswer::Kind::Cancel);
    EXPECT_FALSE(Run(auth->SignInGoogle(false)));
    GoogleAnswers(GoogleSignInAnswer::Kind::Error);
    EXPECT_FALSE(Run(auth->SignInGoogle(false)));
    AppleAnswers(AppleSignInAnswer::Kind::Cancel, 1001);
    EXPECT_FALSE(Run(auth->SignInApple(false)));
    AppleAnswers(AppleSignInAnswer::Kind::Error, 1004);
    EXPECT_FALSE(Run(auth->SignInApple(false)));
    IdentityProvider::FailNextCall(1);
    EXPECT_FALSE(Run(auth->SignInAnonymous(false)));
    EXPECT_EQ(CurrentUid(), "");
}

TEST_F(AuthManagerTest, UnlinkAnswersByTheUsersEntries) {
    enum class Setup { GoogleOnly, GoogleAndApple, AnonymousOnly };
    struct Case {
        Setup setup;
        const char* providerId;
        bool force;
        bool failCall;
        UnLinkResultType expected;
        int statusAfter;
    };
    // Without force, the number of providers is checked before the link itself. A user with Google
    // alone gets LessProviderCount even for "apple", and NotLinked for it only with force. Ids are
    // matched as "google" and "apple", so "apple.com" is not linked. Forcing out the last provider
    // leaves status 0, and a failed call leaves the status as it was.
    const Case cases[] = {
        {Setup::GoogleOnly, "apple", false, false, UnLinkResultType::LessProviderCount, 4},
        {Setup::GoogleOnly, "google", false, false, UnLinkResultType::LessProviderCount, 4},
        {Setup::GoogleOnly, "google", true, false, UnLinkResultType::Success, 0},
        {Setup::GoogleOnly, "apple", true, false, UnLinkResultType::NotLinked, 4},
        {Setup::GoogleAndApple, "google", false, false, UnLinkResultType::Success, 8},
        {Setup::GoogleAndApple, "apple.com", false, false, UnLinkResultType::NotLinked, 12},
        {Setup::GoogleAndApple, "apple", false, true, UnLinkResultType::Error, 12},
        {Setup::AnonymousOnly, "google", false, false, UnLinkResultType::LessProviderCount, 1},
        {Setup::AnonymousOnly, "google", true, false, UnLinkResultType::NotLinked, 1},
    };
    for (const auto& c : cases) {
        // Users left by one row would spoil the next. The fifth row leaves a user who owns the
        // Apple account, so the sixth could not link Apple to its new Google user.
        ForgetAllUsers();
        if (c.setup == Setup::AnonymousOnly) {
            Run(auth->SignInAnonymous(false));
        } else {
            Run(auth->SignInGoogle(false));
            if (c.setup == Setup::GoogleAndApple) Run(auth->SignInApple(true));
        }
        // Armed after the setup, whose own provider calls would otherwise use up the failure.
        if (c.failCall) IdentityProvider::FailNextCall(1);
        EXPECT_EQ(Run(auth->UnlinkProvider(c.providerId, c.force)), c.expected) << c.providerId << " " << c.force;
        EXPECT_EQ(static_cast<int>(auth->GetSignInStatus()), c.statusAfter) << c.providerId << " " << c.force;
    }
}

TEST_F(AuthManagerTest, WithoutACurrentUser) {
    EXPECT_EQ(auth->GetSignInStatus(), SignInStatus::None);
    EXPECT_EQ(Run(auth->UnlinkProvider("google", true)), UnLinkResultType::Error);
    // Having nobody to refresh is not a failure: a token is present and the code is 0. A real
    // failure gives no token, as the next test shows.
    const auto [token, code] = Run(auth->RefreshProviderIdToken());
    ASSERT_TRUE(token);
    EXPECT_EQ(*token, "");
    EXPECT_EQ(code, 0);
    // With no user there is nothing to reauthenticate, which counts as success, while deletion
    // below reports false.
    EXPECT_TRUE(Run(auth->ReauthenticateProvider()));
    EXPECT_FALSE(Run(auth->DeleteProviderUser()));
}

TEST_F(AuthManagerTest, RefreshReportsEachKindOfFailure) {
    Run(auth->SignInGoogle(false));
    const auto [token, code] = Run(auth->RefreshProviderIdToken());
    ASSERT_TRUE(token);
    EXPECT_EQ(Engine::Platform::StandInTokens::Verify(*token)->user, CurrentUid());
    EXPECT_EQ(code, 0);

    // Only the identity provider's own exceptions pass on their code, here 14 and 18. A
    // cancellation or any other error gives 0, the same code as a success, so callers must look at
    // the missing token to know that the refresh failed.
    struct Case {
        const char* what;
        std::exception_ptr failure;
        int code;
    };
    const Case cases[] = {
        {"user not found", std::make_exception_ptr(Engine::Platform::IdentityProviderException(14, "gone")), 14},
        {"token expired", std::make_exception_ptr(Engine::Platform::IdentityProviderException(18, "old")), 18},
        {"a cancellation", std::make_exception_ptr(Engine::OperationCanceledException()), 0},
        {"another error", std::make_exception_ptr(Engine::InvalidOperationException("broken")), 0},
    };
    for (const auto& c : cases) {
        IdentityProvider::FailNextCallWith(c.failure);
        const auto [failedToken, failedCode] = Run(auth->RefreshProviderIdToken());
        EXPECT_FALSE(failedToken) << c.what;
        EXPECT_EQ(failedCode, c.code) << c.what;
    }
}

TEST_F(AuthManagerTest, DeletionAsksGoogleAgainOnlyAfterFiveMinutes) {
    struct Case {
        double secondsAfterSignIn;
        int dialogs;
    };
    // The limit is exclusive: 300 seconds after the sign-in the deletion still goes ahead without
    // a dialog, and at 301 it asks once more.
    for (const Case& c : {Case{300, 0}, Case{301, 1}}) {
        const int before = GoogleSignIn::DialogCount();
        ASSERT_TRUE(Run(auth->SignInGoogle(false)));
        clock.AdvanceRealTime(c.secondsAfterSignIn);
        EXPECT_TRUE(Run(auth->DeleteProviderUser())) << c.secondsAfterSignIn;
        // The sign-in itself shows one dialog, so the second case counts 1 + 1 = 2.
        EXPECT_EQ(GoogleSignIn::DialogCount() - before, 1 + c.dialogs) << c.secondsAfterSignIn;
        EXPECT_EQ(auth->GetSignInStatus(), SignInStatus::None);
    }
}

TEST_F(AuthManagerTest, DeletionAsksGoogleFirstThenTheNativeAppleDialog) {
    Run(auth->SignInGoogle(false));
    Run(auth->SignInApple(true));
    // Past the five minutes, so both linked providers have to confirm before the deletion.
    clock.AdvanceRealTime(301);

    // No Google account chosen: no credential, nothing deleted, Apple not asked.
    GoogleAnswers(GoogleSignInAnswer::Kind::Cancel);
    EXPECT_FALSE(Run(auth->DeleteProviderUser()));
    EXPECT_EQ(AppleSignIn::NativeDialogCount(), 0);
    EXPECT_EQ(static_cast<int>(auth->GetSignInStatus()), 12);

    // Lets the Google dialog succeed again. The retry asks Google anew, as the cancelled attempt
    // left nothing to reuse, and then goes on to Apple.
    GoogleAnswers(GoogleSignIn::DefaultAccount.data());
    const int google = GoogleSignIn::DialogCount();
    EXPECT_TRUE(Run(auth->DeleteProviderUser()));
    EXPECT_EQ(GoogleSignIn::DialogCount(), google + 1);
    EXPECT_EQ(AppleSignIn::NativeDialogCount(), 1);
    // The dialog saw the hash; the identity provider took the raw nonce, or it would have refused.
    EXPECT_EQ(AppleSignIn::LastNativeNonce().size(), 64u);
    EXPECT_EQ(auth->GetSignInStatus(), SignInStatus::None);
}

// Cancelling Apple's native dialog cancels the whole task, unlike cancelling Google's, which makes
// it return false. In both cases the user is kept.
TEST_F(AuthManagerTest, ACancelledAppleDialogEndsTheDeletionCancelled) {
    Run(auth->SignInApple(false));
    clock.AdvanceRealTime(301);
    AppleAnswers(AppleSignInAnswer::Kind::Cancel, 1001);
    // Uses Settle because Run would throw while reading the result, before the task's state could
    // be checked.
    auto cancelled = Settle(auth->DeleteProviderUser());
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_THROW(cancelled.Result(), Engine::OperationCanceledException);
    EXPECT_EQ(auth->GetSignInStatus(), SignInStatus::Apple);

    AppleAnswers(AppleSignInAnswer::Kind::Error, 1004);
    auto failed = Settle(auth->DeleteProviderUser());
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.Result(), Engine::Exception);

    // A platform without the native plug-in gives no credential.
    AppleAnswers(AppleSignInAnswer::Kind::Success);
    AppleSignIn::SetPlatformSupported(false);
    EXPECT_FALSE(Run(auth->DeleteProviderUser()));
    EXPECT_EQ(auth->GetSignInStatus(), SignInStatus::Apple);
    // The cancelled and the failed attempt each showed a dialog; the unsupported platform showed
    // none.
    EXPECT_EQ(AppleSignIn::NativeDialogCount(), 2);
}

// An ordinary sign-in turns a Google error into null, but deletion lets the exception through to
// the caller, who must be ready to catch it. The user stays signed in.
TEST_F(AuthManagerTest, GoogleErrorsDuringDeletionPropagate) {
    Run(auth->SignInGoogle(false));
    clock.AdvanceRealTime(301);
    GoogleAnswers(GoogleSignInAnswer::Kind::Error);
    auto failed = Settle(auth->DeleteProviderUser());
    EXPECT_THROW(failed.Result(), Engine::Platform::GoogleSignInException);
    EXPECT_EQ(auth->GetSignInStatus(), SignInStatus::Google);
}

TEST_F(AuthManagerTest, DisposeReleasesTheProviderAndDisconnectsGoogle) {
    Run(auth->SignInAnonymous(false));
    auth->Dispose();
    EXPECT_FALSE(IdentityProvider::HasDefaultInstance());
    EXPECT_EQ(GoogleSignIn::DisconnectCount(), 1);
    // The destructor runs after an explicit Dispose and must not disconnect Google a second time.
    auth.reset();
    EXPECT_EQ(GoogleSignIn::DisconnectCount(), 1);

    // Harmless when nothing was started.
    AuthManager idle(std::make_shared<PushAnalyticsCore>("", false, false));
    // This manager's core was never initialised, so Dispose has no provider to release and must
    // not create one either.
    idle.Dispose();
    EXPECT_FALSE(IdentityProvider::HasDefaultInstance());
    EXPECT_THROW(AuthManager(nullptr), Engine::ArgumentNullException);
}

TEST_F(AuthManagerTest, TheEngineMayShutDownWhileTheAppleDialogIsOpen) {
    Run(auth->SignInApple(false));
    clock.AdvanceRealTime(301);
    auto deletion = auth->DeleteProviderUser();
    // The dialog opens during the call itself, before any frame has passed, so the deletion is
    // already waiting on it when the manager is destroyed.
    EXPECT_EQ(AppleSignIn::NativeDialogCount(), 1);
    EXPECT_FALSE(deletion.IsCompleted());
    auth.reset();
    Engine::Application::Shutdown();
    // Nobody resumes after the shutdown: the deletion ends without deleting.
    EXPECT_TRUE(deletion.IsCanceled());
    // Frames after the shutdown would resume anything still queued, and with the manager gone that
    // would touch a dead object.
    Frames(3);
}

TEST_F(AuthManagerTest, ASignInOutlivesItsManager) {
    // The task is started and the manager destroyed before any frame passes, so the rest of the
    // sign-in must work without the manager's members.
    auto pending = auth->SignInGoogle(false);
    auth.reset();
    // The provider was released with the manager; the sign-in ends on its own without touching it.
    EXPECT_TRUE(Run(pending));
    EXPECT_TRUE(pending.IsCompletedSuccessfully());
}

}  // namespace
}  // namespace Tamsine::Auth
