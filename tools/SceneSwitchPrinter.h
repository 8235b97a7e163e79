#pragma once

#include <string>

#include "app/define/SceneType.h"
#include "app/scenes/ISceneHandler.h"
#include "engine/core/EnumInfo.h"
#include "engine/tasks/Task.h"

namespace Tools {

// A scene handler for a tool: nothing loads and the home scene stays; each switch and scheme is
// handed to the tool, which prints it its own way.
class SceneSwitchPrinter : public Tamsine::ISceneHandler {
public:
    Tamsine::SceneType CurrentType() const override { return Tamsine::SceneType::Home; }
    Tamsine::SceneType BeforeType() const override { return Tamsine::SceneType::Unknown; }
    void LoadScene(Tamsine::SceneType sceneType, Tamsine::SceneArgs args) override {
        Switched(Engine::Enums::ToString(sceneType), args);
    }
    void LoadScene(Tamsine::SceneType sceneType, Tamsine::SceneLoadParam, Tamsine::SceneArgs args) override {
        Switched(Engine::Enums::ToString(sceneType), args);
    }
    Engine::Task<void> AddSceneAsync(Tamsine::SceneType sceneType, Tamsine::SceneArgs args) override {
        Switched(Engine::Enums::ToString(sceneType), args);
        co_return;
    }
    Engine::Task<void> AddSceneAsync(std::string sceneName, Tamsine::SceneArgs args) override {
        SwitchedByName(sceneName, args);
        co_return;
    }
    Engine::Task<void> UnloadSceneAsync(Tamsine::SceneType) override { co_return; }
    Engine::Task<void> UnloadSceneAsync(std::string) override { co_return; }
    bool ExistAdditiveScene(Tamsine::SceneType) const override { return false; }
    void SchemeAction(const std::string& scheme) override { Scheme(scheme); }

protected:
    virtual void Switched(const std::string& scene, const Tamsine::SceneArgs& args) = 0;
    // A scene added by its name; the same as a switch unless the tool says otherwise.
    virtual void SwitchedByName(const std::string& scene, const Tamsine::SceneArgs& args) { Switched(scene, args); }
    virtual void Scheme(const std::string& scheme) = 0;
};

}  // namespace Tools
