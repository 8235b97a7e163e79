#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/UIVertex.h"

namespace Brivel::UI {

// Slants the graphic on its object: the top edge of a quad moves sideways by its height times
// tan(angle) while the bottom edge stays, so a positive angle leans it to the right.
class TiltComponent : public Engine::BaseMeshEffect {
public:
    TiltComponent();
    ~TiltComponent() override;

    // Degrees; screen templates keep it within -75 to 75.
    std::int32_t angle() const { return angle_; }
    // Rebuilds the graphic's mesh with the new slant.
    void SetAngle(std::int32_t value);

    // Only while active and enabled.
    void ModifyMesh(Engine::VertexHelper& vertexHelper) override;
    void ModifyMesh(Engine::Mesh& mesh) override;

    // Moves the vertices of a triangle list. A quad's six vertices (bottom-left, top-left,
    // top-right, top-right, bottom-right, bottom-left) move by the fixed offset table; a longer
    // list (sliced or tiled images, text) is sheared as a whole about the first vertex's height.
    void ModifyVertices(std::vector<Engine::UIVertex>& vertices) const;

private:
    std::int32_t angle_ = 0;
};

}  // namespace Brivel::UI
