/*
 * Gives the scene tests a component whose lifecycle calls can be read back as a list of strings
 * and into which a test can inject behaviour at a chosen hook.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/MonoBehaviour.h"

namespace SceneTests {

// A behaviour that writes "<label>.<Hook>" to a shared log and runs an optional action per hook.
class HookProbe : public Engine::MonoBehaviour {
public:
    // The log is kept by reference, so it must outlive the component, including hooks that run
    // during its destruction.
    HookProbe(std::string label, std::vector<std::string>& log, bool logFrames = false)
        : label(std::move(label)), log_(log), logFrames_(logFrames) {}

    std::string label;
    std::function<void()> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;
    std::function<void(bool)> onFocus;

protected:
    void Awake() override { Hook("Awake", onAwake); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void Start() override { Hook("Start", onStart); }
    void Update() override { Frame("Update", onUpdate); }
    void LateUpdate() override { Frame("LateUpdate", onLateUpdate); }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }
    void OnApplicationFocus(bool hasFocus) override {
        log_.push_back(label + ".Focus(" + (hasFocus ? "true" : "false") + ")");
        if (onFocus) onFocus(hasFocus);
    }
    void OnApplicationPause(bool paused) override { log_.push_back(label + ".Pause(" + (paused ? "true" : "false") + ")"); }

private:
    // The entry is written before the action runs. It therefore precedes whatever the action
    // triggers, and it is there even when the action throws.
    void Hook(const char* name, const std::function<void()>& action) {
        log_.push_back(label + "." + name);
        if (action) action();
    }
    // Per-frame entries are opt-in, because they would flood logs that compare other hooks. The
    // action runs either way.
    void Frame(const char* name, const std::function<void()>& action) {
        if (logFrames_) log_.push_back(label + "." + name);
        if (action) action();
    }

    std::vector<std::string>& log_;
    bool logFrames_;
};

using Log = std::vector<std::string>;

}  // namespace SceneTests
