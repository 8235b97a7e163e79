/*
 * Checks what is left of an AudioClip once its sample data is unloaded, first on the clip alone
 * and then while a source is playing it. The second test reads the mix back through the null sink,
 * the buffer that TakeNullSinkSamples empties on each call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Exceptions.h"

namespace Engine {
namespace AudioClipLoadStateTesting {

TEST(AudioClipLoadStateTest, UnloadingFreesTheSamplesForGood) {
    auto clip = AudioClip::Create("tap", 1, 8000, std::vector<float>(16, 0.5f));
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
    // Loading data that is already there succeeds and changes nothing; after the unload the same
    // call returns false.
    EXPECT_TRUE(clip->LoadAudioData());

    clip->UnloadAudioData();
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Unloaded);
    EXPECT_TRUE(clip->sampleBuffer().empty());
    EXPECT_EQ(clip->samples(), 16) << "the clip keeps its shape";
    EXPECT_FALSE(clip->LoadAudioData());
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Unloaded);
    // Four mono frames from offset 0 lie well within the clip's 16, so the exceptions below come
    // from the missing data and not from a bad range.
    std::vector<float> data(4);
    EXPECT_THROW(clip->GetData(data, 0), InvalidOperationException);
    EXPECT_THROW(clip->SetData(data, 0), InvalidOperationException);
    EXPECT_THROW(clip->GetData(), InvalidOperationException);
}

TEST(AudioClipLoadStateTest, ASourcePlayingAClipThatLosesItsDataFallsSilentAndStops) {
    TestClock clock;
    GameObject::Create("Listener")->AddComponent<AudioListener>();
    AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    auto clip = AudioClip::Create("bgm", 1, 8000, std::vector<float>(8000, 0.5f));
    source->SetClip(clip);
    // A looping clip never ends by itself, so the stop checked below can only come from the lost
    // data.
    source->SetLoop(true);
    source->Play();
    clock.Advance();
    // Throws away what was mixed while the data was still there; otherwise the loop below would
    // meet samples of 0.5.
    AudioOutput::TakeNullSinkSamples();

    clip->UnloadAudioData();
    clock.Advance();
    for (float sample : AudioOutput::TakeNullSinkSamples()) ASSERT_EQ(sample, 0.0f);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace AudioClipLoadStateTesting
}  // namespace Engine
