/*
 * Turns sprites and UI canvases into pixels, for one camera on request or for a whole frame from
 * the player loop. Both entries open a DrawingScope, collect the canvases unless a drawing is
 * already under way, and pass cameras to RenderCamera, which picks the target, runs the image
 * effects and leaves gathering, sorting and rasterizing to DrawCameraScene. A process-wide State
 * holds the canvas list, the nesting depth and one scratch set per depth, so a drawing started
 * inside another shares the list but not the buffers. Install has to run before Camera::Render or
 * the frame loop reaches this code.
 */
#include "engine/render/CameraRenderer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/RectInt.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPass.h"
#include "engine/render/OverlayViews.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIDrawList.h"

namespace Engine {
namespace {

// Buffers one drawing reuses from frame to frame; a nested drawing (an image effect that renders
// another camera) gets its own.
struct Scratch {
    std::vector<std::uint8_t> stencil;
    std::vector<std::uint8_t> maskCoverage;
    std::vector<RasterVertex> vertices;
    // Storage behind WorldItem::path. Entries stay allocated between drawings, so those past the
    // current drawing's count hold stale paths.
    std::vector<std::vector<int>> paths;
};

struct State {
    CameraRenderer::CanvasSource source;
    std::vector<CanvasDraw> canvases;
    // One entry per nesting depth, held by pointer so that a nested drawing growing the vector
    // does not move the Scratch an outer drawing still refers to.
    std::vector<std::unique_ptr<Scratch>> scratch;
    // Number of DrawingScopes now open; 0 between drawings.
    int depth = 0;
    bool handlerInstalled = false;
    // Checked by the registered frame callback. The registration in `frame` outlives an engine
    // shutdown, so this flag is what stops and restarts the per-frame drawing.
    bool everyFrame = false;
    PlayerLoopRegistration frame;
    // Frame drawing is asked for again after every engine shutdown (each test, the app's exit).
    PlayerLoopRegistration shutdown = Application::OnShutdown([this] { everyFrame = false; }, 85);
};

// Leaked on purpose: cameras may render during static destruction of other systems.
State& Instance() {
    static auto* state = new State;
    return *state;
}

// Marks one drawing in progress and lends it its scratch buffers.
class DrawingScope {
public:
    DrawingScope() : state_(Instance()) {
        // Depth 0 uses scratch[0], a drawing nested in it scratch[1], and so on. Scopes close in
        // reverse order of opening, so at most one entry is missing here.
        if (state_.scratch.size() <= static_cast<std::size_t>(state_.depth))
            state_.scratch.push_back(std::make_unique<Scratch>());
        scratch_ = state_.scratch[static_cast<std::size_t>(state_.depth)].get();
        ++state_.depth;
    }
    ~DrawingScope() { --state_.depth; }
    // A copy would lower the depth twice and let two live drawings share the same buffers.
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

