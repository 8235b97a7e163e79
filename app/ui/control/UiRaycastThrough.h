#pragma once

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/EventInterfaces.h"

namespace Engine {
class EventSystem;
class GameObject;
class ScrollRect;
}  // namespace Engine

namespace Tamsine::UI {

// On an overlay that must not swallow touches: passes each pointer event on to the object right
// under it (skipping the viewport of this object's own scroll view), so the control below is
// pressed, clicked and dragged as if the overlay were not there.
class UiRaycastThrough : public Engine::MonoBehaviour,
                         public Engine::IPointerDownHandler,
                         public Engine::IPointerUpHandler,
                         public Engine::IPointerClickHandler,
                         public Engine::IInitializePotentialDragHandler,
                         public Engine::IBeginDragHandler,
                         public Engine::IDragHandler,
                         public Engine::IEndDragHandler,
                         public Engine::IScrollHandler {
public:
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnScroll(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::GameObject* NextTarget(Engine::PointerEventData& eventData);
    void ReleasePressed();

    Engine::ObjectRef<Engine::EventSystem> eventSystem;
    Engine::ObjectRef<Engine::GameObject> pointerDownTarget;
    bool dragging = false;
    Engine::ObjectRef<Engine::ScrollRect> scrollRect;
    bool scrollRectLooked = false;
};

}  // namespace Tamsine::UI
