#pragma once

namespace Engine {

class Mesh;
class VertexHelper;

// A component that rewrites the mesh of the graphic on its object after the graphic made it. The
// graphic calls every modifier of its object, in component order, whether enabled or not: a
// modifier checks its own state.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vertexHelper) = 0;
    // The same for a finished mesh; by default through a VertexHelper read from it.
    virtual void ModifyMesh(Mesh& mesh);
};

}  // namespace Engine
