/*
 * Checks the mixer asset's group tree, the lookup of groups by path, and how exposed volumes in
 * decibels become linear gains. The mixer is a shared object that outlives a single engine run, so
 * its parameter values are state shared by whoever loads it; a new TestClock puts them back to the
 * asset's values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/TestClock.h"

using namespace Engine;

namespace {

std::vector<std::string> Paths(const std::vector<std::shared_ptr<AudioMixerGroup>>& groups) {
    std::vector<std::string> paths;
    for (const auto& group : groups) paths.push_back(group->path());
    return paths;
}

TEST(AudioMixerTest, TheMixerAssetIsFoundByItsName) {
    TestClock clock;
    auto mixer = AudioMixer::Load("AudioMixer");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->name(), "AudioMixer");
    // Loading again returns the same object, so a value set through one pointer is seen through
    // the other.
    EXPECT_EQ(AudioMixer::Load("AudioMixer"), mixer);
    EXPECT_EQ(AudioMixer::Load("OtherMixer"), nullptr);
    EXPECT_EQ(AudioMixer::Load(""), nullptr);
}

TEST(AudioMixerTest, GroupsMatchBySubPathInTreeOrder) {
    TestClock clock;
    auto mixer = AudioMixer::Load("AudioMixer");
    EXPECT_EQ(Paths(mixer->groups()), (std::vector<std::string>{"Master", "Master/Bgm", "Master/Jingle", "Master/Se"}));
    struct Case {
        const char* subPath;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"Master/Bgm", {"Master/Bgm"}},
        {"Master/Se", {"Master/Se"}},
        {"Jingle", {"Master/Jingle"}},
        {"Master", {"Master", "Master/Bgm", "Master/Jingle", "Master/Se"}},
        {"Master/Voice", {}},
    };
    // A query matches when it is part of a group's path, which is why "Master" returns the whole
    // tree and "Jingle" works without its parent.
    for (const auto& c : cases) EXPECT_EQ(Paths(mixer->FindMatchingGroups(c.subPath)), c.paths) << c.subPath;
    auto se = mixer->FindMatchingGroups("Master/Se").front();
    // The first group in tree order is the root, so it doubles as the expected parent.
    EXPECT_EQ(se->parent(), mixer->groups().front().get());
    EXPECT_EQ(se->audioMixer(), mixer.get());
}

TEST(AudioMixerTest, ExposedParametersSetTheirGroupsAndMultiplyDownTheTree) {
    auto mixer = AudioMixer::Load("AudioMixer");
    auto se = mixer->FindMatchingGroups("Master/Se").front();
    auto bgm = mixer->FindMatchingGroups("Master/Bgm").front();
    {
        // The clock lives in a block of its own so that the engine run ends at the closing brace,
        // while the mixer and the groups are held across it.
        TestClock clock;
        // Starts at a value the mixer does not hold, so the 0 read back proves that GetFloat wrote
        // it.
        float value = 5;
        EXPECT_TRUE(mixer->GetFloat("SystemSeVolume", value));
        EXPECT_EQ(value, 0.0f);
        // A name that is not exposed is refused by return value, without an exception, and
        // GetFloat then leaves the variable as it was.
        EXPECT_FALSE(mixer->SetFloat("SeVolume", -10));
        EXPECT_FALSE(mixer->GetFloat("SeVolume", value));
        EXPECT_EQ(value, 0.0f);

        EXPECT_TRUE(mixer->SetFloat("MasterVolume", -6.0206f));
        EXPECT_TRUE(mixer->SetFloat("SystemSeVolume", -20));
        // Decibels turn into gain by 10^(dB / 20): -6.0206 gives 0.5 and -20 gives 0.1. The
        // group's gain is the product along its path, 0.05.
        EXPECT_NEAR(se->gain(), 0.5f * 0.1f, 1e-5);
        EXPECT_NEAR(bgm->gain(), 0.5f, 1e-5);
        EXPECT_TRUE(mixer->SetFloat("BgmVolume", -80));
        // At -80 dB the gain is exactly 0, not the 0.0001 that the formula would give.
        EXPECT_EQ(bgm->gain(), 0.0f);
        EXPECT_TRUE(mixer->ClearFloat("BgmVolume"));
        // Clearing drops only the group's own setting; the 0.5 from its parent still applies.
        EXPECT_NEAR(bgm->gain(), 0.5f, 1e-5);
    }
    // A new engine run starts from the asset's values.
    TestClock next;
    float value = 1;
    EXPECT_TRUE(mixer->GetFloat("SystemSeVolume", value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(se->gain(), 1.0f);
}

}  // namespace
