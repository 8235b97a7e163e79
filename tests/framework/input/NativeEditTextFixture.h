/*
 * Gives tests of the native text field a scene and a recorder for the calls the field makes. A
 * test makes a field with Field(), steps the clock so that it is created, and then either reads
 * the recorded calls through the helpers or has the loopback send reports, which arrive on a later
 * clock step.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/input/NativeEditText.h"

namespace Brivel::Input::TestNativeEditText {

using Engine::Platform::AndroidValue;
using Engine::Platform::LoopbackNativeInput;

// A 750 x 1334 screen with an overlay canvas of the same reference size (scale 1) and the loopback
// native side registered.
class NativeEditTextFixture : public ::testing::Test {
protected:
    // The members below are built before this body runs, so the native side is registered before
    // the scene exists. Under Expand the scale is the smaller of width / 750 and height / 1334,
    // and the forced update applies it before a test places objects.
    NativeEditTextFixture() {
        Engine::Screen::SetResolution(750, 1334);
        auto* go = Engine::GameObject::CreateUI("Canvas");
        canvas = go->AddComponent<Engine::Canvas>();
        scaler = go->AddComponent<Engine::CanvasScaler>();
        scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetScreenMatchMode(Engine::CanvasScaler::ScreenMatchMode::Expand);
        scaler->SetReferenceResolution({750, 1334});
        Engine::Canvas::ForceUpdateCanvases();
    }

    // An object at (x, y, w, h) in screen pixels from the top-left corner.
    Engine::GameObject* Box(const std::string& name, float x, float y, float w, float h) {
        auto* go = Engine::GameObject::CreateUI(name, canvas->transform());
        auto* rect = static_cast<Engine::RectTransform*>(go->transform());
        // With the pivot in the lower-left corner, SetPosition names that corner, and y is flipped
        // because it counts up from the bottom. The default field, at y 200 with height 80, lands
        // at 1334 - 200 - 80 = 1054. The formula holds for the screen height set in the
        // constructor.
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({w, h});
        rect->SetPosition({x, 1334 - y - h, 0});
        return go;
    }

    NativeEditText* Field(const std::string& name = "Field", bool createOnStart = true) {
        auto* go = Box(name, 100, 200, 400, 80);
        // The object is off while the component is added, so that createOnStart is set before the
        // component starts. By default the next clock step then sends "create"; with false the
        // test calls Create itself.
        go->SetActive(false);
        auto* field = go->AddComponent<NativeEditText>();
        field->settings().createOnStart = createOnStart;
        go->SetActive(true);
        return field;
    }

    // The recorded calls of one method, in order.
    std::vector<LoopbackNativeInput::Call> CallsOf(const std::string& method) const {
        std::vector<LoopbackNativeInput::Call> found;
        for (const auto& call : native->Calls())
            if (call.method == method) found.push_back(call);
        return found;
    }
    std::vector<std::string> Methods() const {
        std::vector<std::string> methods;
        for (const auto& call : native->Calls()) methods.push_back(call.method);
        return methods;
    }
    static std::string StringArg(const LoopbackNativeInput::Call& call, std::size_t i = 0) {
        // Throws on a missing argument (at) or on one that is not a string (std::get), so a wrong
        // call fails the test.
        return std::get<std::string>(call.args.at(i));
    }

    Engine::TestClock clock;
    // The order of these two matters: registrations is initialised through native, which therefore
    // has to be declared first.
    std::shared_ptr<LoopbackNativeInput> native = LoopbackNativeInput::Create();
    std::vector<Engine::Platform::AndroidClassRegistration> registrations = native->Register();
    Engine::Canvas* canvas = nullptr;
    Engine::CanvasScaler* scaler = nullptr;
};

}  // namespace Brivel::Input::TestNativeEditText
