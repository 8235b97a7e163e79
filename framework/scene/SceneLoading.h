#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Scene.h"
#include "engine/tasks/Task.h"
#include "framework/core/ILogger.h"

namespace Brivel::SceneManagement::Detail {

// Loads a scene file additively and waits, testing once per frame, until the engine reports it
// loaded; a failed load ends the task with its error.
Engine::Task<void> LoadAdditiveAsync(std::string sceneName);
// Unloads the engine scene of that name and waits likewise until it is gone.
Engine::Task<void> UnloadSceneFileAsync(std::string sceneName);
// Starts unloading that very scene (not another loaded later under its name) without waiting; a
// failure is logged as an exception when it happens. The task ends when the scene is gone or
// the unload failed, and never fails itself.
Engine::Task<void> StartUnloadSceneFile(Engine::Scene scene, std::shared_ptr<ILogger> logger);
bool IsSceneFileLoaded(std::string_view sceneName);
// One timing line: "{0} => {1}" with first + name + second and the milliseconds.
void LogStep(ILogger& logger, std::string_view first, std::string_view name, std::string_view second,
             std::int64_t elapsedMilliseconds);

}  // namespace Brivel::SceneManagement::Detail