    Scratch& scratch() { return *scratch_; }
    // True for the scope that raised the depth from 0 to 1, provided no nested scope is open when
    // it is asked.
    bool outermost() const { return state_.depth == 1; }

private:
    State& state_;
    Scratch* scratch_;
};

// The name is looked up on the first call and the id kept, since every draw needs it.
int ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

// Refills the shared list. It must not run while a drawing is under way, because world items and
// overlay lists hold pointers into this vector. A source that throws midway leaves no canvases
// rather than a partial set.
void CollectCanvases(State& state) {
    state.canvases.clear();
    if (!state.source) return;
    try {
        state.source(state.canvases);
    } catch (const std::exception& e) {
        Debug::LogException(e);
        state.canvases.clear();
    }
}

// The hierarchy place of a transform: its scene, then the sibling index at every level from the root.
void HierarchyPath(const Transform* transform, std::vector<int>& path) {
    path.clear();
    // Collected from leaf to root, then reversed below. A transform with sibling index 2 under a
    // root with index 1 in scene 3 gives {3, 1, 2}; its parent gives {3, 1}, which compares as
    // smaller, so parents draw before their children. A null transform gives {0}.
    for (const Transform* t = transform; t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    GameObject* go = transform ? transform->gameObject() : nullptr;
    path.push_back(go ? go->scene().handle() : 0);
    std::reverse(path.begin(), path.end());
}

// Rounds the edges, not the size, so two rectangles that share an edge meet without a gap or an
// overlap. With a target 101 wide split at 50.5, the left part covers 0 to 51 and the right part
// 51 to 101. A rectangle wholly outside the target comes out with zero width or height.
RectInt ViewportPixels(const Rect& rect, int width, int height) {
    int x0 = std::clamp(static_cast<int>(std::lround(rect.xMin())), 0, width);
    int y0 = std::clamp(static_cast<int>(std::lround(rect.yMin())), 0, height);
    int x1 = std::clamp(static_cast<int>(std::lround(rect.xMax())), 0, width);
    int y1 = std::clamp(static_cast<int>(std::lround(rect.yMax())), 0, height);
    return RectInt(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

bool IsDrawing(const Behaviour* behaviour) { return behaviour && behaviour->IsAlive() && behaviour->isActiveAndEnabled(); }

// The cast picks the Behaviour overload, which also rejects null, so forceRenderingOff is not
// reached through a null pointer.
bool IsDrawing(const Renderer* renderer) { return IsDrawing(static_cast<const Behaviour*>(renderer)) && !renderer->forceRenderingOff(); }

// The state a material gives a draw: its pass, parameters, blend and colour.
struct MaterialDraw {
    // Shares ownership of the pass, since RasterState gets just a raw pointer to it.
    std::shared_ptr<const MaterialPass> pass;
    MaterialContext context{nullptr, nullptr, nullptr};
};

// Fills `state` for one draw. `state` ends up pointing into `draw`, so `draw` has to stay alive
// and in place until the rasterizer call returns.
void ApplyMaterial(const Material* material, const ShaderPropertySet* block, const Texture* texture,
                   RasterState& state, MaterialDraw& draw) {
    draw.context = MaterialContext(material, block, texture);
    draw.pass = material && material->IsAlive() ? material->pass() : nullptr;
    if (material && material->IsAlive() && material->HasProperty(ColorId())) state.colorScale = material->GetColor(ColorId());
    // Applied after the material, so a per-renderer colour replaces the material's colour instead
    // of multiplying it.
    if (block) {
        Color tint;
        if (block->TryGetColor(ColorId(), tint)) state.colorScale = tint;
    }
    state.blend = draw.context.blendState();
    if (draw.pass) {
        state.pass = draw.pass.get();
        state.context = &draw.context;
        state.wrap = draw.pass->MainTextureWrap(draw.context);
    }
}

// --- sprites

struct WorldItem {
    int layerValue = 0;
    int order = 0;
    float distance = 0;
    // An index into Scratch::paths, not a pointer, because that vector may reallocate while items
    // are still being gathered.
    std::size_t path = 0;
    // Exactly one of `sprite` and `canvas` is set in a gathered item; DrawWorldItems tells the two
    // kinds apart by testing `canvas`.
    SpriteRenderer* sprite = nullptr;
    const CanvasDraw* canvas = nullptr;
};

// Rejects a quad when all four corners lie before the near plane or all four beyond the far plane.
// With planes at 0.3 and 1000, corners at depths 0.1 and 0.5 keep the quad, as do corners exactly
// on a plane.
bool DepthVisible(const PixelProjection& projection, const std::array<Vector3, 4>& corners) {
    bool allNear = true, allFar = true;
    for (const Vector3& corner : corners) {
        float depth = projection.Depth(corner);
        allNear = allNear && depth < projection.nearClip;
        allFar = allFar && depth > projection.farClip;
    }
    return !allNear && !allFar;
}

void ProjectQuad(const PixelProjection& projection, const std::array<Vector3, 4>& corners,
                 const std::array<Vector2, 4>& uv, Color color, RasterVertex (&out)[4]) {
    for (std::size_t i = 0; i < 4; ++i) {
        out[i].position = projection.ToPixels(corners[i]);
        out[i].uv = uv[i];
        out[i].color = color;
        // Sprites use their pixel position here, whereas DrawCanvas fills in the position within
        // the canvas.
        out[i].clipPosition = out[i].position;
    }
}

void DrawQuad(Rasterizer& rasterizer, const RasterVertex (&quad)[4], const RasterState& state) {
    rasterizer.DrawQuad(quad[0], quad[1], quad[2], quad[3], state);
}

// Draws nothing for a sprite without a texture or world corners. A null `maskCoverage` means the
// sprite is drawn without masking; otherwise `visibleInside` chooses which side of the coverage
// shows.
void DrawSprite(Rasterizer& rasterizer, SpriteRenderer& renderer, const PixelProjection& projection,
                const std::uint8_t* maskCoverage, bool visibleInside) {
    Sprite* sprite = renderer.sprite().get();
    Texture* texture = sprite ? sprite->texture() : nullptr;
    std::array<Vector3, 4> corners;
    if (!texture || !renderer.GetWorldCorners(corners)) return;
    // A sprite renderer draws its own sprite's texture whatever its block's "_MainTex" says, so a
    // swapped sprite shows at once.
    const ShaderPropertySet& block = renderer.propertyBlock().properties();

    RasterState state;
    state.texture = texture;
    state.maskCoverage = maskCoverage;
    state.visibleInsideMask = visibleInside;
    MaterialDraw material;
    // Held in a local so the material lives through the draw, as the context built from it refers
    // to it by raw pointer.
    std::shared_ptr<Material> shared = renderer.sharedMaterial();
    ApplyMaterial(shared.get(), block.empty() ? nullptr : &block, texture, state, material);

    RasterVertex quad[4];
    ProjectQuad(projection, corners, sprite->uv(), renderer.color(), quad);
    DrawQuad(rasterizer, quad, state);
}

// Writes no colour, just the mask's shape into `coverage`. The caller zeroes the buffer once and
// then calls this for each mask in turn, which is how the union builds up.
void DrawMaskShape(Rasterizer& rasterizer, SpriteMask& mask, const PixelProjection& projection, std::uint8_t* coverage) {
    Sprite* sprite = mask.sprite().get();
    Texture* texture = sprite ? sprite->texture() : nullptr;
    std::array<Vector3, 4> corners;
    if (!texture || !mask.GetWorldCorners(corners)) return;
    RasterState state;
    state.texture = texture;
    state.colorWrite = false;
    state.coverageOut = coverage;
    state.coverageCutoff = mask.alphaCutoff();
    RasterVertex quad[4];
    ProjectQuad(projection, corners, sprite->uv(), Color::white(), quad);
    DrawQuad(rasterizer, quad, state);
}

// Draws the sorted world items; masked sprites see the union of the masks whose range holds them.
void DrawWorldItems(Rasterizer& rasterizer, const RenderTarget& target, const PixelProjection& projection,
                    std::vector<WorldItem>& items, const std::vector<SpriteMask*>& masks, Scratch& scratch) {
    std::vector<std::uint8_t>& coverage = scratch.maskCoverage;
    // `applied` names the masks now in the coverage buffer and starts empty on each call, so
    // coverage left over from an earlier camera is not reused.
    std::vector<SpriteMask*> applied, current;
    bool coverageReady = false;
    for (const WorldItem& item : items) {
        if (item.canvas) {
            CameraRenderer::DrawCanvas(*item.canvas->list, target, projection);
            continue;
        }
        SpriteRenderer& renderer = *item.sprite;
        const SpriteMaskInteraction interaction = renderer.maskInteraction();
        if (interaction == SpriteMaskInteraction::None) {
            DrawSprite(rasterizer, renderer, projection, nullptr, true);
            continue;
        }
        // Masks are picked in the order of `masks`, so two sprites under the same masks get equal
        // vectors and the comparison with `applied` works.
        current.clear();
        for (SpriteMask* mask : masks)
            if (mask->AppliesTo(item.layerValue, item.order)) current.push_back(mask);
        if (current.empty()) {
            // No mask: nothing is inside one.
            if (interaction == SpriteMaskInteraction::VisibleOutsideMask) DrawSprite(rasterizer, renderer, projection, nullptr, true);
            continue;
        }
        // Rebuilding clears and redraws a buffer of the target's full size, so it is skipped while
        // consecutive masked sprites share their masks. Two sprites under mask M cost one build; a
        // third under M and N forces another, and a fourth under M alone one more.
        if (!coverageReady || current != applied) {
            coverage.assign(static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height), 0);
            for (SpriteMask* mask : current) DrawMaskShape(rasterizer, *mask, projection, coverage.data());
            applied = current;
            coverageReady = true;
        }
        DrawSprite(rasterizer, renderer, projection, coverage.data(),
                   interaction == SpriteMaskInteraction::VisibleInsideMask);
    }
}

// Appends what the camera sees to `items` in drawing order and the masks it sees to `masks`. Items
// point into `canvases`, so that vector must stay unchanged until they are drawn.
void GatherWorldItems(const Camera& camera, const PixelProjection& projection, const std::vector<CanvasDraw>& canvases,
                      std::vector<WorldItem>& items, std::vector<SpriteMask*>& masks, Scratch& scratch) {
    const LayerMask culling(camera.cullingMask());
    std::size_t paths = 0;
    // Reuses the path vectors of earlier drawings and adds one only when they run out; returns the
    // index of the path just written.
    auto nextPath = [&](const Transform* transform) {
        if (scratch.paths.size() <= paths) scratch.paths.emplace_back();
        HierarchyPath(transform, scratch.paths[paths]);
        return paths++;
    };
    for (Renderer* renderer : Renderer::all()) {
        if (!IsDrawing(renderer)) continue;
        GameObject* go = renderer->gameObject();
        if (!go || !culling.Contains(go->layer())) continue;
        // Masks are gathered after the layer test, so a mask on a layer the camera culls does not
        // affect its sprites. They are never items themselves and skip the depth test.
        if (auto* mask = dynamic_cast<SpriteMask*>(renderer)) {
            if (mask->sprite()) masks.push_back(mask);
            continue;
        }
        auto* sprite = dynamic_cast<SpriteRenderer*>(renderer);
        std::array<Vector3, 4> corners;
        if (!sprite || !sprite->sprite() || !sprite->GetWorldCorners(corners)) continue;
        if (!DepthVisible(projection, corners)) continue;
        WorldItem item;
        item.layerValue = sprite->sortingLayerValue();
        item.order = sprite->sortingOrder();
        // Sorting uses the depth of the transform's position, not of the quad's corners, so a
        // tilted sprite sorts by its pivot.
        item.distance = projection.Depth(sprite->transform()->position());
        item.path = nextPath(sprite->transform());
        item.sprite = sprite;
        items.push_back(item);
    }
    // Canvases carry no sorting layer, so they take part in the sort as members of the default
    // one.
    const int defaultLayer = SortingLayer::GetLayerValueFromID(SortingLayer::DefaultId);
    for (const CanvasDraw& canvas : canvases) {
        if (!canvas.list) continue;
        // A Camera-space canvas belongs to the one camera it names; World-space canvases are open
        // to every camera whose culling mask holds their layer.
        const bool mine = canvas.space == CanvasDraw::Space::Camera && canvas.camera == &camera;
        if (!mine && canvas.space != CanvasDraw::Space::World) continue;
        if (!culling.Contains(canvas.layer)) continue;
        WorldItem item;
        item.layerValue = defaultLayer;
        item.order = canvas.sortingOrder;
        item.distance = mine ? canvas.planeDistance
                             : (canvas.transform ? projection.Depth(canvas.transform->position()) : 0.0f);
        item.path = nextPath(canvas.transform);
        item.canvas = &canvas;
        items.push_back(item);
    }
    const auto& pathOf = scratch.paths;
    // Compares layer, then order, then distance, then hierarchy. With equal layer and order, an
    // item at distance 12 draws before one at 10, so the nearer covers the farther. If even the
    // paths match, as for a sprite and a canvas on one object, the stable sort keeps gathering
    // order and the canvas lands on top.
    std::stable_sort(items.begin(), items.end(), [&pathOf](const WorldItem& a, const WorldItem& b) {
        if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return pathOf[a.path] < pathOf[b.path];
    });
}

std::vector<IImageEffect*> ImageEffectsOf(const Camera& camera) {
    std::vector<IImageEffect*> effects;
    GameObject* go = camera.gameObject();
    if (!go) return effects;
    for (IImageEffect* effect : go->GetComponents<IImageEffect>()) {
        auto* behaviour = dynamic_cast<Behaviour*>(effect);
        // An effect that is not a Behaviour has no enabled state to test and is always included.
        if (!behaviour || IsDrawing(behaviour)) effects.push_back(effect);
    }
    return effects;
}

// Copies row by row without clipping, so the source and destination areas must both fit their
// textures; RenderCamera passes rectangles already clamped to the target. In a texture 100 wide, a
// region starting at (10, 20) begins at pixel 20 * 100 + 10 = 2010.
void CopyRegion(const Texture& from, const RectInt& fromRect, Texture& to, int toX, int toY) {
    auto source = from.pixelBuffer();
    auto dest = to.pixelBuffer();
    for (int y = 0; y < fromRect.height(); ++y) {
        const Color32* row = source.data() + static_cast<std::size_t>(fromRect.yMin() + y) * from.width() + fromRect.xMin();
        std::copy(row, row + fromRect.width(), dest.data() + static_cast<std::size_t>(toY + y) * to.width() + toX);
    }
}

// Clears as the camera asks and draws what it sees into `into`.
void DrawCameraScene(Camera& camera, RenderTexture& into, bool screenTarget, const Rect& drawRect, const RectInt& drawViewport,
                     const std::vector<CanvasDraw>& canvases, Scratch& scratch) {
    // Differs from `screenTarget` when image effects are in use: the scene then goes into a
    // temporary image although the camera is bound for the screen, and its background must still
    // be opaque.
    const bool toScreen = !camera.targetTexture();
    RenderTarget renderTarget = RenderTarget::Of(into, screenTarget);
    renderTarget.scissor = drawViewport;
    // Sized to the whole target, not the viewport. Old values remain after the resize; DrawCanvas
    // clears the stencil when a canvas first needs it.
    scratch.stencil.resize(static_cast<std::size_t>(renderTarget.width) * static_cast<std::size_t>(renderTarget.height));
    renderTarget.stencil = scratch.stencil.data();
    Rasterizer rasterizer(renderTarget);
    Color32 background(camera.backgroundColor());
    if (toScreen) background.a = 255;
    // Skybox clears as SolidColor (there is no sky); Depth and Nothing keep the colour.
    if (camera.clearFlags() == CameraClearFlags::Skybox || camera.clearFlags() == CameraClearFlags::SolidColor)
        rasterizer.Clear(background);

    // Uses the rectangle passed in, not the camera's own pixel rectangle, since the temporary
    // image for effects has its origin at the viewport's corner.
    const PixelProjection projection = PixelProjection::Of(camera, drawRect);
    std::vector<WorldItem> items;
    std::vector<SpriteMask*> masks;
    GatherWorldItems(camera, projection, canvases, items, masks, scratch);
    DrawWorldItems(rasterizer, renderTarget, projection, items, masks, scratch);
    into.IncrementUpdateCount();
}

void RenderCamera(Camera& camera, const std::vector<CanvasDraw>& canvases, Scratch& scratch) {
    // Has to come before anything is read from the camera, because a callback may change its
    // target, rectangle or flags, or destroy it, hence the check that follows.
    camera.SendPreCull();
    if (!camera.IsAlive()) return;
    // This reference keeps the target alive while effects run, even if one of them gives the
    // camera another texture.
    std::shared_ptr<RenderTexture> targetTexture = camera.targetTexture();
    RenderTexture& target = targetTexture ? *targetTexture : ScreenBuffer::texture();
    const bool toScreen = !targetTexture;
    const Rect pixelRect = camera.pixelRect();
    const RectInt viewport = ViewportPixels(pixelRect, target.width(), target.height());
    // Returning here also avoids asking for temporary textures with no area.
    if (viewport.width() <= 0 || viewport.height() <= 0) return;

    std::vector<IImageEffect*> effects = ImageEffectsOf(camera);
    std::shared_ptr<RenderTexture> image;
    RenderTexture* drawInto = &target;
    Rect drawRect = pixelRect;
    RectInt drawViewport = viewport;
    // The scene would be drawn only to be thrown away by an effect that ignores it.
    const bool drawScene = effects.empty() || effects.front()->ReadsSource();
    if (!effects.empty()) {
        image = RenderTexture::GetTemporary(viewport.width(), viewport.height());
        // Depth and Nothing draw over what is already there, so the existing pixels have to be
        // brought into the temporary image first.
        if (drawScene &&
            (camera.clearFlags() == CameraClearFlags::Depth || camera.clearFlags() == CameraClearFlags::Nothing))
            CopyRegion(target, viewport, *image, 0, 0);
        drawInto = image.get();
        // Moves the rectangle into the image's coordinates while keeping its fraction. A pixel
        // rectangle starting at 50.5 has a viewport starting at 51, so x becomes -0.5 and the
        // scene lands on the same pixels as it would without effects.
        drawRect = Rect(pixelRect.x() - static_cast<float>(viewport.xMin()), pixelRect.y() - static_cast<float>(viewport.yMin()),
                        pixelRect.width(), pixelRect.height());
        drawViewport = RectInt(0, 0, viewport.width(), viewport.height());
    }

    if (drawScene) DrawCameraScene(camera, *drawInto, toScreen && !image, drawRect, drawViewport, canvases, scratch);
    else drawInto->IncrementUpdateCount();

    if (!image) {
        target.IncrementUpdateCount();
        return;
    }
    // When the viewport is the whole target, the last effect can write straight into it; otherwise
    // its result needs a final copy into place.
    const bool wholeTarget = viewport.xMin() == 0 && viewport.yMin() == 0 && viewport.width() == target.width() &&
                             viewport.height() == target.height();
    std::shared_ptr<RenderTexture> source = image;
    // Each effect reads the result of the one before. Two effects over the whole target go image,
    // temporary, target; over part of it they go image, first temporary, second temporary, then a
    // copy into the target.
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const bool last = i + 1 == effects.size();
        std::shared_ptr<RenderTexture> destination;
        if (!last || !wholeTarget) destination = RenderTexture::GetTemporary(viewport.width(), viewport.height());
        RenderTexture& into = destination ? *destination : target;
        // An effect that throws is logged and the chain goes on with whatever its destination
        // holds, so the temporaries are still released.
        try {
            effects[i]->OnRenderImage(*source, into);
        } catch (const std::exception& e) {
            Debug::LogException(e, camera.gameObject());
        }
        RenderTexture::ReleaseTemporary(source);
        // Becomes null when the last effect wrote directly into the target, which is how the code
        // below knows there is nothing to copy.
        source = destination;
    }
    if (source) {
        CopyRegion(*source, RectInt(0, 0, viewport.width(), viewport.height()), target, viewport.xMin(), viewport.yMin());
        RenderTexture::ReleaseTemporary(source);
    }
    if (toScreen) {
        // The screen stays opaque whatever an effect wrote.
        auto pixels = target.pixelBuffer();
        for (int y = viewport.yMin(); y < viewport.yMax(); ++y)
            for (int x = viewport.xMin(); x < viewport.xMax(); ++x)
                pixels[static_cast<std::size_t>(y) * target.width() + x].a = 255;
    }
    target.IncrementUpdateCount();
}

// Draws canvases that need no camera. Those with equal sorting order keep the order in which the
// source gave them.
void RenderOverlayCanvases(const std::vector<CanvasDraw>& canvases, Scratch& scratch) {
    std::vector<const CanvasDraw*> overlays;
    for (const CanvasDraw& canvas : canvases) {
        if (!canvas.list) continue;
        if (canvas.space == CanvasDraw::Space::Overlay || (canvas.space == CanvasDraw::Space::Camera && !canvas.camera))
            overlays.push_back(&canvas);
    }
    if (overlays.empty()) return;
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const CanvasDraw* a, const CanvasDraw* b) { return a->sortingOrder < b->sortingOrder; });
    RenderTexture& screen = ScreenBuffer::texture();
    RenderTarget target = RenderTarget::Of(screen, true);
    scratch.stencil.resize(static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height));
    target.stencil = scratch.stencil.data();
    for (const CanvasDraw* canvas : overlays) CameraRenderer::DrawCanvas(*canvas->list, target, PixelProjection::Overlay());
    screen.IncrementUpdateCount();
}

}  // namespace

