#pragma once

#include "engine/ui/Graphic.h"

namespace Engine {

// A graphic that Mask and RectMask2D above it clip. Turning maskable off draws it unclipped.
class MaskableGraphic : public Graphic {
public:
    MaskableGraphic();
    ~MaskableGraphic() override;

    bool maskable() const { return maskable_; }
    void SetMaskable(bool value);

    // The Mask on this object uses the graphic as its stencil shape.
    bool isMaskingGraphic() const;

private:
    bool maskable_ = true;
};

}  // namespace Engine
