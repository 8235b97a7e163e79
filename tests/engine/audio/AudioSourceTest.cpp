/*
 * Checks AudioSource by the exact samples it puts into the mix. The fixture sets up a listener and
 * a speaker; a test gives the speaker a Constant or Ramp clip and calls RenderFrames, which
 * advances the clock by a number of output frames and takes what the null sink received. Left and
 * Sounding reduce that interleaved stereo to one channel or to a count of audible frames. Taking
 * the samples empties the sink, so each rendering shows only its own step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "tests/support/LogCapture.h"

using namespace Engine;

namespace {

constexpr int rate = AudioOutput::SampleRate;

// A clip whose every sample is `value` (stereo: left and right given apart).
std::shared_ptr<AudioClip> Constant(int frames, float left, float right, int frequency = rate) {
    auto clip = AudioClip::Create("constant", frames, 2, frequency);
    std::vector<float> samples;
    // One left and one right sample per frame, the interleaved layout that SetData takes.
    for (int i = 0; i < frames; ++i) {
        samples.push_back(left);
        samples.push_back(right);
    }
    clip->SetData(samples, 0);
    return clip;
}

// A mono clip counting 1, 2, 3, ... (scaled), to see which frames play.
std::shared_ptr<AudioClip> Ramp(int frames) {
    auto clip = AudioClip::Create("ramp", frames, 1, rate);
    std::vector<float> samples;
    // Counting starts at 1 so that the first frame differs from silence. Division by 1024 is exact
    // in a float, which allows comparison with ==, and clips of up to 1024 frames stay within full
    // scale.
    for (int i = 0; i < frames; ++i) samples.push_back(static_cast<float>(i + 1) / 1024.0f);
    clip->SetData(samples, 0);
    return clip;
}

std::vector<float> Left(const std::vector<float>& stereo) {
    std::vector<float> left;
    // Steps over the right-hand samples; index 2 * n is the left side of frame n.
    for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
    return left;
}

std::size_t Sounding(const std::vector<float>& stereo) {
    std::size_t frames = 0;
    for (std::size_t i = 0; i < stereo.size(); i += 2)
        if (stereo[i] != 0 || stereo[i + 1] != 0) ++frames;
    return frames;
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The clock is a member and so exists before this body runs; the objects are created within
    // its engine run.
    AudioSourceTest() {
        GameObject::Create("Listener")->AddComponent<AudioListener>();
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        // Drops what may already be in the sink, so a test's first rendering starts empty.
        AudioOutput::TakeNullSinkSamples();
    }

    // One frame of exactly `frames` output frames.
    std::vector<float> RenderFrames(int frames) {
        // The time is passed as a fraction of the mix rate, so that it comes out as whole frames:
        // 4 frames are 4 / 44100 s.
        clock.Advance(static_cast<double>(frames) / rate);
        return AudioOutput::TakeNullSinkSamples();
    }

    TestClock clock;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, TheNullSinkRendersEachFramesDeltaWithoutDrift) {
    EXPECT_EQ(AudioSettings::dspTime(), 0.0);
    clock.Advance(1.0 / 60);
    // 44100 / 60 = 735 frames, two floats each.
    EXPECT_EQ(AudioOutput::TakeNullSinkSamples().size(), 735u * 2);
    // 0.016 s is 705.6 frames: the frames follow the running time, never the rounded deltas.
    std::size_t total = 0;
    for (int i = 0; i < 100; ++i) {
        clock.Advance(0.016);
        total += AudioOutput::TakeNullSinkSamples().size() / 2;
    }
    // 100 * 705.6 = 70560. Rounding each step to 706 on its own would have given 70600.
    EXPECT_EQ(total, 70560u);
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), (735.0 + 70560.0) / rate);
    // Game time stopped does not stop the sound.
    Time::SetTimeScale(0);
    clock.Advance(0.5);
    // Half a second is 22050 frames, and with two channels that equals the rate as a number of
    // floats.
    EXPECT_EQ(AudioOutput::TakeNullSinkSamples().size(), static_cast<std::size_t>(rate));
    // The scale is put back because it was changed through a static call and not on an object of
    // this test.
    Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, ALongFrameIsMixedInFullAndTheSinkKeepsTheLatestMinute) {
    source->SetClip(Constant(rate, 0.5f, 0.5f));
    source->SetLoop(true);
    source->Play();
    // The end lies half a second after the long frame, so the source must still be playing when
    // that frame is done.
    source->SetScheduledEndTime(100.5);
    clock.Advance(100);
    const auto kept = AudioOutput::TakeNullSinkSamples();
    // 100 s were mixed, but the sink holds only 60 s; the audio clock below still reads the full
    // 100.
    EXPECT_EQ(kept.size(), static_cast<std::size_t>(60 * rate * 2));
    EXPECT_EQ(Sounding(kept), static_cast<std::size_t>(60 * rate));
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 100.0);
    // The next second runs from 100 to 101 while the source ends at 100.5, so only half of it
    // sounds.
    EXPECT_EQ(Sounding(RenderFrames(rate)), static_cast<std::size_t>(rate / 2));
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, TheMixScalesByVolumeAndTheGroupsOnItsPath) {
    auto mixer = AudioMixer::Load("AudioMixer");
    source->SetClip(Constant(rate, 0.8f, -0.4f));
    source->Play();
    auto out = RenderFrames(4);
    // At the initial volume and with no group set, the clip's samples pass through unchanged, so
    // they can be compared exactly.
    EXPECT_EQ(out, (std::vector<float>{0.8f, -0.4f, 0.8f, -0.4f, 0.8f, -0.4f, 0.8f, -0.4f}));

    source->SetVolume(0.5f);
    source->SetOutputAudioMixerGroup(mixer->FindMatchingGroups("Master/Se").front());
    mixer->SetFloat("SystemSeVolume", -6.0206f);
    mixer->SetFloat("MasterVolume", -6.0206f);
    out = RenderFrames(2);
    ASSERT_EQ(out.size(), 4u);
    // Two settings of -6.0206 dB halve the sound twice, 0.25 in all. With the source's volume of
    // 0.5 the left side is 0.8 * 0.125 = 0.1.
    EXPECT_NEAR(out[0], 0.8f * 0.5f * 0.25f, 1e-5);
    EXPECT_NEAR(out[1], -0.4f * 0.5f * 0.25f, 1e-5);

    // Another group's volume leaves it alone; a mono clip is heard on both sides.
    mixer->SetFloat("BgmVolume", -80);
    auto mono = AudioClip::Create("mono", 10, 1, rate);
    mono->SetData(std::vector<float>(10, 0.4f), 0);
    source->SetClip(mono);
    // Changing the clip stops the source, so it has to be played again.
    source->Play();
    out = RenderFrames(1);
    EXPECT_NEAR(out[0], 0.4f * 0.5f * 0.25f, 1e-5);
    EXPECT_EQ(out[0], out[1]);
}

TEST_F(AudioSourceTest, AClipThatDoesNotLoopEndsAndOneThatLoopsWraps) {
    source->SetClip(Ramp(5));
    source->Play();
    auto out = Left(RenderFrames(8));
    EXPECT_EQ(out, (std::vector<float>{1 / 1024.f, 2 / 1024.f, 3 / 1024.f, 4 / 1024.f, 5 / 1024.f, 0, 0, 0}));
    EXPECT_FALSE(source->isPlaying());
    // Reaching the end rewinds the source as well as stopping it.
    EXPECT_EQ(source->timeSamples(), 0);

    source->SetLoop(true);
    // Play starts from the position set before it: index 3 holds the value 4 / 1024.
    source->SetTimeSamples(3);
    source->Play();
    out = Left(RenderFrames(6));
    EXPECT_EQ(out, (std::vector<float>{4 / 1024.f, 5 / 1024.f, 1 / 1024.f, 2 / 1024.f, 3 / 1024.f, 4 / 1024.f}));
    EXPECT_TRUE(source->isPlaying());
    // Six frames from index 3 in a clip of five: (3 + 6) % 5 = 4.
    EXPECT_EQ(source->timeSamples(), 4);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndStopRewinds) {
    source->SetClip(Ramp(100));
    source->Play();
    RenderFrames(10);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Sounding(RenderFrames(10)), 0u);
    // The ten silent frames rendered while paused did not move the position.
    EXPECT_EQ(source->timeSamples(), 10);
    source->UnPause();
    // Resumes with the eleventh frame, so none is lost or repeated.
    EXPECT_EQ(Left(RenderFrames(1)), (std::vector<float>{11 / 1024.f}));
    EXPECT_FLOAT_EQ(source->time(), 11.0f / rate);

    source->Stop();
    EXPECT_EQ(source->timeSamples(), 0);
    source->UnPause();  // only a paused source resumes
    EXPECT_FALSE(source->isPlaying());
    // Positions outside the clip go back to the start.
    source->SetTime(1.0f);
    // One second is frame 44100, far past a clip of 100 frames, so the position becomes 0 and is
    // not held at the end.
    EXPECT_EQ(source->timeSamples(), 0);
    source->SetTimeSamples(-3);
    EXPECT_EQ(source->timeSamples(), 0);
    // A valid position is needed first; otherwise the 0 after the change of clip would prove
    // nothing.
    source->SetTimeSamples(40);
    source->SetClip(Ramp(100));  // another clip stops and rewinds
    EXPECT_EQ(source->timeSamples(), 0);
}

TEST_F(AudioSourceTest, AScheduledEndStopsToTheSample) {
    source->SetClip(Constant(rate, 0.5f, 0.5f));
    source->SetLoop(true);
    source->Play();
    RenderFrames(100);
    // The end is given in audio clock time, here 250 frames ahead: the first 200 all sound, then
    // 50 of the next 200.
    source->SetScheduledEndTime(AudioSettings::dspTime() + 250.0 / rate);
    auto out = RenderFrames(200);
    EXPECT_EQ(Sounding(out), 200u);
    EXPECT_TRUE(source->isPlaying());
    out = RenderFrames(200);
    EXPECT_EQ(Sounding(out), 50u);
    EXPECT_FALSE(source->isPlaying());

    // Play forgets an earlier end, even one already passed.
    source->Play();
    EXPECT_EQ(Sounding(RenderFrames(100)), 100u);
}

TEST_F(AudioSourceTest, AClipOfAnotherRateIsResampled) {
    auto slow = AudioClip::Create("slow", 4, 1, rate / 2);
    slow->SetData(std::vector<float>{0.0f, 0.5f, 1.0f, 0.5f}, 0);
    source->SetClip(slow);
    source->Play();
    auto out = Left(RenderFrames(10));
    // At half the rate each clip frame covers two output frames, with the midpoint in between: 0
    // and 0.5 give 0.25. The last frame has no successor, so its value is held, and four frames
    // become eight.
    EXPECT_EQ(out, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.5f, 0, 0}));
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, WithoutAListenerSourcesPlayOnSilently) {
    Object::DestroyImmediate(GameObject::Find("Listener"));
    EXPECT_FALSE(AudioListener::isListening());
    source->SetClip(Ramp(100));
    source->Play();
    EXPECT_EQ(Sounding(RenderFrames(30)), 0u);
    // Time passes for the source even when nobody hears it, so a listener added later joins at
    // frame 31 instead of at the start.
    EXPECT_EQ(source->timeSamples(), 30);

    auto* listener = GameObject::Create("Ears")->AddComponent<AudioListener>();
    EXPECT_EQ(Left(RenderFrames(1)), (std::vector<float>{31 / 1024.f}));
    listener->SetEnabled(false);
    EXPECT_EQ(Sounding(RenderFrames(5)), 0u);
}

TEST_F(AudioSourceTest, OnlyAnActiveEnabledSourcePlays) {
    Testing::LogCapture log;
    source->SetClip(Ramp(100));
    source->SetEnabled(false);
    // Playing a disabled source is no error: it logs a warning and stays stopped.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(LogType::Warning, "disabled audio source"));

    // Enabling plays it on its own (play on awake); disabling stops and rewinds.
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    RenderFrames(5);
    // Deactivating the game object has the same effect on the source as disabling it.
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->timeSamples(), 0);

    // Has to come before the activation, since that is the moment at which the source would start
    // by itself.
    source->SetPlayOnAwake(false);
    source->gameObject()->SetActive(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ADestroyedClipOrSourceLeavesTheMix) {
    auto clip = Constant(rate, 0.5f, 0.5f);
    source->SetClip(clip);
    source->Play();
    auto* other = GameObject::Create("Other")->AddComponent<AudioSource>();
    other->SetClip(Constant(rate, 0.25f, 0.25f));
    other->Play();
    // Sources add up: 0.5 + 0.25. The values stay below full scale, so clamping plays no part.
    EXPECT_EQ(RenderFrames(1), (std::vector<float>{0.75f, 0.75f}));

    // Destroys the clip while the source still refers to it and the shared pointer still holds it;
    // only the other source's 0.25 remains.
    Object::DestroyImmediate(clip.get());
    EXPECT_EQ(RenderFrames(1), (std::vector<float>{0.25f, 0.25f}));
    EXPECT_FALSE(source->isPlaying());
    // The component goes with its game object, so the pointer must not be used after this.
    Object::DestroyImmediate(other->gameObject());
    EXPECT_EQ(RenderFrames(1), (std::vector<float>{0, 0}));
}

TEST_F(AudioSourceTest, TheMixIsClampedToFullScale) {
    source->SetClip(Constant(10, 0.9f, -0.9f));
    source->Play();
    auto* other = GameObject::Create("Other")->AddComponent<AudioSource>();
    other->SetClip(Constant(10, 0.9f, -0.9f));
    other->Play();
    // 0.9 + 0.9 = 1.8 is cut to 1, and the negative side to -1.
    EXPECT_EQ(RenderFrames(1), (std::vector<float>{1.0f, -1.0f}));
    EXPECT_EQ(source->priority(), 128);
    source->SetPriority(300);
    // Setters pull values into range instead of refusing them: 300 becomes 256, and volumes are
    // held between 0 and 1.
    EXPECT_EQ(source->priority(), 256);
    source->SetVolume(1.5f);
    EXPECT_EQ(source->volume(), 1.0f);
    source->SetVolume(-1);
    EXPECT_EQ(source->volume(), 0.0f);
}

}  // namespace
