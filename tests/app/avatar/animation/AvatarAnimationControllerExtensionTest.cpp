/*
 * Runs the avatar's idle behaviour on a built avatar body and checks its decisions as lines of
 * text. The fixture turns each timer, draw, body animation and face into one trace line, and the
 * tests advance a test clock in steps of a tenth of a second until an expected line appears. The
 * routine under test loops an idle, arms a timer, draws a number, plays a one-shot and then starts
 * over. Seeding the global random state before each run makes the draws repeatable. The remaining
 * tests cover the reactions, disposal, the avatar's destruction and the tap area.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarBody.h"
#include "app/avatar/AvatarTapController.h"
#include "app/avatar/animation/AvatarAnimation.h"
#include "app/avatar/animation/AvatarAnimationControllerExtension.h"
#include "app/avatar/animation/AvatarAnimationResolver.h"
#include "app/avatar/animation/AvatarAnimationTypeExtension.h"
#include "app/home/ObjectTapHandler.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Random.h"
#include "engine/core/TestClock.h"
#include "engine/scene/BuiltInObjects.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace AvatarIdleTesting {

using Engine::GameObject;
using Engine::TestClock;
using Tamsine::Avatar;
using Tamsine::AvatarAnimationControllerExtension;
using Tamsine::AvatarAnimationResolver;
using Tamsine::AvatarAnimationType;
using Tamsine::AvatarFacialAnimationType;
using Extension = AvatarAnimationControllerExtension;
using Lines = std::vector<std::string>;

// Seconds per simulated frame. It is much shorter than the one-shot clips, so a single step never
// plays one to its end.
constexpr double Step = 0.1;

// An avatar with the stand-in body clips and no facial clips (a facial one-shot ends at once), and
// an idle-behaviour component whose every move is written into `trace`.
struct IdleFixture {
    // Declared first, so the clock is in place before the body is built and outlives the component
    // that runs on it.
    TestClock clock;
    Avatar* avatar = nullptr;
    std::unique_ptr<Extension> idle;
    Lines trace;

    // Without `actions` only the idles have clips.
    explicit IdleFixture(bool actions = true) {
        // The resolver has to be registered before it can be loaded as a built-in object; the same
        // goes for the body before Build.
        AvatarAnimationResolver::Register();
        auto resolver = Engine::BuiltInObjects::Load<AvatarAnimationResolver>(AvatarAnimationResolver::Path);
        Tamsine::AvatarBody::Register();
        GameObject* body = Tamsine::AvatarBody::Build(nullptr);
        avatar = body->AddComponent<Avatar>();
        avatar->Init();
        avatar->SetupComponent(
            [resolver, actions](AvatarAnimationType type) {
                const bool idle = type == AvatarAnimationType::IDLE || type == AvatarAnimationType::SHARING_IDLE;
                // The lookup answers null for an action when `actions` is false. This is how a
                // test gets a body action that ends in the frame it starts.
                return idle || actions ? resolver->GetClip(type) : nullptr;
            },
            {}, {}, {});
        Renew();
    }

    // Gives the test a fresh component and an empty trace on the same avatar, which keeps whatever
    // it was playing. The trace hooks capture the fixture itself, so a fixture must stay where it
    // was built.
    void Renew() {
        idle = std::make_unique<Extension>(avatar, 7, false);
        trace.clear();
        idle->SetTrace({
            [this](double seconds) {
                char text[32];
                // With %g a whole number has no decimals: 5 is written as "timer 5" and three
                // quarters as "timer 0.75".
                std::snprintf(text, sizeof text, "timer %g", seconds);
                trace.emplace_back(text);
            },
            [this](int draw) { trace.push_back("draw " + std::to_string(draw)); },
            [this](AvatarAnimationType type) {
                trace.push_back("play " + std::string(Tamsine::AvatarAnimationTypeExtension::MemberName(type)));
            },
            [this](AvatarFacialAnimationType face) { trace.push_back("face " + Engine::Enums::ToString(face)); },
        });
    }

    // Frames until a trace line from `from` on starts with `prefix` (at most `seconds`); the line's
    // index, or nothing.
    std::optional<std::size_t> RunUntilAt(const std::string& prefix, double seconds, std::size_t from) {
        // The trace is searched before the clock moves, so a line that is already there is found
        // without time passing. The time limit is checked after the search, which gives the last
        // frame's lines their turn too.
        for (double t = 0;; t += Step) {
            for (std::size_t i = from; i < trace.size(); ++i)
                if (trace[i].rfind(prefix, 0) == 0) return i;
            if (t >= seconds) return std::nullopt;
            clock.Advance(Step);
        }
    }
    // The same for lines that come after the call; the line, or "".
    std::string RunUntil(const std::string& prefix, double seconds) {
        // Starting at the current size skips everything written so far. An empty prefix matches
        // any line, so RunUntil("", 5) returning "" means that nothing was written for five
        // seconds.
        const auto at = RunUntilAt(prefix, seconds, trace.size());
        return at ? trace[*at] : std::string();
    }
};

// Cuts the six characters of "timer " and parses the rest, so "timer 0.5" gives 0.5. The argument
// has to be a timer line.
double SecondsOf(const std::string& timerLine) { return std::stod(timerLine.substr(6)); }

bool IsRandomAction(const std::string& line) {
    return line == "play ACTION1" || line == "play ACTION2" || line == "play ACTION3" || line == "play ACTION4";
}

bool IsRandomFace(const std::string& line) {
    for (AvatarFacialAnimationType face : Extension::RandomFaceAnimation)
        if (line == "face " + Engine::Enums::ToString(face)) return true;
    return false;
}

TEST(AvatarIdleTest, TheRoutineLoopsIdleAndArmsAWholeTimerOfFiveToFourteenSeconds) {
    IdleFixture f;
    for (int seed = 0; seed < 20; ++seed) {
        // The random state is global, so it is seeded before the routine makes its first draw.
        Engine::Random::InitState(seed);
        f.Renew();
        f.idle->PlayRandomActionWithDelay();
        // Exactly two lines: the idle starts and the timer is armed, both within the call and
        // without a frame passing.
        ASSERT_EQ(f.trace.size(), 2u);
        EXPECT_EQ(f.trace[0], "play IDLE");
        const double seconds = SecondsOf(f.trace[1]);
        // Truncating to int changes any value with a fraction, so equality proves whole seconds.
        EXPECT_EQ(seconds, static_cast<int>(seconds)) << f.trace[1];
        EXPECT_GE(seconds, 5);
        EXPECT_LE(seconds, 14);
        EXPECT_EQ(f.avatar->GetAvatarAnimation()->CurrentAnimationType(), AvatarAnimationType::IDLE);
        EXPECT_TRUE(f.avatar->GetAvatarAnimation()->CurrentAnimationLoop());
    }
    // The sharing routine idles on SHARING_IDLE.
    f.Renew();
    f.idle->PlayRandomActionAndNormalIdleWithDelay();
    EXPECT_EQ(f.trace[0], "play SHARING_IDLE");
}

TEST(AvatarIdleTest, DrawsOfEightAndUpPlayABodyActionAndTheRestAFaceThenTheRoutineGoesOn) {
    IdleFixture f;
    bool sawSeven = false;
    bool sawEight = false;
    // Tries seeds until both sides of the limit have been seen: 7, the highest draw that plays a
    // face, and 8, the lowest that plays a body action.
    for (int seed = 0; seed < 200 && !(sawSeven && sawEight); ++seed) {
        Engine::Random::InitState(seed);
        f.Renew();
        f.idle->PlayRandomActionWithDelay();
        // Fifteen seconds cover the longest timer of fourteen.
        const std::string drawLine = f.RunUntil("draw ", 15);
        ASSERT_FALSE(drawLine.empty()) << "seed " << seed;
        const int draw = std::stoi(drawLine.substr(5));
        ASSERT_GE(draw, 0);
        ASSERT_LE(draw, 9);
        // The iterator is turned into an index before more frames run, because a growing vector
        // would invalidate it.
        const auto at = std::find(f.trace.begin(), f.trace.end(), drawLine);
        // The action or face is written in the same frame as the draw, so the line after it
        // already exists.
        ASSERT_NE(at + 1, f.trace.end());
        if (draw >= 8)
            EXPECT_TRUE(IsRandomAction(*(at + 1))) << *(at + 1);
        else
            EXPECT_TRUE(IsRandomFace(*(at + 1))) << *(at + 1);
        // Other draws are checked only for the kind of line they lead to; the way back to the idle
        // is followed for 7 and 8.
        if (draw != 7 && draw != 8) continue;
        (draw == 7 ? sawSeven : sawEight) = true;
        // The one-shot's end arms the short timer, whose end starts the routine again.
        const auto timerAt = f.RunUntilAt("timer ", 3, static_cast<std::size_t>(at - f.trace.begin()));
        ASSERT_TRUE(timerAt) << "seed " << seed;
        const std::string timer = f.trace[*timerAt];
        const double seconds = SecondsOf(timer);
        // The short timer depends on what was played: anything from half a second to one second
        // after a body action, but exactly 0 or 1 after a face.
        if (draw == 8) {
            EXPECT_GE(seconds, 0.5);
            EXPECT_LE(seconds, 1.0);
        } else {
            EXPECT_TRUE(seconds == 0 || seconds == 1) << timer;
        }
        const auto again = f.RunUntilAt("play ", 2, *timerAt);
        ASSERT_TRUE(again) << "seed " << seed;
        EXPECT_EQ(f.trace[*again], "play IDLE");
    }
    EXPECT_TRUE(sawSeven);
    EXPECT_TRUE(sawEight);
}

TEST(AvatarIdleTest, ABodyActionWithoutAClipEndsAtOnceAndTheRoutineGoesOn) {
    IdleFixture f(false);
    for (int seed = 0; seed < 200; ++seed) {
        Engine::Random::InitState(seed);
        f.Renew();
        f.idle->PlayRandomActionWithDelay();
        const auto drawAt = f.RunUntilAt("draw ", 15, 0);
        ASSERT_TRUE(drawAt);
        // Draws below 8 play a face, which is not the subject here, so the next seed is tried.
        if (std::stoi(f.trace[*drawAt].substr(5)) < 8) continue;
        // In the same frame: the action, its end, the short timer.
        ASSERT_GE(f.trace.size(), *drawAt + 3);
        EXPECT_TRUE(IsRandomAction(f.trace[*drawAt + 1])) << f.trace[*drawAt + 1];
        EXPECT_EQ(f.trace[*drawAt + 2].rfind("timer ", 0), 0u) << f.trace[*drawAt + 2];
        const auto again = f.RunUntilAt("play ", 2, *drawAt + 2);
        ASSERT_TRUE(again);
        EXPECT_EQ(f.trace[*again], "play IDLE");
        // One body action is enough; the failure below is reached only when none of the 200 seeds
        // gives one.
        return;
    }
    ADD_FAILURE() << "no seed drew a body action";
}

TEST(AvatarIdleTest, RotatingReactionsWalkTheirOwnListAndReturnToIdle) {
    IdleFixture f;
    // Five calls on a list of four show the wrap: the fifth plays ACTION1 again. The calls are a
    // tenth of a second apart, so each reaction cuts off the one before and no idle line gets
    // between them.
    for (int i = 0; i < 5; ++i) {
        f.idle->PlayTouchEsaInGachaRoomAnimation();
        f.clock.Advance(Step);
    }
    EXPECT_EQ(f.trace, (Lines{"play ACTION1", "play ACTION2", "play ACTION3", "play ACTION4", "play ACTION1"}));
    // Another room's list has a position of its own.
    f.idle->PlayTouchEsaInDressRoomAnimation();
    // The gacha room's list has already moved past ACTION1, so starting with ACTION1 here shows a
    // separate position.
    EXPECT_EQ(f.trace.back(), "play ACTION1");
    EXPECT_EQ(f.RunUntil("play IDLE", 3), "play IDLE");
    EXPECT_TRUE(f.avatar->GetAvatarAnimation()->CurrentAnimationLoop());
    // This reaction returns to a plain looping idle and does not restart the random routine, which
    // would have armed a timer.
    EXPECT_FALSE(f.idle->HasPendingTimer());
}

TEST(AvatarIdleTest, RandomReactionsPickFromTheirListsAndChainAsTold) {
    IdleFixture f;
    f.idle->PlayAfterCharmEsaAnimation(true);
    ASSERT_EQ(f.trace.size(), 1u);
    EXPECT_TRUE(f.trace[0] == "play ACTION3" || f.trace[0] == "play ACTION4") << f.trace[0];
    EXPECT_EQ(f.RunUntil("play ", 3), "play SHARING_IDLE");
    // A pending timer after SHARING_IDLE shows that the random routine was started again, not just
    // the idle.
    EXPECT_TRUE(f.idle->HasPendingTimer());

    f.Renew();
    f.idle->PlayHomeRoomAfterClawKissEsaAnimation();
    EXPECT_EQ(f.trace, (Lines{"play SHARING_IDLE"}));
    // No line of any kind for five seconds: the idle loops on its own and nothing is drawn.
    EXPECT_EQ(f.RunUntil("", 5), "");
    EXPECT_FALSE(f.idle->HasPendingTimer());
}

TEST(AvatarIdleTest, AfterDisposeAOneShotEndingDoesNothing) {
    IdleFixture f;
    f.idle->PlayHomeRoomClickEsaAnimation(false);
    ASSERT_EQ(f.trace.size(), 1u);
    f.idle->Dispose();
    // Three seconds outlast the one-shot, so its end does come, but it must not start an idle or
    // arm a timer.
    EXPECT_EQ(f.RunUntil("", 3), "");
    EXPECT_FALSE(f.idle->HasPendingTimer());
    // Nor when the component is gone before the one-shot ends.
    f.Renew();
    f.idle->PlayTransitionEsaAnimation();
    f.idle.reset();
    // Thirty steps make three seconds, again longer than the one-shot. The flag below would be
    // true if its end had started a looping idle.
    f.clock.AdvanceFrames(30, Step);
    EXPECT_EQ(f.avatar->GetAvatarAnimation()->CurrentAnimationLoop(), false);
}

TEST(AvatarIdleTest, TheTimersEndWithTheAvatar) {
    IdleFixture f;
    f.idle->PlayRandomActionWithDelay();
    GameObject::Destroy(f.avatar->gameObject());
    // One frame passes after Destroy before the trace is cleared, so only lines written after the
    // avatar is gone count.
    f.clock.Advance(Step);
    f.trace.clear();
    // Two hundred steps are twenty seconds, more than the longest timer of fourteen.
    f.clock.AdvanceFrames(200, Step);
    EXPECT_TRUE(f.trace.empty());
}

TEST(AvatarIdleTest, TheTapAreaHandsBackTheIndex) {
    IdleFixture f;
    std::vector<int> taps;
    Extension tapping(f.avatar, 7, true, [&taps](std::int32_t index) { taps.push_back(index); });
    ASSERT_NE(tapping.TapController(), nullptr);
    GameObject* area = tapping.TapController()->ColliderGameObject();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->transform()->parent(), f.avatar->transform());
    // The tap animation is added to the callback given at construction and does not replace it.
    // One click therefore gives 7 from the first and then 100 + 7 = 107 from the second.
    tapping.SetEsaTapAnimation([&taps](std::int32_t index) { taps.push_back(100 + index); });
    Engine::PointerEventData click;
    area->GetComponent<Tamsine::Home::ObjectTapHandler>()->OnPointerClick(click);
    EXPECT_EQ(taps, (std::vector<int>{7, 107}));
    // Without a tap area a tap callback has nowhere to go.
    Extension plain(f.avatar, 3, false, [&taps](std::int32_t index) { taps.push_back(index); });
    EXPECT_EQ(plain.TapController(), nullptr);
}

}  // namespace AvatarIdleTesting
