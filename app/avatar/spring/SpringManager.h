#pragma once

#include <string>
#include <vector>

#include "app/avatar/spring/ForceProvider.h"
#include "app/avatar/spring/ObjectPeek.h"
#include "app/avatar/spring/SpringBone.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine {

// Runs an item's spring bones once a frame in the Animation phase, after the animators and clip
// graphs and before the bone followers, and blends the effect in and out with `dynamicRatio`.
class SpringManager : public Engine::MonoBehaviour {
public:
    float dynamicRatio = 1;
    float stiffnessForce = 0;
    Engine::AnimationCurve stiffnessCurve;
    float dragForce = 0;
    Engine::AnimationCurve dragCurve;
    std::vector<Engine::ObjectRef<SpringBone>> springBones;
    std::vector<Engine::ObjectRef<ForceProvider>> forceProviders;
    // A template's paths from this node to its bones, taken up (in order, a path that finds no
    // bone as a missing entry) when the manager wakes.
    std::vector<std::string> springBonePaths;

    void ResetBoneParams();
    // The summed push of the active and enabled force providers on `bone`.
    Engine::Vector3 getForcesVector(const SpringBone& bone) const;

    // One frame step of `t` seconds (the run calls it with the frame's delta).
    void Step(float t);

    // Before the first step: the scene's force providers.
    void Prepare();
    bool IsPrepared() const { return prepared_; }

    // Every component of kind T on the active scene's roots and below, inactive ones included, in
    // scene order.
    template <class T>
    static std::vector<T*> FindComponentsOfType();

    // The phase order of the spring step (animators at 0, bone followers at 200).
    static constexpr int RunOrder = 100;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool prepared_ = false;
    // The handles the step reads every frame, one peek each; they grow only with their lists.
    std::vector<ObjectPeek<SpringBone>> bonePeeks_;
    mutable std::vector<ObjectPeek<ForceProvider>> providerPeeks_;
};

// The frame's spring step over every enabled manager, and the bones and managers that still have
// to prepare: they all prepare at the start of the step, before any bone moves.
class SpringManagerRun {
public:
    static void Add(SpringManager* manager);
    static void Remove(SpringManager* manager);
    static void AwaitPreparation(SpringBone* bone);
    static void AwaitPreparation(SpringManager* manager);
    static void Forget(SpringBone* bone);
    // One step of every manager with `t` seconds; the frame loop runs it with the frame's delta.
    static void Run(float t);
};

template <class T>
std::vector<T*> SpringManager::FindComponentsOfType() {
    std::vector<T*> found;
    std::vector<T*> below;
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        below.clear();
        root->GetComponentsInChildren<T>(true, below);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

}  // namespace Tamsine
