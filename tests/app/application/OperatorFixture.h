#pragma once

// The real application operator on a manager object of its own, over the app's configuration
// records, in a fresh data folder under the test clock. Scenes: the app's home scene and, under
// every other scene name, an empty scene that writes down the focus kinds it is told.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application/ApplicationOperator.h"
#include "app/application/DialogTrace.h"
#include "app/define/LayerType.h"
#include "app/define/SceneType.h"
#include "app/define/SubLayerType.h"
#include "app/home/HomeScene.h"
#include "app/scenes/AbstractScene.h"
#include "app/scenes/SceneHandler.h"
#include "app/scenes/SceneTypeExtension.h"
#include "app/ui/layer/DialogLayer.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace OperatorTests {

inline std::vector<std::string>& FocusKinds() {
    static std::vector<std::string> kinds;
    return kinds;
}

// Each back key the empty scenes were handed.
inline int& SceneBackKeys() {
    static int count = 0;
    return count;
}

// An empty scene that notes each focus kind and back key it is told.
class FocusScene final : public Tamsine::AbstractScene {
protected:
    void ApplicationFocus(Brivel::SceneManagement::AppFocusType type) override {
        FocusKinds().push_back(Engine::Enums::ToString(type));
    }
    void OnBack() override { ++SceneBackKeys(); }
    void ApplicationPause(bool paused) override { FocusKinds().push_back(paused ? "pause" : "resume"); }
};

inline void RegisterOperatorScenes() {
    Tamsine::Home::HomeScene::Register();
    for (const auto& member : Engine::Enums::Members<Tamsine::SceneType>()) {
        if (member.value == Tamsine::SceneType::Unknown || member.value == Tamsine::SceneType::Home) continue;
        Engine::SceneManager::RegisterScene(Tamsine::SceneTypeExtension::ToName(member.value), [] {
            Engine::GameObject::Create("scene")->AddComponent<FocusScene>();
        });
    }
}

class OperatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterOperatorScenes();
        FocusKinds().clear();
        SceneBackKeys() = 0;
        root = Engine::GameObject::Create("ApplicationManager");
        Engine::DontDestroyOnLoad(root.Get());
        canvas = Engine::GameObject::CreateUI("CanvasRoot", root->transform())->transform();
        configuration = Tamsine::ApplicationConfiguration::Load();
    }
    void TearDown() override {
        if (op) op->Dispose();
        op.reset();
    }

    Tamsine::ApplicationOperator& Build(Tamsine::ApplicationOperator::Options options = {}) {
        op = std::make_unique<Tamsine::ApplicationOperator>(root.Get(), canvas, configuration, std::move(options));
        return *op;
    }
    void Frames(int count = 1) { clock.AdvanceFrames(count); }
    // Loads the scene and runs frames until its transition has ended.
    void GoTo(Tamsine::SceneType type) {
        op->SceneEntity().LoadScene(type);
        for (int i = 0; i < 600 && (op->SceneEntity().CurrentType() != type || op->SceneEntity().TransitionRunning());
             ++i)
            Frames();
        ASSERT_EQ(op->SceneEntity().CurrentType(), type);
    }
    // The splash as a signed-in home load leaves it: gone. Without an own profile the home load
    // keeps it, and it would take the back key and cover the screens.
    void TakeDownSplash() {
        op->Layer()->RemoveAsync(Tamsine::LayerType::System, {Tamsine::SubLayerType::Splash}).Forget();
        Frames(30);
    }
    std::vector<std::string> Dialogs() {
        std::vector<std::string> lines;
        for (const auto& open : Tamsine::DialogTrace::OpenDialogs(*op->Layer()))
            lines.push_back(Engine::Enums::ToString(open.layer) + " " + Tamsine::DialogTrace::Describe(*open.dialog));
        return lines;
    }
    Tamsine::UI::DialogLayer* TopDialog() {
        auto open = Tamsine::DialogTrace::OpenDialogs(*op->Layer());
        return open.empty() ? nullptr : open.back().dialog;
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    Engine::ObjectRef<Engine::GameObject> root;
    Engine::Transform* canvas = nullptr;
    Tamsine::ApplicationConfiguration configuration;
    std::unique_ptr<Tamsine::ApplicationOperator> op;
};

}  // namespace OperatorTests
