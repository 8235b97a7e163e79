/*
 * Ties a group's state in the native text service to its component's life, keyed by the object's
 * instance id.
 */
#include "framework/ui/NativeTextGroup.h"

#include "engine/scene/GameObject.h"
#include "framework/ui/NativeTextService.h"

namespace Brivel::UI {

NativeTextGroup::NativeTextGroup() = default;
NativeTextGroup::~NativeTextGroup() = default;

std::int32_t NativeTextGroup::GetId() const {
    // Without an object, the last id read is returned.
    if (auto* go = gameObject()) id_ = go->GetInstanceID();
    return id_;
}

void NativeTextGroup::Awake() { NativeTextService::SetActiveGroup(GetId(), true); }

void NativeTextGroup::OnDestroy() {
    std::int32_t id = GetId();
    NativeTextService::SetActiveGroup(id, false);
    NativeTextService::DestroyGroup(id);
}

}  // namespace Brivel::UI
