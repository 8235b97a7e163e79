/*
 * Delivers canvas and canvas-group changes to the UI components below a transform. Both public
 * notifiers pass a member function to one helper, which gathers the components and then calls it
 * on each; the call is virtual, so overrides run.
 */
#include "engine/ui/UIBehaviour.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

void SendToSubtree(Transform* root, void (UIBehaviour::*notification)()) {
    if (!root || root->IsDestroyed()) return;
    // Collected first: a handler may change the hierarchy.
    std::vector<UIBehaviour*> targets;
    root->GetComponentsInChildren<UIBehaviour>(true, targets);
    // Held as references, not raw pointers, so that a component whose reference gives null by its
    // turn, after an earlier handler ran, is skipped.
    std::vector<ObjectRef<UIBehaviour>> refs(targets.begin(), targets.end());
    for (auto& ref : refs)
        if (UIBehaviour* behaviour = ref.Get()) (behaviour->*notification)();
}

}  // namespace

UIBehaviour::UIBehaviour() = default;
UIBehaviour::~UIBehaviour() = default;

void UIBehaviour::NotifyCanvasGroupChanged(Transform* root) {
    SendToSubtree(root, &UIBehaviour::OnCanvasGroupChanged);
}

void UIBehaviour::NotifyCanvasHierarchyChanged(Transform* root) {
    SendToSubtree(root, &UIBehaviour::OnCanvasHierarchyChanged);
}

}  // namespace Engine
