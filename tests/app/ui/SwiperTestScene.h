#pragma once

// An overlay canvas over the 750 x 1334 screen at 326 dpi whose units are screen pixels (the app's
// canvas size is the screen's), an event system, the screen-wide gesture input and a touch
// simulator on the test clock. Rectangles are given from the screen's top-left corner, y down, and
// are hung from their parent's top-left corner.

#include <string>

#include "app/utility/graphics/CanvasExtension.h"
#include "app/utility/device/Vibration.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "engine/core/Vector2.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/Screen.h"
#include "engine/platform/Vibrator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/StandaloneInputModule.h"

namespace SwiperTest {

using Engine::Vector2;

inline Engine::RectTransform* RT(Engine::GameObject* object) {
    return static_cast<Engine::RectTransform*>(object->transform());
}

// A screen point from the top-left corner, y down.
inline Vector2 P(float x, float y) { return {x, 1334 - y}; }

class SwiperStage {
public:
    static constexpr float ScreenW = 750;
    static constexpr float ScreenH = 1334;

    SwiperStage() : previousCanvasSize(Tamsine::CanvasExtension::CanvasSize()) {
        Engine::Screen::SetResolution(750, 1334);
        Engine::Screen::SetDpi(326);
        Tamsine::CanvasExtension::SetStaticValues({ScreenW, ScreenH});
        Tamsine::Vibration::SetIsPlay(true);
        Engine::Platform::Vibrator::Instance().Reset();
        Engine::GameObject* system = Engine::GameObject::Create("EventSystem");
        system->AddComponent<Engine::EventSystem>();
        system->AddComponent<Engine::StandaloneInputModule>();
        Engine::GameObject::Create("Screen Input")->AddComponent<Tamsine::Input::ScreenInput>();
        Engine::GameObject* canvasObject = Engine::GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();
        canvas = RT(canvasObject);
    }
    ~SwiperStage() {
        Tamsine::CanvasExtension::SetStaticValues(previousCanvasSize);
        Engine::Platform::Vibrator::Instance().Reset();
    }
    SwiperStage(const SwiperStage&) = delete;
    SwiperStage& operator=(const SwiperStage&) = delete;

    // A rectangle (X Y W H from the parent's top-left corner, y down) hung from the parent's
    // top-left corner with its pivot there; with `hit` it carries an image that takes pointers.
    static Engine::RectTransform* MakeRect(const std::string& name, Engine::Transform* parent, float x, float y,
                                           float w, float h, bool hit = false) {
        Engine::GameObject* object = Engine::GameObject::CreateUI(name, parent);
        Engine::RectTransform* rect = RT(object);
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 1});
        rect->SetSizeDelta({w, h});
        rect->SetAnchoredPosition({x, -y});
        if (hit) object->AddComponent<Engine::Image>();
        return rect;
    }

    // Down at `from` (a frame), `frames` frames of equal steps, up at the end (a frame).
    void Drag(Vector2 from, Vector2 to, int frames, int pointerId = 0) { input.Drag(P(from.x, from.y), P(to.x, to.y), frames, pointerId); }

    // Declared first: the engine is reset before anything is built and shut down after it all.
    Engine::TestClock clock;
    Engine::InputSimulator input{clock};
    Vector2 previousCanvasSize;
    Engine::RectTransform* canvas = nullptr;
};

}  // namespace SwiperTest