// `pixelRect` may be relative to a temporary image. The product applies the camera matrix first
// and the projection second.
PixelProjection PixelProjection::Of(const Camera& camera, const Rect& pixelRect) {
    PixelProjection p;
    p.overlay = false;
    p.worldToCamera = camera.worldToCameraMatrix();
    p.viewProjection = camera.projectionMatrix() * p.worldToCamera;
    p.pixelRect = pixelRect;
    p.nearClip = camera.nearClipPlane();
    p.farClip = camera.farClipPlane();
    return p;
}

Vector2 PixelProjection::ToPixels(Vector3 world) const {
    if (overlay) return {world.x, world.y};
    Vector4 clip = viewProjection * Vector4(world.x, world.y, world.z, 1.0f);
    // Avoids dividing by zero for a point whose w is 0. With a rectangle at x = 100 and 200 wide,
    // a clip x / w of 0.5 gives 100 + 1.5 * 0.5 * 200 = 250.
    float w = clip.w != 0 ? clip.w : 1.0f;
    return {pixelRect.x() + (clip.x / w + 1.0f) * 0.5f * pixelRect.width(),
            pixelRect.y() + (clip.y / w + 1.0f) * 0.5f * pixelRect.height()};
}

float PixelProjection::Depth(Vector3 world) const {
    if (overlay) return 0;
    // Camera space looks down -z, so a point at z = -10 is 10 units in front; points behind the
    // camera come out negative.
    return -worldToCamera.MultiplyPoint3x4(world).z;
}

