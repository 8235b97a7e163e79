#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/application/ApplicationOperator.h"
#include "app/config/ApplicationConfiguration.h"
#include "app/define/ClientBuildKey.h"
#include "app/define/SceneType.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Transform;
}

namespace Tamsine {

// The component that starts the app: it sits on an object of the boot scene "00_Start", survives
// every scene load, builds the application operator and asks for the first scene, then turns the
// engine's process events into calls on the operator. Every hook does nothing while no operator
// exists. Main thread only.
class ApplicationManager final : public Engine::MonoBehaviour {
public:
    static constexpr int AppId = 300005;
    static constexpr bool IsAlphaServer = false;
    static constexpr const char* BootSceneName = "00_Start";
    // The window of the back-key poll: a press inside it after an accepted one is dropped.
    static constexpr double BackKeyThrottleSeconds = 0.25;

    // Set from the configuration at start-up.
    static ClientBuildKey BuildKey();
    // The name of the server record the network session uses now.
    static const std::string& ServerName();
    // The manager in charge (the first one created), or null.
    static ApplicationManager* Current();
    // Every scene calls it as its component is created; nothing happens.
    static void Create(SceneType sceneType);

    // Registers the boot scene: an object carrying a manager with this configuration and a canvas
    // root under it.
    static void RegisterBootScene(ApplicationConfiguration configuration, ApplicationOperator::Options options = {});

    // Set before the component starts, as the editor would.
    ApplicationConfiguration configuration;
    Engine::ObjectRef<Engine::Transform> canvasRoot;
    ApplicationOperator::Options options;

    // Ends the process.
    void ApplicationQuit();
    // Null until start-up built it (and when building it failed).
    ApplicationOperator* Operator() const { return appOperator.get(); }
    // The operator's scene switcher; null without an operator.
    SceneHandler* Scenes() const;
    // Whether this instance stepped aside for a manager that was there first.
    bool IsDuplicate() const { return duplicate; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnDestroy() override;

    void OnBack();
    void OnUnobservedTaskException(std::exception_ptr exception);

private:
    void StartOperator();
    static Engine::Task<void> OnLowMemoryAsync(Engine::ObjectRef<ApplicationManager> self);
    // The process ends: the operator goes, then every object kept across scene loads.
    void OnQuit();

    std::unique_ptr<ApplicationOperator> appOperator;
    std::optional<double> lastAcceptedBack;
    Engine::PlayerLoopRegistration lowMemory;
    Engine::PlayerLoopRegistration quitting;
    Engine::CompositeDisposable subscriptions;
    bool duplicate = false;
    bool unobservedAttached = false;
};

}  // namespace Tamsine
