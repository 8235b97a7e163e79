/*
 * Turns the enabled canvases into lists of graphics ready to draw. UpdateBatches picks the
 * canvases that draw for themselves, sorts them and sends a Walker depth first down the transforms
 * of each one. Alpha, clip and stencil level travel down by value, while entries and clip
 * rectangles collect in that canvas's batch. One State holds the registered canvases and scalers,
 * the draw order, the component cache and a generation counter; MarkBatchesDirty raises the
 * counter and EnsureBatches compares it to decide on a rebuild. Scalers and root rectangles are
 * updated separately, and should come first because the walk reads rectangles and matrices.
 */
#include "engine/ui/CanvasSystem.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/CachedCast.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine::Detail {
namespace {

constexpr int shutdownOrder = 60;
// The highest level that fits the 8-bit stencilRef of a BatchEntry.
constexpr int maxStencilDepth = 255;

// The walk's state on the way down one drawing canvas.
struct WalkState {
    float alpha = 1;
    // Index into the clips of the batch being built, -1 while no clipper applies.
    int clip = -1;
    // How many masks enclose the current object within this canvas.
    int stencil = 0;
};

Rect Intersect(const Rect& a, const Rect& b) {
    float xMin = Mathf::Max(a.xMin(), b.xMin());
    float yMin = Mathf::Max(a.yMin(), b.yMin());
    float xMax = Mathf::Min(a.xMax(), b.xMax());
    float yMax = Mathf::Min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(xMin, yMin, Mathf::Max(xMin, xMax), Mathf::Max(yMin, yMax));
}

// What the walk looks for among an object's components, by type.
enum class NodePart : std::uint8_t { Other, Canvas, Group, Clipper, Mask, Graphic, MaskableGraphic };

// One object's components with their parts, in component order, found by type once and kept while
// the object holds the same components (by instance id: a new component never takes an old id).
struct NodeParts {
    // The cache is keyed by address, which a new object may reuse; comparing the instance id
    // exposes such a stale entry.
    std::int32_t objectId = 0;
    // Number of the last walk that reached the object; NextWalk drops entries that lag behind.
    std::uint32_t lastWalk = 0;
    std::vector<std::int32_t> componentIds;
    std::vector<std::pair<Component*, NodePart>> parts;
};

// Objects leave the cache while inactive (a pooled list cell): their parts are found again each
// time they come back, so the casts are remembered per type.
NodePart PartOf(Component* c) {
    // The first match wins, so a derived type must be tested before its base: a MaskableGraphic is
    // also a Graphic and would lose its maskable flag if Graphic came first.
    if (Detail::CachedCast<Canvas>(c)) return NodePart::Canvas;
    if (Detail::CachedCast<CanvasGroup>(c)) return NodePart::Group;
    if (Detail::CachedCast<RectMask2D>(c)) return NodePart::Clipper;
    if (Detail::CachedCast<Mask>(c)) return NodePart::Mask;
    if (Detail::CachedCast<MaskableGraphic>(c)) return NodePart::MaskableGraphic;
    if (Detail::CachedCast<Graphic>(c)) return NodePart::Graphic;
    return NodePart::Other;
}

// The parts of every object canvases walk, kept from walk to walk.
class NodePartCache {
public:
    const NodeParts& Of(GameObject& go) {
        NodeParts& entry = entries_[&go];
        entry.lastWalk = walk_;
        const std::size_t count = go.GetComponentCount();
        // A hit needs the same object, the same number of components and the same ids in the same
        // order. Adding, removing or replacing a component therefore rebuilds the entry.
        bool same = entry.objectId == go.GetInstanceID() && entry.componentIds.size() == count;
        for (std::size_t i = 0; same && i < count; ++i)
            same = go.GetComponentAtIndex(i)->GetInstanceID() == entry.componentIds[i];
        if (same) return entry;
        entry.objectId = go.GetInstanceID();
        entry.componentIds.clear();
        entry.parts.clear();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = go.GetComponentAtIndex(i);
            entry.componentIds.push_back(c->GetInstanceID());
            entry.parts.emplace_back(c, PartOf(c));
        }
        return entry;
    }

    // Called once per batch update: objects no walk reached since the last one are forgotten.
    void NextWalk() {
        // Needs to run after the last canvas of an update, since all canvases of one update share
        // a walk number. Run between two canvases, it would forget objects that the second has yet
        // to reach.
        std::erase_if(entries_, [this](const auto& entry) { return entry.second.lastWalk != walk_; });
        ++walk_;
    }

    void Clear() { entries_.clear(); }

private:
    std::unordered_map<const GameObject*, NodeParts> entries_;
    std::uint32_t walk_ = 1;
};

