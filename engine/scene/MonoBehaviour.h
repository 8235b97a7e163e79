#pragma once

#include "engine/scene/Behaviour.h"

namespace Engine {

// A scripted component with the game engine's message hooks; override the ones you need.
//
//  - Awake: once, when the object is (or first becomes) active in the hierarchy.
//  - OnEnable / OnDisable: each time the behaviour starts or stops being enabled on an object
//    active in the hierarchy.
//  - Start: once, before the first Update, in the Update phase of the first frame the behaviour
//    is enabled at (a behaviour enabled during that phase starts in the next frame's).
//  - Update / LateUpdate: every frame while enabled, in the frame's Update and LateUpdate phases,
//    in a stable order. Behaviours whose type does not override them cost nothing per frame; the
//    base versions do nothing, so an override may call its base class's.
//  - OnDestroy: when destroyed, after OnDisable, only if Awake ran.
//  - OnApplicationFocus / OnApplicationPause: when the app gains or loses focus, or pauses or
//    resumes (ApplicationEvents), on behaviours that are enabled.
// A member coroutine (returning Engine::Task) keeps its behaviour's memory while it runs: resumed
// after a destroy it finds gameObject() == nullptr, never freed memory.
class MonoBehaviour : public Behaviour {
public:
    MonoBehaviour();
    ~MonoBehaviour() override;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool pauseStatus) {}

private:
    friend class Detail::Lifecycle;

    // Whether the object's type overrides Update / LateUpdate: the function a call reaches is
    // compared with the base's, so nothing depends on the base being called or not.
    bool HasOwnUpdate();
    bool HasOwnLateUpdate();

    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    int enabledSlot_ = -1;
    int startSlot_ = -1;
    int updateSlot_ = -1;
    int lateUpdateSlot_ = -1;
};

}  // namespace Engine
