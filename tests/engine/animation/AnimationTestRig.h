#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationEventTarget.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"

namespace Engine::AnimationTesting {

// An animated object "Avatar" with the child path "Body/Head".
struct Rig {
    GameObject* root;
    Transform* body;
    Transform* head;
    Animator* animator;

    Rig() {
        root = GameObject::Create("Avatar");
        body = GameObject::Create("Body", root->transform())->transform();
        head = GameObject::Create("Head", body)->transform();
        animator = root->AddComponent<Animator>();
    }
    float headX() const { return head->localPosition().x; }
};

// A clip moving "Body/Head" along x in a straight line from (0, from) to (length, to).
inline std::shared_ptr<AnimationClip> HeadXClip(std::string name, float length, float from, float to,
                                                bool loop = false) {
    auto clip = AnimationClip::Create(std::move(name));
    clip->SetCurve<Transform>("Body/Head", "m_LocalPosition.x", AnimationCurve::Linear(0, from, length, to));
    clip->SetLooping(loop);
    return clip;
}

// One state "Act" playing `clip`.
inline std::shared_ptr<AnimatorController> Playing(std::shared_ptr<AnimationClip> clip) {
    auto controller = AnimatorController::Create();
    controller->AddLayer("Base Layer").stateMachine().AddState("Act", std::move(clip));
    return controller;
}

// A clip holding "Body/Head" x at `value` for `length` seconds.
inline std::shared_ptr<AnimationClip> HeadXConstant(std::string name, float length, float value, bool loop = false) {
    auto clip = AnimationClip::Create(std::move(name));
    clip->SetCurve<Transform>("Body/Head", "m_LocalPosition.x", AnimationCurve::Constant(0, length, value));
    clip->SetLooping(loop);
    return clip;
}

// Receives the events "Mark" (no parameter), "Say" (string), "Count" (int) and "Level" (float).
class EventLog : public MonoBehaviour, public AnimationEventTarget {
public:
    EventLog() {
        RegisterAnimationEvent("Mark", [this] { entries.push_back("Mark"); });
        RegisterAnimationEventString("Say", [this](const std::string& s) { entries.push_back("Say:" + s); });
        RegisterAnimationEventInt("Count", [this](int n) { entries.push_back("Count:" + std::to_string(n)); });
        RegisterAnimationEventFloat("Level", [this](float f) { entries.push_back("Level:" + std::to_string(f)); });
    }
    std::vector<std::string> entries;
};

inline AnimationEvent MakeEvent(float time, std::string functionName, std::string text = {}) {
    AnimationEvent e(time, std::move(functionName));
    e.stringParameter = std::move(text);
    return e;
}

}  // namespace Engine::AnimationTesting