class Walker {
public:
    // The matrix is taken once per walk, so clip rectangles and graphic bounds all end up in the
    // local space of the drawing canvas and can be compared directly.
    Walker(Canvas& canvas, CanvasBatch& batch, NodePartCache& parts) : canvas_(canvas), batch_(batch), parts_(parts) {
        worldToCanvas_ = canvas.transform()->worldToLocalMatrix();
    }

    void Run() {
        batch_.entries.clear();
        batch_.clips.clear();
        WalkState state;
        Transform* parent = canvas_.transform()->parent();
        // The walk starts at the canvas itself, so groups above it have to be accounted for here.
        // Clip and stencil start fresh: masks above a canvas with its own sorting do not reach
        // into it.
        state.alpha = parent ? CanvasGroup::GetInheritedAlpha(parent->gameObject()) : 1.0f;
        Visit(canvas_.transform(), state, true);
    }

private:
    // The state is passed by value, so what an object changes holds for itself and its descendants
    // but not for its siblings. Depth and batch are members and run on through the whole canvas.
    // Components are all read before the graphic is queued, so a group or clipper also affects a
    // graphic that precedes it on the same object.
    void Visit(Transform* t, WalkState state, bool isRoot) {
        GameObject* go = t->gameObject();
        if (!go || !go->activeInHierarchy()) return;
        Graphic* graphic = nullptr;
        bool graphicMaskable = false;
        Mask* mask = nullptr;
        for (const auto& [c, part] : parts_.Of(*go).parts) {
            switch (part) {
                case NodePart::Canvas: {
                    // A nested canvas that sorts on its own is walked as its own drawing canvas.
                    auto* nested = static_cast<Canvas*>(c);
                    // The root is exempt, or a canvas with its own sorting would end its own walk
                    // here. For a nested one the whole subtree is left out, to be drawn once by
                    // its own Walker.
                    if (!isRoot && nested->isActiveAndEnabled() && nested->overrideSorting()) return;
                    break;
                }
                case NodePart::Group: {
                    auto* group = static_cast<CanvasGroup*>(c);
                    // With 0.5 inherited, a group of 0.5 gives 0.25, or 0.5 when it ignores its
                    // parent groups.
                    if (group->isActiveAndEnabled())
                        state.alpha = group->ignoreParentGroups() ? group->alpha() : state.alpha * group->alpha();
                    break;
                }
                case NodePart::Clipper: {
                    auto* clipper = static_cast<RectMask2D*>(c);
                    if (clipper->isActiveAndEnabled()) PushClip(*clipper, state);
                    break;
                }
                case NodePart::Mask: {
                    auto* m = static_cast<Mask*>(c);
                    if (m->MaskEnabled()) mask = m;
                    break;
                }
                case NodePart::MaskableGraphic:
                case NodePart::Graphic: {
                    auto* g = static_cast<Graphic*>(c);
                    // Only the first enabled graphic of an object is drawn.
                    if (!graphic && g->isActiveAndEnabled()) {
                        graphic = g;
                        graphicMaskable =
                            part == NodePart::MaskableGraphic && static_cast<MaskableGraphic*>(g)->maskable();
                    }
                    break;
                }
                case NodePart::Other: break;
            }
        }

        bool pushed = false;
        std::size_t pushIndex = 0;
        if (graphic) {
            const bool maskable = graphicMaskable;
            BatchEntry entry;
            entry.graphic = graphic;
            entry.alpha = state.alpha;
            // A graphic that is not maskable ignores the clips and masks around it, and so is
            // never culled by them.
            entry.clip = maskable ? state.clip : -1;
            entry.stencilRef = static_cast<std::uint8_t>(maskable ? state.stencil : 0);
            CanvasRenderer* renderer = graphic->canvasRenderer();
            bool culled = entry.clip >= 0 && IsOutsideClip(*graphic, batch_.clips[entry.clip].rect);
            ApplyClip(*graphic, entry.clip);
            // A mask writes its shape only through its own graphic. This branch comes before the
            // culling test because the children are drawn against the raised level even when the
            // mask's graphic lies outside the clip. At level 255 the graphic falls through to the
            // ordinary branches and the level stays put.
            if (mask && graphic == mask->graphic() && state.stencil < maxStencilDepth) {
                entry.stencilOp = UIStencilOp::Increment;
                // The level outside this mask, which the graphic's maskable flag does not change.
                // An outermost mask is written with 0 and its maskable children use 1; a mask
                // among those is written with 1 and its children use 2.
                entry.stencilRef = static_cast<std::uint8_t>(state.stencil);
                entry.colorWrite = mask->showMaskGraphic();
                SetCull(*graphic, false);
                renderer->SetAbsoluteDepth(depth_++);
                pushIndex = batch_.entries.size();
                batch_.entries.push_back(entry);
                state.stencil += 1;
                pushed = true;
            } else if (culled) {
                SetCull(*graphic, true);
                // Culled graphics use up no depth: of three graphics with the second culled, the
                // depths are 0, -1 and 1. The children are still visited, as they may lie inside
                // the clip.
                renderer->SetAbsoluteDepth(-1);
            } else {
                SetCull(*graphic, false);
                renderer->SetAbsoluteDepth(depth_++);
                batch_.entries.push_back(entry);
            }
        }

        for (Transform* child : t->children()) Visit(child, state, false);

        // The mask's shape is drawn a second time after all descendants, lowering the stencil
        // again so later siblings find the level they expect. The entry is looked up by index
        // because the children may have made the vector reallocate.
        if (pushed) {
            BatchEntry pop = batch_.entries[pushIndex];
            pop.stencilOp = UIStencilOp::Decrement;
            pop.colorWrite = false;
            batch_.entries.push_back(pop);
        }
    }