void CameraRenderer::DrawCanvas(const UIDrawList& list, const RenderTarget& target, const PixelProjection& projection) {
    if (list.commands.empty()) return;
    // Opens its own scope, so a canvas drawn among a camera's sprites uses the next depth's vertex
    // buffer while the target still points at the outer drawing's stencil.
    DrawingScope scope;
    std::vector<RasterVertex>& vertices = scope.scratch().vertices;
    // The vertices are converted once for the whole list; the commands then pick theirs by index.
    vertices.resize(list.vertices.size());
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        const UIDrawVertex& from = list.vertices[i];
        RasterVertex& to = vertices[i];
        to.position = projection.ToPixels(from.position);
        to.uv = from.uv;
        to.color = from.color;
        to.clipPosition = from.canvasPosition;
        to.uv1 = from.uv1;
    }
    Rasterizer rasterizer(target);
    // Until the first Increment command, the stencil is neither cleared nor tested, so canvases
    // without masks skip that cost.
    bool stencilInUse = false;
    for (const UIDrawCommand& command : list.commands) {
        if (command.stencilOp == UIStencilOp::Increment && !stencilInUse) {
            // The stencil starts at 0 for each canvas, once a mask needs it.
            rasterizer.ClearStencil();
            stencilInUse = true;
        }
        RasterState state;
        state.texture = command.texture && command.texture->IsAlive() ? command.texture : nullptr;
        state.colorWrite = command.colorWrite;
        state.hasClipRect = command.hasClipRect;
        state.clipRect = command.clipRect;
        state.clipSoftness = command.clipSoftness;
        if (stencilInUse) {
            state.stencilRef = command.stencilRef;
            switch (command.stencilOp) {
                // Reference 0: a graphic under no mask (or not maskable) draws everywhere.
                case UIStencilOp::Keep:
                    state.stencilMode = command.stencilRef == 0 ? StencilMode::Off : StencilMode::Test;
                    break;
                case UIStencilOp::Increment: state.stencilMode = StencilMode::Increment; break;
                case UIStencilOp::Decrement: state.stencilMode = StencilMode::Decrement; break;
            }
        }
        MaterialDraw material;
        ApplyMaterial(command.material.get(), nullptr, state.texture, state, material);
        const std::size_t first = command.firstIndex;
        // Cuts a command short at the end of the index list: with 10 indices, a command starting
        // at 8 and asking for 6 gets 2. The inner min keeps the unsigned subtraction from
        // wrapping.
        const std::size_t count = std::min<std::size_t>(command.indexCount, list.indices.size() - std::min(first, list.indices.size()));
        rasterizer.DrawTriangles(vertices, std::span<const std::uint32_t>(list.indices.data() + first, count), state);
    }
}

