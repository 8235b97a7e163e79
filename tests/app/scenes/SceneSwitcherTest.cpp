/*
 * Checks the scene switcher from outside: a test requests scenes, advances the clock and compares
 * the rig's event log and the switcher's state with what it expects. The cases cover single
 * transitions, requests that arrive during one, failed loads, additive scenes and destruction
 * halfway. Most tests first call Go, which brings the switcher to rest on a starting scene and
 * empties the log, so the expected lists begin with the transition under test. The last two tests
 * need no switcher and look at the scene names and the load parameters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/scenes/SceneSwitcherFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"

using namespace SceneSwitcherTests;
using Tamsine::SceneLoadParam;
using Tamsine::SceneType;

namespace SceneSwitcherTests {

class SceneSwitcherTest : public ::testing::Test {
protected:
    Engine::TestClock clock;
    SwitcherRig rig;
    // Bound once to the rig's switcher, so it must not be used after rig.switcher is reset.
    Tamsine::SceneHandler& switcher = *rig.switcher;

    void RunFrames(int frames) { clock.AdvanceFrames(frames, 1.0 / 60); }
    // Runs until the switcher is idle and its curtain gone.
    void Settle() {
        // Both conditions count, since the curtain can outlast the transition. The limit is 600
        // frames, or 10 simulated seconds; after it a running transition fails the assertion,
        // while a leftover curtain does not.
        for (int i = 0; i < 600 && (switcher.TransitionRunning() || rig.fade.curtain); ++i) RunFrames(1);
        ASSERT_FALSE(switcher.TransitionRunning());
    }
    void Go(SceneType type) {
        switcher.LoadScene(type);
        Settle();
        // Drops the events of getting there, so the caller sees only its own.
        rig.events.clear();
    }
    const Events& events() const { return rig.events.lines; }
};

}  // namespace SceneSwitcherTests

TEST_F(SceneSwitcherTest, ADefaultTransitionRunsBehindOneFadeInAndOneFadeOut) {
    Go(SceneType::Home);
    EXPECT_EQ(switcher.BeforeType(), SceneType::Unknown);  // nothing was current before the first
    switcher.LoadScene(SceneType::Coord);
    EXPECT_EQ(events(), (Events{"loading true", "curtain open"}));
    RunFrames(6);  // 0.1 s: the curtain is half up and home still loaded
    // The fade-in lasts 0.2 s, so 6 frames at 1/60 s give 0.1 / 0.2 = 0.5; the tolerance allows
    // for a frame of offset.
    EXPECT_NEAR(rig.fade.CurtainAlpha(), 0.5f, 0.1f);
    EXPECT_EQ(events().size(), 2u);
    Settle();
    // The recorder writes "release" when the next event arrives, so its place shows that the
    // request came after "changed Coord" and before "master".
    EXPECT_EQ(events(), (Events{"loading true", "curtain open", "unload 10_Home", "changed Coord", "release",
                                "master", "load 11_Coord", "open 11_Coord", "loading false", "curtain close"}));
    EXPECT_EQ(switcher.CurrentType(), SceneType::Coord);
    EXPECT_EQ(switcher.BeforeType(), SceneType::Home);
}

TEST_F(SceneSwitcherTest, RequestsDuringATransitionLeaveOnlyTheLatestWaiting) {
    Go(SceneType::Title);
    switcher.LoadScene(SceneType::Home);
    // Login, Start and Coord each take the single waiting place from the one before; none of them
    // interrupts Home.
    switcher.LoadScene(SceneType::Login);
    switcher.LoadScene(SceneType::Start);
    switcher.LoadScene(SceneType::Coord);
    switcher.LoadScene(SceneType::Home);  // the scene being loaded: dropped, Coord keeps waiting
    Settle();
    // One curtain and one pair of loading signals span both transitions. Home is still loaded and
    // opened in full, but without release and master, because Coord was waiting.
    EXPECT_EQ(events(), (Events{"loading true", "curtain open", "unload 01_Title", "changed Home", "load 10_Home",
                                "open 10_Home", "unload 10_Home", "changed Coord", "release", "master",
                                "load 11_Coord", "open 11_Coord", "loading false", "curtain close"}));
    // Home counts as the scene before, although it was only passed through.
    EXPECT_EQ(switcher.BeforeType(), SceneType::Home);
}

TEST_F(SceneSwitcherTest, UnknownAndTheSceneUnderWayAreDropped) {
    switcher.LoadScene(SceneType::Unknown);
    // 30 frames are 0.5 s, longer than a fade-in, so a transition started by mistake would show in
    // the log.
    RunFrames(30);
    EXPECT_TRUE(events().empty());
    switcher.LoadBeforeScene();  // BeforeType is still Unknown
    RunFrames(30);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(switcher.CurrentType(), SceneType::Unknown);
}

namespace SceneSwitcherTests {
// One scene to enter, with the events expected on the way in.
struct EntryCase {
    const char* name;
    SceneType type;
    bool release;
    bool master;
};
class SceneEntryTest : public SceneSwitcherTest, public ::testing::WithParamInterface<EntryCase> {};
}  // namespace SceneSwitcherTests

TEST_P(SceneEntryTest, EnteringASceneReleasesAssetsAndReloadsMasterDataAsItNeeds) {
    const EntryCase& c = GetParam();
    // No Go beforehand: the switcher is fresh, so whatever is logged comes from entering this one
    // scene.
    switcher.LoadScene(c.type);
    Settle();
    // A release is visible here because the load that follows it makes the recorder write it down.
    auto has = [&](const char* e) { return std::find(events().begin(), events().end(), e) != events().end(); };
    EXPECT_EQ(has("release"), c.release);
    EXPECT_EQ(has("master"), c.master);
}

// Start needs neither step, and only Home and Coord reload the master data.
INSTANTIATE_TEST_SUITE_P(Types, SceneEntryTest,
                         ::testing::Values(EntryCase{"Start", SceneType::Start, false, false},
                                           EntryCase{"Login", SceneType::Login, true, false},
                                           EntryCase{"Title", SceneType::Title, true, false},
                                           EntryCase{"Home", SceneType::Home, true, true},
                                           EntryCase{"Coord", SceneType::Coord, true, true},
                                           EntryCase{"ThumbnailEditor", SceneType::ThumbnailEditor, true, false}),
                         [](const ::testing::TestParamInfo<EntryCase>& info) {
                             return Engine::Testing::CaseName(info.param.name);
                         });

TEST_F(SceneSwitcherTest, AWaitingRequestSkipsReleaseAndMasterOfTheSceneBeforeIt) {
    Go(SceneType::Title);
    switcher.LoadScene(SceneType::Home);
    // Not dropped, although the title is the scene being left: what counts is the scene being
    // loaded, and that is Home.
    switcher.LoadScene(SceneType::Title);
    Settle();
    EXPECT_EQ(std::count(events().begin(), events().end(), "release"), 1);  // only on entering the title
    // Home alone would have reloaded the master data, as the table above expects; as a scene
    // passed through it does not.
    EXPECT_EQ(std::count(events().begin(), events().end(), "master"), 0);
}

TEST_F(SceneSwitcherTest, ReloadingTheCurrentSceneRerunsItsHooksWithoutAChange) {
    Go(SceneType::Home);
    switcher.LoadScene(SceneType::Home);
    Settle();
    // The same steps as for another scene, except that no "changed" appears.
    EXPECT_EQ(events(), (Events{"loading true", "curtain open", "unload 10_Home", "release", "master",
                                "load 10_Home", "open 10_Home", "loading false", "curtain close"}));
    // After a reload the scene before is the scene itself, so LoadBeforeScene loads Home once
    // more.
    EXPECT_EQ(switcher.BeforeType(), SceneType::Home);
    switcher.LoadBeforeScene();
    Settle();
    EXPECT_EQ(switcher.CurrentType(), SceneType::Home);
}

TEST_F(SceneSwitcherTest, ConnectingOpensAtTheStartAndClosesBeforeTheFadeOut) {
    // The true in the parameter sets useConnecting, which turns the indicator on.
    switcher.LoadScene(SceneType::Title, SceneLoadParam(SceneLoadParam::DefaultFadeColor, true), {});
    Settle();
    // There is no "unload", since nothing was loaded before the title.
    EXPECT_EQ(events(), (Events{"connecting open", "loading true", "curtain open", "changed Title", "release",
                                "load 01_Title", "open 01_Title", "connecting close", "loading false",
                                "curtain close"}));
}

TEST_F(SceneSwitcherTest, AChainClosesTheIndicatorOnlyWhenItsFirstTransitionOpenedIt) {
    switcher.LoadScene(SceneType::Title, SceneLoadParam(SceneLoadParam::DefaultFadeColor, true), {});
    switcher.LoadScene(SceneType::Home);  // waits, without the indicator
    Settle();
    // The indicator opened by the title is closed at the end of the chain, although the last
    // request did not ask for it.
    EXPECT_EQ(rig.fade.loadingCount, 0);

    rig.events.clear();
    switcher.LoadScene(SceneType::Coord);
    // Here the request with the indicator is the waiting one, and the transition that started the
    // chain has none.
    switcher.LoadScene(SceneType::Title, SceneLoadParam(SceneLoadParam::DefaultFadeColor, true), {});
    Settle();
    EXPECT_EQ(rig.fade.loadingCount, 0);
    // An indicator that had been opened would leave either a count above zero or a close in the
    // log. Neither is there, so the waiting request never opened it.
    EXPECT_EQ(std::count(events().begin(), events().end(), "connecting close"), 0);
}

TEST_F(SceneSwitcherTest, ForceLoadWhenIdleSignalsFalseThenTrue) {
    Go(SceneType::Title);
    switcher.ForceLoadScene(SceneType::Home);
    // Checked before a frame has run, so both signals are sent within the call.
    ASSERT_GE(events().size(), 2u);
    // Loading was already false after Go; the signal is repeated although the value stays the
    // same.
    EXPECT_EQ(events()[0], "loading false");
    EXPECT_EQ(events()[1], "loading true");
    Settle();
    EXPECT_EQ(switcher.CurrentType(), SceneType::Home);
}

TEST_F(SceneSwitcherTest, ForceLoadDuringATransitionWaitsInsteadOfInterleaving) {
    Go(SceneType::Title);
    switcher.LoadScene(SceneType::Home);
    // 3 frames are 0.05 s, so the forced request arrives during the fade-in.
    RunFrames(3);
    switcher.ForceLoadScene(SceneType::Coord);
    Settle();
    // The same list as for an ordinary waiting request; in particular there is no extra "loading
    // false" from the force.
    EXPECT_EQ(events(), (Events{"loading true", "curtain open", "unload 01_Title", "changed Home", "load 10_Home",
                                "open 10_Home", "unload 10_Home", "changed Coord", "release", "master",
                                "load 11_Coord", "open 11_Coord", "loading false", "curtain close"}));
}

TEST_F(SceneSwitcherTest, AfterAFailedTransitionForceLoadStartsEvenForTheSameScene) {
    Go(SceneType::Home);
    // Without a registration the load of the title has to fail.
    Engine::SceneManager::UnregisterScene("01_Title");
    Engine::Testing::LogCapture capture;
    switcher.LoadScene(SceneType::Title);
    RunFrames(30);
    EXPECT_EQ(capture.Count(Engine::LogType::Exception), 1u);
    // A failed transition no longer counts as running, yet it blocks ordinary requests, as the
    // next step shows.
    EXPECT_FALSE(switcher.TransitionRunning());
    EXPECT_TRUE(rig.fade.curtain);  // the curtain stays up

    switcher.LoadScene(SceneType::Home);  // waits: the flag is still set
    RunFrames(30);
    EXPECT_EQ(switcher.CurrentType(), SceneType::Home);

    // The scene must be loadable again before the forced request, or that would fail as well.
    rig.RegisterScene(SceneType::Title);
    rig.events.clear();
    switcher.ForceLoadScene(SceneType::Title);
    Settle();
    EXPECT_EQ(switcher.CurrentType(), SceneType::Title);
    EXPECT_EQ(events().back(), "curtain close");
    // The curtain left standing by the failure is used again and then closed.
    EXPECT_EQ(std::count(events().begin(), events().end(), "curtain open"), 0);  // no second fade-in
}

namespace SceneSwitcherTests {
// A switch from one scene to another, then back to the first requested a few frames into it:
// the old file of the first is still on its way out when the chained transition loads it again.
struct ChainCase {
    // Points into the static names list of ChainCases, which outlives the cases.
    const char* name;
    SceneType from;
    SceneType to;
    // Frames between the two requests; 10 of them, about 0.17 s, still fall within the 0.2 s
    // fade-in.
    int frames;
    bool force;
};
class SceneChainTest : public SceneSwitcherTest, public ::testing::WithParamInterface<ChainCase> {};

// Builds 2 pairs x 5 delays x 2 kinds of request = 20 cases. The names come from a second set of
// loops that must nest in the same order, because a running index joins the two: index 13 gives
// "HomeCoord1Force" and the case Home to Coord, 1 frame, force true.
std::vector<ChainCase> ChainCases() {
    std::vector<ChainCase> cases;
    // Static because the cases keep only c_str pointers, and complete before the first pointer is
    // taken, so no later growth can move the strings.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const char* pair : {"TitleHome", "HomeCoord"})
            for (int frames : {0, 1, 3, 5, 10})
                for (const char* how : {"Load", "Force"})
                    n.push_back(std::string(pair) + std::to_string(frames) + how);
        return n;
    }();
    std::size_t i = 0;
    for (auto [from, to] : {std::pair{SceneType::Title, SceneType::Home}, std::pair{SceneType::Home, SceneType::Coord}})
        for (int frames : {0, 1, 3, 5, 10})
            for (bool force : {false, true}) cases.push_back({names[i++].c_str(), from, to, frames, force});
    return cases;
}
}  // namespace SceneSwitcherTests

TEST_P(SceneChainTest, ARequestForTheSceneJustLeftLoadsAndOpensIt) {
    const ChainCase& c = GetParam();
    Go(c.from);
    const std::string fromName = Tamsine::SceneTypeExtension::ToName(c.from);
    const std::string toName = Tamsine::SceneTypeExtension::ToName(c.to);
    Engine::Testing::LogCapture capture;
    switcher.LoadScene(c.to);
    RunFrames(c.frames);
    if (c.force)
        switcher.ForceLoadScene(c.from);
    else
        switcher.LoadScene(c.from);
    Settle();

    const Events& e = events();
    // Position of the first match, or the size of the log if there is none. The assertion below
    // therefore makes sure that the middle scene was opened before its position is compared.
    auto at = [&](const std::string& line) { return std::find(e.begin(), e.end(), line) - e.begin(); };
    ASSERT_LT(at("open " + toName), static_cast<long>(e.size()));
    EXPECT_LT(at("open " + toName), at("load " + fromName));
    // A missing load would sit at the end of the log and could not be less than the open, so this
    // also proves that the scene was loaded again.
    EXPECT_LT(at("load " + fromName), at("open " + fromName));
    EXPECT_EQ(switcher.CurrentType(), c.from);
    ASSERT_NE(switcher.CurrentScene(), nullptr);
    EXPECT_EQ(switcher.CurrentScene()->SceneName(), fromName);
    // Only the first scene's file is left: the one in between went, and so did the old copy.
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName(toName).isLoaded());
    int copies = 0;
    for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i)
        copies += Engine::SceneManager::GetSceneAt(i).name() == fromName;
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(capture.Count(Engine::LogType::Exception), 0u);
}

INSTANTIATE_TEST_SUITE_P(Frames, SceneChainTest, ::testing::ValuesIn(ChainCases()),
                         [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST_F(SceneSwitcherTest, ASceneFileWithoutSceneComponentStopsTheTransitionWithOneError) {
    Go(SceneType::Home);
    // Replaces the rig's registration: the scene file loads, but its object carries no scene
    // component.
    Engine::SceneManager::RegisterScene("01_Title", [] { Engine::GameObject::Create("bare"); });
    Engine::Testing::LogCapture capture;
    switcher.LoadScene(SceneType::Title);
    RunFrames(60);
    EXPECT_EQ(capture.Count(Engine::LogType::Exception), 1u);
    // The transition stops before its fade-out.
    EXPECT_EQ(std::find(events().begin(), events().end(), "curtain close"), events().end());
    EXPECT_TRUE(rig.fade.curtain);  // the curtain still covers the screen
    EXPECT_FALSE(switcher.TransitionRunning());

    // With the proper scene back, a forced request gets the switcher out of the stopped state.
    rig.RegisterScene(SceneType::Title);
    switcher.ForceLoadScene(SceneType::Title);
    Settle();
    EXPECT_EQ(events().back(), "curtain close");
    ASSERT_NE(switcher.CurrentScene(), nullptr);
    EXPECT_EQ(switcher.CurrentScene()->SceneName(), "01_Title");
}

TEST_F(SceneSwitcherTest, AdditiveScenesComeAndGoBesideTheMainScene) {
    Go(SceneType::Home);
    Engine::Task<void> adding = switcher.AddSceneAsync(SceneType::Login);
    RunFrames(3);
    ASSERT_TRUE(adding.IsCompleted());
    EXPECT_TRUE(switcher.ExistAdditiveScene(SceneType::Login));
    // No curtain, loading signal, release or master: an additive scene runs only its own load and
    // open.
    EXPECT_EQ(events(), (Events{"load 100_Login", "open 100_Login"}));

    Engine::Testing::LogCapture capture;
    // Home is the main scene, so the request is refused: the task is complete at once and Home
    // stays current.
    Engine::Task<void> refused = switcher.UnloadSceneAsync(SceneType::Home);
    EXPECT_TRUE(refused.IsCompleted());
    EXPECT_EQ(switcher.CurrentType(), SceneType::Home);
    Engine::Task<void> removing = switcher.UnloadSceneAsync(SceneType::Login);
    RunFrames(3);
    ASSERT_TRUE(removing.IsCompleted());
    EXPECT_FALSE(switcher.ExistAdditiveScene(SceneType::Login));
    EXPECT_EQ(events().back(), "unload 100_Login");
}

TEST_F(SceneSwitcherTest, ASwitcherDestroyedMidTransitionLeavesNothingRunning) {
    Go(SceneType::Title);
    switcher.LoadScene(SceneType::Home);
    // 13 frames are about 0.22 s, just past the 0.2 s fade-in.
    RunFrames(13);  // the curtain is up; the title is being unloaded
    // Destroyed through the rig; the switcher reference of the fixture is dead from here on, so
    // the checks below read the log alone.
    rig.switcher.reset();
    RunFrames(60);
    // The framework's half of the load may finish, but the switcher's steps after it never run.
    EXPECT_EQ(std::find(events().begin(), events().end(), "load 10_Home"), events().end());
    EXPECT_EQ(std::find(events().begin(), events().end(), "master"), events().end());
}

TEST(SceneTypeNames, EachMemberNamesItsSceneFile) {
    EXPECT_EQ(Tamsine::SceneTypeExtension::ToName(SceneType::Home), "10_Home");
    EXPECT_EQ(Tamsine::SceneTypeExtension::ToName(SceneType::ThumbnailEditor), "101_ThumbnailEditor");
    EXPECT_THROW(Tamsine::SceneTypeExtension::ToName(SceneType::Unknown), Engine::KeyNotFoundException);
    SceneType key = SceneType::Home;
    EXPECT_TRUE(Tamsine::SceneTypeExtension::TryGetKey("100_Login", key));
    EXPECT_EQ(key, SceneType::Login);
    // The lookup is case-sensitive, and a failed one overwrites the key: Login from the call
    // before becomes Unknown.
    EXPECT_FALSE(Tamsine::SceneTypeExtension::TryGetKey("10_home", key));
    EXPECT_EQ(key, SceneType::Unknown);
}

TEST(SceneLoadParamConstructors, FillTheFieldsTheyDoNotName) {
    Engine::Color red{1, 0, 0, 1};
    // Colour and indicator only: the fade-in time falls back to 0.2 s.
    SceneLoadParam a(red, true);
    EXPECT_EQ(a.inDuration, 0.2f);
    EXPECT_TRUE(a.useConnecting);
    // Separate times for the two fades, 0.5 s in and 0.7 s out; without fade types given, the type
    // is None.
    SceneLoadParam b(0.5f, 0.7f, red, false);
    EXPECT_EQ(b.outDuration, 0.7f);
    EXPECT_EQ(b.outType, Tamsine::FadeType::None);
    // A single time also serves the fade-out, here 0.3 s, and the colour falls back to the
    // default.
    SceneLoadParam c(0.3f, Tamsine::FadeType::LeftToRight, Tamsine::FadeType::RightToLeft);
    EXPECT_EQ(c.color, SceneLoadParam::DefaultFadeColor);
    EXPECT_EQ(c.outDuration, 0.3f);
    EXPECT_FALSE(c.useConnecting);
    SceneLoadParam d(red, 0.4f, Tamsine::FadeType::LeftToRight, Tamsine::FadeType::None);
    EXPECT_EQ(d.inDuration, 0.4f);
    EXPECT_EQ(d.color, red);
    SceneLoadParam def = SceneLoadParam::CreateDefault();
    EXPECT_EQ(def.color, (Engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(def.inType, Tamsine::FadeType::None);
    EXPECT_FALSE(def.useConnecting);
}