    // Adds the clipper's rectangle to the batch and points the state at it. Padding moves the
    // edges inward: an x range of 0..100 with padding x 10 and z 20 becomes 10..80.
    void PushClip(RectMask2D& clipper, WalkState& state) {
        RectTransform* rect = clipper.rectTransform();
        Matrix4x4 toCanvas = worldToCanvas_ * rect->localToWorldMatrix();
        Vector4 padding = clipper.padding();
        Rect local = rect->rect();
        Rect inner = Rect::MinMaxRect(local.xMin() + padding.x, local.yMin() + padding.y, local.xMax() - padding.z,
                                      local.yMax() - padding.w);
        Rect clip = RectTransformUtility::TransformedBounds(inner, toCanvas);
        if (clip.width() < 0 || clip.height() < 0) clip = Rect(clip.x(), clip.y(), 0, 0);
        // The inherited rectangle is already cut by its own ancestors, so each entry needs just
        // one index. An inherited 0..100 and an own 50..150 leave 50..100.
        if (state.clip >= 0) clip = Intersect(batch_.clips[state.clip].rect, clip);
        Vector2Int softness = clipper.softness();
        batch_.clips.push_back({clip, Vector2(static_cast<float>(softness.x), static_cast<float>(softness.y))});
        state.clip = static_cast<int>(batch_.clips.size()) - 1;
    }

    bool IsOutsideClip(Graphic& graphic, const Rect& clip) const {
        RectTransform* rect = graphic.rectTransform();
        Rect own = RectTransformUtility::TransformedBounds(rect->rect(), worldToCanvas_ * rect->localToWorldMatrix());
        // An empty clip shows nothing, so everything under it counts as outside.
        if (clip.width() <= 0 || clip.height() <= 0) return true;
        return !clip.Overlaps(own, true);
    }

    void ApplyClip(Graphic& graphic, int clip) {
        CanvasRenderer* renderer = graphic.canvasRenderer();
        if (clip < 0) {
            renderer->DisableRectClipping();
            renderer->SetClippingSoftness(Vector2::zero());
            return;
        }
        renderer->EnableRectClipping(batch_.clips[clip].rect);
        renderer->SetClippingSoftness(batch_.clips[clip].softness);
    }

    static void SetCull(Graphic& graphic, bool cull) {
        CanvasRenderer* renderer = graphic.canvasRenderer();
        // Leaves the renderer alone when nothing changes, so the dirty check below runs just for
        // graphics coming back into view.
        if (renderer->cull() == cull) return;
        renderer->SetCull(cull);
        // Rebuilds skipped while culled are owed now.
        if (!cull && (graphic.verticesDirty() || graphic.materialDirty())) graphic.SetVerticesDirty();
    }

    Canvas& canvas_;
    CanvasBatch& batch_;
    NodePartCache& parts_;
    Matrix4x4 worldToCanvas_;
    int depth_ = 0;
};

// Sibling indices from the root down, to order canvases of equal sorting order.
void HierarchyPath(const Transform* t, std::vector<int>& path) {
    path.clear();
    for (; t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
}

}  // namespace

struct CanvasSystem::State {
    std::vector<Canvas*> canvases;
    std::vector<CanvasScaler*> scalers;
    std::vector<Canvas*> drawOrder;
    // Starts ahead of builtGeneration, so the first EnsureBatches builds.
    std::uint64_t generation = 1;
    std::uint64_t builtGeneration = 0;
    int builtFrame = -1;
    bool updating = false;
    NodePartCache parts;
    PlayerLoopRegistration shutdown;

