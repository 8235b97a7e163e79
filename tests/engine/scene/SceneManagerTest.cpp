/*
 * Loads, unloads and switches scenes through SceneManager's static calls and checks what happened
 * mainly by comparing ordered lists of strings. The fixture registers a builder for each of three
 * scene names. A load runs the builder, which creates a root with a Configured component and a
 * child, and Awake follows once the builder has returned. Builders and components write to one
 * shared log, so a single comparison covers both the content and the order. Asynchronous calls
 * finish when the test clock advances, and the shutdown test runs outside the fixture because it
 * has to end a clock's life itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/HookProbe.h"
#include "tests/support/LogCapture.h"

using namespace Engine;
using namespace SceneTests;

namespace {

// Records what the builder set before Awake ran.
class Configured : public MonoBehaviour {
public:
    // Written by the builder only after AddComponent has returned, so Awake can see it only if it
    // is held back until the builder is done.
    std::string setting;
    std::string seenInAwake;
    // Not owned. It stays null until the builder sets it, hence the checks before each push, and
    // the log must outlive the component because OnDestroy still writes to it.
    std::vector<std::string>* log = nullptr;

protected:
    void Awake() override {
        seenInAwake = setting;
        if (log) log->push_back(gameObject()->name() + ".Awake(" + setting + ")");
    }
    void OnDestroy() override {
        if (log) log->push_back(gameObject()->name() + ".OnDestroy");
    }
};

class SceneManagerTest : public ::testing::Test {
protected:
    // Declared before the clock on purpose: members are destroyed in reverse order, so the clock
    // goes first, and the objects it destroys can still log from OnDestroy through their raw
    // pointers.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    TestClock clock;

    void SetUp() override {
        for (const char* name : {"Title", "Home", "Overlay"}) {
            std::string sceneName = name;
            // Captures copies, not references: sceneName ends with each loop pass, while the
            // builder stays registered until TearDown.
            SceneManager::RegisterScene(sceneName, [log = log, sceneName](Scene scene) {
                log->push_back("build " + sceneName);
                GameObject* root = GameObject::Create(sceneName + "Root");
                auto* c = root->AddComponent<Configured>();
                c->setting = "set by builder";
                c->log = log.get();
                GameObject::Create("child", root->transform());
                log->push_back(std::string("built ") + (scene.name() == sceneName ? "in its scene" : "elsewhere"));
            });
        }
    }
    void TearDown() override {
        // The builders hold the log: they stay registered for the process, so clear them.
        for (const char* name : {"Title", "Home", "Overlay"}) SceneManager::UnregisterScene(name);
    }
};

}  // namespace

TEST_F(SceneManagerTest, SingleAndAdditiveLoads) {
    Log events;
    auto loaded = SceneManager::sceneLoaded().Subscribe([&events](const std::pair<Scene, LoadSceneMode>& e) {
        events.push_back("loaded " + e.first.name() + (e.second == LoadSceneMode::Single ? " single" : " additive"));
    });
    auto unloaded = SceneManager::sceneUnloaded().Subscribe([&events](Scene s) { events.push_back("unloaded " + s.name()); });
    GameObject* stray = GameObject::Create("stray");  // in the start-up scene
    Scene startup = SceneManager::GetActiveScene();
    // Tests false once the object is destroyed, so the test can ask about it after the load
    // without touching the raw pointer.
    ObjectRef<GameObject> strayRef(stray);

    Scene title = SceneManager::LoadScene("Title");
    EXPECT_TRUE(title.isLoaded());
    EXPECT_TRUE(SceneManager::GetActiveScene() == title);
    EXPECT_FALSE(startup.isLoaded());
    EXPECT_FALSE(strayRef);
    // Awake comes last although the component was added in the middle of the builder, which shows
    // that it waits for the whole builder to finish.
    EXPECT_EQ(*log, (Log{"build Title", "built in its scene", "TitleRoot.Awake(set by builder)"}));
    ASSERT_EQ(title.rootCount(), 1u);
    GameObject* titleRoot = title.GetRootGameObjects()[0];
    EXPECT_EQ(titleRoot->GetComponent<Configured>()->seenInAwake, "set by builder");
    EXPECT_TRUE(titleRoot->transform()->GetChild(0)->gameObject()->scene() == title);

    log->clear();
    Scene overlay = SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    EXPECT_TRUE(SceneManager::GetActiveScene() == title);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_TRUE(SceneManager::GetSceneAt(1) == overlay);
    EXPECT_TRUE(SceneManager::GetSceneByName("Overlay") == overlay);
    EXPECT_EQ(GameObject::Find("OverlayRoot")->scene(), overlay);
    // New objects go to the active scene.
    EXPECT_TRUE(GameObject::Create("loose")->scene() == title);

    log->clear();
    Scene home = SceneManager::LoadScene("Home");
    // Both loaded scenes are torn down, in load order, before the new builder starts. The objects
    // without a Configured component, such as "loose" and the children, leave no entry.
    EXPECT_EQ(*log, (Log{"TitleRoot.OnDestroy", "OverlayRoot.OnDestroy", "build Home", "built in its scene",
                         "HomeRoot.Awake(set by builder)"}));
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_FALSE(title.isLoaded());
    EXPECT_EQ(title.name(), "Title");  // an old handle still names its scene
    EXPECT_EQ(title.rootCount(), 0u);
    EXPECT_TRUE(SceneManager::GetActiveScene() == home);
    // This list is not cleared between loads, so it covers all three. A single load reports its
    // unloads before its own load; the additive one reports no unload.
    EXPECT_EQ(events, (Log{"unloaded ", "loaded Title single", "loaded Overlay additive", "unloaded Title",
                           "unloaded Overlay", "loaded Home single"}));
}

TEST_F(SceneManagerTest, DontDestroyOnLoadSurvivesSingleLoads) {
    SceneManager::LoadScene("Title");
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* child = GameObject::Create("child", keeper->transform());
    DontDestroyOnLoad(keeper);
    EXPECT_EQ(keeper->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(child->scene().name(), "DontDestroyOnLoad");

    Testing::LogCapture capture;
    DontDestroyOnLoad(child);  // not a root
    EXPECT_TRUE(capture.Contains(LogType::Warning, "only works for root GameObjects"));

    ObjectRef<GameObject> keeperRef(keeper);
    SceneManager::LoadScene("Home");
    SceneManager::LoadScene("Title");
    EXPECT_TRUE(keeperRef);
    // The scene that holds the keeper is not counted: only Title is, after two single loads.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    // The full path is needed to tell this child from the one that the Title builder creates under
    // TitleRoot.
    EXPECT_EQ(GameObject::Find("keeper/child"), child);
    // A component's object works as well.
    auto* c = GameObject::Create("second")->AddComponent<Configured>();
    DontDestroyOnLoad(c);
    EXPECT_EQ(c->gameObject()->scene(), keeper->scene());
}

TEST_F(SceneManagerTest, AsyncLoadAndUnloadCompleteOnALaterFrame) {
    SceneManager::LoadScene("Title");
    Task<Scene> loading = SceneManager::LoadSceneAsync("Overlay", LoadSceneMode::Additive);
    EXPECT_FALSE(loading.IsCompleted());
    // The request alone builds nothing: the scene can't be found by name until the clock advances
    // one frame.
    EXPECT_FALSE(SceneManager::GetSceneByName("Overlay").IsValid());
    clock.Advance();
    ASSERT_TRUE(loading.IsCompletedSuccessfully());
    Scene overlay = loading.Result();
    EXPECT_TRUE(overlay.isLoaded());
    EXPECT_EQ(overlay.rootCount(), 1u);

    Task<void> unloading = SceneManager::UnloadSceneAsync("Overlay");
    // Unloading is deferred in the same way, so the handle still reports a loaded scene until the
    // next frame.
    EXPECT_TRUE(overlay.isLoaded());
    clock.Advance();
    EXPECT_TRUE(unloading.IsCompletedSuccessfully());
    EXPECT_FALSE(overlay.isLoaded());
    EXPECT_EQ(SceneManager::sceneCount(), 1);

    // Errors travel in the tasks.
    Task<void> last = SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene());
    // Title is the only scene left, and the last one can't be unloaded. The task is already
    // faulted without a frame passing, and Result() throws the stored exception.
    EXPECT_TRUE(last.IsFaulted());
    EXPECT_THROW(last.Result(), InvalidOperationException);
    Task<Scene> unknown = SceneManager::LoadSceneAsync("Nowhere");
    EXPECT_TRUE(unknown.IsFaulted());
    EXPECT_THROW(unknown.Result(), ArgumentException);
    Testing::LogCapture capture;
    // The synchronous call reports the same unknown name differently: an error in the log and an
    // invalid handle, with no exception. The capture has to exist before the call.
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere").IsValid());
    EXPECT_TRUE(capture.Contains(LogType::Error, "Scene 'Nowhere' couldn't be loaded"));
}

TEST_F(SceneManagerTest, ActiveSceneAndMovingRoots) {
    Scene title = SceneManager::LoadScene("Title");
    Scene overlay = SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    std::vector<std::pair<std::string, std::string>> changes;
    // Subscribed after both loads, so only the explicit switches below can be recorded.
    auto sub = SceneManager::activeSceneChanged().Subscribe([&changes](const std::pair<Scene, Scene>& c) {
        changes.emplace_back(c.first.name(), c.second.name());
    });
    EXPECT_TRUE(SceneManager::SetActiveScene(overlay));
    EXPECT_FALSE(SceneManager::SetActiveScene(Scene()));
    // One entry for two calls: the rejected invalid scene raises no event.
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"Title", "Overlay"}}));

    GameObject* go = GameObject::Create("go");
    EXPECT_TRUE(go->scene() == overlay);
    SceneManager::MoveGameObjectToScene(go, title);
    EXPECT_TRUE(go->scene() == title);
    // TitleRoot plus the moved object.
    EXPECT_EQ(title.rootCount(), 2u);
    GameObject* child = GameObject::Create("child", go->transform());
    // Only roots can be moved this way, and this child hangs under go.
    EXPECT_THROW(SceneManager::MoveGameObjectToScene(child, overlay), ArgumentException);
    // Parenting across scenes moves the child with it.
    child->transform()->SetParent(overlay.GetRootGameObjects()[0]->transform());
    EXPECT_TRUE(child->scene() == overlay);
}

TEST(SceneShutdownTest, ShutdownDestroysEverySceneObject) {
    auto log = std::make_shared<Log>();
    {
        TestClock clock;
        GameObject* go = GameObject::Create("plain");
        go->AddComponent<HookProbe>("plain", *log);
        GameObject* kept = GameObject::Create("kept");
        kept->AddComponent<HookProbe>("kept", *log);
        DontDestroyOnLoad(kept);
        // Drops whatever the probes recorded during setup, leaving only the shutdown hooks to
        // compare.
        log->clear();
    }
    // The clock's end at the closing brace destroyed everything, the ordinary scene first and the
    // kept object after it. DontDestroyOnLoad protects against loads, not against shutdown.
    EXPECT_EQ(*log, (Log{"plain.OnDisable", "plain.OnDestroy", "kept.OnDisable", "kept.OnDestroy"}));
    // A second clock starts from one empty scene, with nothing carried over from the first.
    TestClock clock;
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0u);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(GameObject::Find("kept"), nullptr);
}
