#pragma once

#include "app/ui/layer/LayerHandler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

// What the scene probe's command groups share to find the screens they drive.
namespace Tools::ProbeViews {

// The first live, shown view of that kind on any layer.
template <class T>
T* FindOpen(Tamsine::LayerHandler& layers) {
    for (Tamsine::LayerType layer : layers.LayerTypes()) {
        Engine::RectTransform* content = layers.GetContentTransform(layer);
        if (!content) continue;
        for (T* view : content->gameObject()->GetComponentsInChildren<T>())
            if (!view->gameObject()->IsBeingDestroyed() && view->gameObject()->activeInHierarchy()) return view;
    }
    return nullptr;
}

}  // namespace Tools::ProbeViews
