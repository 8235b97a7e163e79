#pragma once

// The app's layer facade over a 750 x 1334 overlay screen under the test clock, with helpers to
// press buttons and to run frames.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/audio/ISePlayer.h"
#include "app/config/UIConfiguration.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/PointerEventData.h"

namespace UiKitTest {

// Records the sounds asked for, as "se:KEY@DELAY".
class RecordingSePlayer final : public Tamsine::Audio::ISePlayer {
public:
    void PlaySe(const std::string& key, float delay) override { played.push_back("se:" + key + "@" + std::to_string(delay)); }
    void StopSe(const std::string& key) override { played.push_back("stop:" + key); }
    void PlayJingle(const std::string& key, float delay) override { played.push_back("jingle:" + key); }
    std::vector<std::string> played;
};

// A left click on the button, as the event system delivers it.
inline void Click(Engine::Button* button) {
    ASSERT_NE(button, nullptr);
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

class UiKitFixture : public ::testing::Test {
protected:
    UiKitFixture() {
        Engine::Screen::SetResolution(750, 1334);
        Tamsine::UI::ExButton::SetAnyProcess(false);
        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
    }
    ~UiKitFixture() override {
        if (layers) layers->Dispose();
        layers.reset();
        Tamsine::UI::ExButton::SetAnyProcess(false);
        // A test's callback must not outlive it; a null one would be ignored.
        Tamsine::UI::ExButton::SetPlaySeMethod([](const std::string&, float) {});
        Tamsine::AbstractSubLayer::SetStaticMethod(nullptr, {});
    }

    // Runs the task's frames until it completes (at most `frames`), then gives its value.
    template <class T>
    T Await(Engine::Task<T> task, int frames = 10) {
        for (int i = 0; i < frames && !task.IsCompleted(); ++i) clock.Advance();
        EXPECT_TRUE(task.IsCompleted());
        if constexpr (std::is_void_v<T>) {
            if (task.IsCompleted()) task.Result();
        } else {
            return task.IsCompleted() ? task.Result() : T{};
        }
    }
    // Keeps the object's memory for the test, so it can be read after it was destroyed.
    template <class T>
    T* Keep(T* object) {
        if (object) kept.push_back(object->shared_from_this());
        return object;
    }

    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    Tamsine::UIConfiguration config;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    std::vector<std::shared_ptr<Engine::Object>> kept;
};

}  // namespace UiKitTest
