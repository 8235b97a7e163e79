/*
 * Shears a graphic sideways in proportion to vertex height. Both ModifyMesh overloads unpack the
 * mesh into a triangle list, let ModifyVertices shift it and write it back, while SetAngle marks
 * the graphic dirty so that the new slant gets applied.
 */
#include "framework/ui/TiltComponent.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "engine/ui/Mesh.h"
#include "engine/ui/VertexHelper.h"

namespace Brivel::UI {
namespace {

constexpr float DegreesToRadians = 0.017453292f;
constexpr std::size_t QuadVertexCount = 6;

}  // namespace

TiltComponent::TiltComponent() = default;
TiltComponent::~TiltComponent() = default;

void TiltComponent::SetAngle(std::int32_t value) {
    if (angle_ == value) return;
    angle_ = value;
    SetGraphicDirty();
}

void TiltComponent::ModifyMesh(Engine::VertexHelper& vertexHelper) {
    if (!IsActive()) return;
    std::vector<Engine::UIVertex> vertices;
    vertexHelper.GetUIVertexStream(vertices);
    ModifyVertices(vertices);
    vertexHelper.Clear();
    vertexHelper.AddUIVertexTriangleStream(vertices);
}

void TiltComponent::ModifyMesh(Engine::Mesh& mesh) {
    if (!IsActive()) return;
    std::vector<Engine::UIVertex> vertices;
    {
        // The block ends the reader's life before the same mesh is filled again below.
        Engine::VertexHelper reader(mesh);
        reader.GetUIVertexStream(vertices);
    }
    ModifyVertices(vertices);
    Engine::VertexHelper writer;
    writer.AddUIVertexTriangleStream(vertices);
    writer.FillMesh(mesh);
}

void TiltComponent::ModifyVertices(std::vector<Engine::UIVertex>& vertices) const {
    // The slant is measured over the first two vertices, so a list needs both.
    if (vertices.size() < 2) return;
    const float slope = std::tan(static_cast<float>(angle_) * DegreesToRadians);
    const float baseY = vertices[0].position.y;
    if (vertices.size() <= QuadVertexCount) {
        // A quad 100 high at 45 degrees has a slope of 1, so d is 100 and only the second, third
        // and fourth vertices move.
        const float d = (vertices[1].position.y - baseY) * slope;
        const std::array<float, QuadVertexCount> offsets{0, d, d, d, 0, 0};
        for (std::size_t i = 0; i < vertices.size(); ++i) vertices[i].position.x += offsets[i];
        return;
    }
    // Vertices level with the first one stay, and those below it move the opposite way.
    for (auto& vertex : vertices) vertex.position.x += (vertex.position.y - baseY) * slope;
}

}  // namespace Brivel::UI
