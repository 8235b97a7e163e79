#pragma once

#include "engine/scene/RectTransform.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class Graphic;

// Masks the graphics below it to the shape of the graphic on its object (a stencil: pixels of the
// children are drawn only where the mask graphic drew). With showMaskGraphic off the mask graphic
// itself is not seen. Rays outside its rectangle do not reach the graphics below.
class Mask : public UIBehaviour, public ICanvasRaycastFilter {
public:
    using RequiredComponents = std::tuple<RectTransform>;

    Mask();
    ~Mask() override;

    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool value);
    // The graphic on the same object; null when there is none.
    Graphic* graphic() const;
    RectTransform* rectTransform() const;
    // Active, enabled and with a graphic.
    bool MaskEnabled() const;

    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();
    bool showMaskGraphic_ = true;
};

}  // namespace Engine
