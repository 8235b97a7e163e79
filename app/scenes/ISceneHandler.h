/*
 * Lets callers read the current and previous main scene, request a change of main scene, and add
 * or remove additive scenes without knowing the switcher behind it.
 */
#pragma once

#include <string>

#include "app/define/SceneType.h"
#include "app/scenes/SceneLoadParam.h"
#include "engine/tasks/Task.h"
#include "framework/scene/AbstractScene.h"

namespace Tamsine {

using SceneArgs = Brivel::SceneManagement::SceneArgs;

// The scene switcher as scenes and services see it.
class ISceneHandler {
public:
    virtual ~ISceneHandler() = default;

    virtual SceneType CurrentType() const = 0;
    // With SceneHandler this is still Unknown after the first transition, since no scene came
    // before it.
    virtual SceneType BeforeType() const = 0;
    virtual void LoadScene(SceneType sceneType, SceneArgs args = {}) = 0;
    // Returns at once; the transition runs on later frames.
    virtual void LoadScene(SceneType sceneType, SceneLoadParam param, SceneArgs args) = 0;
    // Unlike LoadScene, the additive calls return a task the caller can await.
    virtual Engine::Task<void> AddSceneAsync(SceneType sceneType, SceneArgs args = {}) = 0;
    virtual Engine::Task<void> AddSceneAsync(std::string sceneName, SceneArgs args) = 0;
    virtual Engine::Task<void> UnloadSceneAsync(SceneType sceneType) = 0;
    virtual Engine::Task<void> UnloadSceneAsync(std::string sceneName) = 0;
    virtual bool ExistAdditiveScene(SceneType sceneType) const = 0;
    virtual void SchemeAction(const std::string& scheme) = 0;
};

}  // namespace Tamsine
