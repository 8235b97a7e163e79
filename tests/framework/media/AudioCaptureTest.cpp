/*
 * Feeds AudioCapture by hand and through the engine's mix, and checks the blocks that reach a
 * RecordingEncoder. Time stamps come from the audio already passed on, and blocks arrive only
 * between StartRecording and StopRecording while the object is active.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSettings.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "framework/media/AudioCapture.h"
#include "tests/framework/media/MediaTestSupport.h"

using namespace Brivel::Media;

TEST(AudioCaptureTest, EachBlockCarriesTheTimeOfItsFirstSample) {
    Engine::TestClock clock;
    auto config = MediaTest::VideoConfig(4, 4, "unused.mp4");
    config.AudioSampleRate = 48000;
    config.AudioChannels = 2;
    auto encoder = std::make_shared<MediaTest::RecordingEncoder>(config);
    auto* capture = Engine::GameObject::Create("Camera")->AddComponent<AudioCapture>();

    capture->OnAudioFilterRead(std::vector<float>(2048), 2);  // no encoder yet: ignored
    capture->StartRecording(encoder);
    for (int i = 0; i < 3; ++i) capture->OnAudioFilterRead(std::vector<float>(2048), 2);
    capture->OnAudioFilterRead(std::vector<float>(2048), 0);  // no channels: ignored
    ASSERT_EQ(encoder->audio.size(), 3u);
    // 1024 frames at 48 kHz: 21,333 us a block, in whole microseconds.
    EXPECT_EQ(encoder->audio[0].presentationTimeUs, 0);
    EXPECT_EQ(encoder->audio[1].presentationTimeUs, 21333);
    EXPECT_EQ(encoder->audio[2].presentationTimeUs, 42666);
    // The block lengths are cut to whole microseconds before they are added: 3 x 21333 = 63999,
    // where 3072 frames at 48 kHz last exactly 64000.
    EXPECT_EQ(capture->PresentationTimeUs(), 63999);
    EXPECT_EQ(encoder->audio[0].samples, 2048u);

    capture->StopRecording();
    capture->OnAudioFilterRead(std::vector<float>(2048), 2);
    EXPECT_EQ(encoder->audio.size(), 3u);
    capture->StartRecording(encoder);
    // A new recording starts its time at 0 again and does not continue from 63999.
    EXPECT_EQ(capture->PresentationTimeUs(), 0);
}

TEST(AudioCaptureTest, TheMixReachesTheEncoderWhileTheComponentIsEnabled) {
    Engine::TestClock clock;
    Engine::AudioSettings::dspTime();
    auto config = MediaTest::VideoConfig(4, 4, "unused.mp4");
    config.AudioSampleRate = Engine::AudioSettings::outputSampleRate();
    config.AudioChannels = 2;
    auto encoder = std::make_shared<MediaTest::RecordingEncoder>(config);
    auto* object = Engine::GameObject::Create("Camera");
    auto* capture = object->AddComponent<AudioCapture>();
    capture->StartRecording(encoder);
    clock.AdvanceFrames(2, 0.1);
    // An assertion that stops the test, because back() below must not be called on an empty list.
    ASSERT_FALSE(encoder->audio.empty());
    std::size_t samples = 0;
    for (const auto& block : encoder->audio) samples += block.samples;
    // Two steps of 0.1 s give 4410 frames each, with two samples a frame: 17640 in all.
    EXPECT_EQ(samples, 2u * 4410u * 2u);
    // The last block is stamped with its start, one step of 0.1 s after the first, and not with
    // its end.
    EXPECT_EQ(encoder->audio.back().presentationTimeUs, 100000);

    const auto blocks = encoder->audio.size();
    object->SetActive(false);
    clock.AdvanceFrames(2, 0.1);
    EXPECT_EQ(encoder->audio.size(), blocks);
    // The component dies with its object, so the mix of the next frame must no longer reach it or
    // the encoder.
    Engine::Object::DestroyImmediate(object);
    clock.AdvanceFrames(1, 0.1);
    EXPECT_EQ(encoder->audio.size(), blocks);
}
