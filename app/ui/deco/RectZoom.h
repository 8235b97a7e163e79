#pragma once

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/EventInterfaces.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine {
namespace Input {
struct PinchEventData;
}
}  // namespace Tamsine

namespace Tamsine::UI {

// Pinch-zoom and pan of a picture that keeps covering its frame. The picture hangs from the top
// centre of the frame with a centred pivot.
class RectZoom : public Engine::MonoBehaviour, public Engine::IDragHandler {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> targetRect;
    float maxScale = 4;

    void SetEnable(bool enable) { isEnable_ = enable; }
    bool isEnable() const { return isEnable_; }

    void OnPinch(const Input::PinchEventData& data);
    void OnDrag(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool isEnable_ = false;
    Engine::CompositeDisposable subscriptions_;
};

}  // namespace Tamsine::UI
