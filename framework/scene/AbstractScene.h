#pragma once

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/Task.h"
#include "framework/core/Stopwatch.h"
#include "framework/scene/AppFocusType.h"

namespace Brivel::SceneManagement {

// A scene's arguments: (key, value) pairs handed over untouched, in order.
using SceneArgs = std::vector<std::pair<std::string, std::any>>;

template <class T>
class SceneHandler;

// The base of every scene: a component on a root object of a scene file. Only the handler drives
// the hooks, through the private wrappers below.
template <class T>
class AbstractScene : public Engine::MonoBehaviour {
public:
    const std::string& SceneName() const { return sceneName_; }
    void SetSceneName(std::string name) { sceneName_ = std::move(name); }

protected:
    virtual void SetParameter(std::shared_ptr<Stopwatch> sw, T param) = 0;
    virtual Engine::Task<bool> Load(const SceneArgs& args) = 0;
    virtual void Open() {}
    virtual Engine::Task<void> Unload() = 0;
    virtual void OnBack() {}
    virtual void ApplicationPause(bool) {}
    virtual void ApplicationFocus(AppFocusType) {}
    virtual void SchemeAction(const std::string&) {}

private:
    friend class SceneHandler<T>;

    void SetParameterInternal(std::shared_ptr<Stopwatch> sw, T param) { SetParameter(std::move(sw), std::move(param)); }
    Engine::Task<bool> LoadInternal(const SceneArgs& args) { return Load(args); }
    void OpenInternal() { Open(); }
    Engine::Task<void> UnloadInternal() { return Unload(); }
    void OnBackInternal() { OnBack(); }
    void ApplicationPauseInternal(bool pause) { ApplicationPause(pause); }
    void ApplicationFocusInternal(AppFocusType type) { ApplicationFocus(type); }
    void SchemeActionInternal(const std::string& scheme) { SchemeAction(scheme); }

    std::string sceneName_;
};

}  // namespace Brivel::SceneManagement
