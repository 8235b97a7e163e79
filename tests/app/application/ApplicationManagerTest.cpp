/*
 * Boots the application through its boot scene and checks what the manager does with its operator,
 * back keys, low memory, pauses and failures. Tests start with a frame or two of booting, then
 * often wait for the first scene, which becomes current some frames later. Time moves with the
 * test clock, so the back key windows are measured in frames. Focus records, back key counts and
 * the button state live outside the fixture, so SetUp resets them before a test begins.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "OperatorFixture.h"
#include "app/application/ApplicationManager.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/ExButton.h"
#include "engine/core/Application.h"
#include "engine/core/GarbageCollector.h"
#include "engine/input/InputEvents.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Assets.h"
#include "tests/support/LogCapture.h"

namespace OperatorTests {
namespace {

using Tamsine::ApplicationManager;
using Tamsine::SceneType;

// Short frames, so that the 250 ms and 300 ms windows end close to their time.
constexpr double FrameOfManagerTest = 0.005;
// PressBackAt adds this once per frame to keep its own time, so it must change together with the
// frame length above.
constexpr int FrameMsOfManagerTest = 5;

class ApplicationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterOperatorScenes();
        FocusKinds().clear();
        SceneBackKeys() = 0;
        Tamsine::UI::ExButton::SetAnyProcess(false);
    }
    // Coord becomes the default so that a test can wait for a known first scene. The one frame
    // lets the manager start; its Operator is still null afterwards if building the master handler
    // threw.
    ApplicationManager* Boot(Tamsine::ApplicationOperator::Options options = {}) {
        auto configuration = Tamsine::ApplicationConfiguration::Load();
        configuration.SetDefaultSceneType(SceneType::Coord);
        ApplicationManager::RegisterBootScene(configuration, std::move(options));
        Engine::SceneManager::LoadScene(ApplicationManager::BootSceneName);
        Frames(1);
        return ApplicationManager::Current();
    }
    void Frames(int count) { clock.AdvanceFrames(count, FrameOfManagerTest); }
    // The splash screen takes the back key until a scene removes it; these scenes do not.
    void RemoveSplash() {
        ApplicationManager::Current()->Operator()->Layer()->RemoveAsync(true, Tamsine::LayerType::System,
                                                                       {Tamsine::SubLayerType::Splash}).Forget();
        Frames(5);
    }
    // A matching type is not enough while a transition still runs. The wait gives up after 600
    // frames, which are 3 s of test time; FAIL then ends this helper but not the calling test.
    void RunUntilCurrent(SceneType type) {
        for (int i = 0; i < 600; ++i) {
            auto* scenes = ApplicationManager::Current()->Scenes();
            if (scenes->CurrentType() == type && !scenes->TransitionRunning()) return;
            Frames(1);
        }
        FAIL() << "the scene was not reached";
    }
    // The back key goes down in the next frame; ms after the start of the test.
    void PressBackAt(int ms) {
        // Time counts from where a test last set elapsedMs to 0. A first press at 100 waits 20
        // frames, and the key's own frame brings the count to 105; a press at 260 then waits 31
        // more. If the time has already passed, the key goes down at once.
        while (elapsedMs < ms) {
            Frames(1);
            elapsedMs += FrameMsOfManagerTest;
        }
        Engine::InputEvents::KeyDown(Engine::KeyCode::Escape);
        Frames(1);
        Engine::InputEvents::KeyUp(Engine::KeyCode::Escape);
        elapsedMs += FrameMsOfManagerTest;
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    // Declared after nativeText because its initialiser uses it; members are destroyed in reverse
    // order, so the registration also goes first.
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    int elapsedMs = 0;
};

TEST_F(ApplicationManagerTest, StartsTheOperatorAndTheFirstScene) {
    ApplicationManager* manager = Boot();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->Operator(), nullptr);
    EXPECT_EQ(Engine::Application::targetFrameRate(), manager->configuration.Fps());
    RunUntilCurrent(SceneType::Coord);
    EXPECT_NE(manager->transform()->Find("AudioListener"), nullptr);
    manager->Operator()->ApplicationQuit();
    EXPECT_TRUE(Engine::Application::isQuitRequested());
}

TEST_F(ApplicationManagerTest, BackKeysPassTheThrottleAndTheButtonGuard) {
    struct Case {
        const char* name;
        std::vector<int> pressesMs;
        std::vector<int> handledAfterEach;
    };
    // 100 ms falls in the poll's 250 ms window; 260 passes it but meets the 300 ms guard of the
    // first (and, let through by the poll, starts a new window); 310 after the first is handled.
    const Case cases[] = {
        {"0, 100 and 260", {0, 100, 260}, {1, 1, 1}},
        {"0 and 310", {0, 310}, {1, 2}},
    };
    Boot();
    RunUntilCurrent(SceneType::Coord);
    RemoveSplash();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These 500 ms are longer than both windows, so the last press of one case cannot block
        // the first press of the next.
        Frames(100);
        SceneBackKeys() = 0;
        elapsedMs = 0;
        std::vector<int> handled;
        for (int ms : c.pressesMs) {
            PressBackAt(ms);
            handled.push_back(SceneBackKeys());
        }
        EXPECT_EQ(handled, c.handledAfterEach);
    }
}

TEST_F(ApplicationManagerTest, ABackKeyRightAfterAButtonTapDoesNothing) {
    Boot();
    RunUntilCurrent(SceneType::Coord);
    RemoveSplash();
    Frames(40);
    Tamsine::UI::ExButton::AnyButtonAsync();
    elapsedMs = 0;
    PressBackAt(100);
    Frames(5);
    EXPECT_EQ(SceneBackKeys(), 0);
    // 130 ms have passed since the tap; 60 frames make it 430, beyond the 300 ms guard. Frames run
    // directly do not count in elapsedMs, which still stands at 105, so the next call presses at
    // once.
    Frames(60);
    PressBackAt(elapsedMs);
    EXPECT_EQ(SceneBackKeys(), 1);
}

TEST_F(ApplicationManagerTest, AnOperatorThatFailsLeavesTheAppOnTheBootSceneWithOneLogEntry) {
    Engine::Testing::LogCapture log;
    Tamsine::ApplicationOperator::Options options;
    // The return type is written out because a body that does nothing but throw would give the
    // lambda a void one.
    options.makeMaster = [](auto&&...) -> std::unique_ptr<Tamsine::MasterHandler> {
        throw std::runtime_error("no master data today");
    };
    ApplicationManager* manager = Boot(std::move(options));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Operator(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains("no master data today"));
    Frames(60);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), ApplicationManager::BootSceneName);

    // Without an operator, low memory neither unloads nor collects.
    const auto unloads = Engine::Assets::UnloadRequestCount();
    const auto collections = Engine::GarbageCollector::CollectionCount();
    Engine::Application::RaiseLowMemory();
    Frames(3);
    EXPECT_EQ(Engine::Assets::UnloadRequestCount(), unloads);
    EXPECT_EQ(Engine::GarbageCollector::CollectionCount(), collections);
    // Both calls meet a null operator and must return without using it; the back key must not turn
    // into a quit either.
    manager->OnBack();
    manager->OnApplicationFocus(false);
    EXPECT_FALSE(Engine::Application::isQuitRequested());
}

TEST_F(ApplicationManagerTest, LowMemoryUnloadsThenCollects) {
    Boot();
    const auto unloads = Engine::Assets::UnloadRequestCount();
    const auto collections = Engine::GarbageCollector::CollectionCount();
    Engine::Application::RaiseLowMemory();
    EXPECT_EQ(Engine::GarbageCollector::CollectionCount(), collections) << "after the unload has finished";
    Frames(3);
    EXPECT_EQ(Engine::Assets::UnloadRequestCount(), unloads + 1);
    EXPECT_EQ(Engine::GarbageCollector::CollectionCount(), collections + 1);
}

TEST_F(ApplicationManagerTest, ASecondManagerStepsAside) {
    ApplicationManager* first = Boot();
    RunUntilCurrent(SceneType::Coord);
    Tamsine::ApplicationOperator* running = first->Operator();
    Engine::GameObject* other = Engine::GameObject::Create("ApplicationManager");
    // The new component must know that it is a duplicate before a frame has run. The three frames
    // then give it the chance to replace Current or the operator, which it must not do.
    auto* second = other->AddComponent<ApplicationManager>();
    EXPECT_TRUE(second->IsDuplicate());
    Frames(3);
    EXPECT_EQ(ApplicationManager::Current(), first);
    EXPECT_EQ(first->Operator(), running);
    EXPECT_EQ(first->Scenes()->CurrentType(), SceneType::Coord);
}

TEST_F(ApplicationManagerTest, PauseReachesTheSceneAndUnobservedFailuresReachTheErrorProcessor) {
    ApplicationManager* manager = Boot();
    RunUntilCurrent(SceneType::Coord);
    FocusKinds().clear();
    manager->OnApplicationPause(true);
    manager->OnApplicationPause(false);
    EXPECT_EQ(FocusKinds(), (std::vector<std::string>{"pause", "resume"}));

    Engine::Testing::LogCapture log;
    {
        // The unreachable co_return makes the lambda a coroutine, so the exception ends up in the
        // task instead of leaving the call. Forget then gives up the task with nobody waiting for
        // its result.
        auto failing = []() -> Engine::Task<void> {
            throw std::runtime_error("nobody waits for this");
            co_return;
        }();
        failing.Forget();
    }
    Frames(5);
    EXPECT_TRUE(log.Contains("nobody waits for this"));
    auto dialogs = Tamsine::DialogTrace::OpenDialogs(*manager->Operator()->Layer());
    ASSERT_EQ(dialogs.size(), 1u) << "the error processor shows it";
    EXPECT_EQ(dialogs[0].layer, Tamsine::LayerType::System);
}

// The developer login shows tokens: only a Develop build starts there.
struct FirstSceneCaseOfManagerTest {
    const char* buildKey;
    SceneType reached;
};


TEST_F(ApplicationManagerTest, OnlyADevelopBuildStartsAtTheDeveloperLogin) {
    for (const auto& c : {FirstSceneCaseOfManagerTest{"Develop", SceneType::Login},
                          FirstSceneCaseOfManagerTest{"Production", SceneType::Title},
                          FirstSceneCaseOfManagerTest{"Beta", SceneType::Title}}) {
        SCOPED_TRACE(c.buildKey);
        // Boot would force Coord, so the configuration is built here. The first piece of JSON ends
        // with an opening quote and the last closes it, giving "buildKey": "Develop" in the first
        // case. Each case asks for Login, so the build key alone decides the scene reached.
        auto configuration = Tamsine::ApplicationConfiguration::FromJson(
            std::string(R"({"defaultSceneType": "Login", "uiConfiguration": "Config/UIConfiguration", "buildKey": ")") +
            c.buildKey + "\"}");
        ApplicationManager::RegisterBootScene(configuration);
        Engine::SceneManager::LoadScene(ApplicationManager::BootSceneName);
        Frames(1);
        RunUntilCurrent(c.reached);
        // While this manager lives, the one from the next boot would be a duplicate, so it is
        // destroyed and given two frames to go.
        Engine::Object::Destroy(ApplicationManager::Current()->gameObject());
        Frames(2);
    }
}

}  // namespace
}  // namespace OperatorTests
