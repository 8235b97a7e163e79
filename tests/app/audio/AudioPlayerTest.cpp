/*
 * Sends an audio player requests for effects, jingles and music and checks which engine audio
 * sources end up playing. A request that gets through reaches a scripted repository, which records
 * it and holds it until the test delivers a clip or nothing. An effect or jingle then plays if its
 * name is still pending, while music is faded or looped across two sources. Tests advance the
 * clock themselves, so delays and fades need no real waiting.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/audio/AudioPlayer.h"
#include "app/config/ApplicationConfiguration.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/rx/Subjects.h"
#include "tests/support/LogCapture.h"

using namespace Tamsine;
using namespace Tamsine::Audio;
using Engine::AudioClip;
using Engine::AudioSource;

namespace {

// Mono, with no samples written: the tests look at names and play positions, for which the length
// is enough.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds = 10) {
    return AudioClip::Create(name, static_cast<int>(seconds * 44100), 1, 44100);
}

// Hands out clips when the test says: each load subscribes to the stream of its key.
class ScriptedRepository final : public IAudioClipRepository<AudioGroup> {
public:
    Engine::Rx::Observable<std::shared_ptr<BgmAsset>> LoadBgmAsync(const std::string& assetName,
                                                                   const std::string& valiant) override {
        // Recorded at the call, before anything is delivered, so a test can tell a request that
        // was made from one held back.
        asked.push_back("Bgm:" + assetName + valiant);
        return tunes[assetName].AsObservable();
    }
    Engine::Rx::Observable<std::shared_ptr<AudioClip>> LoadAsync(AudioGroup group, const std::string& assetName,
                                                                 const std::string& valiant) override {
        asked.push_back(std::string(Engine::Enums::ToString(group)) + ":" + assetName + valiant);
        // Looked up by assetName alone: group and valiant go into the record above but not into
        // the key, so two groups asking for one name share a subject.
        return clips[assetName].AsObservable();
    }

    // Every load of `key` waiting now gets `clip`, then completes.
    void Deliver(const std::string& key, std::shared_ptr<AudioClip> clip) {
        // The subject leaves the map before it emits, so a load made during or after the delivery
        // gets a new one, not one that has completed. For a name nobody asked for, the clip
        // reaches no one.
        auto subject = clips[key];
        clips.erase(key);
        subject.OnNext(clip);
        subject.OnCompleted();
    }
    void DeliverTune(const std::string& key, std::shared_ptr<AudioClip> clip, std::optional<LoopPoint> loop = {}) {
        auto subject = tunes[key];
        tunes.erase(key);
        // A null clip becomes a null asset, not an asset holding null. The loop region is passed
        // on unchecked, so a test can send an invalid one.
        subject.OnNext(clip ? std::make_shared<BgmAsset>(BgmAsset{clip, loop}) : nullptr);
        subject.OnCompleted();
    }

    std::vector<std::string> asked;
    std::map<std::string, Engine::Rx::Subject<std::shared_ptr<AudioClip>>> clips;
    std::map<std::string, Engine::Rx::Subject<std::shared_ptr<BgmAsset>>> tunes;
};

class AudioPlayerTest : public ::testing::Test {
protected:
    AudioPlayerTest() {
        player = std::make_unique<AudioPlayer>(root, Engine::AudioMixer::Load("AudioMixer"), repository, 1, 1, 1);
    }

    // The pools' sources in the order they were made: music 0-1, jingles 2-3, effects 4-6.
    std::vector<std::string> Playing(std::size_t from, std::size_t count) {
        // Reads sources by position, so from + count must stay within the seven on the root. Names
        // come in source order, not play order, and paused or stopped sources are left out.
        std::vector<std::string> names;
        auto sources = root->GetComponents<AudioSource>();
        for (std::size_t i = from; i < from + count; ++i) {
            auto* s = sources[i];
            if (s->isPlaying() && s->clip()) names.push_back(s->clip()->name());
        }
        return names;
    }
    std::vector<std::string> Effects() { return Playing(4, 3); }
    std::vector<std::string> Jingles() { return Playing(2, 2); }
    std::vector<std::string> Music() { return Playing(0, 2); }

    // Declared first so that it exists before the root and the player. The player comes last and
    // is destroyed first, while the clock and repository are still there.
    Engine::TestClock clock;
    Engine::GameObject* root = Engine::GameObject::Create("AudioPlayer");
    std::shared_ptr<ScriptedRepository> repository = std::make_shared<ScriptedRepository>();
    std::unique_ptr<AudioPlayer> player;
};

TEST(AudioPlayerMixerTest, TheConfigurationNamesTheEnginesMixer) {
    Engine::TestClock clock;
    const auto configuration = ApplicationConfiguration::Load();
    EXPECT_EQ(Engine::AudioMixer::Load(configuration.AudioMixer()), Engine::AudioMixer::Load("AudioMixer"));
    // Two failed loads would both be null and compare equal, so the check above needs this one.
    EXPECT_NE(Engine::AudioMixer::Load(configuration.AudioMixer()), nullptr);
}

TEST_F(AudioPlayerTest, ThePoolsSitOnTheRootRoutedToTheirGroups) {
    auto sources = root->GetComponents<AudioSource>();
    // Must stop the test on a mismatch, since the loop below indexes groups by source. The
    // fixture's helpers rely on the same count and order.
    ASSERT_EQ(sources.size(), 7u);
    const char* groups[] = {"Master/Bgm", "Master/Bgm", "Master/Jingle", "Master/Jingle",
                            "Master/Se", "Master/Se", "Master/Se"};
    for (std::size_t i = 0; i < sources.size(); ++i) EXPECT_EQ(sources[i]->outputAudioMixerGroup()->path(), groups[i]);
    EXPECT_EQ(player->GetMixerGroup("Master/Jingle")->path(), "Master/Jingle");
    EXPECT_EQ(player->GetMixerGroup("Voice"), nullptr);
    ASSERT_NE(player->Volume(), nullptr);
    EXPECT_EQ(player->Volume()->Se(), 1.0f);
}

TEST_F(AudioPlayerTest, EachPendingKeyLetsOneClipOfItsNamePlay) {
    player->PlaySe("tap", 0);
    player->PlaySe("tap", 0);
    EXPECT_EQ(repository->asked, (std::vector<std::string>{"Se:tap", "Se:tap"}));
    // One delivery reaches both waiting loads. Each arrival uses up one of the two pending keys,
    // so the clip plays twice.
    repository->Deliver("tap", Clip("tap"));
    EXPECT_EQ(Effects(), (std::vector<std::string>{"tap", "tap"}));

    // One Stop between two requests takes one of them back.
    player->PlaySe("bell", 0);
    player->StopSe("bell");
    // Play, Stop, Play leaves 1 - 1 + 1 = 1 pending key. StopSe does not withdraw the first load,
    // so two arrivals compete for that key and the second plays nothing.
    player->PlaySe("bell", 0);
    EXPECT_EQ(repository->asked.size(), 4u);
    repository->Deliver("bell", Clip("bell"));  // both loads get it; one key is pending
    EXPECT_EQ(Effects(), (std::vector<std::string>{"tap", "tap", "bell"}));
}

TEST_F(AudioPlayerTest, AnEmptyKeyAsksForNothingAndLeavesNothingPending) {
    player->PlaySe("", 0);
    player->PlayJingle("", 0);
    player->Play(AudioGroup::Bgm, "", true, 0);
    player->PlayBgm("", 2.0f, 0);
    EXPECT_TRUE(repository->asked.empty());
    // A clip passed in directly also needs its name to be pending, so silence here shows that no
    // key was left for it.
    player->PlayForClip(AudioGroup::Se, Clip(""), false, 0);
    EXPECT_TRUE(Effects().empty());
}

TEST_F(AudioPlayerTest, AClipWithoutAPendingKeyOrAnEmptyArrivalPlaysNothing) {
    player->PlayForClip(AudioGroup::Se, Clip("tap"), false, 0);
    EXPECT_TRUE(Effects().empty());

    // Nothing came: the key stays pending and lets a later clip of that name through once.
    player->PlayJingle("fanfare", 0);
    repository->Deliver("fanfare", nullptr);
    EXPECT_TRUE(Jingles().empty());
    // The 5.0f does not hold the clip back: it plays with the clock standing still. That uses up
    // the key, so the same call below adds no second fanfare.
    player->PlayForClip(AudioGroup::Jingle, Clip("fanfare"), false, 5.0f);
    EXPECT_EQ(Jingles(), (std::vector<std::string>{"fanfare"}));
    player->PlayForClip(AudioGroup::Jingle, Clip("fanfare"), false, 0);
    EXPECT_EQ(Jingles(), (std::vector<std::string>{"fanfare"}));
}

TEST_F(AudioPlayerTest, ADelayWaitsBeforeAsking) {
    player->PlaySe("late", 0.5f);
    // A negative delay counts as none.
    player->PlaySe("now", -1);
    EXPECT_EQ(repository->asked, (std::vector<std::string>{"Se:now"}));
    // Checks the 0.5 s wait from both sides: nothing new at 0.45 s, the request at 0.55 s.
    clock.AdvanceSeconds(0.45);
    EXPECT_EQ(repository->asked.size(), 1u);
    clock.AdvanceSeconds(0.1);
    EXPECT_EQ(repository->asked, (std::vector<std::string>{"Se:now", "Se:late"}));
    repository->Deliver("late", Clip("late"));
    EXPECT_EQ(Effects(), (std::vector<std::string>{"late"}));
}

TEST_F(AudioPlayerTest, QuietModeRefusesEffectsAndJinglesButNotMusic) {
    player->PlaySe("early", 0);
    // Starts quiet mode, which lasts until Restart. The load already asked for is not withdrawn,
    // so its clip can still arrive.
    player->StopAll();
    player->PlaySe("tap", 0);
    player->PlayJingle("fanfare", 0);
    EXPECT_EQ(repository->asked, (std::vector<std::string>{"Se:early"}));
    // A clip that arrives in quiet mode is refused, and its pending key is used up.
    repository->Deliver("early", Clip("early"));
    EXPECT_TRUE(Effects().empty());
    player->Restart();
    // Quiet mode is over, so this clip would play if its key had survived the refusal.
    player->PlayForClip(AudioGroup::Se, Clip("early"), false, 0);
    EXPECT_TRUE(Effects().empty());

    player->StopAll();
    player->PlayBgm("theme", 0, 0);
    repository->DeliverTune("theme", Clip("theme"));
    EXPECT_EQ(Music(), (std::vector<std::string>{"theme"}));
}

TEST_F(AudioPlayerTest, StopAllEndsEffectsAndJinglesAtOnce) {
    player->PlaySe("tap", 0);
    player->PlayJingle("fanfare", 0);
    repository->Deliver("tap", Clip("tap"));
    repository->Deliver("fanfare", Clip("fanfare"));
    player->StopAll();
    EXPECT_TRUE(Effects().empty());
    EXPECT_TRUE(Jingles().empty());
}

TEST_F(AudioPlayerTest, TheTuneAlreadyPlayingIsNotAskedForAgainUnlessPaused) {
    player->PlayBgm("theme", 0, 0);
    repository->DeliverTune("theme", Clip("theme"));
    player->PlayBgm("theme", 0, 0);
    // Play for the music group must take the same shortcut as PlayBgm, so three calls leave one
    // request.
    player->Play(AudioGroup::Bgm, "theme", false, 0);
    EXPECT_EQ(repository->asked, (std::vector<std::string>{"Bgm:theme"}));

    // Stop for the music pauses whatever plays, at once.
    player->Stop(AudioGroup::Bgm, "anything");
    EXPECT_TRUE(Music().empty());
    player->PlayBgm("theme", 0, 0);
    EXPECT_EQ(repository->asked, (std::vector<std::string>{"Bgm:theme", "Bgm:theme"}));
    repository->DeliverTune("theme", Clip("theme"));
    EXPECT_EQ(Music(), (std::vector<std::string>{"theme"}));
}

TEST_F(AudioPlayerTest, StopOfOtherGroupsIsNotSupported) {
    for (auto group : {AudioGroup::Jingle, AudioGroup::Unknown}) {
        try {
            player->Stop(group, "fanfare");
            // Reached when Stop returns normally; without it a missing exception would go
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const Engine::NotSupportedException& e) {
            EXPECT_EQ(e.Message(), "non supported");
        }
    }
}

TEST_F(AudioPlayerTest, AMusicRequestFadesInOverItsDurationFromTheStart) {
    std::vector<std::string> replaced;
    // Receives the name of the old tune once its replacement has faded in, not the name of the new
    // one.
    auto subscription = player->StopBgmObservable().Subscribe([&](const std::string& name) { replaced.push_back(name); });
    player->PlayBgm(Clip("first"));
    clock.AdvanceSeconds(1.1);

    // Without a loop region the fade duration is the fade time, from 0 s.
    player->PlayBgm("second", 3.0f, 0);
    repository->DeliverTune("second", Clip("second"), LoopPoint{4, 2});  // not a valid region
    // Music alternates between its two sources: "first" is on sources[1], "second" on sources[0]
    // and "third" on sources[1] again.
    auto sources = root->GetComponents<AudioSource>();
    clock.AdvanceSeconds(1.5);
    // The region 4 to 2 ends before it starts and is dropped, so the 3 s fade applies and playback
    // begins at 0, not 4. After 1.5 s the volume is 1.5 / 3 = 0.5; the old tune is reported after
    // 3.1 s.
    EXPECT_NEAR(sources[0]->volume(), 0.5f, 0.02f);
    EXPECT_NEAR(sources[0]->time(), 1.5f, 0.02f);
    EXPECT_TRUE(replaced.empty());
    clock.AdvanceSeconds(1.6);
    EXPECT_EQ(replaced, (std::vector<std::string>{"first"}));

    // A request without a duration fades over 1 s.
    player->Play(AudioGroup::Bgm, "third", false, 0);
    repository->DeliverTune("third", Clip("third"));
    clock.AdvanceSeconds(0.5);
    EXPECT_NEAR(sources[1]->volume(), 0.5f, 0.02f);
    // Music loops although the request passed false.
    EXPECT_TRUE(sources[1]->loop());
    clock.AdvanceSeconds(0.6);
    EXPECT_EQ(replaced, (std::vector<std::string>{"first", "second"}));
    subscription.Dispose();
}

TEST_F(AudioPlayerTest, AListenerMayDisposeOfThePlayerWhenATuneIsReplaced) {
    // The listener destroys the player while the player is still notifying, so the player must not
    // touch its own members after that point.
    auto subscription = player->StopBgmObservable().Subscribe([&](const std::string&) { player.reset(); });
    player->PlayBgm(Clip("first"));
    player->PlayBgm(Clip("second"));
    clock.AdvanceSeconds(1.1);
    EXPECT_EQ(player, nullptr);
    // Gives the engine a frame to remove the sources of the disposed player.
    clock.Advance();
    EXPECT_TRUE(root->GetComponents<AudioSource>().empty());

    // The same when the old tune stops at once, inside the play that replaced it.
    player = std::make_unique<AudioPlayer>(root, Engine::AudioMixer::Load("AudioMixer"), repository, 1, 1, 1);
    subscription = player->StopBgmObservable().Subscribe([&](const std::string&) { player.reset(); });
    player->PlayBgm("loop", 0, 0);
    repository->DeliverTune("loop", Clip("loop"), LoopPoint{1, 3});
    // With no fade, the old tune ends inside the DeliverTune call that follows, so the player is
    // destroyed during that call, without a clock step.
    player->PlayBgm("next", 0, 0);
    repository->DeliverTune("next", Clip("next"), LoopPoint{0, 2});
    EXPECT_EQ(player, nullptr);
}

TEST_F(AudioPlayerTest, ATuneWithAValidLoopRegionPlaysItInPasses) {
    player->PlayBgm("loop", 0, 0);
    repository->DeliverTune("loop", Clip("loop"), LoopPoint{1.0f, 3.0f});
    auto sources = root->GetComponents<AudioSource>();
    // The region from 1 s to 3 s makes a pass of 2 s. After 2.1 s the second pass has run for 0.1
    // s and stands at 1 + 0.1 = 1.1.
    EXPECT_FLOAT_EQ(sources[1]->time(), 1.0f);
    clock.AdvanceSeconds(2.1, 0.01);
    // The second pass has started on the other source, back at the region's start.
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_NEAR(sources[0]->time(), 1.1f, 0.03f);
}

TEST_F(AudioPlayerTest, AnArrivalForAGroupWithoutAPoolIsReportedAndChangesNothing) {
    Engine::Testing::LogCapture log;
    player->Play(AudioGroup::Unknown, "odd", false, 0);
    repository->Deliver("odd", Clip("odd"));
    // The error raised by the arrival goes to the log and not to the caller of Deliver, so the
    // test carries on.
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "ArgumentOutOfRangeException"));
    EXPECT_TRUE(Effects().empty());
    EXPECT_TRUE(Jingles().empty());

    // By clip, the same group or music fails in the call, once past the gate.
    player->PlaySe("tune", 0);
    EXPECT_THROW(player->PlayForClip(AudioGroup::Bgm, Clip("tune"), true, 0), Engine::ArgumentOutOfRangeException);
    player->PlayForClip(AudioGroup::Bgm, Clip("tune"), true, 0);  // no longer pending: nothing
}

TEST_F(AudioPlayerTest, ARequestStillWaitingWhenTheRootGoesPlaysNothing) {
    player->PlaySe("tap", 0);
    player->PlaySe("late", 1.0f);
    // The player must end with its root. The waiting clip plays nothing, and the delayed request
    // is dropped before it reaches the repository. From here root must not be used, so the checks
    // read the repository instead.
    Engine::Object::DestroyImmediate(root);
    repository->Deliver("tap", Clip("tap"));
    clock.AdvanceSeconds(1.5);
    EXPECT_EQ(repository->asked, (std::vector<std::string>{"Se:tap"}));
    // Every later call finds the player disposed.
    player->PlaySe("tap", 0);
    // On a live player this throws NotSupportedException; a disposed one returns before it gets
    // that far.
    player->Stop(AudioGroup::Jingle, "x");
    EXPECT_EQ(repository->asked.size(), 1u);
}

TEST_F(AudioPlayerTest, DisposeEndsThePendingRequests) {
    player->PlaySe("tap", 0);
    player->PlayBgm("theme", 0, 0);
    // Both loads are still waiting, one in each map. Their late deliveries must not start anything
    // or bring a source back.
    player->Dispose();
    repository->Deliver("tap", Clip("tap"));
    repository->DeliverTune("theme", Clip("theme"));
    clock.Advance();
    EXPECT_TRUE(root->GetComponents<AudioSource>().empty());
}

TEST(AudioPlayerWithoutMixerTest, LogsOnceAndIgnoresEveryCall) {
    Engine::TestClock clock;
    // Must exist before the player, which logs its error during construction.
    Engine::Testing::LogCapture log;
    auto repository = std::make_shared<ScriptedRepository>();
    auto* root = Engine::GameObject::Create("AudioPlayer");
    AudioPlayer player(root, nullptr, repository, 1, 1, 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Missing AudioMixer."));
    EXPECT_EQ(log.Count(), 1u);
    player.PlaySe("tap", 0);
    player.PlayJingle("fanfare", 0);
    player.PlayBgm("theme", 1, 0);
    player.PlayBgm(Clip("theme"));
    player.PlayForClip(AudioGroup::Bgm, Clip("theme"), true, 0);
    // Throws on a working player. Without a mixer the call is ignored before the group matters.
    player.Stop(AudioGroup::Jingle, "fanfare");
    player.Stop(AudioGroup::Bgm, "theme");
    player.PauseBgm(1);
    player.UnPauseBgm(0, 1);
    player.StopAll();
    player.Restart();
    EXPECT_TRUE(repository->asked.empty());
    EXPECT_EQ(player.Volume(), nullptr);
    EXPECT_EQ(player.GetMixerGroup("Master"), nullptr);
    EXPECT_TRUE(root->GetComponents<AudioSource>().empty());
    // Still the one message from construction: ignored calls add nothing to the log.
    EXPECT_EQ(log.Count(), 1u);
}

}  // namespace
