#pragma once

#include "engine/scene/MonoBehaviour.h"

namespace Engine {

// Base of the UI components: a MonoBehaviour that also hears about canvas groups and canvases
// above it changing.
class UIBehaviour : public MonoBehaviour {
public:
    UIBehaviour();
    ~UIBehaviour() override;

    // Enabled and on an object active in the hierarchy.
    virtual bool IsActive() const { return isActiveAndEnabled(); }

    // A CanvasGroup on this object or above it was enabled or disabled, or changed interactable,
    // blocksRaycasts or ignoreParentGroups (alpha changes are not sent).
    virtual void OnCanvasGroupChanged() {}
    // A Canvas on this object or above it was enabled, disabled or changed its sorting.
    virtual void OnCanvasHierarchyChanged() {}

    // Sends OnCanvasGroupChanged / OnCanvasHierarchyChanged to every UIBehaviour of `root`'s
    // subtree, inactive objects included.
    static void NotifyCanvasGroupChanged(Transform* root);
    static void NotifyCanvasHierarchyChanged(Transform* root);
};

}  // namespace Engine
