/*
 * Tests how an avatar's body animation chooses, loads, plays and ends its clips. A request by type
 * first looks in the clip table and then for a default path, whose clip arrives through a subject
 * that the test controls; with neither, the request ends at once. The fixture counts finish
 * callbacks and records loads and animation events, while a test clock moves playback frame by
 * frame. Later tests cover the face that goes with a body animation, avatars destroyed in the
 * middle of playback, and the table of built-in clips with their lengths, loops and events.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarBody.h"
#include "app/avatar/animation/AvatarAnimation.h"
#include "app/avatar/animation/AvatarAnimationResolver.h"
#include "app/avatar/animation/AvatarAnimationType.h"
#include "app/avatar/animation/AvatarAnimationTypeExtension.h"
#include "app/avatar/animation/AvatarFacialAnimationType.h"
#include "app/avatar/animation/FacialAnimation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/BuiltInObjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/common/PlayableAnimation.h"
#include "tests/engine/animation/AnimationTestRig.h"
#include "tests/support/LogCapture.h"

namespace AvatarAnimationTesting {

using Engine::AnimationClip;
using Engine::AnimationCurve;
using Engine::GameObject;
using Engine::TestClock;
using Engine::Transform;
using Engine::AnimationTesting::EventLog;
using Engine::AnimationTesting::MakeEvent;
using Tamsine::Avatar;
using Tamsine::AvatarAnimation;
using Tamsine::AvatarAnimationResolver;
using Tamsine::AvatarAnimationType;
using Tamsine::AvatarAnimationTypeExtension;
using Clip = std::shared_ptr<AnimationClip>;
using Lines = std::vector<std::string>;
using T = AvatarAnimationType;

// A clip raising "bone/b_root" to `height` over `length` seconds.
Clip RootClip(const std::string& name, float length, float height = 1, bool loop = false) {
    auto clip = AnimationClip::Create(name);
    // The height grows evenly with time, so a bone's position tells how far the clip has run: with
    // length 2 and height 1, half a second gives 0.25.
    clip->SetCurve<Transform>("bone/b_root", "m_LocalPosition.y", AnimationCurve::Linear(0, 0, length, height));
    clip->SetLooping(loop);
    return clip;
}

// A dressed-less avatar whose body animation looks clips up in `table` and loads paths from
// `load`; the event receiver on its node writes what it gets into `events`.
struct AvatarFixture {
    // Declared first, so the clock exists before the avatar is built and is the last member to be
    // destroyed.
    TestClock clock;
    std::map<AvatarAnimationType, Clip> table;
    // Stands for the running load. A requested path returns this subject, and the test decides
    // when it gives a clip, completes or fails.
    Engine::Rx::Subject<Clip> load;
    Lines loads;
    GameObject* body = nullptr;
    Avatar* avatar = nullptr;
    AvatarAnimation* animation = nullptr;
    EventLog* events = nullptr;
    int finished = 0;

    AvatarFixture() {
        Tamsine::AvatarBody::Register();
        body = Tamsine::AvatarBody::Build(nullptr);
        events = body->AddComponent<EventLog>();
        avatar = body->AddComponent<Avatar>();
        avatar->Init();
        avatar->SetupComponent(
            [this](AvatarAnimationType type) {
                // A type missing from the table gives null, which sends the request on to the
                // default path or, without one, to its immediate end.
                const auto found = table.find(type);
                return found == table.end() ? nullptr : found->second;
            },
            {},
            [this](const std::string& path) {
                // The path is noted and the subject is read at the time of the call, so a test can
                // put a new subject in place between two loads.
                loads.push_back(path);
                return load.AsObservable();
            },
            {});
        animation = avatar->GetAvatarAnimation();
    }

    AvatarAnimation::FinishCallback Finish() {
        return [this] { ++finished; };
    }
    const Brivel::PlayableAnimation& Player() const { return animation->Playable(); }
    // Time of the slot that is playing now. A new start can move playback to another slot, so the
    // index is asked for each time.
    double Time() const { return Player().Main().Slot(Player().Main().CurrentIndex()).GetTime(); }
    std::string Current() const { return Player().CurrentAnimation(); }
    // The main layer's clip names in the order they started, over `frames` frames.
    Lines Watch(int frames) {
        // The clip already running counts as the first name, or "" when nothing plays. Only a
        // change of name is noticed, so clips in a watched sequence need different names; a
        // restart of the same clip leaves no entry.
        Lines names{Current()};
        for (int i = 0; i < frames; ++i) {
            clock.Advance();
            if (Current() != names.back()) names.push_back(Current());
        }
        return names;
    }
};

TEST(AvatarAnimationTest, SetupBuildsThePlayerOnTheSwitchedOffNodeAnimator) {
    AvatarFixture f;
    ASSERT_NE(f.animation, nullptr);
    ASSERT_NE(f.animation->animator(), nullptr);
    EXPECT_EQ(f.animation->animator(), f.body->GetComponent<Engine::Animator>());
    // The animator component is off although playables are bound to it: playback is driven by the
    // player's own graph.
    EXPECT_FALSE(f.animation->animator()->enabled());
    EXPECT_TRUE(f.animation->animator()->hasBoundPlayables());
    EXPECT_EQ(f.Player().Graph().GetEditorName(), std::to_string(f.body->GetInstanceID()));
    // Before the first start the type already reads IDLE, but without the loop flag. The type
    // alone therefore does not tell whether an idle is running.
    EXPECT_EQ(f.animation->CurrentAnimationType(), T::IDLE);
    EXPECT_FALSE(f.animation->CurrentAnimationLoop());
}

TEST(AvatarAnimationTest, ALoopingIdleAskedAgainKeepsRunningUnlessForced) {
    AvatarFixture f;
    f.table[T::IDLE] = RootClip("Idle", 2, 1, true);
    f.avatar->PlayAnimation(T::IDLE, true, nullptr);
    f.clock.AdvanceFrames(30);
    // The slot is remembered because a restart moves to another one. An unchanged slot and time
    // together prove that the running loop was left alone.
    const int slot = f.Player().Main().CurrentIndex();
    EXPECT_NEAR(f.Time(), 0.5, 1e-6);

    // Same type, looping, no callback and not forced: only this combination is ignored while the
    // idle already loops.
    f.animation->Play(T::IDLE, 0, 0, true, nullptr, false);
    EXPECT_EQ(f.Player().Main().CurrentIndex(), slot);
    EXPECT_NEAR(f.Time(), 0.5, 1e-6);

    // A caller waiting for the end gets a fresh run; so does a forced start.
    f.animation->Play(T::IDLE, 0, 0, true, f.Finish(), false);
    EXPECT_NE(f.Player().Main().CurrentIndex(), slot);
    EXPECT_NEAR(f.Time(), 0, 1e-9);
    f.clock.AdvanceFrames(30);
    f.avatar->PlayAnimation(T::IDLE, true, nullptr);
    // The second restart lands in the slot of the first run, so the two starts have used the slots
    // in turn.
    EXPECT_EQ(f.Player().Main().CurrentIndex(), slot);
    EXPECT_NEAR(f.Time(), 0, 1e-9);
    EXPECT_TRUE(f.animation->CurrentAnimationLoop());
    // A one-shot of the same type in between ends the "already looping" state.
    f.animation->Play(T::IDLE, 0, 0, false, nullptr, false);
    // Twelve frames are 0.2 seconds, so a time of 0 after the next call can only come from a new
    // start.
    f.clock.AdvanceFrames(12);
    f.animation->Play(T::IDLE, 0, 0, true, nullptr, false);
    EXPECT_NEAR(f.Time(), 0, 1e-9);
}

// One start time with the playback time and the events that it has to produce on a clip of one
// second.
struct StartCase {
    float start;
    double time;
    Lines events;
};

class AvatarAnimationStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(AvatarAnimationStartTest, AStartTimeJumpsClampedAndAZeroOneSetsNone) {
    AvatarFixture f;
    auto clip = RootClip("Act", 1);
    clip->AddEvent(MakeEvent(0, "Say", "start"));
    clip->AddEvent(MakeEvent(0.5f, "Say", "middle"));
    f.table[T::ACTION1] = clip;
    // The events are expected directly after the call, with no frame in between: the jump to the
    // start time raises the events it passes.
    f.animation->Play(T::ACTION1, GetParam().start, 0, false, nullptr, true);
    EXPECT_NEAR(f.Time(), GetParam().time, 1e-6);
    EXPECT_EQ(f.events->entries, GetParam().events);
}

// On the clip of one second, 1.5 is cut to 1.0 and passes both events. A start of -0.2 becomes 0
// and raises the event at 0, and 0.5 includes the event that lies exactly there. A start of
// exactly 0 makes no jump, so not even the event at 0 is raised by the call.
INSTANTIATE_TEST_SUITE_P(Starts, AvatarAnimationStartTest,
                         ::testing::Values(StartCase{1.5f, 1.0, {"Say:start", "Say:middle"}},
                                           StartCase{-0.2f, 0.0, {"Say:start"}},
                                           StartCase{0.5f, 0.5, {"Say:start", "Say:middle"}},
                                           StartCase{0.0f, 0.0, {}}));

TEST(AvatarAnimationTest, ASequencePlaysEachOnceThenFinishesOnce) {
    AvatarFixture f;
    f.table[T::ACTION1] = RootClip("One", 0.5f);
    f.table[T::ACTION2] = RootClip("Two", 0.25f);
    const std::vector<T> types{T::ACTION1, T::ACTION2};
    // The callback belongs to the whole sequence, not to each clip. The 120 frames are two seconds
    // against 0.75 seconds of clips, so a second call would have had time to happen.
    f.animation->Play(types, 0, false, f.Finish());
    EXPECT_EQ(f.Watch(120), (Lines{"One", "Two"}));
    EXPECT_EQ(f.finished, 1);
    EXPECT_EQ(f.animation->CurrentAnimationType(), T::ACTION2);
    EXPECT_FALSE(f.animation->CurrentAnimationLoop());
}

TEST(AvatarAnimationTest, ALoopingSequenceAlternatesAndNeverFinishes) {
    AvatarFixture f;
    f.table[T::ACTION1] = RootClip("One", 0.5f);
    f.table[T::ACTION2] = RootClip("Two", 0.25f);
    // A type without clip or path between them is passed over.
    const std::vector<T> types{T::ACTION1, T::CHARM, T::ACTION2};
    f.animation->Play(types, 0, true, f.Finish());
    // One round takes 0.75 seconds, so clips start at 0, 0.5, 0.75, 1.25, 1.5 and 2 seconds. The
    // 130 frames end at about 2.17, after the sixth start and before the seventh at 2.25.
    EXPECT_EQ(f.Watch(130), (Lines{"One", "Two", "One", "Two", "One", "Two"}));
    EXPECT_EQ(f.finished, 0);
}

TEST(AvatarAnimationTest, ALoopingSequenceWithNothingToPlayStopsWithAWarning) {
    AvatarFixture f;
    Engine::Testing::LogCapture log;
    // Neither type has a clip or a path. A looping sequence that passed over all its entries again
    // and again would never end, so it has to give up.
    const std::vector<T> nothing{T::CHARM, T::TREAT_0};
    f.animation->Play(nothing, 0, true, f.Finish());
    f.animation->Play(std::span<const T>{}, 0, true, f.Finish());
    // One warning for the list without playable types and one for the empty list. In both cases
    // the callback stays uncalled.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
    EXPECT_EQ(f.finished, 0);
    // Without looping an empty sequence is simply done.
    f.animation->Play(std::span<const T>{}, 0, false, f.Finish());
    EXPECT_EQ(f.finished, 1);
}

TEST(AvatarAnimationTest, ATypeWithADefaultPathPlaysTheLoadedClip) {
    AvatarFixture f;
    f.animation->SetDefaultAnimationPath(T::CHARM, "Avatar/Anim/Charm");
    // The first path set for a type wins: CHARM keeps its own path, and only SHARING is added from
    // the list.
    f.animation->SetDefaultAnimationPath({{T::CHARM, "Avatar/Anim/Other"}, {T::SHARING, "Avatar/Anim/Share"}});
    EXPECT_EQ(f.animation->GetAnimationPath(T::CHARM), "Avatar/Anim/Charm");
    EXPECT_EQ(f.animation->GetAnimationPath(T::SHARING), "Avatar/Anim/Share");
    EXPECT_EQ(f.animation->GetAnimationPath(T::IDLE), "");

    // No table entry exists for CHARM, so the default path is loaded. The current type changes
    // with the request, before the clip has arrived.
    f.animation->Play(T::CHARM, 0, 0, false, f.Finish(), true);
    EXPECT_EQ(f.loads, (Lines{"Avatar/Anim/Charm"}));
    EXPECT_TRUE(f.animation->IsLoading());
    EXPECT_EQ(f.animation->CurrentAnimationType(), T::CHARM);
    // The loaded clip starts inside this call; no frame is needed before loading is over and the
    // clip is current.
    f.load.OnNext(RootClip("Charm", 0.5f));
    EXPECT_FALSE(f.animation->IsLoading());
    EXPECT_EQ(f.Current(), "Charm");
    // Forty frames are about 0.67 seconds, enough for the clip of half a second to end and call
    // back once.
    f.clock.AdvanceFrames(40);
    EXPECT_EQ(f.finished, 1);
}

// The ways a load can end without a clip: a null value, completion without a value, and an error.
enum class LoadEnd { NullClip, NoValue, Error };

class AvatarAnimationLoadTest : public ::testing::TestWithParam<LoadEnd> {};

TEST_P(AvatarAnimationLoadTest, ALoadWithoutAClipCallsBackAtOnce) {
    AvatarFixture f;
    Engine::Testing::LogCapture log;
    f.animation->Play("Avatar/Anim/Missing", 0, 0, false, f.Finish());
    // The callback waits for the load and is not called when the request is made.
    EXPECT_EQ(f.finished, 0);
    switch (GetParam()) {
        case LoadEnd::NullClip: f.load.OnNext(nullptr); break;
        case LoadEnd::NoValue: f.load.OnCompleted(); break;
        case LoadEnd::Error: f.load.OnError(std::make_exception_ptr(Engine::IOException("gone"))); break;
    }
    EXPECT_EQ(f.finished, 1);
    EXPECT_FALSE(f.animation->IsLoading());
    EXPECT_EQ(f.Current(), "");
    // Only the error is logged; a null clip and an empty completion end silently. All three still
    // call back exactly once.
    EXPECT_EQ(log.Contains("did not load"), GetParam() == LoadEnd::Error);
}

INSTANTIATE_TEST_SUITE_P(Ends, AvatarAnimationLoadTest,
                         ::testing::Values(LoadEnd::NullClip, LoadEnd::NoValue, LoadEnd::Error));

TEST(AvatarAnimationTest, ALoadEndsQuietlyWithTheAvatarAndANewLoadReplacesTheOld) {
    AvatarFixture f;
    f.animation->Play("Avatar/Anim/First", 0, 0, false, f.Finish());
    // Keeps hold of the first load's source while the fixture gets a new subject for the second
    // load. The late clip can then still be sent through the first one.
    Engine::Rx::Subject<Clip> first = f.load;
    f.load = Engine::Rx::Subject<Clip>();
    f.animation->Play("Avatar/Anim/Second", 0, 0, false, f.Finish());
    // Starting the second load drops the subscription to the first, so its clip has nobody to
    // arrive at.
    EXPECT_FALSE(first.HasObservers());
    first.OnNext(RootClip("First", 1));
    EXPECT_EQ(f.Current(), "");

    GameObject::Destroy(f.body);
    // A frame has to pass before the destroyed avatar's subscription is expected to be gone.
    // Neither load calls back, not even when its clip comes afterwards.
    f.clock.Advance();
    EXPECT_FALSE(f.load.HasObservers());
    f.load.OnNext(RootClip("Second", 1));
    EXPECT_EQ(f.finished, 0);
}

TEST(AvatarAnimationTest, AClipPlayedWhileAnEarlierOneLoadsIsNotReplacedWhenThatArrives) {
    AvatarFixture f;
    f.table[T::IDLE] = RootClip("Idle", 2, 1, true);
    f.animation->Play("Avatar/Anim/Late", 0, 0, false, f.Finish());
    // Playing a clip gives up the running load at once, which the missing observer shows before
    // the late clip is sent.
    f.avatar->PlayAnimation(T::IDLE, true, nullptr);
    EXPECT_FALSE(f.load.HasObservers());
    f.load.OnNext(RootClip("Late", 1));
    EXPECT_EQ(f.Current(), "Idle");
    EXPECT_EQ(f.animation->CurrentAnimationType(), T::IDLE);
    // Ninety frames are 1.5 seconds, longer than the late clip would have run.
    f.Watch(90);
    EXPECT_EQ(f.finished, 0) << "the given-up load's end never runs";
}

// PlayPause and the clip sequence do not go through a type or a path, so each needs its own check
// that it gives up an earlier load.
TEST(AvatarAnimationTest, AHeldFrameOrAClipSequenceIsNotReplacedByAnEarlierLoad) {
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held frame" : "clip sequence");
        AvatarFixture f;
        f.animation->Play("Avatar/Anim/Late", 0, 0, false, nullptr);
        const std::vector<Clip> clips{RootClip("Own", 1)};
        if (held)
            f.animation->PlayPause(clips[0], 0.5f);
        else
            f.animation->Play(std::span<const Clip>(clips), nullptr, 0, f.Finish());
        EXPECT_FALSE(f.load.HasObservers());
        // Sent after the new clip has started; had the load still been observed, the name would
        // change to "Late".
        f.load.OnNext(RootClip("Late", 1));
        EXPECT_EQ(f.Current(), "Own");
    }
}

TEST(AvatarAnimationTest, ATypeWithNeitherClipNorPathFinishesAtOnceAndChangesNothing) {
    AvatarFixture f;
    f.table[T::IDLE] = RootClip("Idle", 2, 1, true);
    f.avatar->PlayAnimation(T::IDLE, true, nullptr);
    // The callback runs inside the call, and the looping idle is untouched: its type, loop flag
    // and clip stay as they were, even though the start was forced.
    f.animation->Play(T::TREAT_3, 0, 0, false, f.Finish(), true);
    EXPECT_EQ(f.finished, 1);
    EXPECT_EQ(f.animation->CurrentAnimationType(), T::IDLE);
    EXPECT_TRUE(f.animation->CurrentAnimationLoop());
    EXPECT_EQ(f.Current(), "Idle");
    // A missing clip given directly does nothing at all.
    f.animation->Play(Clip(), 0, false, f.Finish());
    // The count is still 1 from the call by type. A null clip given directly does not call back,
    // so a caller must not wait for it.
    EXPECT_EQ(f.finished, 1);
}

TEST(AvatarAnimationTest, AClipSequenceRunsUnderOneSubClipAndFinishesOnce) {
    AvatarFixture f;
    const std::vector<Clip> clips{RootClip("One", 0.25f), RootClip("Two", 0.25f)};
    auto sub = AnimationClip::Create("Sub");
    // The sub clip lasts half a second, as long as the two clips of 0.25 seconds together, and
    // moves a different bone.
    sub->SetCurve<Transform>("bone/b_root/b_body", "m_LocalPosition.x", AnimationCurve::Constant(0, 1, 0.5f));
    f.animation->Play(clips, sub, 0, f.Finish());
    // Input 1 of the layer mixer carries the sub clip, at full weight as soon as the sequence
    // starts.
    EXPECT_FLOAT_EQ(f.Player().LayerMixer().GetInputWeight(1), 1);
    EXPECT_EQ(f.Watch(60), (Lines{"One", "Two"}));
    EXPECT_EQ(f.finished, 1);
    // The main layer went through two clips while the sub layer kept its single one.
    EXPECT_EQ(f.Player().Sub().CurrentAnimation(), "Sub");
    // A null in the middle or at the end of a sequence is refused with an exception, unlike the
    // single null clip, which is ignored.
    const std::vector<Clip> holed{RootClip("One", 1), nullptr};
    EXPECT_THROW(f.animation->Play(holed, nullptr, 0, f.Finish()), Engine::ArgumentNullException);
}

TEST(AvatarAnimationTest, PlayPauseHoldsOneFrame) {
    AvatarFixture f;
    // The second argument is a fraction of the clip, not seconds: 0.25 of two seconds holds the
    // time at 0.5, where the bone has risen by 0.25. Twenty frames later neither has moved.
    f.animation->PlayPause(RootClip("Pose", 2, 1), 0.25f);
    f.clock.AdvanceFrames(20);
    EXPECT_NEAR(f.Time(), 0.5, 1e-6);
    EXPECT_NEAR(f.avatar->BoneBodyRoot()->localPosition().y, 0.25f, 1e-4f);
}

// Builds the animation on a bare node without an Avatar, so that the face hook can be passed in
// directly.
TEST(AvatarAnimationTest, EventsReachTheFaceHookAndTheReceiversOnTheNode) {
    TestClock clock;
    GameObject* node = GameObject::Create("Avatar");
    node->AddComponent<Engine::Animator>();
    auto* receiver = node->AddComponent<EventLog>();
    Lines faces;
    auto clip = AnimationClip::Create("Act");
    clip->AddEvent(MakeEvent(0.1f, "smileEye"));
    clip->AddEvent(MakeEvent(0.2f, "Say", "hello"));
    AvatarAnimation animation(
        node, [clip](AvatarAnimationType) { return clip; }, {}, {},
        [&faces](const Engine::AnimationEvent& event) { faces.push_back(event.functionName); });
    // Starting at 1, the clip's end, or beyond jumps over both events, so they are raised within
    // the call.
    animation.Play(T::ACTION1, 1, 0, false, nullptr, true);
    // The hook sees each event, whichever function it names, while the receiver on the node
    // records only "Say".
    EXPECT_EQ(faces, (Lines{"smileEye", "Say"}));
    EXPECT_EQ(receiver->entries, (Lines{"Say:hello"}));
    animation.Dispose();
    // A frame update after Dispose must pass without effect, whereas a new start throws.
    animation.UpdateFrame();
    EXPECT_THROW(animation.Play(T::ACTION1, 0, 0, false, nullptr, true), Engine::ObjectDisposedException);
}

// The clip table stays empty, so the face has to follow the requested type even when the body has
// nothing to play.
TEST(AvatarAnimationTest, EachStartPlaysTheFaceThatGoesWithIt) {
    AvatarFixture f;
    using Face = Tamsine::AvatarFacialAnimationType;
    const std::vector<std::pair<T, Face>> cases{
        {T::IDLE, Face::WAIT},
        {T::SUCK_BLOOD1, Face::SUCK_BLOOD_FACE1},
        {T::SUCK_BLOOD5, Face::SUCK_BLOOD_FACE5},
        {T::ACTION1, Face::NONE},
        {T::SHARING_IDLE, Face::NONE},
    };
    ASSERT_NE(f.avatar->GetFacialAnimation(), nullptr);
    for (const auto& [type, face] : cases) {
        f.avatar->PlayAnimation(type, false, nullptr);
        EXPECT_EQ(f.avatar->GetFacialAnimation()->LastPlayType(), face) << static_cast<int>(type);
        // The face loops although the body animation was asked for without looping.
        EXPECT_TRUE(f.avatar->GetFacialAnimation()->LastPlayLoop());
    }
}

// An action without a clip ends at once and its end starts the idle: the idle's face stays.
TEST(AvatarAnimationTest, TheNextAnimationsFaceWinsWhenOneEndsAtOnce) {
    AvatarFixture f;
    using Face = Tamsine::AvatarFacialAnimationType;
    f.table[T::IDLE] = RootClip("Idle", 2, 1, true);
    // ACTION3 has no clip, so its callback starts the idle while the outer call is still running.
    // The outer call must not put its own face, NONE, over the idle's WAIT when it goes on.
    f.avatar->PlayAnimation(T::ACTION3, false, [&f] { f.avatar->PlayAnimation(T::IDLE, true, nullptr); });
    EXPECT_EQ(f.animation->CurrentAnimationType(), T::IDLE);
    EXPECT_EQ(f.avatar->GetFacialAnimation()->LastPlayType(), Face::WAIT);
}

TEST(AvatarAnimationTest, AnAvatarDestroyedAtItsAnimationsEndStopsCleanly) {
    AvatarFixture f;
    f.table[T::ACTION1] = RootClip("One", 0.25f);
    f.table[T::ACTION2] = RootClip("Two", 0.25f);
    const std::vector<T> types{T::ACTION1, T::ACTION2};
    // A reference that tests false once its object is destroyed. The raw pointer in the fixture
    // would not change and could not be asked.
    const Engine::ObjectRef<GameObject> first(f.body);
    // The callback destroys the avatar in the middle of the frame update that called it, so the
    // code returning from it must not touch the animation any more.
    f.animation->Play(types, 0, false, [&f] { GameObject::DestroyImmediate(f.body); });
    // Forty frames are about 0.67 seconds, past the end of both clips at half a second.
    f.clock.AdvanceFrames(40);
    EXPECT_FALSE(first);
}

TEST(AvatarAnimationTest, AnAvatarDestroyedByOneOfItsEventsStopsCleanly) {
    AvatarFixture g;
    auto clip = RootClip("Act", 1);
    // Both events lie at the same time. The first one destroys the node while the second is still
    // due in the same pass, so raising events has to stop in between.
    clip->AddEvent(MakeEvent(0.1f, "Mark"));
    clip->AddEvent(MakeEvent(0.1f, "Say", "after"));
    g.table[T::ACTION3] = clip;
    g.events->RegisterAnimationEvent("Mark", [&g] { GameObject::DestroyImmediate(g.body); });
    const Engine::ObjectRef<GameObject> second(g.body);
    g.avatar->PlayAnimation(T::ACTION3, false, nullptr);
    // Twenty frames are about a third of a second, well past the events at 0.1.
    g.clock.AdvanceFrames(20);
    EXPECT_FALSE(second);
}

TEST(AvatarAnimationTypeExtensionTest, NamesTheMappedTypesAndDefaultsTheRest) {
    // CHARM, K_ACTION1 and SHARING_IDLE all give "SpecialWait", so this name cannot be turned back
    // into a single type.
    const std::vector<std::pair<T, std::string>> cases{
        {T::CHARM, "SpecialWait"}, {T::ACTION3, "Action_03"}, {T::IDLE, "Idle"},
        {T::ACTION1, "Action_01"}, {T::K_ACTION1, "SpecialWait"}, {T::SHARING_IDLE, "SpecialWait"},
    };
    for (const auto& [type, name] : cases) EXPECT_EQ(AvatarAnimationTypeExtension::ToName(type), name);
    T parsed{};
    // Parsing goes by the member's own name, not by the name ToName gives, and upper and lower
    // case matter.
    ASSERT_TRUE(AvatarAnimationTypeExtension::TryParse("K_ACTION1", parsed));
    EXPECT_EQ(parsed, T::K_ACTION1);
    EXPECT_FALSE(AvatarAnimationTypeExtension::TryParse("action1", parsed));
}

TEST(AvatarAnimationResolverTest, ATypeListedTwiceCannotBeLookedUp) {
    TestClock clock;
    AvatarAnimationResolver resolver;
    // Filling the list with a repeated type is accepted; the exception comes with the first
    // lookup.
    resolver.animationClips = {{T::IDLE, RootClip("A", 1)}, {T::IDLE, RootClip("B", 1)}};
    EXPECT_THROW(resolver.GetClip(T::IDLE), Engine::ArgumentException);
}

TEST(AvatarAnimationResolverTest, TheBuiltInTableHoldsTheStandInClips) {
    TestClock clock;
    AvatarAnimationResolver::Register();
    auto resolver = Engine::BuiltInObjects::Load<AvatarAnimationResolver>(AvatarAnimationResolver::Path);
    ASSERT_NE(resolver, nullptr);
    struct Expected {
        T type;
        float length;
        bool loop;
    };
    const std::vector<Expected> expected{{T::IDLE, 2, true},      {T::SHARING_IDLE, 2, true},
                                         {T::ACTION1, 1.5f, false}, {T::ACTION2, 1, false},
                                         {T::ACTION3, 1, false},  {T::ACTION4, 1, false}};
    // Together with the loop below, the equal size means that the table holds exactly these types
    // and no others.
    ASSERT_EQ(resolver->animationClips.size(), expected.size());
    for (const Expected& e : expected) {
        const Clip clip = resolver->GetClip(e.type);
        ASSERT_NE(clip, nullptr) << AvatarAnimationTypeExtension::MemberName(e.type);
        EXPECT_FLOAT_EQ(clip->length(), e.length) << clip->name();
        EXPECT_EQ(clip->isLooping(), e.loop) << clip->name();
    }
    EXPECT_EQ(resolver->GetClip(T::IDLE)->name(), "Idle");
    // A type that is not in the table gives null and does not throw, which lets the animation fall
    // back to a path.
    EXPECT_EQ(resolver->GetClip(T::CHARM), nullptr);

    const auto& events = resolver->GetClip(T::ACTION1)->events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].functionName, "AddObject");
    EXPECT_EQ(events[0].stringParameter, "1@b_handL@Avatar/Attach/Star");
    EXPECT_FLOAT_EQ(events[0].time, 0.5f);
    EXPECT_EQ(events[1].functionName, "smileEye");
    EXPECT_EQ(events[2].functionName, "DelObject");
    // The same number 1 opens the AddObject parameter above, so a change to one event has to be
    // matched in the other.
    EXPECT_EQ(events[2].intParameter, 1);
    EXPECT_FLOAT_EQ(events[2].time, 1.4f);
    // The counts are compared before the entries, so an extra event in a clip fails the test as
    // well as a missing or moved one.
    const std::vector<std::pair<T, std::vector<std::pair<float, std::string>>>> others{
        {T::ACTION2, {{0.5f, "FlipDirectionLR"}}},
        {T::ACTION3, {{0.2f, "PauseSpring"}, {0.8f, "ResumeSpring"}}},
        {T::ACTION4, {{0.9f, "Direction"}}},
    };
    for (const auto& [type, want] : others) {
        const auto& got = resolver->GetClip(type)->events();
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].time, want[i].first);
            EXPECT_EQ(got[i].functionName, want[i].second);
        }
    }
    EXPECT_EQ(resolver->GetClip(T::ACTION4)->events()[0].stringParameter, "left_down");
}

TEST(AvatarAnimationResolverTest, TheStandInIdleRaisesTheBodyRootAlongACosine) {
    TestClock clock;
    AvatarAnimationResolver::Register();
    auto resolver = Engine::BuiltInObjects::Load<AvatarAnimationResolver>(AvatarAnimationResolver::Path);
    Tamsine::AvatarBody::Register();
    GameObject* body = Tamsine::AvatarBody::Build(nullptr);
    auto* avatar = body->AddComponent<Avatar>();
    avatar->Init();
    avatar->SetupComponent([resolver](T type) { return resolver->GetClip(type); }, {}, {}, {});
    // Read before anything plays, so that the checks measure the rise of the clip alone, whatever
    // height the body was built with.
    const float rest = avatar->BoneBodyRoot()->localPosition().y;
    avatar->PlayAnimation(T::IDLE, true, nullptr);
    // Frames of 1/60 s: 0.5 s, 1 s, 2 s (back at rest, looping).
    const std::vector<std::pair<int, float>> checks{{30, 0.1f}, {30, 0.2f}, {60, 0.0f}};
    for (const auto& [frames, rise] : checks) {
        clock.AdvanceFrames(frames);
        EXPECT_NEAR(avatar->BoneBodyRoot()->localPosition().y - rest, rise, 2e-3f);
    }
}

}  // namespace AvatarAnimationTesting
