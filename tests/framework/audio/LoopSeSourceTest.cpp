/*
 * Checks a sound effect whose whole clip repeats while it plays and which, when stopped, either
 * ends at once or jumps to its loop end and plays the rest once. Playback moves only as a test
 * advances the clock, so the frames run before Stop decide which ending applies.
 */
#include <gtest/gtest.h>

#include "framework/audio/LoopSeSource.h"
#include "tests/framework/audio/AudioTestScene.h"

using namespace Brivel::Audio;
using namespace AudioTests;

namespace {

class LoopSeSourceTest : public ::testing::Test, protected AudioScene {
protected:
    LoopSeSource loopSe{root(), Group("Master/Se")};
    Engine::AudioSource* source = Sources().front();
    std::shared_ptr<Engine::AudioClip> engine = Clip("engine", 1.0f);  // 44,100 frames
};

TEST_F(LoopSeSourceTest, TheWholeClipLoopsWhileItPlays) {
    EXPECT_FALSE(source->playOnAwake());
    loopSe.Play(engine, 1000, 30000);
    EXPECT_TRUE(source->loop());
    // 66,150 frames of a 44,100-frame clip leave 22,050, or 0.5 s. Wrapping at 30000 back to 1000
    // would leave 8,150.
    clock.AdvanceSeconds(1.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);
}

TEST_F(LoopSeSourceTest, StopBeforeTheLoopStartEndsAtOnce) {
    loopSe.Play(engine, 1000, 30000);
    clock.Advance();  // 735 frames in
    loopSe.Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(LoopSeSourceTest, StopAfterTheLoopStartPlaysTheTailFromTheLoopEnd) {
    loopSe.Play(engine, 1000, 30000);
    clock.AdvanceFrames(3);  // 2,205 frames in
    loopSe.Stop();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->loop());
    EXPECT_EQ(source->timeSamples(), 30000);
    clock.AdvanceSeconds(0.3);  // the tail is 14,100 frames, a little over 0.3 s
    EXPECT_TRUE(source->isPlaying());
    // 0.35 s in all outlasts the tail, and with looping off the source ends by itself.
    clock.AdvanceSeconds(0.05);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(LoopSeSourceTest, WithoutLoopPointsStopEndsAtOnceAndAGoneSourceIgnoresPlays) {
    loopSe.Play(engine, 0, 0);
    clock.AdvanceFrames(10);
    loopSe.Stop();
    EXPECT_FALSE(source->isPlaying());

    // `source` dangles from here on, so the last check asks the object instead.
    Engine::Object::DestroyImmediate(source);
    loopSe.Play(engine, 0, 0);
    loopSe.Stop();
    EXPECT_TRUE(Sources().empty());
}

}  // namespace
