/*
 * Collects layout requests and carries them out as passes over a tree of rects. Marking climbs
 * from the changed rect through an unbroken chain of enabled groups and queues one rebuilder for
 * the topmost with the canvas update registry. Rebuild then runs the pass, and LayoutComplete
 * removes the rebuilder from the shared map that owns it. A forced rebuild runs the same pass at
 * once, without the queue.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/CachedCast.h"
#include "engine/core/Debug.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {
namespace {

constexpr int rebuilderShutdownOrder = 60;

// Owns the queued rebuilders; the registry is handed a raw pointer, so an entry has to stay here
// until its LayoutComplete.
struct Pending {
    // Queued rebuilders by the instance id of their root.
    std::unordered_map<std::int32_t, std::unique_ptr<LayoutRebuilder>> byRoot;
    PlayerLoopRegistration shutdown = Application::OnShutdown([this] { byRoot.clear(); }, rebuilderShutdownOrder);
};

Pending& PendingRebuilders() {
    static Pending pending;
    return pending;
}

// A component that is no Behaviour cannot be switched off and counts as enabled.
bool IsEnabled(Component* component) {
    auto* behaviour = Detail::CachedCast<Behaviour>(component);
    return !behaviour || behaviour->isActiveAndEnabled();
}

// The kind test rejects most of the work before the component search, so `kind` must cover every
// object that carries Interface; a mismatch would hide enabled components.
template <class Interface>
bool HasEnabled(const RectTransform* rect, Detail::UiKind kind) {
    GameObject* go = rect->gameObject();
    if (!go || !Detail::HasUiKind(*go, kind)) return false;
    const std::size_t count = go->GetComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = go->GetComponentAtIndex(i);
        if (Detail::CachedCast<Interface>(c) && IsEnabled(c)) return true;
    }
    return false;
}

RectTransform* AsRect(Transform* t) { return Detail::CachedCast<RectTransform>(t); }

// The two walks of a layout pass. Components of the objects on the current path sit on one stack
// of scratch buffers, so a pass allocates nothing once warmed up.
class LayoutWalk {
public:
    template <class Action>
    void Calculate(RectTransform* rect, Action action) {
        GameObject* go = rect->gameObject();
        if (!go || !go->activeInHierarchy()) return;
        // This object's slots begin here; those of its ancestors on the path lie below and must
        // stay untouched.
        const std::size_t start = elements_.size();
        bool hasGroup = false;
        const std::size_t count = go->GetComponentCount();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = go->GetComponentAtIndex(i);
            // Even a disabled group keeps the walk going down, as enabled state is tested only for
            // the elements.
            if (!hasGroup && Detail::CachedCast<ILayoutGroup>(c)) hasGroup = true;
            if (auto* element = Detail::CachedCast<ILayoutElement>(c); element && IsEnabled(c)) elements_.push_back({element, c});
        }
        // Objects without layout elements end the walk: deeper controllers are roots of their own.
        if (elements_.size() > start || hasGroup) {
            // Sizes bottom-up: a parent's depend on its children's.
            for (std::size_t i = 0; i < rect->childCount(); ++i)
                if (RectTransform* childRect = AsRect(rect->GetChild(i))) Calculate(childRect, action);
            // Each child's call has cut the stack back to where it began, so only this object's
            // slots remain above start. Slots are reached by index because pushes during the
            // recursion may move the buffer.
            const std::size_t end = elements_.size();
            for (std::size_t i = start; i < end; ++i) Guarded(elements_[i].component, [&] { action(*elements_[i].element); });
        }
        elements_.resize(start);
    }

    template <class Action>
    void Control(RectTransform* rect, Action action) {
        GameObject* go = rect->gameObject();
        if (!go || !go->activeInHierarchy()) return;
        const std::size_t start = controllers_.size();
        const std::size_t count = go->GetComponentCount();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = go->GetComponentAtIndex(i);
            // The self-controller cast is made once here and kept in the slot, as both loops below
            // test it.
            if (auto* controller = Detail::CachedCast<ILayoutController>(c); controller && IsEnabled(c))
                controllers_.push_back({controller, c, dynamic_cast<ILayoutSelfController*>(controller) != nullptr});
        }
        const std::size_t end = controllers_.size();
        // An object without an enabled controller ends this walk, and nothing beneath it is
        // visited.
        if (end > start) {
            // Top-down: self-controllers size this object first, then groups place its children.
            for (std::size_t i = start; i < end; ++i)
                if (controllers_[i].isSelfController)
                    Guarded(controllers_[i].component, [&] { action(*controllers_[i].controller); });
            for (std::size_t i = start; i < end; ++i)
                if (!controllers_[i].isSelfController)
                    Guarded(controllers_[i].component, [&] { action(*controllers_[i].controller); });
            // Children follow last, so their controllers work with the sizes this object's
            // controllers have just set.
            for (std::size_t i = 0; i < rect->childCount(); ++i)
                if (RectTransform* childRect = AsRect(rect->GetChild(i))) Control(childRect, action);
        }
        controllers_.resize(start);
    }

private:
    // An exception is logged against its component and goes no further, so the other components
    // still run and the walk reaches the resize that drops its slots.
    template <class F>
    static void Guarded(Component* context, F f) {
        try {
            f();
        } catch (...) {
            Debug::LogException(std::current_exception(), context);
        }
    }

    struct ElementSlot {
        ILayoutElement* element;
        Component* component;
    };
    struct ControllerSlot {
        ILayoutController* controller;
        Component* component;
        bool isSelfController;
    };
    std::vector<ElementSlot> elements_;
    std::vector<ControllerSlot> controllers_;
};

LayoutWalk& Walk() {
    static LayoutWalk walk;
    return walk;
}

void RebuildNow(RectTransform* root) {
    // A rebuild started from inside another gets buffers of its own.
    static int depth = 0;
    LayoutWalk nested;
    LayoutWalk& walk = depth == 0 ? Walk() : nested;
    ++depth;
    // Lowers the depth even when an exception leaves the pass; otherwise later outermost passes
    // would be taken for nested ones.
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    walk.Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    walk.Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    // Vertical inputs wait until widths are set, so a height that depends on the width, such as
    // that of wrapped text, is computed from the new one.
    walk.Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    walk.Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

}  // namespace

// The id is kept apart from the reference so the map entry can still be found after the root is
// destroyed.
LayoutRebuilder::LayoutRebuilder(RectTransform* root) : root_(root), rootId_(root ? root->GetInstanceID() : 0) {}
LayoutRebuilder::~LayoutRebuilder() = default;

Transform* LayoutRebuilder::transform() const { return root_.Get(); }

bool LayoutRebuilder::IsDestroyed() const { return !root_; }

void LayoutRebuilder::Rebuild(CanvasUpdate executing) {
    if (executing != CanvasUpdate::Layout) return;
    // The root may have been destroyed between marking and this call; then there is nothing to lay
    // out.
    if (RectTransform* root = root_.Get()) RebuildNow(root);
}

// Nothing may touch a member after the erase.
void LayoutRebuilder::LayoutComplete() {
    // Frees this rebuilder.
    PendingRebuilders().byRoot.erase(rootId_);
}

// For a text inside a row group inside a column group, the column becomes the root. A parent
// without an enabled group stops the climb, even if a group sits further up.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || rect->IsDestroyed() || !rect->gameObject()) return;
    RectTransform* layoutRoot = rect;
    for (RectTransform* parent = AsRect(rect->parent()); parent && HasEnabled<ILayoutGroup>(parent, Detail::LayoutGroupKind);
         parent = AsRect(parent->parent()))
        layoutRoot = parent;
    // With no group above and no enabled controller on the rect itself, a pass would have nothing
    // to place, so none is queued.
    if (layoutRoot == rect && !HasEnabled<ILayoutController>(rect, Detail::LayoutControllerKind)) return;

    Pending& pending = PendingRebuilders();
    const std::int32_t id = layoutRoot->GetInstanceID();
    // The rebuilder already queued for this root covers the new request as well.
    if (pending.byRoot.contains(id)) return;
    auto rebuilder = std::make_unique<LayoutRebuilder>(layoutRoot);
    // On refusal the local pointer frees the rebuilder and the map stays without an entry, so a
    // later mark can try again. Moving the pointer into the map leaves the object at the address
    // just registered.
    if (CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(rebuilder.get()))
        pending.byRoot.emplace(id, std::move(rebuilder));
}

// Starts at exactly the given rect, without climbing to an outer group, and leaves a request
// already queued for it in place.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (!layoutRoot || layoutRoot->IsDestroyed()) return;
    CanvasUpdateRegistry::EnterForcedLayout();
    // Ends the forced-layout state on every way out, exceptions included, so enter and leave stay
    // paired.
    struct Leave {
        ~Leave() { CanvasUpdateRegistry::LeaveForcedLayout(); }
    } leave;
    RebuildNow(layoutRoot);
}

}  // namespace Engine
