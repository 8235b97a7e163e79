#pragma once

#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/AbstractSubLayer.h"
#include "framework/ui/ExpansionDirection.h"

namespace Brivel::UI {

// Stretches its own element over the safe-area insets in `direction`, once, when it starts
// working, through the nearest sub-layer on its object or above it. Nothing outside a sub-layer
// or on a layer that does not follow the safe area.
template <class TLayerKey, class TSubKey>
class AbstractSafeAreaFitter : public Engine::MonoBehaviour {
public:
    // Set per screen template.
    ExpansionDirection direction = ExpansionDirection::None;

protected:
    void Start() override {
        if (direction == ExpansionDirection::None) return;
        auto* subLayer = GetComponentInParent<AbstractSubLayer<TLayerKey, TSubKey>>(true);
        if (!subLayer) return;
        subLayer->SafeAreaExpansion(transform(), direction);
    }
};

}  // namespace Brivel::UI
