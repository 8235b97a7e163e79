/*
 * Switches the main scene and adds or removes additive scenes as coroutines over the engine's
 * scene files. A main load runs in three steps: LoadPreProcessAsync tears down the old scenes and
 * swaps the files, LoadInternalAsync finds the new scene component and runs its parameter and load
 * hooks, and OpenScene announces and opens it. isLoading_ is raised in the first step and lowered
 * in the last, and AddAsync reads it to decide whether to open its scene at once or leave that to
 * OpenScene. One stopwatch times the steps and is shared with the scenes.
 */
#pragma once

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"
#include "framework/core/ILogger.h"
#include "framework/core/Stopwatch.h"
#include "framework/scene/AbstractScene.h"
#include "framework/scene/AppFocusType.h"
#include "framework/scene/SceneLoading.h"

namespace Brivel::SceneManagement {

// Keeps one main scene and any number of additive ones, drives their hooks and forwards the
// app's events to them. It keeps no queue: overlapping main loads are its caller's to prevent.
template <class T>
class SceneHandler {
public:
    using Scene = AbstractScene<T>;

    explicit SceneHandler(std::shared_ptr<ILogger> logger)
        : logger_(std::move(logger)), sw_(std::make_shared<Stopwatch>()) {}

    Scene* CurrentScene() const { return currentScene_.Get(); }
    // Skips scenes whose objects have been destroyed. The result is a snapshot, so hooks may
    // change the list while a caller iterates, but its raw pointers do not keep the scenes alive.
    std::vector<Scene*> AdditiveScenes() const {
        std::vector<Scene*> scenes;
        for (const auto& s : additiveScenes_)
            if (Scene* p = s.Get()) scenes.push_back(p);
        return scenes;
    }
    Engine::Rx::Observable<Scene*> OnLoadScene() const { return onLoadScene_.AsObservable(); }
    Engine::Rx::Observable<Scene*> OnUnloadScene() const { return onUnloadScene_.AsObservable(); }
    bool IsLoading() const { return isLoading_; }
    std::int64_t GetElapsedMilliseconds() const { return sw_->ElapsedMilliseconds(); }

    // Runs the three steps in order and opens the scene only if its load hook returned true. param
    // is copied into the second step, so T must be copyable.
    Engine::Task<bool> LoadAsync(std::string sceneName, T param, SceneArgs args) {
        Engine::Task<void> pre = LoadPreProcessAsync(sceneName);
        co_await pre;
        Engine::Task<bool> loading = LoadInternalAsync(sceneName, param, std::move(args));
        bool loaded = co_await loading;
        if (loaded) OpenScene();
        co_return loaded;
    }

    // Arguments are taken by value because the coroutine may outlive the caller's strings.
    Engine::Task<void> LoadPreProcessAsync(std::string sceneName) {
        sw_->Restart();
        Step("start ", sceneName, " load.");
        isLoading_ = true;
        try {
            // Last added first; UnloadAsync takes each off the list.
            while (!additiveScenes_.empty()) {
                Engine::ObjectRef<Scene> last = additiveScenes_.back();
                Scene* scene = last.Get();
                // The object is already destroyed, so there is no hook to run and only the entry
                // is dropped.
                if (!scene) {
                    additiveScenes_.pop_back();
                    continue;
                }
                Engine::Task<void> unloading = UnloadAsync(scene->SceneName());
                co_await unloading;
                // UnloadAsync can return without removing the entry, for instance when the scene
                // shares the main scene's name and is refused. Dropping it here keeps the loop
                // from running forever.
                if (!additiveScenes_.empty() && additiveScenes_.back().Weak().lock() == last.Weak().lock())
                    additiveScenes_.pop_back();
            }
            // The main scene's unload hook runs even when the same scene is being loaded again.
            // Observers are told while its file is still loaded.
            if (Scene* main = currentScene_.Get()) {
                Engine::Task<void> unloading = main->UnloadInternal();
                co_await unloading;
                Step("unload ", main->SceneName(), ".");
                onUnloadScene_.OnNext(main);
            }
        } catch (...) {
            // A throwing hook ends the teardown at that point, but the load itself goes on.
            logger_->LogException(std::current_exception());
        }
        Scene* main = currentScene_.Get();
        // Loading the current scene's own name skips the file swap: with "Home" open, loading
        // "Home" keeps the component, which then gets its parameter and load hooks again.
        if (!main || main->SceneName() != sceneName) {
            // An old scene file still on its way out is still the active one, and may carry the
            // name loaded now: it has to be gone before the active scene says what to unload.
            Engine::Task<void> leaving = WaitForUnloadsStarted();
            co_await leaving;
            // Captured before the new file comes in, so the unload below targets the old file
            // whatever the load does to the active scene.
            Engine::Scene previous = Engine::SceneManager::GetActiveScene();
            Engine::Task<void> loading = Detail::LoadAdditiveAsync(sceneName);
            co_await loading;
            PruneUnloadsStarted();
            // Started but not awaited, so the new scene need not wait for the old file to go. The
            // task is kept for the next main load to wait on.
            unloadsStarted_.push_back(Detail::StartUnloadSceneFile(previous, logger_));
            currentScene_.Reset();
        }
        Step("finish ", sceneName, " load pre process.");
    }

