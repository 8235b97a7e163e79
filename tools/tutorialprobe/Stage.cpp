/*
 * Sets up an engine screen with the app's layers and steps it one clock frame at a time. The
 * constructor makes the clock first, then the screen size, draw source, renderer and text service,
 * and after them the objects and layers built on top. Shutdown goes the other way, layers before
 * clock, and the destructor calls it again for a stage that was not shut down by hand.
 */
#include "tools/tutorialprobe/Stage.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/config/ConfigurationReader.h"
#include "app/config/UIConfiguration.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/window/CanvasDrawSource.h"
#include "tools/tutorialprobe/Script.h"

namespace TutorialProbe {

Tamsine::UIConfiguration CameraConfiguration() {
    const std::optional<std::string> text =
        Tamsine::ConfigurationReader::LoadText(Tamsine::UIConfiguration::ResourcePath, "UIConfiguration");
    nlohmann::json json = nlohmann::json::object();
    // With exceptions off, bad text parses to a discarded value, which is not an object, so it
    // ends in the same ScriptError as a root that is an array or a number. A missing text keeps
    // the empty object and passes.
    if (text) json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) throw ScriptError{"the app's UI configuration cannot be read"};
    json["renderMode"] = "ScreenSpaceCamera";
    return Tamsine::UIConfiguration::FromJson(json.dump());
}

std::string Fixed2(double value) {
    char buffer[64];
    double rounded = std::round(value * 100.0) / 100.0;
    // Minus zero equals 0, so this stores plain zero: -0.004 rounds to -0 and prints as 0.00, not
    // -0.00.
    if (rounded == 0) rounded = 0;
    std::snprintf(buffer, sizeof buffer, "%.2f", rounded);
    return buffer;
}

Stage::Stage(int width, int height) {
    clock_ = std::make_unique<Engine::TestClock>();
    Engine::Screen::SetResolution(width, height);
    Engine::CanvasDrawSource::Install();
    Engine::CameraRenderer::Install(false);
    // The layers start the native text service; on the desktop it runs on the engine's plug-in.
    nativeTextPlugin_ = std::make_shared<Engine::Platform::NativeTextPlugin>();
    nativeText_ = std::make_unique<Engine::Platform::AndroidClassRegistration>(nativeTextPlugin_->Register());

    Engine::GameObject* events = Engine::GameObject::Create("EventSystem");
    events->AddComponent<Engine::EventSystem>();
    events->AddComponent<Engine::StandaloneInputModule>();

    canvasRoot_ = Engine::GameObject::CreateUI("CanvasRoot");
    layers_ = std::make_unique<Tamsine::LayerHandler>(canvasRoot_->transform(), CameraConfiguration(), false);
    Tamsine::UI::Tutorial::TutorialOverlayPopup::RegisterTemplate();
}

Stage::~Stage() { Shutdown(); }

void Stage::Frame() { clock_->Advance(Engine::TestClock::DefaultDelta); }

void Stage::Shutdown() {
    // The null test lets a second call pass, since the first leaves both pointers empty.
    if (layers_) layers_->Dispose();
    layers_.reset();
    clock_.reset();
}

}  // namespace TutorialProbe
