#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationClipPlayable.h"
#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/common/PlayableAnimation.h"
#include "tests/engine/animation/AnimationTestRig.h"
#include "tests/support/LogCapture.h"

namespace PlayableAnimationTesting {

using Brivel::PlayableAnimation;
using Brivel::PlayableAnimationClipHandler;
using Brivel::PlayableMixAnimation;
using Engine::AnimationClip;
using Engine::AnimationEvent;
using Engine::TestClock;
using Engine::AnimationTesting::HeadXClip;
using Engine::AnimationTesting::HeadXConstant;
using Engine::AnimationTesting::MakeEvent;
using Engine::AnimationTesting::Rig;
using Lines = std::vector<std::string>;

std::string Time2(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", t);
    return text;
}

// Calls the player's frame update in the Update phase, as its owner does.
class PlayerDriver : public Engine::MonoBehaviour {
public:
    PlayableAnimation* player = nullptr;
    void Update() override {
        if (player) player->UpdateFrame();
    }
};

// A rig whose animator a player "key" drives, with every stream written into one log as
// "T kind NAME" (T the game time at the frame).
struct PlayerFixture {
    TestClock clock;
    Rig rig;
    std::unique_ptr<PlayableAnimation> player = std::make_unique<PlayableAnimation>("key", rig.animator);
    PlayerDriver* driver = rig.root->AddComponent<PlayerDriver>();
    Lines log;

