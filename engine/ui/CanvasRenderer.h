#pragma once

#include <memory>
#include <tuple>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Mesh.h"

namespace Engine {

class Material;

// Holds what a graphic hands to the canvas for drawing: its mesh (in the object's local space), a
// colour multiplied into the mesh's, and the state the canvas update gives it (culling, clipping,
// depth).
class CanvasRenderer final : public Component {
public:
    using RequiredComponents = std::tuple<RectTransform>;

    CanvasRenderer();
    ~CanvasRenderer() override;

    const Mesh& mesh() const { return mesh_; }
    // The graphic writes its mesh here.
    Mesh& mutableMesh() { return mesh_; }
    void SetMesh(const Mesh& mesh) { mesh_ = mesh; }
    // Removes the mesh and the material.
    void Clear() {
        mesh_.Clear();
        material_.reset();
        hasMaterial_ = false;
    }

    // The material the graphic's last material update chose (null: the default UI material).
    bool hasMaterial() const { return hasMaterial_; }
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) {
        material_ = std::move(material);
        hasMaterial_ = true;
    }

    // Multiplies the mesh's vertex colours (cross-fades animate it). White by default.
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float GetAlpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    // The product of the canvas-group alphas above (see CanvasGroup::GetInheritedAlpha).
    float GetInheritedAlpha() const;

    // Culled renderers draw nothing and take no rays: outside their clip rectangle.
    bool cull() const { return cull_; }
    void SetCull(bool value) { cull_ = value; }
    // Also cull when every vertex colour is fully transparent.
    bool cullTransparentMesh() const { return cullTransparentMesh_; }
    void SetCullTransparentMesh(bool value) { cullTransparentMesh_ = value; }

    // The clip rectangle in the drawing canvas's space, set by the canvas update from the
    // RectMask2Ds above.
    bool hasRectClipping() const { return hasRectClipping_; }
    Rect clipRect() const { return clipRect_; }
    Vector2 clippingSoftness() const { return clippingSoftness_; }
    void EnableRectClipping(const Rect& rect) {
        hasRectClipping_ = true;
        clipRect_ = rect;
    }
    void DisableRectClipping() { hasRectClipping_ = false; }
    void SetClippingSoftness(Vector2 softness) { clippingSoftness_ = softness; }

    // The position of the graphic in its canvas's draw order, -1 when it is not drawn.
    int absoluteDepth() const { return absoluteDepth_; }
    void SetAbsoluteDepth(int depth) { absoluteDepth_ = depth; }

private:
    Mesh mesh_;
    std::shared_ptr<Material> material_;
    Color color_ = Color::white();
    Rect clipRect_;
    Vector2 clippingSoftness_;
    int absoluteDepth_ = -1;
    bool cull_ = false;
    bool cullTransparentMesh_ = false;
    bool hasRectClipping_ = false;
    bool hasMaterial_ = false;
};

}  // namespace Engine
