#pragma once

#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/ui/BaseEventData.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class BaseInputModule;
class GameObject;
class PointerEventData;

// Sends input to the UI. The first enabled event system is current(); once a frame, right after
// Input has taken in the frame's touches and mouse (FramePhase::Input), the current one picks the
// first active input module on its object and lets it process: pointer events reach handlers
// before any Update runs. It also keeps the selected object and raycasts through every enabled
// raycaster.
class EventSystem : public UIBehaviour {
public:
    // Presses of the same object within this many unscaled seconds count up clickCount.
    static constexpr float MultiClickInterval = 0.3f;
    // Order of the event system's step in FramePhase::Input: right after Input itself.
    static constexpr int ProcessingOrder = -999;

    EventSystem();
    ~EventSystem() override;

    // The event system in charge, or null. Setting one that is enabled makes it current;
    // setting an unknown one logs an error.
    static EventSystem* current();
    static void SetCurrent(EventSystem* eventSystem);

    GameObject* currentSelectedGameObject() const;
    // Deselects the old object (IDeselectHandler) and selects the new one (ISelectHandler).
    // Selecting from a select or deselect handler logs an error and does nothing.
    void SetSelectedGameObject(GameObject* selected, BaseEventData* pointer);
    void SetSelectedGameObject(GameObject* selected);
    bool alreadySelecting() const { return selectionGuard_; }
    // Selected when the input module starts and nothing is selected.
    GameObject* firstSelectedGameObject() const;
    void SetFirstSelectedGameObject(GameObject* value);

    // Pixels a pointer must move from its press before a drag begins.
    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int value) { pixelDragThreshold_ = value; }

    BaseInputModule* currentInputModule() const;
    // Finds the input modules on this object again (modules call it when enabled or disabled).
    void UpdateModules();

    // Whether the pointer (mouse -1, fingers by id) is over an object that takes pointer events.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Everything under eventData.position() from every enabled raycaster, frontmost first: by
    // camera depth, the raycasters' priorities (overlay canvases by sorting order, then draw
    // order), the hits' sorting order, their depth within one canvas tree, their distance.
    void RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& raycastResults);
    // Whether `lhs` comes before `rhs` in RaycastAll's order.
    static bool RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs);

    // One step: ticks the modules, switches to the first that wants to run, lets it process.
    // The frame loop calls it for the current event system; tests may call it directly.
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void TickModules();
    void ChangeEventModule(BaseInputModule* module);

    ObjectRef<GameObject> currentSelected_;
    ObjectRef<GameObject> firstSelected_;
    ObjectRef<BaseInputModule> currentInputModule_;
    std::vector<ObjectRef<BaseInputModule>> systemInputModules_;
    int pixelDragThreshold_ = 10;
    bool selectionGuard_ = false;
    PlayerLoopRegistration frame_;
};

}  // namespace Engine
