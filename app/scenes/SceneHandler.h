#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "app/define/SceneType.h"
#include "app/scenes/ISceneHandler.h"
#include "app/scenes/SceneLoadParam.h"
#include "engine/rx/ReactiveProperty.h"
#include "framework/scene/SceneHandler.h"

namespace Tamsine {

class IApplicationProvider;
class IFadeHandler;

// The app's scene switcher: every request for another main scene becomes one transition behind
// the curtain. One transition runs at a time and one request can wait; a newer request replaces
// the waiting one, and a request for the scene being loaded is dropped.
class SceneHandler final : public ISceneHandler {
public:
    using FrameworkHandler = Brivel::SceneManagement::SceneHandler<IApplicationProvider*>;
    using FrameworkScene = Brivel::SceneManagement::AbstractScene<IApplicationProvider*>;

    SceneHandler(IApplicationProvider& provider, std::shared_ptr<FrameworkHandler> handler, IFadeHandler& fadeHandler);
    ~SceneHandler() override;
    SceneHandler(const SceneHandler&) = delete;
    SceneHandler& operator=(const SceneHandler&) = delete;

    SceneType CurrentType() const override { return sceneProperty.Value(); }
    SceneType BeforeType() const override { return beforeType; }
    void LoadScene(SceneType sceneType, SceneArgs args = {}) override;
    void LoadScene(SceneType sceneType, SceneLoadParam param, SceneArgs args) override;
    Engine::Task<void> AddSceneAsync(SceneType sceneType, SceneArgs args = {}) override;
    Engine::Task<void> AddSceneAsync(std::string sceneName, SceneArgs args) override;
    Engine::Task<void> UnloadSceneAsync(SceneType sceneType) override;
    Engine::Task<void> UnloadSceneAsync(std::string sceneName) override;
    bool ExistAdditiveScene(SceneType sceneType) const override;
    void SchemeAction(const std::string& scheme) override;

    Engine::Rx::Observable<SceneType> ChangedObservable() const { return sceneProperty; }
    Engine::Rx::Observable<bool> LoadingObservable() const { return loadingProperty; }
    FrameworkScene* CurrentScene() const { return handler->CurrentScene(); }
    std::vector<FrameworkScene*> AdditiveScenes() const { return handler->AdditiveScenes(); }
    Engine::Rx::Observable<FrameworkScene*> OnLoadScene() const { return handler->OnLoadScene(); }
    Engine::Rx::Observable<FrameworkScene*> OnUnloadScene() const { return handler->OnUnloadScene(); }

    bool OnBack() { return handler->OnBack(); }
    void ApplicationPause(bool pause) { handler->ApplicationPause(pause); }
    void ApplicationFocus(Brivel::SceneManagement::AppFocusType type) { handler->ApplicationFocus(type); }

    void LoadBeforeScene(SceneArgs args = {});
    void LoadBeforeScene(SceneLoadParam param, SceneArgs args);
    // The way back after a transition stopped on an error. While a transition really runs, the
    // request waits like any other instead of starting a second one beside it.
    void ForceLoadScene(SceneType sceneType, SceneArgs args = {});

    // A transition is under way (one that stopped on an error is not).
    bool TransitionRunning() const { return transitionRunning; }

private:
    struct Request {
        SceneType type;
        SceneLoadParam param;
        SceneArgs args;
    };

    Engine::Task<void> TransitionAsync(Request request);
    Engine::Task<void> SwitchingAsync(SceneType type);
    void StartTransition(Request request);

    IApplicationProvider& provider;
    std::shared_ptr<FrameworkHandler> handler;
    IFadeHandler& fadeHandler;
    Engine::Rx::ReactiveProperty<bool> loadingProperty{false};
    Engine::Rx::ReactiveProperty<SceneType> sceneProperty{SceneType::Unknown};
    SceneType nowLoadingScene = SceneType::Unknown;
    std::optional<Request> nextSceneTransition;
    SceneType beforeType = SceneType::Unknown;
    bool transitionRunning = false;
    // The chain under way opened the loading indicator, so its last transition closes it.
    bool chainOpenedConnecting = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine
