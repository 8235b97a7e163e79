/*
 * Checks graphs of playables that drive an Animator's object: blending, time, events and the life
 * of the handles. Most tests use Player, which joins clips through two mixers and a layer mixer to
 * one output. Time runs down from the graph to the clips, scaled by the speeds on the way, and the
 * weighted poses come back up and are written through the output. The clock moves a playing graph
 * in game time, while a manual graph waits for Evaluate. Handles only refer to nodes, so
 * destroying a node or graph makes them invalid.
 */
#include <gtest/gtest.h>

#include "AnimationTestRig.h"
#include "engine/animation/AnimationClipPlayable.h"
#include "engine/animation/AnimationLayerMixerPlayable.h"
#include "engine/animation/AnimationMixerPlayable.h"
#include "engine/animation/AnimationPlayableOutput.h"
#include "engine/animation/PlayableGraph.h"
#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "tests/support/LogCapture.h"

using namespace Engine;
using namespace Engine::AnimationTesting;

namespace {

using Entries = std::vector<std::string>;

// A graph "key" driving the rig's animator: a layer mixer over two two-slot mixers.
struct Player {
    // Must stay the first member: the mixers below are created in this graph by their own
    // initialisers, and members are initialised in the order of their declaration.
    PlayableGraph graph = PlayableGraph::Create("key");
    AnimationMixerPlayable main = AnimationMixerPlayable::Create(graph, 2);
    AnimationMixerPlayable sub = AnimationMixerPlayable::Create(graph, 2);
    AnimationLayerMixerPlayable layers = AnimationLayerMixerPlayable::Create(graph, 2);
    // Left empty here and filled in by the constructor, because it needs the animator.
    AnimationPlayableOutput output;

    explicit Player(Animator* animator) {
        graph.SetTimeUpdateMode(DirectorUpdateMode::GameTime);
        layers.ConnectInput(0, main, 0, 1);
        // The second layer starts at weight 0, so clips put into sub do not show until a test
        // raises it. The first layer has the full weight.
        layers.ConnectInput(1, sub, 0, 0);
        layers.SetLayerAdditive(1, false);
        output = AnimationPlayableOutput::Create(graph, "key", animator);
        output.SetSourcePlayable(layers);
        graph.Play();
    }
    // Puts a clip into one input of a mixer and returns its node, so that a test can read or set
    // the clip's time.
    AnimationClipPlayable Slot(AnimationMixerPlayable& mixer, int input, std::shared_ptr<AnimationClip> clip,
                               float weight) {
        auto node = AnimationClipPlayable::Create(graph, std::move(clip));
        // Connect refuses an input that is taken, so the slot is emptied first; this lets a test
        // fill the same slot again.
        mixer.DisconnectInput(input);
        EXPECT_TRUE(graph.Connect(node, 0, mixer, input));
        mixer.SetInputWeight(input, weight);
        return node;
    }
};

}  // namespace

TEST(PlayableGraphTest, MixerBlendsItsInputsByWeight) {
    TestClock clock;
    Rig rig;
    // A disabled animator still takes the graph's pose, since the graph writes it when the clock
    // moves.
    rig.animator->SetEnabled(false);  // the graph drives it
    Player player(rig.animator);
    player.Slot(player.main, 0, HeadXConstant("a", 1, 0), 0.4f);
    // The weights add up to 1, so x = 0 * 0.4 + 10 * 0.6 = 6.
    player.Slot(player.main, 1, HeadXConstant("b", 1, 10), 0.6f);
    EXPECT_TRUE(rig.animator->hasBoundPlayables());
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 6.0f);
    player.main.SetInputWeight(0, 0.25f);
    // The weights now add up to 0.5 and are not scaled up to 1. The missing half is filled with
    // the default, so x = 10 * 0.25 = 2.5 and not 5.
    player.main.SetInputWeight(1, 0.25f);  // the rest is the default (0)
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 2.5f);
    EXPECT_FLOAT_EQ(player.main.GetInputWeight(1), 0.25f);
}

TEST(PlayableGraphTest, ClipTimeFollowsSpeedAndPause) {
    TestClock clock;
    Rig rig;
    Player player(rig.animator);
    // The clip goes from 0 to 4 in 2 s, so x is twice the clip's time: 1.5 at 0.75 s.
    auto walk = player.Slot(player.main, 0, HeadXClip("walk", 2, 0, 4), 1);
    EXPECT_DOUBLE_EQ(walk.GetDuration(), 2.0);
    clock.AdvanceFrames(3, 0.25);
    EXPECT_DOUBLE_EQ(walk.GetTime(), 0.75);
    EXPECT_FLOAT_EQ(rig.headX(), 1.5f);

    // Speeds multiply down the tree.
    player.main.SetSpeed(2);
    player.layers.SetSpeed(2);
    // The clip sits below both nodes, so 0.25 s becomes 0.25 * 2 * 2 = 1 s and its time goes from
    // 0.75 to 1.75.
    clock.Advance(0.25);
    EXPECT_DOUBLE_EQ(walk.GetTime(), 1.75);

    // A paused mixer holds everything below it, pose included.
    player.main.Pause();
    EXPECT_EQ(player.main.GetPlayState(), PlayState::Paused);
    clock.AdvanceFrames(2, 0.25);
    EXPECT_DOUBLE_EQ(walk.GetTime(), 1.75);
    EXPECT_FLOAT_EQ(rig.headX(), 3.5f);
    player.main.Play();
    // Both speeds are still 2, so this step brings 1 s more and takes the time past the 2 s
    // duration. That makes the clip done.
    clock.Advance(0.25);
    EXPECT_TRUE(walk.IsDone());
    EXPECT_FLOAT_EQ(rig.headX(), 4.0f);  // a clip that does not loop holds its end

    walk.SetTime(0.5);
    // A step of no length still evaluates the graph, so the time just set shows in the pose
    // without moving on: 0.5 s gives x = 1.
    clock.Advance(0);
    EXPECT_FLOAT_EQ(rig.headX(), 1.0f);
}

