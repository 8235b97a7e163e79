#pragma once

// A pointer-driven scene for the app's buttons, toggles and detectors under the test clock: an
// event system and an overlay canvas whose units are screen pixels (750 x 1334, y up), frames of
// 1/60 s, and a log of what the widgets raise as "NAME event".

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/StandaloneInputModule.h"

namespace ExWidgetTest {

class WidgetScene : public ::testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;

    WidgetScene() {
        Engine::Screen::SetResolution(750, 1334);
        Tamsine::UI::ExButton::SetAnyProcess(false);
        Engine::GameObject* events = Engine::GameObject::Create("EventSystem");
        events->AddComponent<Engine::EventSystem>();
        events->AddComponent<Engine::StandaloneInputModule>();
        eventSystem_ = events;
        Engine::GameObject* canvasObject = Engine::GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();
        canvas = canvasObject->transform();
        canvasObject_ = canvasObject;
    }
    ~WidgetScene() override {
        Engine::Object::DestroyImmediate(eventSystem_.Get());
        // The widgets go while the log they write to still exists.
        Engine::Object::DestroyImmediate(canvasObject_.Get());
        Engine::Time::SetTimeScale(1);
        Tamsine::UI::ExButton::SetAnyProcess(false);
        // A test's callback must not outlive it; a null one would be ignored.
        Tamsine::UI::ExButton::SetPlaySeMethod([](const std::string&, float) {});
        Tamsine::UI::ExToggle::SetPlaySeMethod([](const std::string&, float) {});
    }

    // A white image over `area` (screen pixels from the bottom-left) under `parent`.
    Engine::Image* MakeArea(const std::string& name, const Engine::Rect& area, Engine::Transform* parent = nullptr) {
        Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent ? parent : canvas);
        auto* rect = static_cast<Engine::RectTransform*>(go->transform());
        if (parent) {
            rect->SetAnchorMin({0.5f, 0.5f});
            rect->SetAnchorMax({0.5f, 0.5f});
            rect->SetSizeDelta({area.width(), area.height()});
            rect->SetAnchoredPosition({area.x(), area.y()});
        } else {
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({0, 0});
            rect->SetPivot({0.5f, 0.5f});
            rect->SetSizeDelta({area.width(), area.height()});
            rect->SetAnchoredPosition({area.x() + area.width() / 2, area.y() + area.height() / 2});
        }
        return go->AddComponent<Engine::Image>();
    }

    // A button whose clicks, double clicks, holds and hold ends go to the log.
    Tamsine::UI::ExButton* MakeButton(const std::string& name, const Engine::Rect& area) {
        auto* button = MakeArea(name, area)->gameObject()->AddComponent<Tamsine::UI::ExButton>();
        button->onClick().AddListener([this, name] { log.push_back(name + " click"); });
        button->onDoubleClick().AddListener([this, name] { log.push_back(name + " doubleclick"); });
        button->onHold().AddListener([this, name] { log.push_back(name + " hold"); });
        button->onHoldEnd().AddListener([this, name] { log.push_back(name + " holdend"); });
        return button;
    }

    static Engine::Vector2 Centre(const Engine::Rect& area) {
        return {area.x() + area.width() / 2, area.y() + area.height() / 2};
    }
    // Frames that make `seconds` of game time at the current time scale.
    static int GameFrames(double seconds) {
        return static_cast<int>(std::lround(seconds / Engine::Time::timeScale() / Frame));
    }
    static int RealFrames(double seconds) { return static_cast<int>(std::lround(seconds / Frame)); }

    Engine::TestClock clock;
    Engine::InputSimulator input{clock, Frame};
    Engine::Transform* canvas = nullptr;
    std::vector<std::string> log;

private:
    Engine::ObjectRef<Engine::GameObject> eventSystem_;
    Engine::ObjectRef<Engine::GameObject> canvasObject_;
};

}  // namespace ExWidgetTest
