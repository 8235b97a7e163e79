#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/EventInterfaces.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine {

// Drags its rectangle with the pointer, kept inside a range rectangle of the same parent, less
// the insets.
class SimpleDragger : public Engine::MonoBehaviour, public Engine::IBeginDragHandler, public Engine::IDragHandler {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> rectRange;
    float offsetLeft = 0;
    float offsetRight = 0;
    float offsetBottom = 0;
    float offsetTop = 0;

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;

private:
    Engine::Vector2 touchPoint_;
};

}  // namespace Tamsine
