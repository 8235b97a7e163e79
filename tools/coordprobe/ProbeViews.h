#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "app/application/DialogTrace.h"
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

// The buttons of a common dialog, in the order added.
inline std::vector<std::string> DialogButtons(const Tamsine::UI::DialogLayer& dialog) {
    const std::string described = Tamsine::DialogTrace::Describe(dialog);
    const std::string buttons = described.substr(described.rfind('|') + 1);
    std::vector<std::string> out;
    for (std::size_t at = 0; !buttons.empty() && at <= buttons.size();) {
        const std::size_t comma = std::min(buttons.find(',', at), buttons.size());
        out.push_back(buttons.substr(at, comma - at));
        at = comma + 1;
    }
    return out;
}

}  // namespace Tools::ProbeViews
