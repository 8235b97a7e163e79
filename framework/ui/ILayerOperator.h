#pragma once

#include "engine/tasks/Task.h"
#include "framework/ui/ExpansionDirection.h"

namespace Engine {
class Component;
}

namespace Brivel::UI {

template <class TLayerKey, class TSubKey>
class AbstractSubLayer;

// What a sub-layer holds of its layer stack.
template <class TLayerKey, class TSubKey>
class ILayerOperator {
public:
    using SubLayer = AbstractSubLayer<TLayerKey, TSubKey>;

    virtual ~ILayerOperator() = default;
    // Makes the sub-layer the topmost (lowest) of that layer, then re-evaluates sibling order,
    // curtain and hide notices; nothing when it already is.
    virtual void MoveFront(TLayerKey layerType, SubLayer* subLayer) = 0;
    virtual void MoveBack(TLayerKey layerType, SubLayer* subLayer) = 0;
    // Takes the sub-layer off its layer and waits for its closing.
    virtual Engine::Task<void> Remove(SubLayer* subLayer, bool force) = 0;
    // Stretches the target's rectangle over the safe-area insets when that layer follows the safe
    // area; nothing otherwise.
    virtual void SafeAreaExpansion(TLayerKey layerKey, Engine::Component* target, ExpansionDirection direction) = 0;
};

}  // namespace Brivel::UI