    // Returns false when no scene component is found, when the load hook returns false, or when
    // something throws, which is logged.
    Engine::Task<bool> LoadInternalAsync(std::string sceneName, T param, SceneArgs args) {
        try {
            Scene* scene = GetAbstractScene(Engine::SceneManager::GetSceneByName(sceneName));
            if (!scene) co_return false;
            // Set before the hooks run, so CurrentScene and the app's events already reach the
            // scene while it loads.
            currentScene_ = scene;
            Engine::Task<bool> loading = RunParameterAndLoad(scene, sceneName, std::move(param), std::move(args));
            // Awaited inside the try block; returning the task unawaited would let a hook's
            // exception escape the catch.
            co_return co_await loading;
        } catch (...) {
            logger_->LogException(std::current_exception());
        }
        co_return false;
    }

    // Opens the main scene first, then the additive ones added during the load, whose opening
    // AddAsync had put off. All load events go out before any open hook runs.
    void OpenScene() {
        if (Scene* main = currentScene_.Get()) {
            onLoadScene_.OnNext(main);
            for (Scene* s : AdditiveScenes()) onLoadScene_.OnNext(s);
            main->OpenInternal();
            for (Scene* s : AdditiveScenes()) s->OpenInternal();
        }
        isLoading_ = false;
        // The reference is read again because the hooks above may have destroyed the scene.
        if (Scene* main = currentScene_.Get()) Step("open ", main->SceneName(), ".");
        sw_->Stop();
    }

    Engine::Task<void> AddAsync(std::string sceneName, T param, SceneArgs args) {
        // A running stopwatch belongs to an operation already under way, so this add neither
        // restarts nor stops it.
        bool wasRunning = sw_->IsRunning();
        if (!wasRunning) sw_->Restart();
        Engine::Task<void> loading = Detail::LoadAdditiveAsync(sceneName);
        co_await loading;
        Scene* scene = GetAbstractScene(Engine::SceneManager::GetSceneByName(sceneName));
        // A file without a scene component is not listed and gets no hooks; UnloadAsync can still
        // remove it by name.
        if (!scene) co_return;
        additiveScenes_.emplace_back(scene);
        Engine::Task<bool> running = RunParameterAndLoad(scene, sceneName, std::move(param), std::move(args));
        // The load hook's result is not consulted: an additive scene stays listed and is opened
        // either way.
        co_await running;
        // During a main load OpenScene opens this scene later. Otherwise it is opened here, and
        // the event follows the hook, the reverse of the order in OpenScene.
        if (!isLoading_) {
            scene->OpenInternal();
            onLoadScene_.OnNext(scene);
        }
        Step("finish add ", sceneName, ".");
        if (!wasRunning) sw_->Stop();
    }

    // Editor-only in the original tooling; here, as on a device, it only lets one frame pass.
    Engine::Task<void> AddAsyncInEditor(std::string /*scenePath*/, T /*param*/, SceneArgs /*args*/) {
        Engine::Task<void> frame = Engine::Tasks::NextFrame();
        co_await frame;
    }

