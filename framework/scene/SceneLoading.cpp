/*
 * Wraps the engine's additive scene load and its unload in tasks that end once the operation's
 * completion flag is set. Both by-name functions make the engine request and hand its task to
 * PollUntilDone, so a failure reaches whoever awaits them. The unload of a given scene goes
 * through UnloadLogged instead, which turns a failure into a log entry.
 */
#include "framework/scene/SceneLoading.h"

#include <utility>

#include "engine/scene/SceneManager.h"
#include "engine/tasks/Tasks.h"

namespace Brivel::SceneManagement::Detail {

namespace {

// Waits on an engine operation by its completion flag, then hands on its error if it failed.
template <class R>
Engine::Task<void> PollUntilDone(Engine::Task<R> operation) {
    Engine::Task<void> waiting = Engine::Tasks::WaitUntil([operation] { return operation.IsCompleted(); });
    co_await waiting;
    // Result() is called for its error alone: a loaded Scene is dropped here, so callers learn of
    // success by the task ending normally.
    if constexpr (std::is_void_v<R>)
        operation.Result();
    else
        (void)operation.Result();
}

Engine::Task<void> UnloadLogged(Engine::Scene scene, std::shared_ptr<ILogger> logger) {
    try {
        Engine::Task<void> unloading = PollUntilDone(Engine::SceneManager::UnloadSceneAsync(scene));
        co_await unloading;
    } catch (...) {
        // With a null logger the failure is dropped and the task still ends normally.
        if (logger) logger->LogException(std::current_exception());
    }
}

}  // namespace

Engine::Task<void> LoadAdditiveAsync(std::string sceneName) {
    Engine::Task<Engine::Scene> loading =
        Engine::SceneManager::LoadSceneAsync(std::move(sceneName), Engine::LoadSceneMode::Additive);
    return PollUntilDone(std::move(loading));
}

Engine::Task<void> UnloadSceneFileAsync(std::string sceneName) {
    Engine::Task<void> unloading = Engine::SceneManager::UnloadSceneAsync(sceneName);
    return PollUntilDone(std::move(unloading));
}

Engine::Task<void> StartUnloadSceneFile(Engine::Scene scene, std::shared_ptr<ILogger> logger) {
    return UnloadLogged(scene, std::move(logger));
}

bool IsSceneFileLoaded(std::string_view sceneName) {
    return Engine::SceneManager::GetSceneByName(sceneName).isLoaded();
}

void LogStep(ILogger& logger, std::string_view first, std::string_view name, std::string_view second,
             std::int64_t elapsedMilliseconds) {
    std::string text;
    // 24 covers the 4 characters of the arrow with its spaces plus the longest 64-bit number, 20
    // characters for -9223372036854775808.
    text.reserve(first.size() + name.size() + second.size() + 24);
    text.append(first).append(name).append(second);
    text.append(" => ").append(std::to_string(elapsedMilliseconds));
    logger.Log(text);
}

}  // namespace Brivel::SceneManagement::Detail
