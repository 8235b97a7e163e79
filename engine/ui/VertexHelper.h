#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/ui/Mesh.h"
#include "engine/ui/UIVertex.h"

namespace Engine {

// Builds a graphic's mesh: vertices plus triangles indexing them. A quad added with
// AddUIVertexQuad (or four AddVert and the triangles 0-1-2, 2-3-0) reads, as a triangle stream,
// bottom-left, top-left, top-right, top-right, bottom-right, bottom-left.
class VertexHelper {
public:
    VertexHelper() = default;
    // Starts from the mesh's vertices and triangles.
    explicit VertexHelper(const Mesh& mesh);

    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }

    // IndexOutOfRangeException for a bad index.
    void PopulateUIVertex(UIVertex& vertex, int index) const;
    void SetUIVertex(const UIVertex& vertex, int index);

    void AddVert(Vector3 position, Color32 color, Vector4 uv0, Vector4 uv1, Vector3 normal, Vector4 tangent);
    void AddVert(Vector3 position, Color32 color, Vector4 uv0);
    void AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
    // Indices of vertices added so far; ArgumentOutOfRangeException otherwise.
    void AddTriangle(int index0, int index1, int index2);
    // Four vertices (bottom-left, top-left, top-right, bottom-right) and their two triangles.
    void AddUIVertexQuad(std::span<const UIVertex, 4> quad);
    // Vertices with an index list (three per triangle, relative to the vertices given).
    void AddUIVertexStream(std::span<const UIVertex> vertices, std::span<const int> indices);
    // A triangle list: every three vertices make a triangle.
    void AddUIVertexTriangleStream(std::span<const UIVertex> vertices);
    // The mesh as a triangle list, three vertices per triangle (replaces `stream`'s contents).
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;

    // Writes the vertices and triangles into `mesh` (reusing its memory).
    void FillMesh(Mesh& mesh) const;

    std::span<const UIVertex> vertices() const { return vertices_; }
    std::span<const std::uint32_t> indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace Engine
