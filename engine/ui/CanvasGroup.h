#pragma once

#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace Engine {

class GameObject;

// Settings for a whole subtree of UI: its alpha multiplies every graphic's below, interactable off
// turns selectables below off, blocksRaycasts off lets rays pass through the graphics below. A
// group with ignoreParentGroups ignores the groups above it. Disabled groups have no effect.
class CanvasGroup : public MonoBehaviour, public ICanvasRaycastFilter {
public:
    CanvasGroup();
    ~CanvasGroup() override;

    float alpha() const { return alpha_; }
    // Clamped to 0..1.
    void SetAlpha(float value);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value);
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value);

    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override { return blocksRaycasts_; }

    // The product of the enabled groups' alphas from `gameObject` up, stopping after a group that
    // ignores its parents.
    static float GetInheritedAlpha(const GameObject* gameObject);
    // False when an enabled group on the way up (up to one ignoring its parents) is not
    // interactable.
    static bool IsInteractableInHierarchy(const GameObject* gameObject);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Engine