    // Refuses the current main scene, which only a main load replaces. A listed scene gets its
    // hook and event before its file is unloaded, so observers still see a live component.
    Engine::Task<void> UnloadAsync(std::string sceneName) {
        if (Scene* main = currentScene_.Get(); main && main->SceneName() == sceneName) {
            logger_->LogWarning("", "can not unload current scene.");
            co_return;
        }
        auto it = std::find_if(additiveScenes_.begin(), additiveScenes_.end(),
                               [&](const Engine::ObjectRef<Scene>& s) { return s.Get() && s.Get()->SceneName() == sceneName; });
        if (it != additiveScenes_.end()) {
            Scene* scene = it->Get();
            Engine::Task<void> unloading = scene->UnloadInternal();
            co_await unloading;
            onUnloadScene_.OnNext(scene);
            // Searched for again because the list may have changed during the await, which can
            // invalidate the iterator found earlier.
            additiveScenes_.erase(std::find(additiveScenes_.begin(), additiveScenes_.end(), scene));
        }
        if (!Detail::IsSceneFileLoaded(sceneName)) {
            logger_->LogWarning("", "scene " + sceneName + " is not loaded.");
            co_return;
        }
        Engine::Task<void> unloading = Detail::UnloadSceneFileAsync(sceneName);
        co_await unloading;
        Step("unload ", sceneName, ".");
    }

    // Only the main scene hears the back action; true means that there was one, not that it did
    // anything.
    bool OnBack() {
        Scene* main = currentScene_.Get();
        if (!main) return false;
        main->OnBackInternal();
        return true;
    }
    void ApplicationPause(bool pause) {
        ForEachScene([pause](Scene* s) { s->ApplicationPauseInternal(pause); });
    }
    void ApplicationFocus(AppFocusType type) {
        ForEachScene([type](Scene* s) { s->ApplicationFocusInternal(type); });
    }
    void SchemeAction(const std::string& scheme) {
        ForEachScene([&scheme](Scene* s) { s->SchemeActionInternal(scheme); });
    }

private:
    // The first root object of the scene that carries a scene component gives it.
    static Scene* GetAbstractScene(Engine::Scene scene) {
        // Root objects may be read only from a valid, loaded scene, and a lookup by an unknown
        // name gives an invalid one.
        if (!scene.IsValid() || !scene.isLoaded()) return nullptr;
        for (Engine::GameObject* root : scene.GetRootGameObjects())
            if (Scene* s = root->GetComponent<Scene>()) return s;
        return nullptr;
    }

    // Sets the name and parameter before calling the load hook, which may rely on both. args lives
    // in this coroutine's frame, so the reference given to the hook holds until the await ends.
    Engine::Task<bool> RunParameterAndLoad(Scene* scene, std::string sceneName, T param, SceneArgs args) {
        Engine::ObjectRef<Scene> ref(scene);
        scene->SetSceneName(sceneName);
        scene->SetParameterInternal(sw_, std::move(param));
        Engine::Task<bool> loading = scene->LoadInternal(args);
        bool loaded = co_await loading;
        Step("finish ", sceneName, " load process.");
        co_return loaded;
    }

    // Keeps the list from growing with every main load.
    void PruneUnloadsStarted() {
        std::erase_if(unloadsStarted_, [](const Engine::Task<void>& t) { return t.IsCompleted(); });
    }

    Engine::Task<void> WaitForUnloadsStarted() {
        PruneUnloadsStarted();
        // Copies: a load started meanwhile may add to the list.
        std::vector<Engine::Task<void>> pending = unloadsStarted_;
        for (Engine::Task<void>& unloading : pending) co_await unloading;
    }

    // The additive list is read after the main scene's hook, so a scene which that hook has just
    // added is included.
    template <class F>
    void ForEachScene(F hook) {
        if (Scene* main = currentScene_.Get()) hook(main);
        for (Scene* s : AdditiveScenes()) hook(s);
    }

    void Step(std::string_view first, std::string_view name, std::string_view second) {
        Detail::LogStep(*logger_, first, name, second, sw_->ElapsedMilliseconds());
    }

    // These references do not guarantee a live object: Get can return null once the scene is
    // destroyed, so each use checks it.
    Engine::ObjectRef<Scene> currentScene_;
    std::vector<Engine::ObjectRef<Scene>> additiveScenes_;
    Engine::Rx::Subject<Scene*> onLoadScene_;
    Engine::Rx::Subject<Scene*> onUnloadScene_;
    bool isLoading_ = false;
    std::shared_ptr<ILogger> logger_;
    std::shared_ptr<Stopwatch> sw_;
    // Unloads of old main scene files started without waiting, not yet known to have ended.
    std::vector<Engine::Task<void>> unloadsStarted_;
};

}  // namespace Brivel::SceneManagement
