/*
 * Collects UI vertices and triangle indices in two growing arrays and converts them to and from a
 * Mesh or a flat triangle list. Vertices go in first, since the index checks compare against the
 * number already stored. Mesh modifiers use it as a round trip: the mesh is copied in, edited here
 * and written back by FillMesh.
 */
#include "engine/ui/VertexHelper.h"

#include "engine/core/Exceptions.h"
#include "engine/ui/IMeshModifier.h"

namespace Engine {

VertexHelper::VertexHelper(const Mesh& mesh) {
    const std::size_t count = mesh.vertices.size();
    vertices_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        UIVertex& v = vertices_[i];
        v.position = mesh.vertices[i];
        // A stream shorter than the positions leaves the UIVertex defaults in place: with 4
        // positions and 2 colours, vertices 2 and 3 stay white. Entries beyond the vertex count
        // are ignored.
        if (i < mesh.colors.size()) v.color = mesh.colors[i];
        if (i < mesh.uv0.size()) v.uv0 = mesh.uv0[i];
        if (i < mesh.uv1.size()) v.uv1 = mesh.uv1[i];
        if (i < mesh.normals.size()) v.normal = mesh.normals[i];
        if (i < mesh.tangents.size()) v.tangent = mesh.tangents[i];
    }
    indices_.assign(mesh.triangles.begin(), mesh.triangles.end());
}

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int index) const {
    if (index < 0 || index >= currentVertCount()) throw IndexOutOfRangeException("Vertex index out of range");
    vertex = vertices_[static_cast<std::size_t>(index)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int index) {
    if (index < 0 || index >= currentVertCount()) throw IndexOutOfRangeException("Vertex index out of range");
    vertices_[static_cast<std::size_t>(index)] = vertex;
}

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector4 uv0, Vector4 uv1, Vector3 normal, Vector4 tangent) {
    UIVertex v;
    v.position = position;
    v.color = color;
    v.uv0 = uv0;
    v.uv1 = uv1;
    v.normal = normal;
    v.tangent = tangent;
    vertices_.push_back(v);
}

// The second uv set, normal and tangent keep their UIVertex defaults.
void VertexHelper::AddVert(Vector3 position, Color32 color, Vector4 uv0) {
    UIVertex v;
    v.position = position;
    v.color = color;
    v.uv0 = uv0;
    vertices_.push_back(v);
}

void VertexHelper::AddTriangle(int index0, int index1, int index2) {
    const int count = currentVertCount();
    // All three indices are checked before the first is stored, so a throw leaves the index list
    // unchanged and still a multiple of three if it was one.
    for (int index : {index0, index1, index2})
        if (index < 0 || index >= count) throw ArgumentOutOfRangeException("index", "Triangle index out of range");
    indices_.push_back(static_cast<std::uint32_t>(index0));
    indices_.push_back(static_cast<std::uint32_t>(index1));
    indices_.push_back(static_cast<std::uint32_t>(index2));
}

void VertexHelper::AddUIVertexQuad(std::span<const UIVertex, 4> quad) {
    const int start = currentVertCount();
    for (const UIVertex& v : quad) vertices_.push_back(v);
    // With 4 vertices already stored, the triangles are 4-5-6 and 6-7-4, sharing the diagonal
    // between the first and third corners.
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexStream(std::span<const UIVertex> vertices, std::span<const int> indices) {
    const int start = currentVertCount();
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    const int count = currentVertCount();
    for (int index : indices) {
        // Indices count from the start of the given vertices: with 4 stored before the call, index
        // 2 becomes 6. The upper bound is the total after the insertion, so an index cannot reach
        // past the new vertices.
        if (index < 0 || start + index >= count) throw ArgumentOutOfRangeException("indices", "Index out of range");
        indices_.push_back(static_cast<std::uint32_t>(start + index));
    }
}

void VertexHelper::AddUIVertexTriangleStream(std::span<const UIVertex> vertices) {
    // An incomplete last triangle is dropped: of 8 vertices the first 6 are added and the other 2
    // are not.
    const std::size_t whole = vertices.size() - vertices.size() % 3;
    const auto start = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(whole));
    for (std::uint32_t i = 0; i < whole; ++i) indices_.push_back(start + i);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(indices_.size());
    // Shared vertices are written out once per use, so a quad of 4 vertices and 6 indices gives 6
    // entries.
    for (std::uint32_t index : indices_) stream.push_back(vertices_[index]);
}

void VertexHelper::FillMesh(Mesh& mesh) const {
    mesh.Clear();
    const std::size_t count = vertices_.size();
    mesh.vertices.reserve(count);
    mesh.colors.reserve(count);
    mesh.uv0.reserve(count);
    mesh.uv1.reserve(count);
    mesh.normals.reserve(count);
    mesh.tangents.reserve(count);
    // Each stream gets one entry per vertex, so a mesh that came in without colours or normals
    // leaves with the defaults filled in.
    for (const UIVertex& v : vertices_) {
        mesh.vertices.push_back(v.position);
        mesh.colors.push_back(v.color);
        mesh.uv0.push_back(v.uv0);
        mesh.uv1.push_back(v.uv1);
        mesh.normals.push_back(v.normal);
        mesh.tangents.push_back(v.tangent);
    }
    mesh.triangles.assign(indices_.begin(), indices_.end());
}

void IMeshModifier::ModifyMesh(Mesh& mesh) {
    VertexHelper vh(mesh);
    ModifyMesh(vh);
    // The mesh is written only here, so an exception from the modifier leaves it as it was.
    vh.FillMesh(mesh);
}

}  // namespace Engine
