/*
 * Exercises SoundWaiter on a bridge that only records requests, so each test answers them itself
 * with OnLoaded or OnError. A tune takes two requests to one package, the clip and then its loop
 * text, and is handed out once both are settled; a short sound takes one. The tests also follow
 * what stays in memory over Compress: no tunes, the newest three effects and no jingles. The inner
 * audio and loop point waiters get the same bridge before the first load, because the requests and
 * their answers pass through it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/asset/facade/SoundWaiter.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "framework/asset/TextAsset.h"
#include "framework/asset/WaiterBridge.h"

namespace Tamsine {
namespace SoundWaiterTesting {

using Audio::AudioGroup;
using Brivel::Asset::IAssetRequest;
using Brivel::Asset::TextAsset;
using Clip = std::shared_ptr<Engine::AudioClip>;
using Bgm = std::shared_ptr<BgmAsset>;
using ::testing::ElementsAre;

// The tests tell clips apart by pointer and name, so a very short one will do.
Clip ClipNamed(const std::string& name) { return Engine::AudioClip::Create(name, 64, 1, 8000); }

// Takes the bytes of the text as they are, without a terminator, so an empty text gives an asset
// with no bytes.
std::shared_ptr<TextAsset> TextNamed(const std::string& name, const std::string& text) {
    return std::make_shared<TextAsset>(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The sound waiter and its two inner waiters on one bridge that records what is asked of the
// package handler.
class SoundWaiterTest : public testing::Test {
protected:
    SoundWaiterTest() {
        // The first callback stores the request and does nothing more, so a load stays pending
        // until the test answers it. The other two callbacks are not needed here.
        bridge = std::make_shared<Brivel::Asset::WaiterBridge>(
            [this](std::shared_ptr<IAssetRequest> request) { requests.push_back(request); },
            [](const std::string&) {}, [] {});
        sounds.SetBridge(bridge);
        sounds.AudioWaiter()->SetBridge(bridge);
        sounds.LoopPointWaiter()->SetBridge(bridge);
    }

    // Each request as "package|asset".
    std::vector<std::string> Asked() const {
        // Takes the first package of each request, so a request must name at least one.
        std::vector<std::string> asked;
        for (const auto& request : requests) asked.push_back(request->AssetBundleNames().front() + "|" + request->AssetName());
        return asked;
    }

    // Answers keep arriving in the given vector after this returns, so it must outlive the
    // subscription. The returned copy holds only what was there at the end of the call.
    template <class T>
    static std::vector<T> Collect(const Engine::Rx::Observable<T>& stream, std::vector<T>& into) {
        stream.Subscribe([&into](const T& value) { into.push_back(value); });
        return into;
    }

    // Gives the names in the order the waiter holds them, oldest first.
    std::vector<std::string> Names(AudioGroup group) const {
        std::vector<std::string> names;
        for (const auto& [name, clip] : sounds.Clips(group)) names.push_back(name);
        return names;
    }

    // Loads a short sound through the bridge and answers it.
    Clip LoadShort(AudioGroup group, const std::string& name) {
        // Only for a sound that is not already held with its audio data: a held one is answered at
        // once with the old clip, and the check against the new one would fail. The package name
        // is built here without a variant and without changing case, so names must be lower case.
        std::vector<Clip> answers;
        Collect(sounds.LoadAsync(group, name, ""), answers);
        const Clip clip = ClipNamed(name);
        bridge->OnLoaded("audio/" + SoundWaiter::AssetPaths().at(group) + "/" + name, name, clip);
        EXPECT_THAT(answers, ElementsAre(clip)) << name;
        return clip;
    }

    Engine::TestClock clock;
    bool ready = true;
    // The lambda reads the flag whenever it is called, so a test can change it after the waiter is
    // built.
    SoundWaiter sounds{[this] { return ready; }};
    std::shared_ptr<Brivel::Asset::WaiterBridge> bridge;
    std::vector<std::shared_ptr<IAssetRequest>> requests;
};

TEST_F(SoundWaiterTest, NothingIsAskedForBeforeTheManifest) {
    ready = false;
    std::vector<Bgm> tunes;
    std::vector<Clip> clips;
    Collect(sounds.LoadBgmAsync("title", ""), tunes);
    Collect(sounds.LoadAsync(AudioGroup::Se, "tap", ""), clips);
    // Each stream still answers, once and with null, so a caller is not left waiting.
    EXPECT_THAT(tunes, ElementsAre(nullptr));
    EXPECT_THAT(clips, ElementsAre(nullptr));
    EXPECT_TRUE(requests.empty());

    // A missing readiness check counts as not ready.
    SoundWaiter unwired{nullptr};
    EXPECT_FALSE(unwired.IsValid());
}

TEST_F(SoundWaiterTest, ATuneComesWithItsLoopPointAndIsKeptUntilTheTrim) {
    std::vector<Bgm> tunes;
    // Asked for as "Title" but requested as "title", for the package as well as the asset.
    Collect(sounds.LoadBgmAsync("Title", ""), tunes);
    ASSERT_THAT(Asked(), ElementsAre("audio/bgm/title|title"));
    const Clip clip = ClipNamed("title");
    bridge->OnLoaded("audio/bgm/title", "title", clip);
    // The loop text is requested only once the clip is in, from the same package and with "_loop"
    // added to the name.
    ASSERT_THAT(Asked(), ElementsAre("audio/bgm/title|title", "audio/bgm/title|title_loop"));
    EXPECT_TRUE(tunes.empty()) << "the tune waits for its loop text";
    bridge->OnLoaded("audio/bgm/title", "title_loop", TextNamed("title_loop", R"({"start": 2.5, "end": 60})"));

    ASSERT_EQ(tunes.size(), 1u);
    ASSERT_NE(tunes[0], nullptr);
    EXPECT_EQ(tunes[0]->Clip, clip);
    ASSERT_TRUE(tunes[0]->LoopPoint.has_value());
    EXPECT_EQ(tunes[0]->LoopPoint->start, 2.5f);
    EXPECT_EQ(tunes[0]->LoopPoint->end, 60.0f);
    EXPECT_TRUE(tunes[0]->LoopPoint->IsValid());

    std::vector<Bgm> again;
    Collect(sounds.LoadBgmAsync("Title", ""), again);
    // The very same tune object, not a new one around the same clip.
    EXPECT_THAT(again, ElementsAre(tunes[0]));
    EXPECT_EQ(requests.size(), 2u) << "the second load is answered from the kept tunes";

    sounds.Compress();
    EXPECT_TRUE(sounds.BgmAssets().empty());
    EXPECT_EQ(clip->loadState(), Engine::AudioDataLoadState::Loaded) << "tune packages stay loaded as common ones";
    sounds.LoadBgmAsync("Title", "").Subscribe();
    // Forgotten by the trim, so the clip is asked for again. Its loop text would be the fourth
    // request, but the clip is not answered here.
    EXPECT_EQ(requests.size(), 3u);
}

TEST_F(SoundWaiterTest, ATuneWithoutAReadableLoopTextPlaysWithoutLoop) {
    struct Case {
        const char* name;
        bool textArrives;
        const char* text;
    };
    // The text fails to load, is empty, or is not valid JSON. In each case the tune is still
    // delivered with its clip and only the loop point is left out. The names differ so that no
    // case is answered from an earlier one's kept tune.
    for (const Case& c : {Case{"missing", false, ""}, Case{"empty", true, ""}, Case{"broken", true, "{start: 1"}}) {
        std::vector<Bgm> tunes;
        const std::string name = c.name;
        Collect(sounds.LoadBgmAsync(name, ""), tunes);
        const Clip clip = ClipNamed(name);
        bridge->OnLoaded("audio/bgm/" + name, name, clip);
        if (c.textArrives)
            bridge->OnLoaded("audio/bgm/" + name, name + "_loop", TextNamed(name + "_loop", c.text));
        else
            bridge->OnError("audio/bgm/" + name, name + "_loop");
        ASSERT_EQ(tunes.size(), 1u) << name;
        ASSERT_NE(tunes[0], nullptr) << name;
        EXPECT_EQ(tunes[0]->Clip, clip) << name;
        EXPECT_FALSE(tunes[0]->LoopPoint.has_value()) << name;
    }
}

TEST_F(SoundWaiterTest, AMissingTuneAnswersNothingAndKeepsNothing) {
    std::vector<Bgm> tunes;
    // The variant is added to the package name after a dot; the asset name stays without it.
    Collect(sounds.LoadBgmAsync("gone", "hd"), tunes);
    ASSERT_THAT(Asked(), ElementsAre("audio/bgm/gone.hd|gone"));
    bridge->OnError("audio/bgm/gone.hd");
    EXPECT_THAT(tunes, ElementsAre(nullptr));
    EXPECT_EQ(requests.size(), 1u) << "no loop text is asked for";
    EXPECT_TRUE(sounds.BgmAssets().empty());
}

TEST_F(SoundWaiterTest, ShortSoundsAreKeptAndAnsweredAtOnce) {
    const Clip tap = LoadShort(AudioGroup::Se, "tap");
    EXPECT_THAT(Asked(), ElementsAre("audio/se/tap|tap"));
    std::vector<Clip> again;
    Collect(sounds.LoadAsync(AudioGroup::Se, "tap", ""), again);
    EXPECT_THAT(again, ElementsAre(tap));
    EXPECT_EQ(requests.size(), 1u);

    // A kept clip without its audio data is fetched again and replaces the old one.
    tap->UnloadAudioData();
    // LoadShort can be used again for "tap", because a clip without its data no longer counts as
    // held.
    const Clip fresh = LoadShort(AudioGroup::Se, "tap");
    EXPECT_EQ(requests.size(), 2u);
    ASSERT_EQ(sounds.Clips(AudioGroup::Se).size(), 1u);
    EXPECT_EQ(sounds.Clips(AudioGroup::Se)[0].second, fresh);

    // Tunes have their own load method: asked for as a short sound, one gives null and makes no
    // request.
    std::vector<Clip> bgmAsShort;
    Collect(sounds.LoadAsync(AudioGroup::Bgm, "title", ""), bgmAsShort);
    EXPECT_THAT(bgmAsShort, ElementsAre(nullptr));
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(SoundWaiterTest, FiveEffectsThenASceneChangeKeepTheNewestThree) {
    std::vector<Clip> loaded;
    for (const char* name : {"a", "b", "c", "d", "e"}) loaded.push_back(LoadShort(AudioGroup::Se, name));
    // Loading "a" again moves it to the newest place.
    loaded[0]->UnloadAudioData();
    loaded[0] = LoadShort(AudioGroup::Se, "a");
    ASSERT_THAT(Names(AudioGroup::Se), ElementsAre("b", "c", "d", "e", "a"));

    // Five are held and three stay, so the two oldest, "b" and "c", go. They are loaded[1] and
    // loaded[2], and their audio data is released as well; "a" is safe through its second load.
    sounds.Compress();
    EXPECT_THAT(Names(AudioGroup::Se), ElementsAre("d", "e", "a"));
    EXPECT_EQ(loaded[1]->loadState(), Engine::AudioDataLoadState::Unloaded);
    EXPECT_EQ(loaded[2]->loadState(), Engine::AudioDataLoadState::Unloaded);
    EXPECT_EQ(loaded[0]->loadState(), Engine::AudioDataLoadState::Loaded);

    sounds.Compress();
    EXPECT_THAT(Names(AudioGroup::Se), ElementsAre("d", "e", "a")) << "a trim within the count changes nothing";
}

TEST_F(SoundWaiterTest, AJingleGoesAtTheSceneChange) {
    const Clip fanfare = LoadShort(AudioGroup::Jingle, "fanfare");
    EXPECT_THAT(Asked(), ElementsAre("audio/jingle/fanfare|fanfare"));
    // Unlike effects, not even a single jingle is kept, and its data is released too.
    sounds.Compress();
    EXPECT_TRUE(sounds.Clips(AudioGroup::Jingle).empty());
    EXPECT_EQ(fanfare->loadState(), Engine::AudioDataLoadState::Unloaded);
}

TEST_F(SoundWaiterTest, SetCacheKeepsClipsByTheirNamesForShortSoundsOnly) {
    const Clip click = ClipNamed("click");
    // The null entry is skipped, and the clip is then found under its own name without a request.
    sounds.SetCache(AudioGroup::Se, {click, nullptr});
    std::vector<Clip> answers;
    Collect(sounds.LoadAsync(AudioGroup::Se, "click", ""), answers);
    EXPECT_THAT(answers, ElementsAre(click));
    EXPECT_TRUE(requests.empty());
    EXPECT_THROW(sounds.SetCache(AudioGroup::Bgm, {ClipNamed("title")}), Engine::NotSupportedException);
}

TEST_F(SoundWaiterTest, AnAnswerAfterTheWaiterWentIsStillDelivered) {
    auto owned = std::make_unique<SoundWaiter>([] { return true; });
    // Only the inner waiters get the bridge, as they are the ones that load.
    owned->AudioWaiter()->SetBridge(bridge);
    owned->LoopPointWaiter()->SetBridge(bridge);
    // Taken before the outer waiter is destroyed, as the pending load belongs to this inner one.
    // When the answer comes, it has to reach the subscriber although there is no SoundWaiter left
    // to keep the clip.
    const auto clips = owned->AudioWaiter();
    std::vector<Clip> answers;
    Collect(owned->LoadAsync(AudioGroup::Se, "late", ""), answers);
    owned.reset();
    const Clip late = ClipNamed("late");
    bridge->OnLoaded("audio/se/late", "late", late);
    EXPECT_THAT(answers, ElementsAre(late));
}

}  // namespace SoundWaiterTesting
}  // namespace Tamsine
