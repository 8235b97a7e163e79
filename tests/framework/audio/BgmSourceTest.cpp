#include <gtest/gtest.h>

#include "engine/audio/AudioSettings.h"
#include "framework/audio/BgmSource.h"
#include "tests/framework/audio/AudioTestScene.h"

using namespace Brivel::Audio;
using namespace AudioTests;
using Engine::AudioSource;

namespace {

class BgmSourceTest : public ::testing::Test, protected AudioScene {
protected:
    BgmSource bgm{root(), Group("Master/Bgm"), [this](const std::string& name) { stopped.push_back(name); }};
    std::vector<std::string> stopped;
    std::shared_ptr<Engine::AudioClip> a = Clip("a"), b = Clip("b"), c = Clip("c");

    AudioSource* source(int index) { return Sources()[static_cast<std::size_t>(index)]; }
    // Which source plays (or is paused on) which clip: "a" / "-".
    std::string State(int index) {
        auto* s = source(index);
        return s->clip() ? ClipName(s) : "-";
    }
};

TEST_F(BgmSourceTest, TwoLoopingSourcesWaitOnTheMusicGroup) {
    ASSERT_EQ(Sources().size(), 2u);
    for (auto* s : Sources()) {
        EXPECT_TRUE(s->loop());
        EXPECT_FALSE(s->playOnAwake());
        EXPECT_EQ(s->outputAudioMixerGroup()->path(), "Master/Bgm");
    }
    EXPECT_EQ(bgm.PlayingClipName(), "");
    EXPECT_FALSE(bgm.IsPause());
    EXPECT_EQ(bgm.PlayingClipNormalizedProgress().Value(), (BgmSource::Progress{0, 0}));
}

TEST_F(BgmSourceTest, ACrossFadeStopsTheOldTuneWhenItsFadeCompletes) {
    bgm.Play(a, 0, 1.0f, true);
    EXPECT_EQ(bgm.PlayingClipName(), "a");
    // The first tune has nothing to fade in from.
    EXPECT_EQ(source(1)->volume(), 1.0f);
    clock.AdvanceSeconds(1.1);

    bgm.Play(b, 0, 1.0f, true);
    clock.AdvanceSeconds(0.5);
    EXPECT_NEAR(source(0)->volume(), 0.5f, 0.02f);
    EXPECT_NEAR(source(1)->volume(), 0.5f, 0.02f);
    EXPECT_TRUE(source(1)->isPlaying());
    EXPECT_TRUE(stopped.empty());
    EXPECT_EQ(bgm.PlayingClipName(), "b");

    clock.AdvanceSeconds(0.6);
    EXPECT_FALSE(source(1)->isPlaying());
    EXPECT_EQ(State(1), "-");
    EXPECT_EQ(stopped, (std::vector<std::string>{"a"}));
}

TEST_F(BgmSourceTest, AnInterruptedCrossFadeReusesTheFadingSource) {
    bgm.Play(a, 0, 0, true);
    bgm.Play(b, 0, 1.0f, true);
    clock.AdvanceSeconds(0.5);
    bgm.Play(c, 0, 1.0f, true);
    // The source that was fading "a" out now fades "c" in from where it was.
    EXPECT_EQ(State(1), "c");
    EXPECT_TRUE(source(1)->isPlaying());
    clock.AdvanceSeconds(0.25);
    EXPECT_GT(source(1)->volume(), 0.55f);
    clock.AdvanceSeconds(1);
    EXPECT_NEAR(source(1)->volume(), 1.0f, 0.01f);
    EXPECT_EQ(State(0), "-");
    EXPECT_EQ(stopped, (std::vector<std::string>{"b"}));
    EXPECT_EQ(bgm.PlayingClipName(), "c");
}

TEST_F(BgmSourceTest, ADurationOfZeroSwitchesAtOnceAndTheSameClipNeverReportsAStop) {
    bgm.Play(a, 0, 0, true);
    bgm.Play(b, 0, 0, true);
    EXPECT_EQ(stopped, (std::vector<std::string>{"a"}));
    EXPECT_EQ(State(1), "-");
    EXPECT_FALSE(source(1)->isPlaying());

    bgm.Play(b, 0, 0, true);
    EXPECT_EQ(stopped, (std::vector<std::string>{"a"}));
    EXPECT_EQ(bgm.PlayingClipName(), "b");

    // A switch at once while a slower fade still runs is not undone by that fade.
    bgm.Play(c, 0, 1.0f, true);
    clock.AdvanceSeconds(0.3);
    bgm.Play(a, 0, 0, true);
    clock.AdvanceSeconds(2);
    EXPECT_EQ(bgm.PlayingClipName(), "a");
    EXPECT_EQ(source(1)->volume(), 1.0f);
}

TEST_F(BgmSourceTest, AStartOutsideTheClipPlaysFromTheBeginning) {
    bgm.Play(a, 12, 0, true);
    EXPECT_EQ(source(1)->timeSamples(), 0);
    bgm.Play(b, -1, 0, true);
    EXPECT_EQ(source(0)->timeSamples(), 0);
    bgm.Play(c, 3, 0, true);
    EXPECT_FLOAT_EQ(source(1)->time(), 3.0f);
}

TEST_F(BgmSourceTest, PauseFadesOutThenPausesAndUnPauseRestartsTheTune) {
    bgm.UnPause(0, 0);  // nothing to resume
    EXPECT_EQ(bgm.PlayingClipName(), "");
    bgm.Play(a, 0, 0, true);
    clock.AdvanceSeconds(2);
    bgm.Pause(0.5f);
    EXPECT_TRUE(bgm.IsPause());
    EXPECT_EQ(bgm.PlayingClipName(), "a");
    clock.AdvanceSeconds(0.6);
    EXPECT_FALSE(source(1)->isPlaying());
    EXPECT_EQ(State(1), "a");
    EXPECT_EQ(bgm.PlayingClipName(), "");

    bgm.UnPause(4.0f, 0.5f);
    EXPECT_FALSE(bgm.IsPause());
    EXPECT_EQ(bgm.PlayingClipName(), "a");
    EXPECT_FLOAT_EQ(source(0)->time(), 4.0f);
    clock.AdvanceSeconds(0.6);
    EXPECT_EQ(State(1), "-");
    EXPECT_TRUE(stopped.empty());

    // A play while paused clears the pause.
    bgm.Pause(0);
    EXPECT_EQ(bgm.PlayingClipName(), "");
    bgm.Play(b, 0, 0, true);
    EXPECT_FALSE(bgm.IsPause());
    EXPECT_EQ(bgm.PlayingClipName(), "b");
}

TEST_F(BgmSourceTest, TheProgressOfThePlayingTuneIsPublished) {
    std::vector<BgmSource::Progress> seen;
    auto subscription = bgm.PlayingClipNormalizedProgress().Subscribe([&](const BgmSource::Progress& p) { seen.push_back(p); });
    bgm.Play(a, 2.0f, 6.0f, 0.0f);
    clock.AdvanceSeconds(2);
    // Published before the frame's sound: two seconds in, less one frame.
    const float position = 4.0f - 1.0f / 60;
    EXPECT_NEAR(seen.back().first, position / 10, 1e-4);
    EXPECT_NEAR(seen.back().second, 1 - (6 - position) / 4, 1e-4);
    bgm.Pause(0);
    clock.Advance();
    EXPECT_EQ(seen.back(), (BgmSource::Progress{0, 0}));
    subscription.Dispose();
}

class BgmLoopTest : public BgmSourceTest {
protected:
    // Runs frames of `delta` and notes the frames at which the current source changed.
    std::vector<int> Switches(int frames, double delta) {
        std::vector<int> at;
        int current = source(1)->isPlaying() ? 1 : 0;
        for (int frame = 1; frame <= frames; ++frame) {
            clock.Advance(delta);
            const int now = source(0)->isPlaying() ? 0 : source(1)->isPlaying() ? 1 : current;
            if (now != current) at.push_back(frame);
            current = now;
        }
        return at;
    }
};

TEST_F(BgmLoopTest, EachPassPlaysTheLoopRegionAndTheNextStartsJustBeforeItsEnd) {
    bgm.Play(a, 2.0f, 5.0f, 0.0f);
    EXPECT_FLOAT_EQ(source(1)->time(), 2.0f);
    // Passes of 3 s; each next one falls due 0.016 s before, seen in the first frame that starts
    // after that: at the audio clock's 2.99, 5.98, 8.97.
    EXPECT_EQ(Switches(900, 0.01), (std::vector<int>{300, 599, 898}));
    EXPECT_TRUE(stopped.empty());
    EXPECT_EQ(bgm.PlayingClipName(), "a");
    // The pass that started at frame 898 is three frames in from the loop start.
    EXPECT_EQ(source(0)->timeSamples(), 2 * 44100 + 3 * 441);
    EXPECT_EQ(State(1), "-");
}

TEST_F(BgmLoopTest, ALateFrameFindsThePassStoppedAtItsEnd) {
    bgm.Play(a, 2.0f, 5.0f, 0.0f);
    clock.AdvanceFrames(298, 0.01);  // the clock at 2.98, the pass at 4.98
    clock.Advance(0.05);
    EXPECT_FALSE(source(1)->isPlaying());
    EXPECT_EQ(source(1)->timeSamples(), 0);  // it stopped at 5 s, the loop end, and rewound
    clock.Advance(0.01);
    EXPECT_TRUE(source(0)->isPlaying());
    EXPECT_EQ(bgm.PlayingClipName(), "a");
}

TEST_F(BgmLoopTest, APlayWithoutLoopPointsEndsTheSchedule) {
    bgm.Play(a, 2.0f, 5.0f, 0.0f);
    clock.AdvanceSeconds(1);
    bgm.Play(b, 0, 0, true);
    EXPECT_EQ(Switches(1000, 0.01), std::vector<int>{});
    EXPECT_EQ(bgm.PlayingClipName(), "b");
    EXPECT_GT(source(0)->time(), 9.9f);

    // Points at or below 0 loop the whole clip, without passes.
    bgm.Play(c, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Switches(1100, 0.01), std::vector<int>{});
    EXPECT_EQ(bgm.PlayingClipName(), "c");
}

TEST_F(BgmLoopTest, WhilePausedTheNextPassStartsPausedAndSilent) {
    bgm.Play(a, 2.0f, 5.0f, 0.0f);
    clock.AdvanceSeconds(1, 0.01);
    bgm.Pause(0);
    clock.AdvanceSeconds(3, 0.01);
    EXPECT_EQ(State(0), "a");
    EXPECT_EQ(State(1), "-");
    EXPECT_FALSE(source(0)->isPlaying());
    EXPECT_EQ(source(0)->volume(), 0.0f);
    EXPECT_TRUE(bgm.IsPause());
    EXPECT_EQ(bgm.PlayingClipName(), "");
}

TEST_F(BgmSourceTest, AfterDisposeNothingPlays) {
    bgm.Play(a, 0, 1.0f, true);
    bgm.Dispose();
    bgm.Play(b, 0, 0, true);
    bgm.Play(c, 1.0f, 2.0f, 0.0f);
    bgm.Pause(0);
    bgm.UnPause(0, 0);
    EXPECT_EQ(bgm.PlayingClipName(), "");
    clock.AdvanceSeconds(2);
    EXPECT_TRUE(Sources().empty());
    EXPECT_TRUE(stopped.empty());
}

}  // namespace