void CameraRenderer::Render(Camera& camera) {
    ENGINE_ASSERT_MAIN_THREAD("CameraRenderer::Render");
    if (!camera.IsAlive()) return;
    State& state = Instance();
    DrawingScope scope;
    // A nested call, for example from a pre-cull callback or an image effect, draws with the list
    // already collected, which the outer drawing is still using.
    if (scope.outermost()) CollectCanvases(state);
    RenderCamera(camera, state.canvases, scope.scratch());
}

void CameraRenderer::RenderFrame() {
    ENGINE_ASSERT_MAIN_THREAD("CameraRenderer::RenderFrame");
    State& state = Instance();
    DrawingScope scope;
    if (scope.outermost()) CollectCanvases(state);
    bool screenDrawn = false;
    for (Camera* camera : Camera::allCameras()) {
        // Caught per camera, so one that fails does not keep the later cameras, the overlays or
        // the end of the frame from being handled.
        try {
            RenderCamera(*camera, state.canvases, scope.scratch());
            screenDrawn = screenDrawn || !camera->targetTexture();
        } catch (const std::exception& e) {
            Debug::LogException(e, camera);
        }
    }
    // Without a camera on the screen it shows black, not the last frame.
    if (!screenDrawn) ScreenBuffer::Clear(Color32(0, 0, 0, 255));
    // Follows the clear to black, so overlays still show when no camera draws to the screen.
    RenderOverlayCanvases(state.canvases, scope.scratch());
    OverlayViews::Draw(ScreenBuffer::texture());
    ScreenBuffer::MarkFramePresented();
    Rasterizer::TrimTextureCache();
}

// The handler is installed once and stays. Passing false never turns per-frame drawing off; it
// just leaves that setting as it is.
void CameraRenderer::Install(bool everyFrame) {
    ENGINE_ASSERT_MAIN_THREAD("CameraRenderer::Install");
    State& state = Instance();
    if (!state.handlerInstalled) {
        Camera::SetRenderHandler([](Camera& camera) { CameraRenderer::Render(camera); });
        state.handlerInstalled = true;
    }
    if (!everyFrame) return;
    state.everyFrame = true;
    // After a shutdown the registration may still be active with the flag off. Setting the flag
    // again is then enough, and registering twice would draw each frame twice.
    if (!state.frame.IsActive())
        state.frame = PlayerLoop::Register(
            FramePhase::Render,
            [] {
                if (Instance().everyFrame) CameraRenderer::RenderFrame();
            },
            RenderOrder, PlayerLoopLifetime::Process);
}

bool CameraRenderer::isDrawingEveryFrame() { return Instance().everyFrame; }

void CameraRenderer::SetCanvasSource(CanvasSource source) { Instance().source = std::move(source); }

}  // namespace Engine