TEST(PlayableGraphTest, LayerMixerOverridesOnlyWhatTheLayerAnimates) {
    TestClock clock;
    Rig rig;
    Player player(rig.animator);
    auto base = HeadXConstant("base", 1, 2, true);
    // Only the base layer animates this scale, so it must stay at 3 whatever the weight of the
    // upper layer.
    base->SetCurve<Transform>("Body", "m_LocalScale.y", AnimationCurve::Constant(0, 1, 3));
    player.Slot(player.main, 0, base, 1);
    player.Slot(player.sub, 0, HeadXConstant("sub", 1, 8, true), 1);
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 2.0f);  // the second layer weighs 0
    // Half of the way from the base's 2 to the upper layer's 8: 2 + (8 - 2) * 0.5 = 5.
    player.layers.SetInputWeight(1, 0.5f);
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 5.0f);
    EXPECT_FLOAT_EQ(rig.body->localScale().y, 3.0f);
    player.layers.SetLayerAdditive(1, true);  // adds 8 - 8 (its change from its first frame)
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 2.0f);
}

TEST(PlayableGraphTest, ClipsWithWeightSendTheirEventsToTheAnimatorsObject) {
    TestClock clock;
    Rig rig;
    auto* log = rig.root->AddComponent<EventLog>();
    // The log sits on the animator's own object, which is where events are sent, and is there
    // before the graph first runs.
    Player player(rig.animator);
    auto loud = HeadXClip("loud", 1, 0, 1, true);
    loud->AddEvent(MakeEvent(0, "Say", "loud0"));
    loud->AddEvent(MakeEvent(0.5f, "Say", "loud.5"));
    auto quiet = HeadXClip("quiet", 1, 0, 1, true);
    quiet->AddEvent(MakeEvent(0.5f, "Say", "quiet"));
    player.Slot(player.main, 0, loud, 1);
    player.Slot(player.main, 1, quiet, 0);
    // Six steps make 1.5 s of a looping 1 s clip. The event at 0 fires at the start and again at
    // 1.0, the one at 0.5 fires at 0.5 and at 1.5. The quiet clip passes its event as well, but
    // its weight is 0, so nothing is sent.
    clock.AdvanceFrames(6, 0.25);
    EXPECT_EQ(log->entries, (Entries{"Say:loud0", "Say:loud.5", "Say:loud0", "Say:loud.5"}));
}

TEST(PlayableGraphTest, AnOutputCanKeepItsClipsEventsFromTheObject) {
    TestClock clock;
    Rig rig;
    auto* log = rig.root->AddComponent<EventLog>();
    Player player(rig.animator);
    EXPECT_TRUE(player.output.DeliversEvents());
    player.output.SetDeliversEvents(false);
    auto clip = HeadXClip("clip", 1, 0, 4, true);
    clip->AddEvent(MakeEvent(0.5f, "Say", "x"));
    clip->AddEvent(MakeEvent(0.5f, "Nobody"));  // no handler, and no error either
    player.Slot(player.main, 0, clip, 1);
    Testing::LogCapture errors;
    // 0.75 s passes both events at 0.5 while delivery is off.
    clock.AdvanceFrames(3, 0.25);
    EXPECT_EQ(log->entries, Entries{});
    EXPECT_EQ(errors.Count(LogType::Error), 0u);
    EXPECT_FLOAT_EQ(rig.headX(), 3.0f);  // the pose is written all the same
    player.output.SetDeliversEvents(true);
    // Goes on from 0.75 to 1.75 s and so passes 0.5 of the second cycle once. One entry shows that
    // the events held back earlier are dropped and not sent later.
    clock.AdvanceFrames(4, 0.25);
    EXPECT_EQ(log->entries, Entries{"Say:x"});
}

