#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/IMaterialModifier.h"

namespace Engine {

// A graphic that Mask and RectMask2D above it clip. Turning maskable off draws it unclipped.
class MaskableGraphic : public Graphic, public IMaterialModifier {
public:
    MaskableGraphic();
    ~MaskableGraphic() override;

    // The masking step. Masks clip through the canvas's stencil and clip rectangles, which the
    // draw carries apart from the material, so the material draws as it is.
    std::shared_ptr<Material> GetModifiedMaterial(std::shared_ptr<Material> baseMaterial) override;

    bool maskable() const { return maskable_; }
    void SetMaskable(bool value);

    // The Mask on this object uses the graphic as its stencil shape.
    bool isMaskingGraphic() const;

private:
    bool maskable_ = true;
};

}  // namespace Engine
