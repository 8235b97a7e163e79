#pragma once

#include "engine/ui/BaseMeshEffect.h"

namespace Tamsine::UI {

// Mirrors its graphic about the centre of the graphic's own rectangle, horizontally, vertically
// or both, each time the graphic rebuilds its vertices.
class UIFlip : public Engine::BaseMeshEffect {
public:
    bool Horizontal() const { return horizontal; }
    void SetHorizontal(bool value);
    bool Vertical() const { return veritical; }
    void SetVertical(bool value);

    void ModifyMesh(Engine::VertexHelper& vertexHelper) override;

    // Stored as the templates name them.
    bool horizontal = false;
    bool veritical = false;
};

}  // namespace Tamsine::UI
