#pragma once

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/BaseEventData.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class EventSystem;
class GameObject;
class PointerEventData;

// Turns input into UI events for the EventSystem on the same object. The event system runs one
// module at a time: the first on its object that ShouldActivateModule.
class BaseInputModule : public UIBehaviour {
public:
    BaseInputModule();
    ~BaseInputModule() override;

    // Sends this frame's events.
    virtual void Process() = 0;
    // Called every frame on every module of the event system, before one processes.
    virtual void UpdateModule() {}
    virtual bool IsModuleSupported() const { return true; }
    virtual bool ShouldActivateModule() const { return IsActive(); }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    virtual bool IsPointerOverGameObject(int pointerId) const { return false; }

    // What text controls ask of the platform's text input through the module; Input's by default.
    virtual std::string compositionString() const { return Input::compositionString(); }
    virtual IMECompositionMode imeCompositionMode() const { return Input::imeCompositionMode(); }
    virtual void SetImeCompositionMode(IMECompositionMode mode) { Input::SetImeCompositionMode(mode); }
    virtual bool touchSupported() const { return Input::touchSupported(); }

    EventSystem* eventSystem() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // The first result with an object, or an empty result.
    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& candidates);
    // The nearest object that is `first` or one of its ancestors and also `second` or one of its
    // ancestors; null when they share none.
    static GameObject* FindCommonRoot(GameObject* first, GameObject* second);
    // Moves the pointer's hover to `newEnterTarget`: exit events to the objects it leaves (up to
    // the common ancestor), enter events to those it comes into, updating pointerEnter and hovered.
    void HandlePointerExitAndEnter(PointerEventData& currentPointerData, GameObject* newEnterTarget);
    // A reset event data for this module's event system.
    BaseEventData& GetBaseEventData();

    std::vector<RaycastResult> raycastResultCache;

private:
    mutable ObjectRef<EventSystem> eventSystem_;
    BaseEventData baseEventData_;
};

}  // namespace Engine
