/*
 * Drives a scene handler through main loads, additive loads, unloads and application events, and
 * compares the order of the hooks with an expected log. The fixture registers a builder for each
 * scene name; apart from Bare, the builders attach a RecordingScene that writes its hooks to the
 * fixture's log. Event subscriptions write to the same log, so hooks and events can be compared in
 * one sequence. Tasks progress as the test clock advances, which is why the helpers step frames
 * until a task is complete. A main load can also be run in its three steps: pre-process, internal
 * load and opening.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Tasks.h"
#include "framework/core/DefaultLogger.h"
#include "framework/scene/SceneHandler.h"
#include "tests/support/LogCapture.h"

using namespace Engine;
using namespace Brivel::SceneManagement;

namespace SceneHandlerTests {

using Log = std::vector<std::string>;

// Writes "<scene>.<hook>" for every hook; an unload can take a frame or throw, a load can fail.
class RecordingScene : public AbstractScene<int> {
public:
    // Borrowed from the fixture. The builder sets it right after adding the component, since every
    // hook writes through it without a null check.
    Log* log = nullptr;
    bool loadResult = true;
    bool throwOnLoad = false;
    bool throwOnUnload = false;
    bool slowUnload = false;
    // Stays at -1 until SetParameter runs, which makes a missing call distinguishable from a
    // parameter of 0.
    int param = -1;
    std::shared_ptr<Brivel::Stopwatch> stopwatch;

protected:
    void SetParameter(std::shared_ptr<Brivel::Stopwatch> sw, int p) override {
        stopwatch = std::move(sw);
        param = p;
        Write("SetParameter(" + std::to_string(p) + ")");
    }
    Task<bool> Load(const SceneArgs& args) override {
        Write("Load(" + std::to_string(args.size()) + ")");
        // This is a coroutine body, so the exception goes to the coroutine's promise. The call is
        // logged first, so a failing load still leaves its entry.
        if (throwOnLoad) throw std::runtime_error("load failed");
        co_return loadResult;
    }
    void Open() override { Write("Open"); }
    Task<void> Unload() override {
        Write("Unload");
        if (throwOnUnload) throw std::runtime_error("unload failed");
        // The second entry is written only after a frame has passed, so the log shows whether the
        // handler waited for this unload before it went on.
        if (slowUnload) {
            Task<void> frame = Tasks::NextFrame();
            co_await frame;
            Write("Unload done");
        }
    }
    void OnBack() override { Write("OnBack"); }
    void ApplicationPause(bool pause) override { Write(std::string("Pause(") + (pause ? "true" : "false") + ")"); }
    // The enum is logged by its number; FocusImmediately appears as Focus(1).
    void ApplicationFocus(AppFocusType type) override { Write("Focus(" + std::to_string(static_cast<int>(type)) + ")"); }
    void SchemeAction(const std::string& scheme) override { Write("Scheme(" + scheme + ")"); }

private:
    void Write(const std::string& hook) { log->push_back(SceneName() + "." + hook); }
};

class SceneHandlerTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the clock outlives the handler and everything
    // else declared after it.
    TestClock clock;
    // Declared before the handler and therefore destroyed after it, because the scenes hold a raw
    // pointer to this log.
    Log log;
    // Counts how often each scene's builder ran, which tells a rebuilt scene from a reused object.
    std::map<std::string, int> builds;
    Testing::LogCapture capture;
    SceneHandler<int> handler{std::make_shared<Brivel::DefaultLogger>()};
    const std::vector<std::string> names{"M", "N", "A", "B", "Bare"};

    void SetUp() override {
        for (const std::string& name : names) {
            SceneManager::RegisterScene(name, [this, name](Scene) {
                ++builds[name];
                // This first object carries no scene component, so the handler has to look past it
                // to find the scene on the root object.
                GameObject::Create(name + " decoration");
                // Bare ends up with the decoration alone: its file loads but holds no scene
                // component.
                if (name == "Bare") return;
                GameObject* root = GameObject::Create(name + " root");
                root->AddComponent<RecordingScene>()->log = &log;
            });
        }
    }
    void TearDown() override {
        // The registry is static and the builders capture this fixture, so they must be removed
        // before the fixture is destroyed.
        for (const std::string& name : names) SceneManager::UnregisterScene(name);
    }

    template <class R>
    void Finish(Task<R>& task) {
        // Steps at most 60 frames, and none if the task is already complete, so a test that counts
        // on the current frame isn't disturbed.
        for (int i = 0; i < 60 && !task.IsCompleted(); ++i) clock.Advance();
        ASSERT_TRUE(task.IsCompleted());
    }
    bool Load(const std::string& name, int param = 0) {
        Task<bool> t = handler.LoadAsync(name, param, {});
        Finish(t);
        // The old scene file goes on the next frame; the next load reads the active scene.
        clock.Advance();
        // Result rethrows the failure of a faulted task, so a test that expects a fault calls
        // LoadAsync directly instead of this helper.
        return t.Result();
    }
    void Add(const std::string& name) {
        Task<void> t = handler.AddAsync(name, 0, {});
        Finish(t);
        // Reads the result only to bring out a failure, since an addition has no value to return.
        t.Result();
    }
    // Subscribes to both events, writing "load X" / "unload X".
    void RecordEvents() {
        handler.OnLoadScene().Subscribe([this](AbstractScene<int>* s) { log.push_back("event load " + s->SceneName()); });
        handler.OnUnloadScene().Subscribe([this](AbstractScene<int>* s) { log.push_back("event unload " + s->SceneName()); });
    }
    // Gives null for a null scene or one that is not a RecordingScene.
    static RecordingScene* Of(AbstractScene<int>* scene) { return dynamic_cast<RecordingScene*>(scene); }
};

}  // namespace SceneHandlerTests

using namespace SceneHandlerTests;

TEST_F(SceneHandlerTest, MainLoadRunsHooksSwapsFilesAndLogsEachStep) {
    RecordEvents();
    ASSERT_TRUE(Load("M", 7));
    // Load(0) means that the argument set was empty; the 7 arrives through SetParameter, before
    // Load runs.
    EXPECT_EQ(log, (Log{"M.SetParameter(7)", "M.Load(0)", "event load M", "M.Open"}));
    ASSERT_NE(handler.CurrentScene(), nullptr);
    EXPECT_EQ(handler.CurrentScene()->SceneName(), "M");
    EXPECT_FALSE(handler.IsLoading());
    EXPECT_EQ(Of(handler.CurrentScene())->param, 7);

    log.clear();
    ASSERT_TRUE(Load("N", 8));
    // The old scene is unloaded and announced before the new one receives its parameter, and Open
    // comes last, after the load event.
    EXPECT_EQ(log, (Log{"M.Unload", "event unload M", "N.SetParameter(8)", "N.Load(0)", "event load N", "N.Open"}));
    EXPECT_FALSE(SceneManager::GetSceneByName("M").isLoaded());
    EXPECT_TRUE(SceneManager::GetSceneByName("N").isLoaded());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "N");
    // Only the text up to the arrow is matched, because what follows it can vary from run to run,
    // as the elapsed milliseconds do after an opening.
    for (const char* line : {"start N load. => ", "unload M. => ", "finish N load pre process. => ",
                             "finish N load process. => ", "open N. => "})
        EXPECT_TRUE(capture.Contains(LogType::Log, line)) << line;
}

TEST_F(SceneHandlerTest, LoadingTheCurrentSceneAgainReusesItsObject) {
    ASSERT_TRUE(Load("M"));
    AbstractScene<int>* first = handler.CurrentScene();
    RecordEvents();
    log.clear();
    ASSERT_TRUE(Load("M", 3));
    // The same pointer and a build count of 1 show that the file was not loaded again, although
    // the object still goes through the full cycle from Unload to Open.
    EXPECT_EQ(handler.CurrentScene(), first);
    EXPECT_EQ(builds["M"], 1);
    EXPECT_EQ(log, (Log{"M.Unload", "event unload M", "M.SetParameter(3)", "M.Load(0)", "event load M", "M.Open"}));
}

TEST_F(SceneHandlerTest, AdditiveScenesUnloadLastFirstBeforeTheMainScene) {
    ASSERT_TRUE(Load("M"));
    Add("A");
    Add("B");
    // The letter gives the index, A to 0 and B to 1, which works because the scenes are listed in
    // the order they were added.
    for (const char* name : {"A", "B"}) Of(handler.AdditiveScenes()[name[0] - 'A'])->slowUnload = true;
    log.clear();
    ASSERT_TRUE(Load("N"));
    // B goes before A, and each "Unload done" comes before the next scene's Unload, so the slow
    // unloads run one after another, not side by side.
    EXPECT_EQ(log, (Log{"B.Unload", "B.Unload done", "A.Unload", "A.Unload done", "M.Unload", "N.SetParameter(0)",
                        "N.Load(0)", "N.Open"}));
    EXPECT_TRUE(handler.AdditiveScenes().empty());
    EXPECT_FALSE(SceneManager::GetSceneByName("A").isLoaded());
    EXPECT_FALSE(SceneManager::GetSceneByName("B").isLoaded());
}

TEST_F(SceneHandlerTest, OpenSceneRaisesEveryLoadEventBeforeAnyOpen) {
    // Running the steps by hand leaves the main load unopened, so that the additions below fall
    // between its internal load and OpenScene.
    Task<void> pre = handler.LoadPreProcessAsync("M");
    Finish(pre);
    Task<bool> internal = handler.LoadInternalAsync("M", 0, {});
    Finish(internal);
    EXPECT_TRUE(handler.IsLoading());
    // Additions during a main load wait for its opening.
    Add("A");
    Add("B");
    RecordEvents();
    log.clear();
    handler.OpenScene();
    // Listeners hear of all three scenes before the first Open hook, with the main scene leading
    // in both rounds.
    EXPECT_EQ(log, (Log{"event load M", "event load A", "event load B", "M.Open", "A.Open", "B.Open"}));
    EXPECT_FALSE(handler.IsLoading());
}

TEST_F(SceneHandlerTest, AddOutsideAMainLoadOpensAtOnceAndLogs) {
    ASSERT_TRUE(Load("M"));
    RecordEvents();
    log.clear();
    Add("A");
    // Outside a main load the order is the reverse of the one in OpenScene: the scene opens first
    // and its load event follows.
    EXPECT_EQ(log, (Log{"A.SetParameter(0)", "A.Load(0)", "A.Open", "event load A"}));
    EXPECT_TRUE(capture.Contains(LogType::Log, "finish add A. => "));
    // The scene keeps the stopwatch it was handed, so the test can see that it was stopped when
    // the addition was finished.
    EXPECT_FALSE(Of(handler.AdditiveScenes()[0])->stopwatch->IsRunning());
}

TEST_F(SceneHandlerTest, SceneFileWithoutSceneComponent) {
    // The result is false, not a fault: the file itself loads and stays loaded, but there is no
    // scene to make current.
    EXPECT_FALSE(Load("Bare"));
    EXPECT_EQ(handler.CurrentScene(), nullptr);
    EXPECT_TRUE(handler.IsLoading());  // nothing was opened
    EXPECT_TRUE(SceneManager::GetSceneByName("Bare").isLoaded());

    // The handler still reports loading at this point, and a new main load is nevertheless
    // accepted.
    ASSERT_TRUE(Load("M"));
    Add("Bare");
    // An addition without a scene component gets no entry in the list, although its file is
    // loaded.
    EXPECT_TRUE(handler.AdditiveScenes().empty());
    EXPECT_TRUE(SceneManager::GetSceneByName("Bare").isLoaded());
}

TEST_F(SceneHandlerTest, UnloadRefusesTheMainSceneAndToleratesUnknownNames) {
    ASSERT_TRUE(Load("M"));
    Add("A");
    log.clear();

    Task<void> main = handler.UnloadAsync("M");
    Finish(main);
    // A refusal is a warning and a normally completed task, so a caller can't detect it from the
    // task; the empty log confirms that no hook ran.
    EXPECT_TRUE(main.IsCompletedSuccessfully());
    EXPECT_TRUE(capture.Contains(LogType::Warning, "can not unload current scene."));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(SceneManager::GetSceneByName("M").isLoaded());

    Task<void> unknown = handler.UnloadAsync("Nowhere");
    Finish(unknown);
    EXPECT_TRUE(unknown.IsCompletedSuccessfully());
    EXPECT_TRUE(capture.Contains(LogType::Warning, "Nowhere"));

    RecordEvents();
    Task<void> a = handler.UnloadAsync("A");
    Finish(a);
    EXPECT_TRUE(a.IsCompletedSuccessfully());
    EXPECT_EQ(log, (Log{"A.Unload", "event unload A"}));
    EXPECT_TRUE(handler.AdditiveScenes().empty());
    EXPECT_FALSE(SceneManager::GetSceneByName("A").isLoaded());
    EXPECT_TRUE(capture.Contains(LogType::Log, "unload A. => "));
}

TEST_F(SceneHandlerTest, FailingHooksAreLoggedAndOnlyALoadFailureStopsTheOpening) {
    ASSERT_TRUE(Load("M"));
    // The flag is set on the live object, so it takes effect when the next load unloads M.
    Of(handler.CurrentScene())->throwOnUnload = true;
    ASSERT_TRUE(Load("N"));  // the unload failure is logged and the load goes on
    EXPECT_EQ(capture.Count(LogType::Exception), 1u);
    EXPECT_EQ(handler.CurrentScene()->SceneName(), "N");

    // Loading N while it is current reuses its object, so the flag set here is still in force when
    // Load runs again.
    Of(handler.CurrentScene())->throwOnLoad = true;
    log.clear();
    EXPECT_FALSE(Load("N"));
    EXPECT_EQ(capture.Count(LogType::Exception), 2u);
    // The log ends at Load: a throwing hook gives the result false, the scene isn't opened and the
    // handler keeps reporting that it is loading.
    EXPECT_EQ(log, (Log{"N.Unload", "N.SetParameter(0)", "N.Load(0)"}));
    EXPECT_TRUE(handler.IsLoading());

    // The scene is still current after the failed load, so its flags can be changed through the
    // handler.
    Of(handler.CurrentScene())->throwOnLoad = false;
    Of(handler.CurrentScene())->loadResult = false;
    log.clear();
    EXPECT_FALSE(Load("N"));  // a false load is not opened either
    EXPECT_EQ(log, (Log{"N.Unload", "N.SetParameter(0)", "N.Load(0)"}));
}

TEST_F(SceneHandlerTest, AFailedFileLoadFailsTheMainLoad) {
    Task<bool> t = handler.LoadAsync("Nowhere", 0, {});
    Finish(t);
    // A missing file faults the task, whereas a failing Load hook only gives false.
    EXPECT_TRUE(t.IsFaulted());
}

TEST_F(SceneHandlerTest, EventsGoToTheMainSceneThenTheAdditiveOnes) {
    // With no scene loaded, nobody handles the back press and the result is false.
    EXPECT_FALSE(handler.OnBack());
    handler.ApplicationPause(true);  // nothing loaded: nothing to call
    ASSERT_TRUE(Load("M"));
    Add("A");
    Add("B");
    log.clear();
    EXPECT_TRUE(handler.OnBack());
    handler.ApplicationPause(true);
    handler.ApplicationFocus(AppFocusType::FocusImmediately);
    handler.SchemeAction("link");
    // The back press reaches the main scene alone; pause, focus and scheme calls go on to A and B
    // in the order they were added.
    EXPECT_EQ(log, (Log{"M.OnBack", "M.Pause(true)", "A.Pause(true)", "B.Pause(true)", "M.Focus(1)", "A.Focus(1)",
                        "B.Focus(1)", "M.Scheme(link)", "A.Scheme(link)", "B.Scheme(link)"}));
}

TEST_F(SceneHandlerTest, StopwatchRunsFromTheStartOfAMainLoadToItsOpening) {
    Task<void> pre = handler.LoadPreProcessAsync("M");
    Finish(pre);
    // This half second lies between two steps of the load, so it counts only if the stopwatch
    // started in the pre-process step.
    clock.AdvanceSeconds(0.5);
    Task<bool> internal = handler.LoadInternalAsync("M", 0, {});
    Finish(internal);
    handler.OpenScene();
    std::int64_t elapsed = handler.GetElapsedMilliseconds();
    // A lower bound, because the frames stepped by Finish may add to the 500 milliseconds.
    EXPECT_GE(elapsed, 500);
    clock.AdvanceSeconds(1);
    // One more second changes nothing, so the opening stopped the stopwatch; the value logged for
    // the opening is the same one.
    EXPECT_EQ(handler.GetElapsedMilliseconds(), elapsed);
    EXPECT_TRUE(capture.Contains(LogType::Log, "open M. => " + std::to_string(elapsed)));
}

TEST_F(SceneHandlerTest, AddInEditorOnlyLetsAFramePass) {
    Task<void> t = handler.AddAsyncInEditor("Assets/M.unity", 0, {});
    // The task must still be pending before the single frame below, which then completes it
    // without loading the scene.
    EXPECT_FALSE(t.IsCompleted());
    clock.Advance();
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_FALSE(SceneManager::GetSceneByName("M").isLoaded());
}

TEST_F(SceneHandlerTest, LoadingBackTheSceneWhoseFileIsStillGoingLoadsItAgain) {
    ASSERT_TRUE(Load("M"));
    // LoadAsync is called directly because the Load helper steps one more frame, in which M's old
    // file would go away.
    Task<bool> toN = handler.LoadAsync("N", 0, {});
    Finish(toN);
    // No frame in between: M's old file is still on its way out and still the active scene.
    ASSERT_TRUE(SceneManager::GetSceneByName("M").isLoaded());
    Task<bool> backToM = handler.LoadAsync("M", 0, {});
    Finish(backToM);
    clock.Advance();
    EXPECT_TRUE(backToM.Result());
    ASSERT_NE(handler.CurrentScene(), nullptr);
    EXPECT_EQ(handler.CurrentScene()->SceneName(), "M");
    EXPECT_TRUE(SceneManager::GetSceneByName("M").isLoaded());
    EXPECT_FALSE(SceneManager::GetSceneByName("N").isLoaded());
    // A count of 2 shows that M was built afresh, not taken from the file that was being unloaded.
    EXPECT_EQ(builds["M"], 2);
    EXPECT_EQ(capture.Count(LogType::Exception), 0u);
}
