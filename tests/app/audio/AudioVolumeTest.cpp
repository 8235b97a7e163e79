/*
 * Sets linear volumes on an AudioVolume and reads the resulting decibels back from the mixer it
 * writes to. Each volume type has its own exposed mixer parameter and its own mute count, and the
 * tests compare what the getter reports with what the mixer plays. The fixture starts with every
 * volume at 1, which is 0 dB.
 */
#include <gtest/gtest.h>

#include "app/audio/AudioVolume.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"

using namespace Tamsine::Audio;

namespace {

class AudioVolumeTest : public ::testing::Test {
protected:
    float Decibels(VolumeType type) {
        // 99 lies outside the range of -80 to 0, so a parameter that was never written cannot pass
        // for a real level.
        float value = 99;
        EXPECT_TRUE(mixer->GetFloat(AudioVolume::ExposedParameter.at(type), value));
        return value;
    }

    Engine::TestClock clock;
    // Must stay above volume: members are initialised in declaration order, and volume is built
    // from this mixer.
    std::shared_ptr<Engine::AudioMixer> mixer = Engine::AudioMixer::Load("AudioMixer");
    AudioVolume volume{mixer, 1, 1, 1, 1};
};

TEST_F(AudioVolumeTest, TheTablesNameTheMixersParameters) {
    EXPECT_EQ(AudioVolume::ExposedParameter.at(VolumeType::Master), "MasterVolume");
    EXPECT_EQ(AudioVolume::ExposedParameter.at(VolumeType::Bgm), "BgmVolume");
    EXPECT_EQ(AudioVolume::ExposedParameter.at(VolumeType::Jingle), "JingleVolume");
    EXPECT_EQ(AudioVolume::ExposedParameter.at(VolumeType::Se), "SystemSeVolume");
    for (const auto& [type, range] : AudioVolume::VolumeSettings) EXPECT_EQ(range, (std::pair<float, float>{-80, 0}));
}

TEST_F(AudioVolumeTest, LinearVolumesBecomeDecibelsAndReadBackAsGiven) {
    struct Case {
        float volume;
        float decibels;
    };
    // The level is 20 * log10(volume), held between -80 and 0: 0.5 gives -6.0206, 0.00001 would
    // give -100 and stops at -80, and 1.5 would be above 0 and stops there. Zero and negative
    // volumes have no logarithm and take the floor.
    const Case cases[] = {
        {1, 0}, {0.5f, -6.0206f}, {0.1f, -20}, {0.00001f, -80}, {0, -80}, {1.5f, 0}, {-0.2f, -80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        volume.SetBgm(c.volume);
        EXPECT_NEAR(Decibels(VolumeType::Bgm), c.decibels, 1e-4);
        EXPECT_EQ(volume.Bgm(), c.volume);
    }
    EXPECT_EQ(Decibels(VolumeType::Se), 0.0f);
}

TEST_F(AudioVolumeTest, TheConstructorSetsEveryTypeInOrder) {
    // Shares the fixture's mixer, so its levels replace those that volume wrote.
    AudioVolume other(mixer, 0.5f, 0.1f, 0, 2);
    EXPECT_NEAR(Decibels(VolumeType::Master), -6.0206f, 1e-4);
    EXPECT_NEAR(Decibels(VolumeType::Bgm), -20, 1e-4);
    EXPECT_EQ(Decibels(VolumeType::Jingle), -80);
    EXPECT_EQ(Decibels(VolumeType::Se), 0);
    EXPECT_EQ(other.Se(), 2.0f);
    EXPECT_FALSE(other.Mute());
    EXPECT_THROW(AudioVolume(nullptr, 1, 1, 1, 1), Engine::ArgumentNullException);
}

TEST_F(AudioVolumeTest, MutingTwiceNeedsTwoUnmutes) {
    // Naming a type twice in one call counts twice, so the single unmute below leaves one mute in
    // force. A volume set meanwhile is remembered but neither heard nor reported until the count
    // is back at 0.
    volume.SetMute(true, {VolumeType::Se, VolumeType::Se});
    volume.SetMute(false, {VolumeType::Se});
    EXPECT_EQ(volume.Se(), 0.0f);
    EXPECT_EQ(Decibels(VolumeType::Se), -80);
    volume.SetSe(0.5f);
    EXPECT_EQ(Decibels(VolumeType::Se), -80);
    EXPECT_EQ(volume.Se(), 0.0f);
    volume.SetMute(false, {VolumeType::Se});
    EXPECT_EQ(volume.Se(), 0.5f);
    EXPECT_NEAR(Decibels(VolumeType::Se), -6.0206f, 1e-4);
}

TEST_F(AudioVolumeTest, AnUnmuteWithoutAMuteCountsBelowZero) {
    volume.SetJingle(0.5f);
    volume.SetMute(false, {VolumeType::Jingle});
    EXPECT_NEAR(Decibels(VolumeType::Jingle), -6.0206f, 1e-4);
    // Back to 0: silenced once, yet it reads its volume, and the next change is heard again.
    volume.SetMute(true, {VolumeType::Jingle});
    EXPECT_EQ(Decibels(VolumeType::Jingle), -80);
    EXPECT_EQ(volume.Jingle(), 0.5f);
    volume.SetJingle(0.1f);
    EXPECT_NEAR(Decibels(VolumeType::Jingle), -20, 1e-4);
}

TEST_F(AudioVolumeTest, EveryAssignmentOfMuteCounts) {
    volume.SetMute(true);
    volume.SetMute(true);
    volume.SetMute(false);
    // Mute() reports the last value assigned, while the level follows the count: two mutes less
    // one unmute still silence Master.
    EXPECT_FALSE(volume.Mute());
    EXPECT_EQ(volume.Master(), 0.0f);
    EXPECT_EQ(Decibels(VolumeType::Master), -80);
    EXPECT_EQ(Decibels(VolumeType::Bgm), 0);  // only Master is muted
    volume.SetMute(false);
    EXPECT_EQ(volume.Master(), 1.0f);
    EXPECT_EQ(Decibels(VolumeType::Master), 0);
}

}  // namespace
