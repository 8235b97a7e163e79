/*
 * Keeps one program-wide list of enabled raycasters and works out a raycaster's root on demand.
 * Enabling appends to the list, disabling and destruction remove from it, and a change in the
 * hierarchy only marks the cached root as unknown.
 */
#include "engine/ui/BaseRaycaster.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

std::vector<BaseRaycaster*>& Raycasters() {
    static std::vector<BaseRaycaster*> raycasters;
    return raycasters;
}

}  // namespace

BaseRaycaster::BaseRaycaster() = default;
BaseRaycaster::~BaseRaycaster() {
    auto& list = Raycasters();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<BaseRaycaster*>& BaseRaycaster::GetRaycasters() { return Raycasters(); }

BaseRaycaster* BaseRaycaster::rootRaycaster() const {
    // The walk also repeats when the cached reference has become null. It goes upwards, so the
    // last raycaster found is the outermost.
    if (!rootKnown_ || !rootRaycaster_) {
        BaseRaycaster* outermost = nullptr;
        for (BaseRaycaster* found : GetComponentsInParent<BaseRaycaster>(true)) outermost = found;
        rootRaycaster_ = outermost;
        rootKnown_ = true;
    }
    return rootRaycaster_.Get();
}

void BaseRaycaster::OnEnable() {
    auto& list = Raycasters();
    // Enabling twice must not list it twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void BaseRaycaster::OnDisable() {
    auto& list = Raycasters();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void BaseRaycaster::OnCanvasHierarchyChanged() { rootKnown_ = false; }

void BaseRaycaster::OnTransformParentChanged() { rootKnown_ = false; }

}  // namespace Engine
