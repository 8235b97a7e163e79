#pragma once

#include <memory>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/tasks/Task.h"

namespace Tamsine::UI {

// Adds the sub-layer for an owner that keeps one screen of its kind: null when one is open
// already. `opening` is set while the layer comes; a screen that comes after its owner went
// (destroyed, or disposed meanwhile) is closed again, since nobody else would close it. The
// owner's fields are touched only while `alive` holds.
template <class T>
Engine::Task<T*> AddFirstForOwner(LayerHandler& handler, LayerType layer, SubLayerType kind,
                                  std::shared_ptr<bool> alive, bool* opening, const bool* disposed) {
    *opening = true;
    Engine::Task<T*> adding = handler.AddFirstAsync<T>(layer, kind);
    T* added = nullptr;
    try {
        added = co_await adding;
    } catch (...) {
        if (*alive) *opening = false;
        throw;
    }
    if (!*alive) {
        if (added) added->Close(false);
        co_return nullptr;
    }
    *opening = false;
    if (added && *disposed) {
        added->Close(false);
        co_return nullptr;
    }
    co_return added;
}

}  // namespace Tamsine::UI
