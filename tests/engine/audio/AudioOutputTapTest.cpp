/*
 * Checks output taps, callbacks that receive each mixed block alongside the null sink. Blocks are
 * produced while the clock advances, so a test registers a tap, advances and looks at what the
 * callback gathered. Registration hands out an id, and removal goes by that id, also from inside a
 * callback or from another thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/TestClock.h"

using namespace Engine;

TEST(AudioOutputTapTest, ATapSeesEveryBlockTheNullSinkGets) {
    TestClock clock;
    AudioSettings::dspTime();  // starts the mix
    std::vector<float> tapped;
    int channels = 0;
    // The callback writes to locals by reference, so it must be removed before they go out of
    // scope.
    const int id = AudioOutput::AddOutputTap([&](std::span<const float> samples, int count) {
        tapped.insert(tapped.end(), samples.begin(), samples.end());
        channels = count;
    });
    // Empties the sink once the tap is in place, so that both collect from the same block on and
    // can be compared as a whole.
    AudioOutput::TakeNullSinkSamples();
    clock.AdvanceFrames(3, 0.1);
    const auto sunk = AudioOutput::TakeNullSinkSamples();
    EXPECT_EQ(channels, AudioOutput::Channels);
    // Three frames of 0.1 s at 44100 Hz are 3 * 4410 frames, times two channels: 26460 floats.
    EXPECT_EQ(tapped.size(), 3u * 4410u * 2u);
    EXPECT_EQ(tapped, sunk);

    AudioOutput::RemoveOutputTap(id);
    tapped.clear();
    clock.Advance(0.1);
    EXPECT_TRUE(tapped.empty());
    AudioOutput::RemoveOutputTap(id);  // unknown ids are ignored
}

TEST(AudioOutputTapTest, TapsMayRemoveThemselvesAndOthersWhileCalled) {
    TestClock clock;
    AudioSettings::dspTime();
    int firstCalls = 0;
    int secondCalls = 0;
    // Both ids are declared before the callbacks because the first callback reads them by
    // reference; by the time it runs they hold the registered values.
    int second = 0;
    int first = 0;
    first = AudioOutput::AddOutputTap([&](std::span<const float>, int) {
        ++firstCalls;
        AudioOutput::RemoveOutputTap(first);
        AudioOutput::RemoveOutputTap(second);
    });
    second = AudioOutput::AddOutputTap([&](std::span<const float>, int) { ++secondCalls; });
    clock.AdvanceFrames(2, 0.1);
    EXPECT_EQ(firstCalls, 1);
    // The first tap removes the second within the same block, before its turn, so the second is
    // not called even once.
    EXPECT_EQ(secondCalls, 0);
}

TEST(AudioOutputTapTest, RegistrationFromOtherThreadsIsSafe) {
    TestClock clock;
    AudioSettings::dspTime();
    // Atomic because it is shared between threads; how often the short-lived taps are hit depends
    // on timing, so no count is expected.
    std::atomic<int> calls = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&calls] {
            for (int i = 0; i < 200; ++i) {
                const int id = AudioOutput::AddOutputTap([&calls](std::span<const float>, int) { ++calls; });
                AudioOutput::RemoveOutputTap(id);
            }
        });
    // The mix runs on this thread while the other four add and remove taps, so the two kinds of
    // access overlap.
    for (int frame = 0; frame < 20; ++frame) clock.Advance(0.01);
    for (auto& thread : threads) thread.join();
    clock.Advance(0.01);
    // Read only after the joins and one more block. From then on another block must leave the
    // count as it is, whatever it was.
    const int settled = calls.load();
    clock.Advance(0.01);
    EXPECT_EQ(calls.load(), settled) << "every tap was removed";
}

TEST(AudioOutputTapTest, TheOutputIsStereoAtTheMixRate) {
    EXPECT_EQ(AudioSettings::speakerMode(), AudioSpeakerMode::Stereo);
    EXPECT_EQ(AudioSettings::outputSampleRate(), AudioOutput::SampleRate);
}
