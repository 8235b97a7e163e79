#pragma once

// The screens of one kind that are open on the app's layer facade, for the probes that read or
// press what a user sees.

#include <vector>

#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/RectTransform.h"

namespace Tools {

// The open screens of type Screen on every layer, lowest layer first.
template <class Screen>
std::vector<Screen*> OpenScreens(Tamsine::LayerHandler& layers) {
    std::vector<Screen*> open;
    for (Tamsine::LayerType layer : layers.LayerTypes()) {
        Engine::RectTransform* content = layers.GetContentTransform(layer);
        if (!content) continue;
        for (Screen* screen : content->GetComponentsInChildren<Screen>(false))
            if (!screen->Closed()) open.push_back(screen);
    }
    return open;
}

}  // namespace Tools
