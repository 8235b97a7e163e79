/*
 * Queues UI elements that need a layout or graphic rebuild and runs both queues from the frame
 * loop. PerformUpdate goes through scalers and root rectangles, layout steps, layout completion,
 * batches, graphic steps and graphic completion, each stage relying on the one before. The shared
 * State is built on first use, and building it is what registers the update with the player loop.
 * Queue keeps elements in a list with an index map beside it, so elements can be added or removed
 * while a step is walking the list.
 */
#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/CachedCast.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {
namespace {

// After the scenes have been torn down (their shutdown runs at 50).
constexpr int registryShutdownOrder = 60;

// The element pointer is raw and does not keep anything alive; it becomes null when the element
// unregisters.
struct Entry {
    ICanvasElement* element = nullptr;
    // Set for elements that are engine objects: a destroyed one is skipped.
    std::weak_ptr<Object> owner;
    bool isObject = false;
    int depth = 0;
};

// index_ maps each queued element to its position in entries_. A removed element leaves a null
// slot instead of being erased, so positions stay valid for a loop in progress; the slots go away
// with Clear.
class Queue {
public:
    bool Add(ICanvasElement* element) {
        if (index_.contains(element)) return false;
        Entry entry;
        entry.element = element;
        if (auto* object = Detail::CachedCast<Object>(element)) {
            entry.owner = object->weak_from_this();
            entry.isObject = true;
        }
        index_.emplace(element, entries_.size());
        entries_.push_back(std::move(entry));
        return true;
    }
    void Remove(ICanvasElement* element) {
        auto it = index_.find(element);
        if (it == index_.end()) return;
        entries_[it->second].element = nullptr;
        index_.erase(it);
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    // Parents first, keeping the registration order among equals.
    void SortByDepth() {
        // Depth counts the parents above the element: 0 for a root or an element without a
        // transform, 2 for a grandchild.
        for (auto& entry : entries_) entry.depth = entry.element ? Depth(entry) : 0;
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
        // Sorting moves the entries, so the positions have to be recorded anew or Remove would
        // blank the wrong one.
        index_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].element) index_.emplace(entries_[i].element, i);
    }
    // Counts the null slots too, as loops by index need; with three added and one removed, size is
    // 3 and liveCount is 2.
    std::size_t size() const { return entries_.size(); }
    std::size_t liveCount() const { return index_.size(); }
    // The element at `i` when it may still run.
    ICanvasElement* Live(std::size_t i) const {
        const Entry& entry = entries_[i];
        if (!entry.element) return nullptr;
        if (entry.isObject) {
            // The weak reference is tried before the element is touched, since the raw pointer may
            // dangle once the owner is gone.
            auto owner = entry.owner.lock();
            if (!owner || owner->IsDestroyed()) return nullptr;
        }
        if (entry.element->IsDestroyed()) return nullptr;
        return entry.element;
    }
    // The element at `i` when it is owed its completion call: every element that is not an
    // engine object (a layout rebuilder frees itself there), and live objects.
    ICanvasElement* Completable(std::size_t i) const {
        const Entry& entry = entries_[i];
        if (!entry.element) return nullptr;
        if (!entry.isObject) return entry.element;
        return Live(i);
    }

private:
    static int Depth(const Entry& entry) {
        Transform* t = entry.element->transform();
        int depth = 0;
        for (; t && t->parent(); t = t->parent()) ++depth;
        return depth;
    }

    std::vector<Entry> entries_;
    std::unordered_map<ICanvasElement*, std::size_t> index_;
};

void RunStep(Queue& queue, CanvasUpdate step) {
    // By index: elements registered meanwhile join this pass.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        // Checked anew for each step, because an earlier rebuild may have destroyed or
        // unregistered this element.
        ICanvasElement* element = queue.Live(i);
        if (!element) continue;
        // An exception is logged and the loop moves on, so one failing element does not hold up
        // the rest.
        try {
            element->Rebuild(step);
        } catch (...) {
            Debug::LogException(std::current_exception(), dynamic_cast<Object*>(element));
        }
    }
}

}  // namespace

struct CanvasUpdateRegistry::State {
    Queue layoutQueue;
    Queue graphicQueue;
    bool performingLayout = false;
    bool performingGraphics = false;
    bool performing = false;
    // A counter and not a flag, so that forced rebuilds can nest: two entered and one left still
    // count as rebuilding. Each EnterForcedLayout needs its LeaveForcedLayout.
    int forcedLayouts = 0;
    PlayerLoopRegistration update;
    PlayerLoopRegistration shutdown;