TEST(PlayableGraphTest, ManualGraphsMoveOnlyWhenEvaluated) {
    TestClock clock;
    Rig rig;
    Player player(rig.animator);
    // Player has already set game time and started the graph, so this shows that the mode can
    // change while it plays. The clock steps then leave the clip at 0.
    player.graph.SetTimeUpdateMode(DirectorUpdateMode::Manual);
    auto walk = player.Slot(player.main, 0, HeadXClip("walk", 2, 0, 4), 1);
    clock.AdvanceFrames(2, 0.25);
    EXPECT_DOUBLE_EQ(walk.GetTime(), 0.0);
    player.graph.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(rig.headX(), 1.0f);
    // Stopping does not rewind the clip: the second half second takes it to 1 s, where x is 2.
    player.graph.Stop();
    player.graph.Evaluate(0.5f);  // evaluating works while stopped too
    EXPECT_FLOAT_EQ(rig.headX(), 2.0f);
}

TEST(PlayableGraphTest, GraphPoseReplacesTheControllersPose) {
    TestClock clock;
    Rig rig;
    auto controller = AnimatorController::Create();
    controller->AddLayer("Base Layer").stateMachine().AddState("Hold", HeadXConstant("hold", 1, 7, true));
    rig.animator->SetRuntimeAnimatorController(controller);
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 7.0f);
    {
        // The controller stays set while the graph is bound. The graph's pose wins for as long as
        // the graph exists, and the controller's 7 comes back in the first step after it is
        // destroyed.
        Player player(rig.animator);
        player.Slot(player.main, 0, HeadXConstant("graph", 1, 1, true), 1);
        clock.Advance(0.25);
        EXPECT_FLOAT_EQ(rig.headX(), 1.0f);
        // Destroying the graph takes its nodes and outputs with it, so the handles to them turn
        // invalid as well.
        player.graph.Destroy();
        EXPECT_FALSE(player.graph.IsValid());
        EXPECT_FALSE(player.main.IsValid());
        EXPECT_FALSE(player.output.IsOutputValid());
    }
    EXPECT_FALSE(rig.animator->hasBoundPlayables());
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 7.0f);
}

TEST(PlayableGraphTest, HandlesAndConnections) {
    TestClock clock;
    auto graph = PlayableGraph::Create("g");
    EXPECT_EQ(graph.GetEditorName(), "g");
    auto mixer = AnimationMixerPlayable::Create(graph, 1);
    auto clip = AnimationClipPlayable::Create(graph, HeadXConstant("c", 1, 0));
    auto other = AnimationClipPlayable::Create(graph, HeadXConstant("d", 1, 0));
    EXPECT_EQ(graph.GetPlayableCount(), 3);
    EXPECT_TRUE(graph.Connect(clip, 0, mixer, 0));
    EXPECT_EQ(mixer.GetInput(0), clip);
    EXPECT_EQ(clip.GetOutput(), mixer);
    {
        // A refused connection returns false and logs an error instead of throwing, and it changes
        // nothing: "other" is still free to be added below.
        Testing::LogCapture log;
        EXPECT_FALSE(graph.Connect(other, 0, mixer, 0));  // the input is taken
        EXPECT_FALSE(graph.Connect(mixer, 0, mixer, 0));  // a cycle
        EXPECT_FALSE(graph.Connect(other, 0, mixer, 4));  // no such input
        EXPECT_EQ(log.Count(LogType::Error), 3u);
    }
    // Adds a new input at the end and connects it in one call. The result is the index of that
    // input, 1 here, since the mixer was made with one.
    EXPECT_EQ(mixer.AddInput(other, 0, 0.5f), 1);
    EXPECT_EQ(mixer.GetInputCount(), 2);
    EXPECT_FLOAT_EQ(mixer.GetInputWeight(1), 0.5f);

    // Destroying a node empties the input it was connected to but does not remove that input.
    // Index 0 can still be asked for and gives an invalid handle, while index 2 is past the two
    // inputs and throws.
    clip.Destroy();
    EXPECT_FALSE(clip.IsValid());
    EXPECT_FALSE(mixer.GetInput(0).IsValid());
    EXPECT_THROW(clip.GetTime(), InvalidOperationException);
    EXPECT_THROW(mixer.GetInput(2), ArgumentOutOfRangeException);
    // A new node in the freed place is not the old handle.
    auto reused = AnimationClipPlayable::Create(graph, HeadXConstant("e", 1, 0));
    EXPECT_FALSE(clip.IsValid());
    EXPECT_TRUE(reused.IsValid());
    EXPECT_EQ(reused.GetAnimationClip()->name(), "e");
    EXPECT_THROW(AnimationClipPlayable::Create(graph, nullptr), ArgumentNullException);
    graph.Destroy();
    EXPECT_THROW(graph.Play(), InvalidOperationException);
}

TEST(PlayableGraphTest, ShutdownDestroysGraphsLeftBehind) {
    TestClock clock;
    // The handle is never destroyed by the test. That it turns invalid on Shutdown shows that
    // validity is looked up when asked and not stored in the handle.
    const PlayableGraph leftover = PlayableGraph::Create("leftover");
    EXPECT_TRUE(leftover.IsValid());
    Application::Shutdown();
    EXPECT_FALSE(leftover.IsValid());
}