    State() {
        shutdown = Application::OnShutdown(
            [this] {
                canvases.clear();
                scalers.clear();
                drawOrder.clear();
                parts.Clear();
                builtGeneration = 0;
                builtFrame = -1;
                ++generation;
            },
            shutdownOrder);
    }
};

CanvasSystem::State& CanvasSystem::Instance() {
    static State state;
    return state;
}

void CanvasSystem::AddCanvas(Canvas* canvas) {
    CanvasUpdateRegistry::Initialize();
    State& s = Instance();
    // Adding a canvas twice keeps a single entry.
    if (std::find(s.canvases.begin(), s.canvases.end(), canvas) == s.canvases.end()) s.canvases.push_back(canvas);
    MarkBatchesDirty();
}

void CanvasSystem::RemoveCanvas(Canvas* canvas) {
    State& s = Instance();
    std::erase(s.canvases, canvas);
    // Taken out of the draw order at once, so DrawOrder does not hand out the removed canvas
    // before the next rebuild.
    std::erase(s.drawOrder, canvas);
    MarkBatchesDirty();
}

void CanvasSystem::AddScaler(CanvasScaler* scaler) {
    State& s = Instance();
    if (std::find(s.scalers.begin(), s.scalers.end(), scaler) == s.scalers.end()) s.scalers.push_back(scaler);
}

void CanvasSystem::RemoveScaler(CanvasScaler* scaler) { std::erase(Instance().scalers, scaler); }

void CanvasSystem::MarkBatchesDirty() { ++Instance().generation; }

const std::vector<Canvas*>& CanvasSystem::Canvases() { return Instance().canvases; }

const std::vector<Canvas*>& CanvasSystem::DrawOrder() { return Instance().drawOrder; }

void CanvasSystem::UpdateScalersAndRects() {
    State& s = Instance();
    // Copies: handlers may enable or disable canvases.
    std::vector<ObjectRef<CanvasScaler>> scalers(s.scalers.begin(), s.scalers.end());
    for (auto& ref : scalers)
        if (CanvasScaler* scaler = ref.Get(); scaler && scaler->isActiveAndEnabled()) scaler->Handle();
    // Copied after the scalers have run, so canvases enabled by a handler get their rectangle in
    // the same call.
    std::vector<ObjectRef<Canvas>> canvases(s.canvases.begin(), s.canvases.end());
    for (auto& ref : canvases)
        if (Canvas* canvas = ref.Get(); canvas && canvas->isActiveAndEnabled()) canvas->UpdateRootRect();
}

void CanvasSystem::UpdateBatches() {
    State& s = Instance();
    if (s.updating) return;
    s.updating = true;
    // Recorded before the walk, so a change marked during it is not lost: built at 7 and raised to
    // 8 meanwhile, the numbers differ and the next EnsureBatches builds again.
    s.builtGeneration = s.generation;
    s.builtFrame = Time::frameCount();

    for (Canvas* canvas : s.drawOrder) canvas->renderOrder_ = -1;
    s.drawOrder.clear();
    for (Canvas* canvas : s.canvases) {
        canvas->renderOrder_ = -1;
        // A canvas that draws into another one is not listed and keeps renderOrder_ at -1.
        if (canvas->isActiveAndEnabled() && canvas->drawingCanvas() == canvas) s.drawOrder.push_back(canvas);
    }
    struct Keyed {
        Canvas* canvas;
        int order;
        std::vector<int> path;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(s.drawOrder.size());
    for (Canvas* canvas : s.drawOrder) {
        Keyed k{canvas, canvas->sortingOrder(), {}};
        HierarchyPath(canvas->transform(), k.path);
        keyed.push_back(std::move(k));
    }
    // Sorting order decides first, then the place in the hierarchy.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.path < b.path;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        s.drawOrder[i] = keyed[i].canvas;
        s.drawOrder[i]->renderOrder_ = static_cast<int>(i);
    }
    for (Canvas* canvas : s.drawOrder) {
        // The batch is made on the first walk and then reused; Run empties it each time.
        if (!canvas->batch_) canvas->batch_ = std::make_unique<CanvasBatch>();
        Walker(*canvas, *canvas->batch_, s.parts).Run();
    }
    s.parts.NextWalk();
    s.updating = false;
}

void CanvasSystem::EnsureBatches() {
    State& s = Instance();
    // The frame check catches changes that nobody marked: they show up with the first call in the
    // next frame at the latest.
    if (s.builtGeneration != s.generation || s.builtFrame != Time::frameCount()) UpdateBatches();
}

}  // namespace Engine::Detail
