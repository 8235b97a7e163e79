/*
 * Checks two players that share a fixed set of sources among their sounds: three for sound
 * effects, two for jingles. A new sound takes a free source, or else replaces the oldest play
 * still tracked. When sources are busy with sounds the player does not track, the new sound is
 * dropped. The tests read the sources straight from the object, in component order, so the index
 * shows which one was chosen.
 */
#include <gtest/gtest.h>

#include "framework/audio/JingleSource.h"
#include "framework/audio/SeSource.h"
#include "tests/framework/audio/AudioTestScene.h"

using namespace Brivel::Audio;
using namespace AudioTests;
using Engine::AudioSource;

namespace {

class SeSourceTest : public ::testing::Test, protected AudioScene {
protected:
    SeSource se{root(), Group("Master/Se"), 3};

    // One entry per source: its clip's name while it plays, else "-". A source that has stopped
    // but still holds a clip therefore also reads "-".
    std::vector<std::string> Playing() {
        std::vector<std::string> names;
        for (auto* source : Sources()) names.push_back(source->isPlaying() ? ClipName(source) : "-");
        return names;
    }
};

TEST_F(SeSourceTest, SourcesAreRoutedAndWaitToBeTold) {
    ASSERT_EQ(Sources().size(), 3u);
    for (auto* source : Sources()) {
        EXPECT_FALSE(source->playOnAwake());
        EXPECT_FALSE(source->loop());
        EXPECT_EQ(source->outputAudioMixerGroup()->path(), "Master/Se");
    }
}

TEST_F(SeSourceTest, AFourthSoundStealsTheOldestPlay) {
    se.Play(Clip("a"), false);
    se.Play(Clip("b"), true);
    se.Play(Clip("c"), false);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"a", "b", "c"}));
    // Each play is less important than those before it.
    EXPECT_EQ(Sources()[0]->priority(), 128);
    EXPECT_EQ(Sources()[2]->priority(), 130);
    EXPECT_TRUE(Sources()[1]->loop());

    // With all three tracked, "d" replaces "a" and "e" then replaces "b". That "b" loops does not
    // spare it.
    se.Play(Clip("d"), false);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"d", "b", "c"}));
    se.Play(Clip("e"), false);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"d", "e", "c"}));
}

TEST_F(SeSourceTest, SoundsThatEndFreeTheirSources) {
    se.Play(Clip("short", 0.05f), false);
    se.Play(Clip("long"), false);
    clock.AdvanceSeconds(0.1);
    // The 0.05 s clip is over by now, so source 0 is free again and is taken ahead of source 2,
    // which has not played yet.
    se.Play(Clip("next"), false);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"next", "long", "-"}));
}

TEST_F(SeSourceTest, StopFadesEveryInstanceOutAndForgetsItAtOnce) {
    se.Play(Clip("tap"), false);
    se.Play(Clip("tap"), false);
    se.Play(Clip("bell"), false);
    se.Stop("tap");
    // Both taps still count as playing, because their fade needs the clock to move.
    EXPECT_EQ(Playing(), (std::vector<std::string>{"tap", "tap", "bell"}));
    // Every source is busy but only "bell" is tracked: the new sound is dropped.
    se.Play(Clip("drop"), false);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"tap", "tap", "bell"}));

    // Long enough for the fade to finish, after which the source is stopped and its clip released.
    clock.AdvanceSeconds(0.12);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"-", "-", "bell"}));
    EXPECT_EQ(Sources()[0]->clip(), nullptr);
    EXPECT_NEAR(Sources()[0]->volume(), 0.0f, 1e-5);
    // A new play undoes the fade-out.
    se.Play(Clip("again"), false);
    EXPECT_EQ(Sources()[0]->volume(), 1.0f);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"again", "-", "bell"}));
}

TEST_F(SeSourceTest, StopAllEndsEverythingAtOnceAndDisposeForGood) {
    se.Play(Clip("a"), true);
    se.Play(Clip("b"), false);
    se.StopAll();
    EXPECT_EQ(Playing(), (std::vector<std::string>{"-", "-", "-"}));
    for (auto* source : Sources()) {
        EXPECT_EQ(source->clip(), nullptr);
        EXPECT_FALSE(source->loop());
    }
    se.Play(Clip("c"), false);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"c", "-", "-"}));

    se.Dispose();
    // After Dispose these calls must neither throw nor bring a source back.
    se.Play(Clip("d"), false);
    se.StopAll();
    se.Stop("c");
    clock.Advance();
    EXPECT_TRUE(Sources().empty());
}

class JingleSourceTest : public ::testing::Test, protected AudioScene {
protected:
    JingleSource jingle{root(), Group("Master/Jingle")};
};

TEST_F(JingleSourceTest, TwoJinglesAtMostTheOldestGivingWay) {
    ASSERT_EQ(Sources().size(), 2u);
    auto* first = Sources()[0];
    auto* second = Sources()[1];
    first->SetVolume(0.3f);
    jingle.Play(Clip("fanfare"));
    EXPECT_EQ(first->volume(), 0.3f);  // jingles keep the volume they find
    EXPECT_FALSE(first->loop());
    jingle.Play(Clip("chime"));
    // The third jingle replaces "fanfare", the older of the two, and leaves "chime" playing.
    jingle.Play(Clip("ding"));
    EXPECT_EQ(ClipName(first), "ding");
    EXPECT_EQ(ClipName(second), "chime");
    EXPECT_EQ(second->priority(), 129);
}

TEST_F(JingleSourceTest, BothBusyWithOneTrackedDropsTheJingle) {
    jingle.Play(Clip("fanfare"));
    auto* other = Sources()[1];
    // This occupies the second source without the player knowing. It then tracks one play but
    // finds no free source, so "chime" is dropped and "fanfare" is not cut off.
    other->SetClip(Clip("elsewhere"));
    other->Play();
    jingle.Play(Clip("chime"));
    EXPECT_EQ(ClipName(Sources()[0]), "fanfare");
    EXPECT_EQ(ClipName(other), "elsewhere");
}

}  // namespace
