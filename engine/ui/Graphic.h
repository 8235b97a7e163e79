#pragma once

#include <functional>
#include <memory>
#include <tuple>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/ICanvasElement.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Camera;
class Canvas;
class Material;
class Texture;
class VertexHelper;

// Something drawn on a canvas: a colour, a mesh made by OnPopulateMesh (then passed through the
// object's IMeshModifier components) and a texture. Changes mark the graphic dirty and it is
// rebuilt in the frame's canvas update: vertices (SetVerticesDirty), material (SetMaterialDirty),
// and the enclosing layout (SetLayoutDirty). A graphic that makes no geometry still takes rays
// when raycastTarget is on.
class Graphic : public UIBehaviour, public ICanvasElement {
public:
    using RequiredComponents = std::tuple<RectTransform, CanvasRenderer>;

    Graphic();
    ~Graphic() override;

    Color color() const { return color_; }
    void SetColor(Color value);
    // Whether rays (pointer events) can hit this graphic.
    bool raycastTarget() const { return raycastTarget_; }
    virtual void SetRaycastTarget(bool value);
    // Widens (negative) or narrows the area rays hit: left, bottom, right, top.
    Vector4 raycastPadding() const { return raycastPadding_; }
    void SetRaycastPadding(Vector4 padding) { raycastPadding_ = padding; }

    // The material set, or defaultMaterial() when none is; a subclass may supply its own.
    virtual std::shared_ptr<Material> material() const;
    void SetMaterial(std::shared_ptr<Material> material);
    // Null: the renderer's default UI material.
    virtual std::shared_ptr<Material> defaultMaterial() const { return nullptr; }
    // What draws: material() as the last material update passed it through the object's
    // IMaterialModifier components (kept by the CanvasRenderer), or material() before the first.
    virtual std::shared_ptr<Material> materialForRendering() const;
    // The texture the mesh's uvs sample; null draws untextured (white).
    virtual Texture* mainTexture() const { return nullptr; }

    // Position in the canvas's draw order (-1 when not drawn); later draws on top.
    int depth() const;
    RectTransform* rectTransform() const;
    CanvasRenderer* canvasRenderer() const;
    // The nearest enabled canvas above (or on) this object.
    Canvas* canvas() const;

    virtual void SetAllDirty();
    virtual void SetLayoutDirty();
    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    bool verticesDirty() const { return vertsDirty_; }
    bool materialDirty() const { return materialDirty_; }
    // Called each time the vertices (or the material) are marked dirty, so that something that
    // follows this graphic can update itself; ids are for the unregistering.
    UIEvent<>::ListenerId RegisterDirtyVerticesCallback(std::function<void()> action);
    void UnregisterDirtyVerticesCallback(UIEvent<>::ListenerId id);
    UIEvent<>::ListenerId RegisterDirtyMaterialCallback(std::function<void()> action);
    void UnregisterDirtyMaterialCallback(UIEvent<>::ListenerId id);

    // ICanvasElement: PreRender updates what is dirty.
    void Rebuild(CanvasUpdate update) override;
    Transform* transform() const override { return Component::transform(); }
    void LayoutComplete() override {}
    void GraphicUpdateComplete() override {}
    bool IsDestroyed() const override { return Object::IsDestroyed(); }

    // Sizes the RectTransform to the content's own size (images, raw images).
    virtual void SetNativeSize() {}
    // True unless a raycast filter on the way up (a CanvasGroup not blocking rays, a mask the
    // point lies outside) rejects the point. The climb stops at a canvas that overrides sorting.
    virtual bool Raycast(Vector2 screenPoint, Camera* eventCamera);

    // The rectangle in local space, snapped to screen pixels when the canvas is pixel perfect.
    Rect GetPixelAdjustedRect() const;
    Vector2 PixelAdjustPoint(Vector2 point) const;

    // Tweens the renderer's colour (not `color`) to `targetColor` over `duration` seconds; alpha
    // and the colour channels each only when asked. A new fade replaces a running one.
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // Makes the mesh now, as the rebuild does, into the renderer (tests and tools).
    void UpdateGeometryNow() { UpdateGeometry(); }

protected:
    // Fills `vh` with the graphic's mesh in local space; the default is one quad over the rect in
    // the graphic's colour, uvs 0..1.
    virtual void OnPopulateMesh(VertexHelper& vh);
    virtual void UpdateGeometry();
    // Runs the material modifiers over material() and hands the result to the renderer.
    virtual void UpdateMaterial();
    // Called when a dirtying registers the graphic (for subclasses that track changes).
    virtual void OnDirtied() {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override;
    void OnBeforeTransformParentChanged() override;
    void OnTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override;
    void OnCanvasHierarchyChanged() override;

    Color color_ = Color::white();

private:
    friend class GraphicRegistry;
    void CacheCanvas() const;
    void Register();
    void Unregister();

    Vector4 raycastPadding_;
    UIEvent<> onDirtyVertices_;
    UIEvent<> onDirtyMaterial_;
    std::shared_ptr<Material> material_;
    Tween colorTween_;
    mutable ObjectRef<Canvas> canvas_;
    mutable ObjectRef<CanvasRenderer> renderer_;
    mutable bool canvasCached_ = false;
    Canvas* registeredCanvas_ = nullptr;
    int registryIndex_ = -1;
    bool raycastTarget_ = true;
    bool vertsDirty_ = false;
    bool materialDirty_ = false;
    bool queued_ = false;
};

}  // namespace Engine