    PlayerFixture() {
        driver->player = player.get();
        player->EventObservable().Subscribe(
            [this](const AnimationEvent& e) { Note("event " + e.functionName + e.stringParameter); });
        player->RestartObservable().Subscribe(
            [this](const std::shared_ptr<AnimationClip>& c) { Note("restart " + c->name()); });
        player->PlayedDefaultObservable().Subscribe(
            [this](const std::shared_ptr<AnimationClip>& c) { Note("default " + c->name()); });
    }
    void Note(const std::string& line) { log.push_back(Time2(Engine::Time::timeAsDouble()) + " " + line); }
    PlayableAnimation::FinishCallback Finish(const std::string& name) {
        return [this, name] { Note("finish " + name); };
    }
    void Frames(int count, double delta) { clock.AdvanceFrames(count, delta); }
    const PlayableMixAnimation& Main() const { return player->Main(); }
    float MainWeight(int input) const { return Main().Mixer().GetInputWeight(input); }
    double SlotTime(int slot) const { return Main().Slot(slot).GetTime(); }
};

TEST(PlayableAnimationTest, BuildsTwoOverridingLayersOnTheAnimator) {
    PlayerFixture f;
    const auto& graph = f.player->Graph();
    EXPECT_EQ(graph.GetEditorName(), "key");
    EXPECT_TRUE(graph.IsPlaying());
    EXPECT_EQ(graph.GetTimeUpdateMode(), Engine::DirectorUpdateMode::GameTime);
    EXPECT_EQ(graph.GetOutputCount(), 1);
    EXPECT_TRUE(f.rig.animator->hasBoundPlayables());
    const auto& layers = f.player->LayerMixer();
    ASSERT_EQ(layers.GetInputCount(), 2);
    EXPECT_EQ(layers.GetInput(0), f.player->Main().Mixer());
    EXPECT_EQ(layers.GetInput(1), f.player->Sub().Mixer());
    EXPECT_FLOAT_EQ(layers.GetInputWeight(0), 1);
    EXPECT_FLOAT_EQ(layers.GetInputWeight(1), 0);
    EXPECT_FALSE(layers.IsLayerAdditive(1));
    EXPECT_EQ(f.player->Main().Mixer().GetInputCount(), 2);
    EXPECT_EQ(f.player->CurrentAnimation(), "");
    EXPECT_FALSE(f.player->HasDefault());
    EXPECT_TRUE(f.player->IsPlayDefault());
}

TEST(PlayableAnimationTest, CrossFadeFollowsTheNewClipsOwnTime) {
    PlayerFixture f;
    auto from = HeadXConstant("from", 2, 0, true);
    from->AddEvent(MakeEvent(0.3f, "Say", "-late"));  // never sent: the slot stops reporting
    f.player->Play(from, 0, true, nullptr);
    EXPECT_EQ(f.Main().CurrentIndex(), 1);  // the first clip takes the second slot
    EXPECT_FLOAT_EQ(f.MainWeight(1), 1);
    f.Frames(2, 0.05);
    f.player->Play(HeadXConstant("to", 2, 10, true), 0.25f, true, nullptr);
    EXPECT_EQ(f.Main().CurrentIndex(), 0);
    EXPECT_EQ(f.player->CurrentAnimation(), "to");

    // Frames of 0.05 s: the update of the third sees the new clip at 0.1 s.
    f.Frames(3, 0.05);
    EXPECT_NEAR(f.MainWeight(0), 0.4, 1e-6);
    EXPECT_NEAR(f.MainWeight(1), 0.6, 1e-6);
    EXPECT_NEAR(f.rig.headX(), 4.0, 1e-5);  // the graph blended with those weights
    EXPECT_NEAR(f.SlotTime(1), 0.25, 1e-9);  // the old clip plays on under the mixer

    f.Frames(4, 0.05);  // its update at 0.3 s ends the fade
    EXPECT_FLOAT_EQ(f.MainWeight(0), 1);
    EXPECT_FLOAT_EQ(f.MainWeight(1), 0);
    EXPECT_LT(f.Main().BlendTime(), 0);
    f.Frames(3, 0.05);
    EXPECT_FLOAT_EQ(f.MainWeight(0), 1);
    EXPECT_FLOAT_EQ(f.rig.headX(), 10);
    EXPECT_EQ(f.log, Lines{});

    // A paused clip fades in as slowly as it plays.
    f.player->Play(HeadXConstant("held", 2, 20, true), 0.25f, true, nullptr);
    f.player->Pause(true);
    f.Frames(4, 0.05);
    EXPECT_FLOAT_EQ(f.MainWeight(1), 0);
    EXPECT_FLOAT_EQ(f.MainWeight(0), 1);
}

TEST(PlayableAnimationTest, ALoopSendsItsEventOncePerCycleAndRestarts) {
    PlayerFixture f;
    auto* onObject = f.rig.root->AddComponent<Engine::AnimationTesting::EventLog>();
    auto loop = HeadXClip("loop", 1, 0, 1, true);
    loop->AddEvent(MakeEvent(0.5f, "Say", "-half"));
    f.player->SetDefault(HeadXConstant("idle", 1, 0, true));  // never reached: a loop never completes
    f.player->Play(loop, 0, true, f.Finish("loop"));
    // Updates see 0, .25, .5, .75, 1 (restart: back to 0 before the graph advances), .25, ...
    f.Frames(12, 0.25);
    EXPECT_EQ(f.log, (Lines{"0.750 event Say-half", "1.250 restart loop", "1.750 event Say-half",
                            "2.250 restart loop", "2.750 event Say-half"}));
    EXPECT_EQ(f.player->CurrentAnimation(), "loop");
    EXPECT_EQ(onObject->entries, Lines{});  // the player's stream alone carries them
}

TEST(PlayableAnimationTest, AOneShotOvershootingItsEndSendsTheRestThenFinishesAndHolds) {
    PlayerFixture f;
    auto once = HeadXClip("once", 1, 0, 4);
    for (float at : {0.5f, 0.95f, 1.0f}) once->AddEvent(MakeEvent(at, "Say", "-" + Time2(at)));
    f.player->Play(once, 0, false, f.Finish("once"));
    f.Frames(4, 0.45);  // updates at 0, 0.45, 0.9, then 1.35
    EXPECT_EQ(f.log, (Lines{"1.350 event Say-0.500", "1.800 event Say-0.950", "1.800 event Say-1.000", "1.800 finish once"}));
    f.Frames(3, 0.45);
    EXPECT_EQ(f.log.size(), 4u);  // once
    EXPECT_NEAR(f.SlotTime(1), 1.35, 1e-9);
    EXPECT_EQ(f.Main().Slot(1).Clip().GetPlayState(), Engine::PlayState::Paused);
    EXPECT_FLOAT_EQ(f.rig.headX(), 4);  // its last frame
    EXPECT_EQ(f.player->CurrentAnimation(), "once");
}

TEST(PlayableAnimationTest, TheDefaultClipFollowsAOneShotOnly) {
    struct Case {
        const char* name;
        bool loop;
        bool setDefault;
        bool playDefault;
        bool startsDefault;
    };
    const Case cases[] = {
        {"one-shot", false, true, true, true},
        {"loop", true, true, true, false},
        {"no default", false, false, true, false},
        {"default not allowed", false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerFixture f;
        if (c.setDefault) f.player->SetDefault(HeadXConstant("idle", 1, 7, true));
        EXPECT_EQ(f.player->HasDefault(), c.setDefault);
        f.player->SetIsPlayDefault(c.playDefault);
        f.player->Play(HeadXConstant("wave", 0.25f, 1), 0, c.loop, nullptr);
        // Frames of 1/32 s: the clip is done at the update that sees 0.25 (at 0.28125); the
        // countdown counts that frame and passes 0.05 s at the next.
        f.Frames(12, 0.03125);
        const auto defaults = std::count_if(f.log.begin(), f.log.end(),
                                            [](const std::string& line) { return line.find("default") != line.npos; });
        if (!c.startsDefault) {
            EXPECT_EQ(defaults, 0);
            EXPECT_EQ(f.player->CurrentAnimation(), "wave");
            continue;
        }
        EXPECT_EQ(f.log, Lines{"0.312 default idle"});
        EXPECT_EQ(f.player->CurrentAnimation(), "idle");
        EXPECT_TRUE(f.Main().Slot(f.Main().CurrentIndex()).IsLoop());
        EXPECT_FLOAT_EQ(f.Main().BlendTime(), 0.1f);
        f.Frames(10, 0.03125);
        EXPECT_EQ(f.log.size(), 1u);  // the looping default never completes, so it starts once
        EXPECT_FLOAT_EQ(f.rig.headX(), 7);
    }
}

TEST(PlayableAnimationTest, PlayingAgainStopsTheDefaultCountdown) {
    PlayerFixture f;
    f.player->SetDefault(HeadXConstant("idle", 1, 7, true));
    f.player->Play(HeadXConstant("wave", 0.25f, 1), 0, false, nullptr);
    f.Frames(9, 0.03125);  // done, counting
    f.player->Play(HeadXConstant("walk", 1, 1, true), 0, true, nullptr);
    f.Frames(10, 0.03125);
    EXPECT_EQ(f.log, Lines{});
    EXPECT_EQ(f.player->CurrentAnimation(), "walk");
}

TEST(PlayableAnimationTest, AJumpSendsTheEventsUpToTheNewTimeAtOnce) {
    PlayerFixture f;
    auto clip = HeadXClip("clip", 2, 0, 2);
    for (float at : {0.2f, 0.9f, 1.0f, 1.5f}) clip->AddEvent(MakeEvent(at, "Say", "-" + Time2(at)));
    f.player->Play(clip, 0, false, nullptr);
    f.player->SetNormalizeTime(0.5f);
    EXPECT_EQ(f.log, (Lines{"0.000 event Say-0.200", "0.000 event Say-0.900", "0.000 event Say-1.000"}));
    EXPECT_DOUBLE_EQ(f.SlotTime(1), 1.0);
    f.Frames(1, 0.1);
    EXPECT_NEAR(f.rig.headX(), 1.1, 1e-5);
    EXPECT_EQ(f.log.size(), 3u);  // nothing sent twice
    f.player->SetNormalizeTime(1.5f);  // not clamped
    EXPECT_DOUBLE_EQ(f.SlotTime(1), 3.0);
    EXPECT_EQ(f.log.back(), "0.100 event Say-1.500");
}

TEST(PlayableAnimationTest, ASubClipOverridesUntilAPlayWithoutOne) {
    PlayerFixture f;
    const auto& layers = f.player->LayerMixer();
    f.player->Play(HeadXConstant("body", 1, 1, true), HeadXConstant("arms", 1, 5, true), 0, true, nullptr);
    EXPECT_FLOAT_EQ(layers.GetInputWeight(1), 1);
    EXPECT_FALSE(f.player->Sub().IsPaused());
    EXPECT_EQ(f.player->Sub().CurrentAnimation(), "arms");
    f.Frames(2, 0.1);
    EXPECT_FLOAT_EQ(f.rig.headX(), 5);
    EXPECT_EQ(f.player->CurrentAnimation(), "body");

    f.player->Play(HeadXConstant("body2", 1, 2, true), 0, true, nullptr);
    EXPECT_FLOAT_EQ(layers.GetInputWeight(1), 0);
    EXPECT_TRUE(f.player->Sub().IsPaused());
    const double held = f.player->Sub().Slot(f.player->Sub().CurrentIndex()).GetTime();
    f.Frames(2, 0.1);
    EXPECT_FLOAT_EQ(f.rig.headX(), 2);
    EXPECT_DOUBLE_EQ(f.player->Sub().Slot(f.player->Sub().CurrentIndex()).GetTime(), held);

    // The sub layer's events go to a stream of their own, not the player's.
    auto arms = HeadXConstant("arms", 1, 5, true);
    arms->AddEvent(MakeEvent(0, "Say", "-arms"));
    f.player->Play(HeadXConstant("body", 1, 1, true), arms, 0, true, nullptr);
    f.Frames(2, 0.1);
    EXPECT_EQ(f.log, Lines{});
}

// A completion callback that plays the next clip: the new clip goes into the other slot and is
// updated in the same pass, whichever slot that is, while the finished one holds under the fade.
TEST(PlayableAnimationTest, ACallbackThatPlaysTheNextClipRunsItInTheSamePass) {
    PlayerFixture f;
    // Frames of 0.125 s, longer than the default's 0.05 s: a countdown left running would start it.
    f.player->SetDefault(HeadXConstant("idle", 1, 0, true));
    auto Step = [](const char* name, float value) {
        auto clip = HeadXConstant(name, 0.25f, value);
        clip->AddEvent(MakeEvent(0, "Say", std::string("-") + name));
        return clip;
    };
    const auto a = Step("a", 1), b = Step("b", 2), c = Step("c", 3);
    f.player->Play(a, 0, false, [&] {
        f.Note("finish a");
        f.player->Play(b, 0.125f, false, [&] {
            f.Note("finish b");
            f.player->Play(c, 0, false, f.Finish("c"));
        });
    });
    EXPECT_EQ(f.Main().CurrentIndex(), 1);  // a in slot 1: b goes to slot 0, which the pass has passed
    f.Frames(3, 0.125);                      // a's update at 0.25 completes it
    EXPECT_EQ(f.log, (Lines{"0.125 event Say-a", "0.375 finish a", "0.375 event Say-b"}));
    EXPECT_EQ(f.Main().CurrentIndex(), 0);
    EXPECT_EQ(f.Main().Slot(1).Clip().GetPlayState(), Engine::PlayState::Paused);  // a holds its end
    EXPECT_FLOAT_EQ(f.MainWeight(0), 0);  // b's fade starts from its own time 0
    EXPECT_FLOAT_EQ(f.MainWeight(1), 1);
    EXPECT_FLOAT_EQ(f.rig.headX(), 1);

    f.Frames(1, 0.125);
    EXPECT_FLOAT_EQ(f.MainWeight(0), 1);
    EXPECT_FLOAT_EQ(f.rig.headX(), 2);
    f.Frames(1, 0.125);  // b's update at 0.25 completes it: c goes to slot 1, updated next in the pass
    EXPECT_EQ(f.log, (Lines{"0.125 event Say-a", "0.375 finish a", "0.375 event Say-b", "0.625 finish b",
                            "0.625 event Say-c"}));
    f.Frames(4, 0.125);
    EXPECT_EQ(f.log, (Lines{"0.125 event Say-a", "0.375 finish a", "0.375 event Say-b", "0.625 finish b",
                            "0.625 event Say-c", "0.875 finish c", "0.875 default idle"}));
}

// An event handler that plays ends the old clip's reporting at once, even when it plays twice and
// the old clip's own slot takes a new clip.
TEST(PlayableAnimationTest, AnEventHandlerThatPlaysEndsTheOldClipsEvents) {
    struct Case {
        const char* name;
        int plays;
        Lines expected;
    };
    const Case cases[] = {
        {"once", 1, {"0.500 event Say-first", "0.500 event Say-other0"}},
        {"twice", 2, {"0.500 event Say-first", "0.500 event Say-another0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerFixture f;
        auto Clip = [](const char* name, std::vector<std::pair<float, const char*>> marks) {
            auto clip = HeadXConstant(name, 1, 0);
            for (const auto& [at, text] : marks) clip->AddEvent(MakeEvent(at, "Say", text));
            return clip;
        };
        const auto talk = Clip("talk", {{0.1f, "-first"}, {0.2f, "-second"}});
        const auto other = Clip("other", {{0, "-other0"}, {0.2f, "-other2"}});
        const auto another = Clip("another", {{0, "-another0"}, {0.2f, "-another2"}});
        f.player->EventObservable().Subscribe([&](const AnimationEvent& e) {
            if (e.stringParameter != "-first") return;
            f.player->Play(other, 0, false, nullptr);
            if (c.plays == 2) f.player->Play(another, 0, false, nullptr);
        });
        f.player->Play(talk, 0, false, nullptr);
        f.Frames(2, 0.25);  // the second update sees talk at 0.25, past both its events
        EXPECT_EQ(f.log, c.expected);
    }
}

TEST(PlayableAnimationTest, ZeroLengthOneShotsReplayingThemselvesEndEachPass) {
    PlayerFixture f;
    auto blink = AnimationClip::Create("blink");
    int finishes = 0;
    std::function<void()> again = [&] {
        ++finishes;
        f.player->Play(blink, 0, false, again);
    };
    f.player->Play(blink, 0, false, again);
    for (int frame = 0; frame < 4; ++frame) {
        const int before = finishes;
        f.Frames(1, 0.1);
        // Each slot is reached at most twice a pass; the next clip waits for the next frame.
        EXPECT_GE(finishes - before, 1);
        EXPECT_LE(finishes - before, 4);
    }
}

TEST(PlayableAnimationTest, SpeedAndPauseMoveBothLayers) {
    PlayerFixture f;
    f.player->Play(HeadXClip("walk", 10, 0, 10, true), HeadXClip("arms", 10, 0, 10, true), 0, true, nullptr);
    f.player->SetSpeed(2);
    f.Frames(2, 0.1);
    EXPECT_NEAR(f.SlotTime(1), 0.4, 1e-9);  // twice as fast, not four times
    const auto& sub = f.player->Sub();
    EXPECT_NEAR(sub.Slot(sub.CurrentIndex()).GetTime(), 0.4, 1e-9);

    f.player->Pause(true);
    f.Frames(2, 0.1);
    EXPECT_NEAR(f.SlotTime(1), 0.4, 1e-9);
    // Play does not resume a paused main layer; only Pause (false) does.
    f.player->Play(HeadXClip("run", 10, 0, 10, true), 0, true, nullptr);
    f.Frames(2, 0.1);
    EXPECT_DOUBLE_EQ(f.SlotTime(0), 0.0);
    f.player->Pause(false);
    f.Frames(1, 0.1);
    EXPECT_NEAR(f.SlotTime(0), 0.2, 1e-9);
}

TEST(PlayableAnimationTest, DisposingDuringACrossFadeEndsEverything) {
    PlayerFixture f;
    bool eventsEnded = false, defaultsEnded = false;
    f.player->EventObservable().Subscribe([](const AnimationEvent&) {}, [&] { eventsEnded = true; });
    f.player->PlayedDefaultObservable().Subscribe([](const std::shared_ptr<AnimationClip>&) {},
                                                  [&] { defaultsEnded = true; });
    f.player->Play(HeadXConstant("a", 1, 1, true), 0, true, nullptr);
    f.Frames(1, 0.1);
    f.player->Play(HeadXConstant("b", 1, 2, true), 0.25f, true, nullptr);
    f.Frames(1, 0.1);
    const auto mainMixer = f.Main().Mixer();
    const auto node = f.Main().Slot(0).Clip();
    f.player->Dispose();
    EXPECT_TRUE(f.player->IsDisposed());
    EXPECT_FALSE(f.player->Graph().IsValid());
    EXPECT_FALSE(mainMixer.IsValid());
    EXPECT_FALSE(node.IsValid());
    EXPECT_FALSE(f.rig.animator->hasBoundPlayables());
    EXPECT_TRUE(eventsEnded);
    EXPECT_TRUE(defaultsEnded);
    EXPECT_EQ(f.player->CurrentAnimation(), "");
    f.Frames(2, 0.1);  // the owner's frame updates quietly do nothing
    f.player->Dispose();
    EXPECT_THROW(f.player->Play(HeadXConstant("c", 1, 0), 0, false, nullptr), Engine::ObjectDisposedException);
    EXPECT_THROW(f.player->Pause(true), Engine::ObjectDisposedException);
}

TEST(PlayableAnimationTest, ACallbackMayDisposeOrDestroyThePlayer) {
    {
        PlayerFixture f;
        f.player->SetDefault(HeadXConstant("idle", 1, 0, true));
        f.player->Play(HeadXConstant("a", 0.1f, 1), 0, false, [&] { f.player->Dispose(); });
        f.Frames(6, 0.1);
        EXPECT_TRUE(f.player->IsDisposed());
        EXPECT_EQ(f.log, Lines{});
    }
    {
        PlayerFixture f;
        auto clip = HeadXConstant("a", 0.1f, 1);
        clip->AddEvent(MakeEvent(0.1f, "Say", "-end"));
        f.player->EventObservable().Subscribe([&](const AnimationEvent&) {
            f.driver->player = nullptr;
            f.player.reset();
        });
        f.player->Play(clip, 0, false, f.Finish("a"));
        f.Frames(4, 0.1);
        EXPECT_EQ(f.player, nullptr);
        EXPECT_EQ(f.log, Lines{"0.300 event Say-end"});  // no callback ran on the destroyed player
    }
}

TEST(PlayableAnimationTest, OutlivingTheEnginesGraphsOrItsOwnerLeavesNothingBehind) {
    {
        PlayerFixture f;
        f.player->SetDefault(HeadXConstant("idle", 1, 0, true));
        f.player->Play(HeadXConstant("wave", 0.25f, 1), 0, false, nullptr);
        f.Frames(9, 0.03125);  // done at the last: the default's countdown runs
        Engine::Application::Shutdown();
        EXPECT_FALSE(f.player->Graph().IsValid());
        EXPECT_NO_THROW(f.player->UpdateFrame());
        EXPECT_EQ(f.player->CurrentAnimation(), "");
        EXPECT_NO_THROW(f.player->Dispose());
    }
    {
        PlayerFixture f;
        f.player->Play(HeadXConstant("wave", 1, 1, true), 0, true, nullptr);
        const Engine::PlayableGraph graph = f.player->Graph();
        f.driver->player = nullptr;
        f.player.reset();  // never disposed by its owner
        EXPECT_FALSE(graph.IsValid());
        EXPECT_FALSE(f.rig.animator->hasBoundPlayables());
    }
}

TEST(PlayableAnimationTest, MissingClipsAreRefused) {
    PlayerFixture f;
    EXPECT_THROW(f.player->Play(nullptr, 0, false, nullptr), Engine::ArgumentNullException);
    EXPECT_FLOAT_EQ(f.player->LayerMixer().GetInputWeight(1), 0);
    EXPECT_EQ(f.player->CurrentAnimation(), "");
}

TEST(PlayableAnimationTest, ASlotWithoutAValidNodeAnswersZeroAndEmpty) {
    TestClock clock;
    Engine::Rx::Subject<AnimationEvent> events;
    int sent = 0;
    events.Subscribe([&](const AnimationEvent&) { ++sent; });
    PlayableAnimationClipHandler slot(events.AsObserver());
    auto Check = [&] {
        EXPECT_EQ(slot.GetTime(), 0.0);
        EXPECT_EQ(slot.GetAnimationName(), "");
        slot.SetNormalizeTime(0.5f);
        slot.UpdateFrame();
        slot.Destroy();
        EXPECT_EQ(sent, 0);
    };
    Check();  // never given a node

    auto graph = Engine::PlayableGraph::Create("g");
    auto clip = HeadXConstant("c", 1, 0);
    clip->AddEvent(MakeEvent(0, "Say"));
    slot.UpdateClip(Engine::AnimationClipPlayable::Create(graph, clip), false, nullptr);
    slot.Stop();  // not the current slot: no events
    slot.CheckEvent(1);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(slot.GetAnimationName(), "c");
    graph.Destroy();
    Check();  // its node went with the graph
}

}  // namespace PlayableAnimationTesting
