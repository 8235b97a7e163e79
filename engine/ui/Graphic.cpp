/*
 * Keeps a canvas graphic's mesh and material in step with its state by marking what changed and
 * rebuilding it later. The SetDirty methods set a flag and queue the graphic with
 * CanvasUpdateRegistry; Rebuild then runs UpdateGeometry and UpdateMaterial, which write to the
 * CanvasRenderer. The enable, disable, parent and canvas hooks keep a cached canvas and the
 * GraphicRegistry entry current, and the cache has to be refreshed before Register reads it.
 * Raycast and the colour fades work apart from the rebuild.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/CachedCast.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/GraphicRegistry.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/IMaterialModifier.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {
namespace {

// Meshes are built one at a time; the scratch builder keeps its memory between graphics.
VertexHelper& ScratchVertexHelper() {
    static VertexHelper helper;
    return helper;
}
// How many mesh builds are running. Above 0 the scratch builder is in use, so a build started from
// within another one takes a helper of its own.
int meshBuildDepth = 0;

}  // namespace

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

void Graphic::SetColor(Color value) {
    if (color_.Equals(value)) return;
    color_ = value;
    SetVerticesDirty();
}

void Graphic::SetRaycastTarget(bool value) { raycastTarget_ = value; }

std::shared_ptr<Material> Graphic::material() const { return material_ ? material_ : defaultMaterial(); }

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    if (material_ == material) return;
    material_ = std::move(material);
    SetMaterialDirty();
}

std::shared_ptr<Material> Graphic::materialForRendering() const {
    CanvasRenderer* renderer = canvasRenderer();
    return renderer && renderer->hasMaterial() ? renderer->GetMaterial() : material();
}

int Graphic::depth() const {
    Detail::CanvasSystem::EnsureBatches();
    CanvasRenderer* renderer = canvasRenderer();
    return renderer ? renderer->absoluteDepth() : -1;
}

RectTransform* Graphic::rectTransform() const { return Detail::CachedCast<RectTransform>(Component::transform()); }

// The lookup is repeated for as long as the reference is empty, so a renderer added later, or one
// that replaces a destroyed one, is still found.
CanvasRenderer* Graphic::canvasRenderer() const {
    if (CanvasRenderer* renderer = renderer_.Get()) return renderer;
    CanvasRenderer* renderer = GetComponent<CanvasRenderer>();
    renderer_ = renderer;
    return renderer;
}

Canvas* Graphic::canvas() const {
    if (!canvasCached_) CacheCanvas();
    return canvas_.Get();
}

// Climbs from this object to the root and stops at the first active, enabled canvas. canvasCached_
// is set even when none is found, so canvas() does not climb again on each call; the hooks below
// have to refresh the result.
void Graphic::CacheCanvas() const {
    canvas_ = nullptr;
    canvasCached_ = true;
    for (Transform* t = Component::transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        // A cheap test that spares objects without a canvas the walk over their components.
        if (!Detail::HasUiKind(*go, Detail::CanvasKind)) continue;
        const std::size_t count = go->GetComponentCount();
        for (std::size_t i = 0; i < count; ++i)
            if (auto* c = Detail::CachedCast<Canvas>(go->GetComponentAtIndex(i)); c && c->isActiveAndEnabled()) {
                canvas_ = c;
                return;
            }
    }
}

// Does nothing when already listed under the current canvas; otherwise it leaves the old list
// before joining the new one. On joining, registeredCanvas_ and registryIndex_ are left to
// GraphicRegistry, which is a friend.
void Graphic::Register() {
    Canvas* c = canvas();
    if (registeredCanvas_ == c && registryIndex_ >= 0) return;
    Unregister();
    if (c) GraphicRegistry::RegisterGraphicForCanvas(c, this);
}

void Graphic::Unregister() {
    // Uses the canvas registered with, not canvas(), which may already point to another one.
    if (registryIndex_ >= 0) GraphicRegistry::UnregisterGraphicForCanvas(registeredCanvas_, this);
    registeredCanvas_ = nullptr;
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// An inactive graphic ignores the call; OnEnable marks everything when it comes back. The flag is
// set and the graphic queued before the listeners run, so they already see verticesDirty() as
// true.
void Graphic::SetVerticesDirty() {
    if (!IsActive()) return;
    vertsDirty_ = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
    OnDirtied();
    onDirtyVertices_.Invoke();
}

void Graphic::SetMaterialDirty() {
    if (!IsActive()) return;
    materialDirty_ = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
    OnDirtied();
    onDirtyMaterial_.Invoke();
}

UIEvent<>::ListenerId Graphic::RegisterDirtyVerticesCallback(std::function<void()> action) {
    return onDirtyVertices_.AddListener(std::move(action));
}

void Graphic::UnregisterDirtyVerticesCallback(UIEvent<>::ListenerId id) { onDirtyVertices_.RemoveListener(id); }

UIEvent<>::ListenerId Graphic::RegisterDirtyMaterialCallback(std::function<void()> action) {
    return onDirtyMaterial_.AddListener(std::move(action));
}

void Graphic::UnregisterDirtyMaterialCallback(UIEvent<>::ListenerId id) { onDirtyMaterial_.RemoveListener(id); }

// The other stages of the canvas update pass without effect.
void Graphic::Rebuild(CanvasUpdate update) {
    if (update != CanvasUpdate::PreRender) return;
    CanvasRenderer* renderer = canvasRenderer();
    // A culled graphic keeps its dirt until it comes into view again.
    if (!renderer || renderer->cull()) return;
    if (vertsDirty_) {
        UpdateGeometry();
        vertsDirty_ = false;
    }
    if (materialDirty_) {
        UpdateMaterial();
        materialDirty_ = false;
    }
}

// Fills a helper from OnPopulateMesh, lets each IMeshModifier change it in component order, and
// writes the result to the renderer's mesh.
void Graphic::UpdateGeometry() {
    CanvasRenderer* renderer = canvasRenderer();
    RectTransform* rect = rectTransform();
    if (!renderer || !rect) return;
    VertexHelper nested;
    VertexHelper& vh = meshBuildDepth == 0 ? ScratchVertexHelper() : nested;
    ++meshBuildDepth;
    // Lowers the depth on each way out, an exception included; otherwise later builds would no
    // longer get the scratch helper.
    struct Leave {
        ~Leave() { --meshBuildDepth; }
    } leave;
    vh.Clear();
    Rect r = rect->rect();
    // A rect with a negative side gets no mesh of its own, but the modifiers still run and the
    // renderer's mesh is still filled anew. A side of 0 does not count as negative.
    if (r.width() >= 0 && r.height() >= 0) OnPopulateMesh(vh);
    GameObject* go = gameObject();
    for (std::size_t i = 0; go && i < go->GetComponentCount(); ++i)
        if (auto* modifier = Detail::CachedCast<IMeshModifier>(go->GetComponentAtIndex(i))) modifier->ModifyMesh(vh);
    vh.FillMesh(renderer->mutableMesh());
}

// Chains the modifiers in component order: each receives the material the one before returned.
// Whether a modifier is enabled is not asked here.
void Graphic::UpdateMaterial() {
    CanvasRenderer* renderer = canvasRenderer();
    if (!renderer) return;
    std::shared_ptr<Material> current = material();
    GameObject* go = gameObject();
    for (std::size_t i = 0; go && i < go->GetComponentCount(); ++i)
        if (auto* modifier = Detail::CachedCast<IMaterialModifier>(go->GetComponentAtIndex(i)))
            current = modifier->GetModifiedMaterial(std::move(current));
    renderer->SetMaterial(std::move(current));
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    Rect r = GetPixelAdjustedRect();
    Color32 c = color_;
    vh.Clear();
    // Corners run bottom left, top left, top right, bottom right. For a rect from (0, 0) to (100,
    // 50) that is (0, 0), (0, 50), (100, 50), (100, 0), and the two triangles share the diagonal
    // from vertex 0 to vertex 2.
    vh.AddVert({r.xMin(), r.yMin(), 0}, c, Vector4(0, 0));
    vh.AddVert({r.xMin(), r.yMax(), 0}, c, Vector4(0, 1));
    vh.AddVert({r.xMax(), r.yMax(), 0}, c, Vector4(1, 1));
    vh.AddVert({r.xMax(), r.yMin(), 0}, c, Vector4(1, 0));
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

void Graphic::OnEnable() {
    // The canvas may have changed while the graphic was disabled, so it is looked up afresh before
    // Register uses it.
    CacheCanvas();
    Register();
    Detail::CanvasSystem::MarkBatchesDirty();
    SetAllDirty();
}

void Graphic::OnDisable() {
    Unregister();
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    if (CanvasRenderer* renderer = canvasRenderer()) {
        renderer->Clear();
        renderer->SetAbsoluteDepth(-1);
    }
    // The mesh is gone: it is made again when the graphic comes back.
    vertsDirty_ = false;
    materialDirty_ = false;
    Detail::CanvasSystem::MarkBatchesDirty();
    // Goes to the rebuilder directly because SetLayoutDirty does nothing unless IsActive().
    if (RectTransform* rect = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void Graphic::OnDestroy() {
    // Stops a running fade along with its graphic.
    if (colorTween_) colorTween_.Kill();
}

void Graphic::OnRectTransformDimensionsChange() {
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy()) return;
    SetVerticesDirty();
    // Sizes set by a layout pass are the layout's own doing.
    if (!CanvasUpdateRegistry::IsRebuildingLayout()) SetLayoutDirty();
}

// Runs while the object still hangs under its old parent, so the layout marked is the one being
// left; OnTransformParentChanged marks the new one through SetAllDirty.
void Graphic::OnBeforeTransformParentChanged() {
    Unregister();
    if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::OnTransformParentChanged() {
    CacheCanvas();
    // Without a canvas nothing draws the graphic, so its depth goes back to -1. This comes before
    // the active test and so covers inactive graphics too.
    if (CanvasRenderer* renderer = canvasRenderer(); renderer && !canvas()) renderer->SetAbsoluteDepth(-1);
    if (!IsActive()) return;
    Register();
    Detail::CanvasSystem::MarkBatchesDirty();
    SetAllDirty();
}

void Graphic::OnDidApplyAnimationProperties() { SetAllDirty(); }

void Graphic::OnCanvasHierarchyChanged() {
    // Reads the cached reference itself, since canvas() could look up the new canvas and hide the
    // change.
    Canvas* before = canvas_.Get();
    CacheCanvas();
    Canvas* now = canvas_.Get();
    if (before != now)
        if (CanvasRenderer* renderer = canvasRenderer()) renderer->SetAbsoluteDepth(-1);
    if (!IsActive()) return;
    Register();
    Detail::CanvasSystem::MarkBatchesDirty();
    // Scale factor and reference pixels per unit feed meshes and text sizes.
    SetAllDirty();
}

// Asks each raycast filter from this object up to the root and fails at the first refusal. The
// graphic's own rectangle, raycastTarget and raycastPadding are not tested here.
bool Graphic::Raycast(Vector2 screenPoint, Camera* eventCamera) {
    if (!isActiveAndEnabled()) return false;
    bool ignoreParentGroups = false;
    for (Transform* t = Component::transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        bool stopAfterThis = false;
        const std::size_t count = go->GetComponentCount();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = go->GetComponentAtIndex(i);
            // Only noted here, so that the remaining filters on the canvas's own object still get
            // their say before the climb ends.
            if (auto* cv = dynamic_cast<Canvas*>(c); cv && cv->isActiveAndEnabled() && cv->overrideSorting())
                stopAfterThis = true;
            auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c);
            if (!filter) continue;
            bool valid = true;
            if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
                if (!group->isActiveAndEnabled()) continue;
                if (ignoreParentGroups) continue;
                // This group's own answer still counts; the groups met after it are skipped.
                // Filters that are not a CanvasGroup go on being asked.
                if (group->ignoreParentGroups()) ignoreParentGroups = true;
                valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
            } else {
                valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
            }
            if (!valid) return false;
        }
        if (stopAfterThis) break;
    }
    return true;
}

Rect Graphic::GetPixelAdjustedRect() const {
    RectTransform* rect = rectTransform();
    if (!rect) return Rect();
    Canvas* c = canvas();
    // Snapping applies only to a pixel perfect canvas outside world space with a scale factor
    // other than 0; otherwise the plain rect is returned. PixelAdjustPoint keeps the same
    // conditions, so rects and points agree.
    if (!c || c->renderMode() == RenderMode::WorldSpace || c->scaleFactor() == 0 || !c->pixelPerfect())
        return rect->rect();
    return RectTransformUtility::PixelAdjustRect(rect, c);
}

Vector2 Graphic::PixelAdjustPoint(Vector2 point) const {
    Canvas* c = canvas();
    if (!c || c->renderMode() == RenderMode::WorldSpace || c->scaleFactor() == 0 || !c->pixelPerfect()) return point;
    return RectTransformUtility::PixelAdjustPoint(point, Component::transform(), c);
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    CanvasRenderer* renderer = canvasRenderer();
    if (!renderer || (!useRGB && !useAlpha)) return;
    // The old fade is stopped before the colour is read, so the new one starts from wherever it
    // had got to, even when it then turns out there is nothing to fade.
    if (colorTween_) colorTween_.Kill();
    Color current = renderer->GetColor();
    Color end = current;
    // Channels not asked for keep their current value: from (1, 1, 1, 0.5) to a target of (1, 0,
    // 0, 0) with only useRGB, the end is (1, 0, 0, 0.5).
    if (useRGB) end = Color(targetColor.r, targetColor.g, targetColor.b, current.a);
    if (useAlpha) end.a = targetColor.a;
    if (current.Equals(end)) return;
    if (duration <= 0) {
        renderer->SetColor(end);
        return;
    }
    // The tween can outlive the renderer, so its callbacks hold a reference they test on each call
    // instead of a bare pointer.
    ObjectRef<CanvasRenderer> ref(renderer);
    colorTween_ = Tweens::To<Color>([ref] { return ref ? ref->GetColor() : Color::white(); },
                                    [ref](Color c) {
                                        if (CanvasRenderer* r = ref.Get()) r->SetColor(c);
                                    },
                                    end, duration);
    colorTween_.SetEase(Ease::Linear).SetUpdate(ignoreTimeScale).SetLink(this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The white is never used, as useRGB is false; only alpha reaches the end colour.
    CrossFadeColor(Color(1, 1, 1, alpha), duration, ignoreTimeScale, true, false);
}

}  // namespace Engine
