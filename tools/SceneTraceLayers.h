#pragma once

// The app's layer facade on a headless 750 x 1334 screen, for scene-trace: the curtain and the
// loading indicator the switcher uses are the facade's own.

#include <memory>

#include "app/config/UIConfiguration.h"
#include "app/ui/layer/IFadeHandler.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/core/Object.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "engine/scene/GameObject.h"

namespace Tools {

class SceneTraceLayers {
public:
    SceneTraceLayers() {
        Engine::Screen::SetResolution(750, 1334);
        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        Engine::DontDestroyOnLoad(canvasRoot.Get());
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
    }
    ~SceneTraceLayers() {
        layers->Dispose();
        layers.reset();
    }
    SceneTraceLayers(const SceneTraceLayers&) = delete;
    SceneTraceLayers& operator=(const SceneTraceLayers&) = delete;

    Tamsine::LayerHandler* Handler() { return layers.get(); }
    Tamsine::IFadeHandler& FadeHandler() { return *layers; }
    void SetIgnoreBack(bool ignore) { layers->SetIgnoreBack(ignore); }

private:
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    Tamsine::UIConfiguration config;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    std::unique_ptr<Tamsine::LayerHandler> layers;
};

}  // namespace Tools
