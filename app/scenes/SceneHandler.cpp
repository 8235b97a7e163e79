/*
 * Changes the main scene in a coroutine behind a curtain, one transition at a time. LoadScene
 * starts TransitionAsync or parks the request in nextSceneTransition, and a finishing transition
 * starts the parked one itself. After a failure loadingProperty stays up while transitionRunning
 * goes down; ForceLoadScene relies on that difference to start again. Additive scenes bypass this
 * queue and go straight to the framework handler.
 */
#include "app/scenes/SceneHandler.h"

#include <exception>
#include <utility>

#include "app/master/MasterHandler.h"
#include "app/scenes/SceneTypeExtension.h"
#include "app/system/IServiceProvider.h"
#include "app/ui/layer/FadeLayer.h"
#include "app/ui/layer/IFadeHandler.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Assets.h"

namespace Tamsine {

SceneHandler::SceneHandler(IApplicationProvider& provider, std::shared_ptr<FrameworkHandler> handler,
                           IFadeHandler& fadeHandler)
    : provider(provider), handler(std::move(handler)), fadeHandler(fadeHandler) {}

// Suspended coroutines hold their own reference to this flag and test it on resuming, before they
// touch members of a destroyed handler.
SceneHandler::~SceneHandler() { *alive = false; }

void SceneHandler::LoadScene(SceneType sceneType, SceneArgs args) {
    LoadScene(sceneType, SceneLoadParam::DefaultLoadParam, std::move(args));
}

void SceneHandler::LoadScene(SceneType sceneType, SceneLoadParam param, SceneArgs args) {
    if (sceneType == SceneType::Unknown) return;
    // While A loads with B waiting, another request for A is dropped here and B still follows.
    if (transitionRunning && sceneType == nowLoadingScene) return;
    Request request{sceneType, param, std::move(args)};
    // After a failed transition the flag is still up, so requests wait here until ForceLoadScene
    // starts a scene and discards them.
    if (loadingProperty.Value() || nextSceneTransition) {
        nextSceneTransition = std::move(request);
        return;
    }
    StartTransition(std::move(request));
}

void SceneHandler::ForceLoadScene(SceneType sceneType, SceneArgs args) {
    if (transitionRunning) {
        LoadScene(sceneType, SceneLoadParam::DefaultLoadParam, std::move(args));
        return;
    }
    // Lowers the flag a failed transition left up. With Unknown that is all that happens.
    loadingProperty.SetValueAndForceNotify(false);
    if (sceneType == SceneType::Unknown) return;
    // Nothing runs that would pick up a waiting request, so this one starts now and replaces it.
    nextSceneTransition.reset();
    StartTransition(Request{sceneType, SceneLoadParam::DefaultLoadParam, std::move(args)});
}

void SceneHandler::LoadBeforeScene(SceneArgs args) {
    LoadBeforeScene(SceneLoadParam::DefaultLoadParam, std::move(args));
}

void SceneHandler::LoadBeforeScene(SceneLoadParam param, SceneArgs args) {
    // Going back is a transition too: after Home, Coord and back to Home, the before scene is
    // Coord, so a second call returns there.
    if (beforeType == SceneType::Unknown) return;
    LoadScene(beforeType, param, std::move(args));
}

void SceneHandler::StartTransition(Request request) { TransitionAsync(std::move(request)).Forget(); }

Engine::Task<void> SceneHandler::TransitionAsync(Request request) {
    std::shared_ptr<bool> living = alive;
    // Once the flag is down another transition may already run; a failing fade-out must not touch it.
    bool handedOver = false;
    try {
        // Within a chain the flag is already up, so only the first request decides whether the
        // indicator opens.
        if (request.param.useConnecting && !loadingProperty.Value()) {
            fadeHandler.OpenLoadingAsync().Forget();
            chainOpenedConnecting = true;
        }
        transitionRunning = true;
        loadingProperty.SetValue(true);
        nowLoadingScene = request.type;

        // Must be asked before the curtain is added. One left by a chain or a failure already
        // covers the screen, so its fade-in is skipped.
        bool curtainExisted = fadeHandler.ExistsCurtain(LayerType::Curtain);
        Engine::Task<UI::FadeLayer*> adding = fadeHandler.AddCurtainAsync(LayerType::Curtain);
        Engine::ObjectRef<UI::FadeLayer> curtain(co_await adding);
        if (!*living) co_return;
        if (!curtainExisted && curtain) {
            Engine::Task<void> fadeIn = curtain->FadeIn(request.param.color, request.param.inDuration);
            co_await fadeIn;
            if (!*living) co_return;
        }

        // Must be read before SwitchingAsync publishes the new type, or both would name the same
        // scene.
        beforeType = CurrentType();
        const std::string& name = SceneTypeExtension::ToName(request.type);
        Engine::Task<void> pre = handler->LoadPreProcessAsync(name);
        co_await pre;
        if (!*living) co_return;
        Engine::Task<void> switching = SwitchingAsync(request.type);
        co_await switching;
        if (!*living) co_return;
        Engine::Task<bool> loading = handler->LoadInternalAsync(name, &provider, std::move(request.args));
        co_await loading;
        if (!*living) co_return;
        // Opening now would fade the curtain out onto nothing.
        if (!handler->CurrentScene())
            throw Engine::InvalidOperationException("No scene component was found in " + name + " after its load.");
        handler->OpenScene();

        std::optional<Request> next = std::move(nextSceneTransition);
        // Moving from an optional leaves it engaged; without the reset LoadScene would go on
        // parking requests.
        nextSceneTransition.reset();
        nowLoadingScene = SceneType::Unknown;
        if (next) {
            // The curtain, the flag and the indicator stay for the next transition of the chain.
            handedOver = true;
            StartTransition(std::move(*next));
            co_return;
        }
        // The mark survives a failure, so the transition ForceLoadScene starts also closes an
        // indicator the failed one opened.
        if (chainOpenedConnecting) {
            chainOpenedConnecting = false;
            fadeHandler.CloseLoading();
        }
        handedOver = true;
        transitionRunning = false;
        // From here on a new request starts its own transition at once, even while the curtain is
        // still fading out.
        loadingProperty.SetValue(false);
        if (curtain) {
            Engine::Task<void> fadeOut = curtain->FadeOut(request.param.color, request.param.outDuration);
            co_await fadeOut;
        }
    } catch (...) {
        // The curtain and the flag stay; only ForceLoadScene moves on from here.
        if (*living && !handedOver) transitionRunning = false;
        Engine::Debug::LogException(std::current_exception());
    }
}

// Publishes the type before the scene is loaded, so CurrentType() already names the coming scene
// during the load.
Engine::Task<void> SceneHandler::SwitchingAsync(SceneType type) {
    sceneProperty.SetValue(type);
    // With another request waiting, the asset release and master reload are skipped; the next
    // transition decides again for its own type.
    if (static_cast<int>(CurrentType()) < 2 || nextSceneTransition) co_return;
    std::shared_ptr<bool> living = alive;
    Engine::Task<void> releasing = Engine::Assets::UnloadUnusedAssetsAsync();
    co_await releasing;
    if (!*living) co_return;
    if (CurrentType() == SceneType::Home || CurrentType() == SceneType::Coord) {
        if (MasterHandler* master = provider.Master()) {
            // The result is not examined, so false doesn't stop the transition, while an exception
            // ends up in TransitionAsync's catch.
            Engine::Task<bool> reloading = master->LoadAsync();
            co_await reloading;
        }
    }
}

Engine::Task<void> SceneHandler::AddSceneAsync(SceneType sceneType, SceneArgs args) {
    return AddSceneAsync(SceneTypeExtension::ToName(sceneType), std::move(args));
}

Engine::Task<void> SceneHandler::AddSceneAsync(std::string sceneName, SceneArgs args) {
    return handler->AddAsync(std::move(sceneName), &provider, std::move(args));
}

Engine::Task<void> SceneHandler::UnloadSceneAsync(SceneType sceneType) {
    return UnloadSceneAsync(SceneTypeExtension::ToName(sceneType));
}

Engine::Task<void> SceneHandler::UnloadSceneAsync(std::string sceneName) {
    return handler->UnloadAsync(std::move(sceneName));
}

bool SceneHandler::ExistAdditiveScene(SceneType sceneType) const {
    const std::string& name = SceneTypeExtension::ToName(sceneType);
    // Only additive scenes are searched, by exact name; the current main scene doesn't count.
    for (FrameworkScene* scene : handler->AdditiveScenes())
        if (scene->SceneName() == name) return true;
    return false;
}

void SceneHandler::SchemeAction(const std::string& scheme) { handler->SchemeAction(scheme); }

}  // namespace Tamsine
