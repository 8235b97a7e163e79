/*
 * Checks the switch between a real output device and the null sink, and what each does to the
 * audio clock. DummyAudioDriver points SDL at its dummy driver through the environment, so it has
 * to exist before AudioOutput::Open. With a device open the null sink stays empty; once it is
 * closed, the mix goes to the sink again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/TestClock.h"
#include "tests/support/LogCapture.h"

using namespace Engine;

namespace {

// SDL's dummy driver stands in for a sound card: it takes the queued mix on its own thread.
class DummyAudioDriver {
public:
    DummyAudioDriver() {
        // The value is copied into a string before setenv, since the pointer from getenv may no
        // longer be valid afterwards.
        const char* old = std::getenv("SDL_AUDIODRIVER");
        if (old) previous_ = old;
        hadPrevious_ = old != nullptr;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~DummyAudioDriver() {
        // The flag, not the string, decides: a variable that was set to nothing is put back as
        // such instead of being removed.
        if (hadPrevious_)
            setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::string previous_;
    bool hadPrevious_ = false;
};

TEST(AudioOutputTest, AnOpenDeviceTakesTheMixInsteadOfTheNullSink) {
    TestClock clock;
    DummyAudioDriver driver;
    Testing::LogCapture log;
    // Not every SDL build offers the dummy driver, so a failed Open skips the test instead of
    // failing it.
    if (!AudioOutput::Open()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_TRUE(AudioOutput::isDeviceOpen());
    EXPECT_TRUE(AudioOutput::Open());  // already open
    clock.Advance();
    // The device is fed ahead of what it has played: the clock moves by what was queued.
    EXPECT_GT(AudioSettings::dspTime(), 0.0);
    EXPECT_TRUE(AudioOutput::TakeNullSinkSamples().empty());

    AudioOutput::Close();
    EXPECT_FALSE(AudioOutput::isDeviceOpen());
    // Closing the device does not rewind the audio clock, so the next check is relative to this
    // value.
    const double before = AudioSettings::dspTime();
    clock.Advance(0.1);
    // 0.1 s at 44100 Hz is 4410 frames of two floats.
    EXPECT_EQ(AudioOutput::TakeNullSinkSamples().size(), 4410u * 2);
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), before + 0.1);
}

TEST(AudioOutputTest, ShutdownClosesTheDeviceAndRestartsTheClock) {
    // Stands outside the block so that the driver setting still holds while the inner clock shuts
    // the engine down.
    DummyAudioDriver driver;
    {
        TestClock clock;
        if (!AudioOutput::Open()) GTEST_SKIP() << "SDL has no dummy audio driver here";
        clock.AdvanceFrames(3);
    }
    // Nothing called Close here; the end of the inner clock's life did it.
    EXPECT_FALSE(AudioOutput::isDeviceOpen());
    TestClock clock;
    EXPECT_EQ(AudioSettings::dspTime(), 0.0);
    clock.Advance(0.5);
    // The new run counts from 0, so half a second reads as 0.5 and gives 22050 frames.
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 0.5);
    EXPECT_EQ(AudioOutput::TakeNullSinkSamples().size(), 22050u * 2);
}

}  // namespace
