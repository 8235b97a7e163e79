/*
 * Drives the start-up of the push and sign-in core against a scripted platform package. A test
 * chooses the answer of the dependency check, or holds it back, then calls Initialize and runs
 * frames until the start-up has gone through. Waits from CheckValidAsync are taken before, during
 * and after that, and must end true or false without an error of their own. Errors that no caller
 * receives are gathered by a hook in the fixture.
 */
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <vector>

#include "app/system/PushAnalyticsCore.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/platform/ClientPackage.h"
#include "engine/platform/GoogleSignIn.h"
#include "engine/platform/IdentityProvider.h"

namespace Tamsine {
namespace {

using Engine::Platform::ClientPackage;
using Engine::Platform::DependencyStatus;

class PushAnalyticsCoreTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::Tasks::SetUnobservedExceptionHandler([this](std::exception_ptr error) { unobserved.push_back(error); });
    }
    // The hook captures the fixture, so it has to be taken out before the fixture is destroyed.
    void TearDown() override { Engine::Tasks::ResetUnobservedExceptionHandler(); }

    // With `fails` set the check throws instead of answering, whatever `status` says.
    void Answer(DependencyStatus status, bool fails = false) {
        ClientPackage::SetDependencyAnswer(ClientPackage::DependencyAnswer{status, fails});
    }

    // A wait made before Initialize and one made after the start-up both end false.
    void ExpectStartUpEndsUnavailable() {
        auto waiting = core->CheckValidAsync();
        core->Initialize();
        clock.AdvanceFrames(3);
        // A fatal assertion leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        ASSERT_TRUE(waiting.IsCompleted());
        EXPECT_FALSE(waiting.Result());
        auto after = core->CheckValidAsync();
        ASSERT_TRUE(after.IsCompleted());
        EXPECT_FALSE(after.Result());
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::vector<std::exception_ptr> unobserved;
    // Declared last and so destroyed first, while the clock and the error list still exist. The
    // two flags come back as PushAvailable and AppleLoginAvailable.
    std::shared_ptr<PushAnalyticsCore> core = std::make_shared<PushAnalyticsCore>("web-client-id", true, false);
};

TEST_F(PushAnalyticsCoreTest, AWaitBeforeInitializeHasNoTimeLimit) {
    auto early = core->CheckValidAsync();
    // An hour of test time passes with no start-up, and the wait must neither end nor give up.
    clock.AdvanceSeconds(3600, 1.0);
    EXPECT_FALSE(early.IsCompleted());

    core->Initialize();
    // The check is asked for inside Initialize itself, before any frame runs.
    EXPECT_EQ(ClientPackage::DependencyCheckCount(), 1);
    clock.AdvanceFrames(3);
    ASSERT_TRUE(early.IsCompleted());
    EXPECT_TRUE(early.Result());
    // Once initialised the answer comes at once.
    EXPECT_TRUE(core->CheckValidAsync().IsCompleted());
    EXPECT_TRUE(core->CheckValidAsync().Result());
}

TEST_F(PushAnalyticsCoreTest, AnAvailablePackageIsStartedAndGoogleConfigured) {
    EXPECT_FALSE(ClientPackage::HasDefaultInstance());
    core->Initialize();
    clock.AdvanceFrames(2);
    EXPECT_TRUE(ClientPackage::HasDefaultInstance());
    EXPECT_TRUE(Engine::Platform::IdentityProvider::HasDefaultInstance());

    Engine::Platform::GoogleSignInConfiguration expected;
    expected.webClientId = "web-client-id";
    expected.requestEmail = true;
    expected.requestIdToken = true;
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(Engine::Platform::GoogleSignIn::ConfigurationHistory().size(), 1u);
    EXPECT_EQ(Engine::Platform::GoogleSignIn::ConfigurationHistory()[0], expected);
    EXPECT_TRUE(core->PushAvailable());
    EXPECT_FALSE(core->AppleLoginAvailable());
}

TEST_F(PushAnalyticsCoreTest, AnUnavailablePackageStaysUnavailable) {
    Answer(DependencyStatus::UnavailableUpdaterequired);
    ASSERT_NO_FATAL_FAILURE(ExpectStartUpEndsUnavailable());
    EXPECT_FALSE(ClientPackage::HasDefaultInstance());
    EXPECT_TRUE(Engine::Platform::GoogleSignIn::ConfigurationHistory().empty());
    // An unavailable package is an ordinary answer, not an error, so nothing reaches the hook.
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(PushAnalyticsCoreTest, AFailedCheckEndsUnavailableAndReachesTheHook) {
    // The status says available, so an end in false can come from the failure alone.
    Answer(DependencyStatus::Available, true);
    ASSERT_NO_FATAL_FAILURE(ExpectStartUpEndsUnavailable());

    ASSERT_EQ(unobserved.size(), 1u);
    EXPECT_THROW(std::rethrow_exception(unobserved[0]), Engine::InvalidOperationException);
}

TEST_F(PushAnalyticsCoreTest, DisposeEndsThePendingWaitsFalse) {
    // Held checks keep the start-up unfinished, which leaves all three waits pending when Dispose
    // comes.
    ClientPackage::HoldDependencyChecks(true);
    core->Initialize();
    std::vector<Engine::Task<bool>> waits;
    for (int i = 0; i < 3; ++i) waits.push_back(core->CheckValidAsync());
    clock.AdvanceFrames(2);
    core->Dispose();
    // A second Dispose must change nothing.
    core->Dispose();
    for (auto& wait : waits) {
        ASSERT_TRUE(wait.IsCompleted());
        // Tells a plain false from a cancelled or faulted task, which would count as completed
        // too.
        EXPECT_TRUE(wait.IsCompletedSuccessfully());
        EXPECT_FALSE(wait.Result());
    }
    // Still not initialised: a new wait ends false at once, without any cancellation error.
    auto late = core->CheckValidAsync();
    ASSERT_TRUE(late.IsCompletedSuccessfully());
    EXPECT_FALSE(late.Result());

    // The start-up still ends, and the core then answers for what it found.
    ClientPackage::HoldDependencyChecks(false);
    clock.AdvanceFrames(2);
    EXPECT_TRUE(core->CheckValidAsync().Result());
}

TEST_F(PushAnalyticsCoreTest, ACoreDestroyedDuringItsStartUpLeavesNothingBehind) {
    ClientPackage::HoldDependencyChecks(true);
    core->Initialize();
    auto waiting = core->CheckValidAsync();
    // No frame runs between this and the checks, so the destruction itself has to end the wait.
    core.reset();
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_FALSE(waiting.Result());
    ClientPackage::HoldDependencyChecks(false);
    // The held check now answers with its core gone; these frames would bring out an error from
    // that.
    clock.AdvanceFrames(3);
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(PushAnalyticsCoreTest, IsValidInEveryState) {
    EXPECT_TRUE(core->IsValid());
    ClientPackage::HoldDependencyChecks(true);
    core->Initialize();
    clock.Advance();
    EXPECT_TRUE(core->IsValid());
    ClientPackage::HoldDependencyChecks(false);
    clock.AdvanceFrames(2);
    EXPECT_TRUE(core->IsValid());
    core->Dispose();
    EXPECT_TRUE(core->IsValid());

    // Opposite flags to the fixture's core, so each flag is seen both true and false across the
    // tests.
    PushAnalyticsCore failed("", false, true);
    Answer(DependencyStatus::Available, true);
    failed.Initialize();
    clock.AdvanceFrames(2);
    EXPECT_TRUE(failed.IsValid());
    EXPECT_TRUE(failed.AppleLoginAvailable());
}

}  // namespace
}  // namespace Tamsine
