#pragma once

#include "engine/ui/Graphic.h"

namespace Brivel::UI {

// An invisible touch area: a graphic that takes rays but supplies no geometry, so it blocks
// touches to what lies behind it and draws nothing.
class NoRenderImage : public Engine::Graphic {
public:
    NoRenderImage();
    ~NoRenderImage() override;

protected:
    void OnPopulateMesh(Engine::VertexHelper& vh) override;
};

}  // namespace Brivel::UI
