/*
 * Combines the settings of the groups above an object and announces changes to them. The two
 * static queries share one upward walk and compute their answer afresh on every call. Setters
 * ignore unchanged values; an alpha change only marks the batches dirty, while the other settings
 * also notify the subtree.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/CachedCast.h"
#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {
namespace {

// Calls `visit` for each enabled group from `gameObject` up, until it returns false or a group
// that ignores its parents has been visited.
template <class Visit>
void ForEachEffectiveGroup(const GameObject* gameObject, Visit visit) {
    for (Transform* t = gameObject ? gameObject->transform() : nullptr; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!Detail::HasUiKind(*go, Detail::CanvasGroupKind)) continue;
        bool stop = false;
        const std::size_t count = go->GetComponentCount();
        for (std::size_t i = 0; i < count; ++i) {
            auto* group = Detail::CachedCast<CanvasGroup>(go->GetComponentAtIndex(i));
            if (!group || !group->isActiveAndEnabled()) continue;
            if (!visit(*group)) return;
            // Only noted here, so further groups on the same object still count; the walk ends
            // once the object is done.
            if (group->ignoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}

}  // namespace

CanvasGroup::CanvasGroup() = default;
CanvasGroup::~CanvasGroup() = default;

void CanvasGroup::SetAlpha(float value) {
    // Clamping comes first, so setting 1.5 on a group at 1 counts as no change.
    value = Mathf::Clamp01(value);
    if (alpha_ == value) return;
    alpha_ = value;
    // Only drawing reads the alpha: no need to tell the subtree (fades set it every frame).
    if (isActiveAndEnabled()) Detail::CanvasSystem::MarkBatchesDirty();
}

void CanvasGroup::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
    if (blocksRaycasts_ == value) return;
    blocksRaycasts_ = value;
    Changed();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (ignoreParentGroups_ == value) return;
    ignoreParentGroups_ = value;
    Changed();
}

void CanvasGroup::Changed() {
    // A disabled group has no effect, so there is nothing to announce; OnEnable() reports the
    // values it has by then.
    if (!isActiveAndEnabled()) return;
    Detail::CanvasSystem::MarkBatchesDirty();
    UIBehaviour::NotifyCanvasGroupChanged(transform());
}

void CanvasGroup::OnEnable() { Changed(); }

void CanvasGroup::OnDisable() {
    // Does not go through Changed(), whose active check could swallow the notice while the group
    // is switching off.
    Detail::CanvasSystem::MarkBatchesDirty();
    UIBehaviour::NotifyCanvasGroupChanged(transform());
}

float CanvasGroup::GetInheritedAlpha(const GameObject* gameObject) {
    float alpha = 1.0f;
    ForEachEffectiveGroup(gameObject, [&alpha](CanvasGroup& group) {
        // Nested fades multiply: 0.5 inside 0.5 gives 0.25. Without any group the result stays 1.
        alpha *= group.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::IsInteractableInHierarchy(const GameObject* gameObject) {
    bool interactable = true;
    ForEachEffectiveGroup(gameObject, [&interactable](CanvasGroup& group) {
        if (!group.interactable()) interactable = false;
        // Returning false ends the walk at the first group that is not interactable.
        return interactable;
    });
    return interactable;
}

}  // namespace Engine
