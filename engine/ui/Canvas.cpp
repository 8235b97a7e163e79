/*
 * Resolves which canvas rules a nested one, fits screen-space roots to their display and flattens
 * graphics into draw lists. Shared settings are read from the root canvas and the sorting order
 * from the drawing canvas, while setters write only this canvas's own fields. Setters that affect
 * drawing mark the batches dirty; readers of the draw order call EnsureBatches() first.
 * CollectGraphics() then turns the batch's entries into vertices, indices and commands.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/CachedCast.h"
#include "engine/core/Mathf.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRegistry.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

Canvas::Canvas() = default;

// OnDisable, which every destroy of an enabled canvas runs, has taken it out of the lists.
Canvas::~Canvas() = default;

// The walk starts at the parent, so a canvas never finds itself. The kind test skips objects
// without a canvas before their components are looked through, and a disabled canvas is passed
// over as if it were not there.
Canvas* Canvas::ParentCanvas() const {
    Transform* t = transform();
    for (Transform* p = t ? t->parent() : nullptr; p; p = p->parent()) {
        GameObject* go = p->gameObject();
        if (!Detail::HasUiKind(*go, Detail::CanvasKind)) continue;
        const std::size_t count = go->GetComponentCount();
        for (std::size_t i = 0; i < count; ++i)
            if (auto* canvas = Detail::CachedCast<Canvas>(go->GetComponentAtIndex(i)); canvas && canvas->isActiveAndEnabled())
                return canvas;
    }
    return nullptr;
}

bool Canvas::isRootCanvas() const { return ParentCanvas() == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* canvas = this;
    while (Canvas* parent = canvas->ParentCanvas()) canvas = parent;
    return const_cast<Canvas*>(canvas);
}

// Climbs until a canvas overrides sorting or has no parent canvas. With root R, an overriding
// child A and a plain canvas B below A, B gives A, A gives A and R gives R.
Canvas* Canvas::drawingCanvas() const {
    const Canvas* canvas = this;
    while (!canvas->overrideSorting_) {
        Canvas* parent = canvas->ParentCanvas();
        if (!parent) break;
        canvas = parent;
    }
    return const_cast<Canvas*>(canvas);
}

RenderMode Canvas::renderMode() const {
    const Canvas* root = rootCanvas();
    return root->renderMode_;
}

// The mode is stored on this canvas even when it is nested; renderMode() keeps answering with the
// root's until this canvas is a root itself.
void Canvas::SetRenderMode(RenderMode mode) {
    if (renderMode_ == mode) return;
    renderMode_ = mode;
    UpdateRootRect();
    NotifyHierarchy();
    Detail::CanvasSystem::MarkBatchesDirty();
}

Camera* Canvas::worldCamera() const { return rootCanvas()->worldCamera_.Get(); }

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
    UpdateRootRect();
    Detail::CanvasSystem::MarkBatchesDirty();
}

void Canvas::SetPlaneDistance(float distance) {
    planeDistance_ = distance;
    UpdateRootRect();
}

int Canvas::sortingOrder() const { return drawingCanvas()->sortingOrder_; }

void Canvas::SetSortingOrder(int order) {
    if (sortingOrder_ == order) return;
    sortingOrder_ = order;
    Detail::CanvasSystem::MarkBatchesDirty();
}

void Canvas::SetOverrideSorting(bool value) {
    if (overrideSorting_ == value) return;
    overrideSorting_ = value;
    Detail::CanvasSystem::MarkBatchesDirty();
}

bool Canvas::pixelPerfect() const { return rootCanvas()->pixelPerfect_; }

float Canvas::scaleFactor() const { return rootCanvas()->scaleFactor_; }

void Canvas::SetScaleFactor(float value) {
    // The floor keeps the division by the factor in UpdateRootRect() finite. It comes before the
    // comparison, so repeated values below it count as unchanged.
    value = Mathf::Max(value, 0.0001f);
    if (scaleFactor_ == value) return;
    scaleFactor_ = value;
    // An inactive canvas just stores the value; OnEnable() later fits the rectangle and notifies
    // the subtree.
    if (isActiveAndEnabled()) {
        UpdateRootRect();
        NotifyHierarchy();
    }
}

float Canvas::referencePixelsPerUnit() const { return rootCanvas()->referencePixelsPerUnit_; }

void Canvas::SetReferencePixelsPerUnit(float value) {
    if (referencePixelsPerUnit_ == value) return;
    referencePixelsPerUnit_ = value;
    if (isActiveAndEnabled()) NotifyHierarchy();
}

int Canvas::renderOrder() const {
    // Without this the stored number could belong to an order that has since changed.
    Detail::CanvasSystem::EnsureBatches();
    return renderOrder_;
}

Vector2 Canvas::renderingDisplaySize() const {
    // A camera canvas whose camera is missing falls through to the screen size, matching the
    // overlay placement in UpdateRootRect().
    if (renderMode() == RenderMode::ScreenSpaceCamera)
        if (Camera* camera = worldCamera())
            return {static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight())};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect Canvas::pixelRect() const {
    // Unlike renderingDisplaySize(), this uses the camera for world-space canvases too.
    if (renderMode() != RenderMode::ScreenSpaceOverlay)
        if (Camera* camera = worldCamera()) return camera->pixelRect();
    return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

RectTransform* Canvas::rectTransform() const { return static_cast<RectTransform*>(transform()); }

void Canvas::UpdateRootRect() {
    // Callers need not check anything first: inactive, world-space and nested canvases keep their
    // rectangle. Past this point the canvas is its own root, so its own fields are the effective
    // ones.
    if (!isActiveAndEnabled() || renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
    RectTransform* rect = rectTransform();
    if (!rect) return;
    const Vector2 display = renderingDisplaySize();
    const float factor = scaleFactor_;
    Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;

    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float scale = factor;
    if (camera) {
        Transform* eye = camera->transform();
        rotation = eye->rotation();
        position = eye->position() + eye->forward() * planeDistance_;
        // The view's height at the plane, in world units, over the canvas's height in its units.
        float viewHeight = camera->orthographic()
                               ? 2.0f * camera->orthographicSize()
                               : 2.0f * planeDistance_ * Mathf::Tan(camera->fieldOfView() * 0.5f * Mathf::Deg2Rad);
        // Makes the canvas's height in units times its scale equal the view's height. With
        // orthographicSize 5, a display 1080 high and factor 2, the view is 10 high, the scale is
        // 20 / 1080 and the canvas is 540 units high: 540 * 20 / 1080 = 10. A display without
        // height would divide by zero, hence the 1.
        scale = display.y > 0 ? viewHeight * factor / display.y : 1.0f;
    } else {
        // World units are pixels here: a 1920 x 1080 screen at factor 2 gives position (960, 540),
        // size 960 x 540 and scale 2.
        position = {display.x * 0.5f, display.y * 0.5f, 0};
    }

    // Values are written only when they differ, so calling this again for an unchanged display
    // leaves the transform untouched. The position goes last, after the pivot, size, rotation and
    // scale it depends on.
    if (!rect->pivot().Equals({0.5f, 0.5f})) rect->SetPivot({0.5f, 0.5f});
    Vector2 size = display / factor;
    if (!rect->sizeDelta().Equals(size)) rect->SetSizeDelta(size);
    // The dot product of equal unit rotations is 1; the small tolerance ignores rounding.
    if (Quaternion::Dot(rect->rotation(), rotation) < 1.0f - 1e-7f) rect->SetRotation(rotation);
    Vector3 localScale{scale, scale, scale};
    if (Transform* parent = rect->parent()) {
        // The scale is wanted in world terms, so the parent's is divided out: 2 under a parent
        // scaled by 4 becomes 0.5 locally. An axis where the parent's scale is zero keeps the
        // undivided value.
        Vector3 parentScale = parent->lossyScale();
        localScale = {parentScale.x != 0 ? scale / parentScale.x : scale, parentScale.y != 0 ? scale / parentScale.y : scale,
                      parentScale.z != 0 ? scale / parentScale.z : scale};
    }
    if (!rect->localScale().Equals(localScale)) rect->SetLocalScale(localScale);
    if (!rect->position().Equals(position)) rect->SetPosition(position);
}

void Canvas::NotifyHierarchy() { UIBehaviour::NotifyCanvasHierarchyChanged(transform()); }

void Canvas::OnEnable() {
    Detail::CanvasSystem::AddCanvas(this);
    // Any number from an earlier enabled period is dropped; -1 stands until an order is assigned.
    renderOrder_ = -1;
    UpdateRootRect();
    NotifyHierarchy();
}

void Canvas::OnDisable() {
    Detail::CanvasSystem::RemoveCanvas(this);
    GraphicRegistry::RemoveCanvas(this);
    renderOrder_ = -1;
    NotifyHierarchy();
}

void Canvas::OnTransformParentChanged() {
    // A disabled canvas catches up in OnEnable(). For an enabled one the move can turn a root into
    // a nested canvas or back, which changes its rectangle, its inherited settings and its place
    // in the draw order.
    if (!isActiveAndEnabled()) return;
    UpdateRootRect();
    NotifyHierarchy();
    Detail::CanvasSystem::MarkBatchesDirty();
}

// Refills the list from scratch. The canvas, mode, camera and sorting order are set even when
// nothing is drawn, so a disabled or merely nested canvas yields a valid header with no commands.
void Canvas::CollectGraphics(UIDrawList& list) {
    list.Clear();
    list.canvas = this;
    list.renderMode = renderMode();
    list.camera = list.renderMode == RenderMode::ScreenSpaceOverlay ? nullptr : worldCamera();
    list.sortingOrder = sortingOrder();
    if (!isActiveAndEnabled()) return;
    list.canvasToWorld = transform()->localToWorldMatrix();
    // Must run before batch_ is read, since it may bring the batch up to date.
    Detail::CanvasSystem::EnsureBatches();
    if (drawingCanvas() != this || !batch_) return;

    const Matrix4x4 worldToCanvas = transform()->worldToLocalMatrix();
    for (const Detail::BatchEntry& entry : batch_->entries) {
        Graphic* graphic = entry.graphic;
        CanvasRenderer* renderer = graphic->canvasRenderer();
        const Mesh& mesh = renderer->mesh();
        if (mesh.vertices.empty() || mesh.triangles.empty()) continue;
        Color tint = renderer->GetColor();
        tint.a *= entry.alpha;
        // Invisible graphics are skipped only when they leave the stencil alone; one that changes
        // it has to be drawn even at zero alpha, or the masking that relies on it would break. The
        // colour array must cover all vertices for the test, because vertices without a colour are
        // drawn white below.
        if (entry.stencilOp == UIStencilOp::Keep && renderer->cullTransparentMesh() &&
            (tint.a <= 0 || (!mesh.colors.empty() && mesh.colors.size() >= mesh.vertices.size() &&
                             std::all_of(mesh.colors.begin(), mesh.colors.end(),
                                         [](const Color32& c) { return c.a == 0; }))))
            continue;

        const Matrix4x4& toWorld = graphic->transform()->localToWorldMatrix();
        const Matrix4x4 toCanvas = worldToCanvas * toWorld;
        // The channels come from the graphic's nearest canvas, which may be a nested one, not from
        // the canvas that collects the list.
        const Canvas* own = graphic->canvas();
        const bool passUv1 =
            own && HasChannel(own->additionalShaderChannels(), AdditionalCanvasShaderChannels::TexCoord1);
        UIDrawCommand command;
        command.graphic = graphic;
        command.texture = graphic->mainTexture();
        command.material = graphic->materialForRendering();
        // Both offsets are taken before this mesh is appended, so they mark where its data starts
        // in the shared arrays.
        command.firstVertex = static_cast<std::uint32_t>(list.vertices.size());
        command.vertexCount = static_cast<std::uint32_t>(mesh.vertices.size());
        command.firstIndex = static_cast<std::uint32_t>(list.indices.size());
        command.indexCount = static_cast<std::uint32_t>(mesh.triangles.size());
        // A negative index means the entry has no clip rectangle.
        if (entry.clip >= 0) {
            command.hasClipRect = true;
            command.clipRect = batch_->clips[entry.clip].rect;
            command.clipSoftness = batch_->clips[entry.clip].softness;
        }
        command.stencilRef = entry.stencilRef;
        command.stencilOp = entry.stencilOp;
        command.colorWrite = entry.colorWrite;

        const std::size_t count = mesh.vertices.size();
        for (std::size_t i = 0; i < count; ++i) {
            UIDrawVertex v;
            v.position = toWorld.MultiplyPoint3x4(mesh.vertices[i]);
            Vector3 local = toCanvas.MultiplyPoint3x4(mesh.vertices[i]);
            v.canvasPosition = {local.x, local.y};
            // Meshes may leave out colours or uvs: missing colours count as white, missing uvs
            // keep the vertex's defaults.
            Color vertexColor = i < mesh.colors.size() ? Color(mesh.colors[i]) : Color::white();
            v.color = vertexColor * tint;
            if (i < mesh.uv0.size()) v.uv = {mesh.uv0[i].x, mesh.uv0[i].y};
            if (passUv1 && i < mesh.uv1.size()) v.uv1 = mesh.uv1[i];
            list.vertices.push_back(v);
        }
        // Mesh indices count from the mesh's own first vertex and are shifted to the shared array.
        // With firstVertex 8 and 4 vertices, index 2 becomes 10; an index of 7 is out of range and
        // becomes 8, the mesh's first vertex, rather than reaching into another mesh.
        for (std::uint32_t index : mesh.triangles)
            list.indices.push_back(command.firstVertex + (index < count ? index : 0));
        list.commands.push_back(command);
    }
}

void Canvas::GetCanvasesInDrawOrder(std::vector<Canvas*>& canvases) {
    Detail::CanvasSystem::EnsureBatches();
    const auto& order = Detail::CanvasSystem::DrawOrder();
    // Copies the order, so the caller's list is unaffected by later rebuilds.
    canvases.assign(order.begin(), order.end());
}

std::vector<Canvas*> Canvas::GetCanvasesInDrawOrder() {
    std::vector<Canvas*> canvases;
    GetCanvasesInDrawOrder(canvases);
    return canvases;
}

void Canvas::ForceUpdateCanvases() { CanvasUpdateRegistry::PerformUpdate(); }

}  // namespace Engine