    State() {
        update = PlayerLoop::Register(FramePhase::Layout, [] { CanvasUpdateRegistry::PerformUpdate(); }, 0,
                                      PlayerLoopLifetime::Process);
        shutdown = Application::OnShutdown(
            [this] {
                layoutQueue.Clear();
                graphicQueue.Clear();
                performingLayout = performingGraphics = performing = false;
                forcedLayouts = 0;
            },
            registryShutdownOrder);
    }
};

CanvasUpdateRegistry::State& CanvasUpdateRegistry::Instance() {
    static State state;
    return state;
}

bool CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(ICanvasElement* element) {
    if (!element) return false;
    return Instance().layoutQueue.Add(element);
}

bool CanvasUpdateRegistry::TryRegisterCanvasElementForGraphicRebuild(ICanvasElement* element) {
    if (!element) return false;
    return Instance().graphicQueue.Add(element);
}

// Works in the middle of a pass as well: the slot turns null and the remaining steps pass over it.
void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(ICanvasElement* element) {
    State& state = Instance();
    state.layoutQueue.Remove(element);
    state.graphicQueue.Remove(element);
}

// Creating the State does the hooking up, so further calls have no effect.
void CanvasUpdateRegistry::Initialize() { Instance(); }

bool CanvasUpdateRegistry::IsRebuildingLayout() {
    State& state = Instance();
    return state.performingLayout || state.forcedLayouts > 0;
}
void CanvasUpdateRegistry::EnterForcedLayout() { ++Instance().forcedLayouts; }
void CanvasUpdateRegistry::LeaveForcedLayout() { --Instance().forcedLayouts; }
bool CanvasUpdateRegistry::IsRebuildingGraphics() { return Instance().performingGraphics; }
std::size_t CanvasUpdateRegistry::LayoutQueueCount() { return Instance().layoutQueue.liveCount(); }
std::size_t CanvasUpdateRegistry::GraphicQueueCount() { return Instance().graphicQueue.liveCount(); }

void CanvasUpdateRegistry::PerformUpdate() {
    State& state = Instance();
    if (state.performing) return;  // asked from inside a rebuild
    state.performing = true;
    // Clears the flags on every way out, including an exception from a completion call. If
    // performing stayed true, every later update would return at once.
    struct Reset {
        State& s;
        ~Reset() { s.performing = s.performingLayout = s.performingGraphics = false; }
    } reset{state};

    // Layout measures against the root rectangles, so they have to be current first.
    Detail::CanvasSystem::UpdateScalersAndRects();
    LayoutGroup::MarkGroupsWithChangedChildren();

    state.performingLayout = true;
    // Sorted once per update: elements that join during the steps are appended in registration
    // order, and one that joins during Layout gets no Prelayout in this pass.
    state.layoutQueue.SortByDepth();
    RunStep(state.layoutQueue, CanvasUpdate::Prelayout);
    RunStep(state.layoutQueue, CanvasUpdate::Layout);
    RunStep(state.layoutQueue, CanvasUpdate::PostLayout);
    // LayoutComplete may free non-object elements (layout rebuilders), so the queue goes first.
    std::vector<ICanvasElement*> completed;
    completed.reserve(state.layoutQueue.size());
    for (std::size_t i = 0; i < state.layoutQueue.size(); ++i)
        if (ICanvasElement* element = state.layoutQueue.Completable(i)) completed.push_back(element);
    // With the queue emptied and the flag down before the completion calls, an element registered
    // from LayoutComplete waits for the next update instead of being wiped by this Clear.
    state.layoutQueue.Clear();
    state.performingLayout = false;
    for (ICanvasElement* element : completed) element->LayoutComplete();

    // Clipping and culling before the meshes, so a graphic scrolled into view is built this frame.
    Detail::CanvasSystem::UpdateBatches();

    state.performingGraphics = true;
    // The graphic queue is not sorted; elements run in the order they were registered, including
    // those added by the layout steps above.
    RunStep(state.graphicQueue, CanvasUpdate::PreRender);
    RunStep(state.graphicQueue, CanvasUpdate::LatePreRender);
    completed.clear();
    for (std::size_t i = 0; i < state.graphicQueue.size(); ++i)
        if (ICanvasElement* element = state.graphicQueue.Completable(i)) completed.push_back(element);
    // Emptied before the completion calls, as with layout, so registrations made there are kept
    // for the next update.
    state.graphicQueue.Clear();
    state.performingGraphics = false;
    for (ICanvasElement* element : completed) element->GraphicUpdateComplete();
}

}  // namespace Engine
