#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace Engine {

// Triangles over a set of vertices, as a UI graphic hands them to the renderer. The per-vertex
// arrays have vertexCount() entries each; triangles holds three vertex indices per triangle.
class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<Color32> colors;
    std::vector<Vector4> uv0;
    std::vector<Vector4> uv1;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<std::uint32_t> triangles;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    // Empties the arrays, keeping their memory.
    void Clear() {
        vertices.clear();
        colors.clear();
        uv0.clear();
        uv1.clear();
        normals.clear();
        tangents.clear();
        triangles.clear();
    }
};

}  // namespace Engine
