/*
 * Checks how a linear volume per key becomes a decibel parameter on the mixer. The level is 20 *
 * log10(volume) held within the item's range, so 0.5 gives about -6.02 dB, while a volume of 0 or
 * a mute gives -80 dB whatever the range. The tests compare the mixer's own value with what
 * GetVolume answers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Exceptions.h"
#include "framework/audio/VolumeCore.h"
#include "tests/framework/audio/AudioTestScene.h"

using namespace Brivel::Audio;

namespace {

enum class Channel { Music, Voice };

class VolumeCoreTest : public ::testing::Test {
protected:
    float Decibels(const char* parameter) {
        // No test expects 99, so a read that leaves the value alone cannot pass for a real level.
        float value = 99;
        EXPECT_TRUE(mixer->GetFloat(parameter, value));
        return value;
    }

    Engine::TestClock clock;
    // Must stay declared before `volumes`, which takes it while being constructed.
    std::shared_ptr<Engine::AudioMixer> mixer = Engine::AudioMixer::Load("AudioMixer");
    VolumeCore<Channel> volumes{mixer,
                                std::vector<VolumeCore<Channel>::Item>{
                                    {Channel::Music, "BgmVolume", {-80, 0}, 0.5f},
                                    {Channel::Voice, "SystemSeVolume", {-40, -10}, 1.0f},
                                }};
};

TEST_F(VolumeCoreTest, ItemsStartAtTheirDefaultsWithinTheirRanges) {
    EXPECT_NEAR(Decibels("BgmVolume"), -6.0206f, 1e-4);
    // Full volume would be 0 dB, but this item's range ends at -10.
    EXPECT_EQ(Decibels("SystemSeVolume"), -10.0f);
    EXPECT_EQ(volumes.GetVolume(Channel::Music), 0.5f);
    volumes.ChangeVolume(Channel::Voice, 0.001f);  // -60 dB, below the range
    EXPECT_EQ(Decibels("SystemSeVolume"), -40.0f);
    volumes.ChangeVolume(Channel::Voice, 0);
    EXPECT_EQ(Decibels("SystemSeVolume"), -80.0f);
    EXPECT_EQ(volumes.GetVolume(Channel::Voice), 0.0f);
}

TEST_F(VolumeCoreTest, MutesAreCounted) {
    volumes.ChangeVolume(Channel::Voice, 0.001f);
    // Voice is listed twice and so is muted twice. The first unmute leaves one mute standing, and
    // only the second brings it back.
    volumes.SetMute(true, std::vector<Channel>{Channel::Voice, Channel::Voice, Channel::Music});
    EXPECT_EQ(Decibels("SystemSeVolume"), -80.0f);
    EXPECT_EQ(Decibels("BgmVolume"), -80.0f);
    EXPECT_EQ(volumes.GetVolume(Channel::Voice), 0.0f);
    volumes.SetMute(false, std::vector<Channel>{Channel::Voice, Channel::Music});
    EXPECT_EQ(Decibels("SystemSeVolume"), -80.0f);
    EXPECT_EQ(volumes.GetVolume(Channel::Voice), 0.0f);
    EXPECT_NEAR(Decibels("BgmVolume"), -6.0206f, 1e-4);
    volumes.SetMute(false, std::vector<Channel>{Channel::Voice});
    EXPECT_EQ(Decibels("SystemSeVolume"), -40.0f);
    // The volume set before the mute returns as it was given, not as the -40 dB it was limited to.
    EXPECT_EQ(volumes.GetVolume(Channel::Voice), 0.001f);
}

TEST_F(VolumeCoreTest, UnknownKeysAndAMissingMixerAreRefused) {
    // 7 is a legal value of the enum's type but has no item.
    EXPECT_THROW(volumes.ChangeVolume(static_cast<Channel>(7), 1), Engine::KeyNotFoundException);
    EXPECT_THROW(volumes.GetVolume(static_cast<Channel>(7)), Engine::KeyNotFoundException);
    EXPECT_THROW(volumes.SetMute(true, std::vector<Channel>{static_cast<Channel>(7)}), Engine::KeyNotFoundException);
    EXPECT_THROW(VolumeCore<Channel>(nullptr, {}), Engine::ArgumentNullException);
}

}  // namespace
