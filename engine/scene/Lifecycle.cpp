/*
 * Drives the behaviour hooks from state changes and from the frame phases. Activation, enabling
 * and destruction go through Enable and Disable, which keep the behaviour lists in step with
 * enableCalled_; the frame phases and the focus and pause events walk those lists. A newly enabled
 * behaviour waits in the starting list until RunUpdate calls Start and moves it on to the updating
 * lists. Build batches hold back waking until the outermost EndBuild. One Runtime, made on first
 * use, holds all this state.
 */
#include "engine/scene/Lifecycle.h"

#include <exception>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerLoop.h"
#include "engine/input/AppLifecycle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine::Detail {
namespace {

// Behaviours in a stable order. Each remembers its index in a slot of its own, so removal is a
// constant-time hole; holes close when no run is in progress. Behaviours added during a run wait
// for the next one.
class BehaviourList {
public:
    explicit BehaviourList(int MonoBehaviour::*slot) : slot_(slot) {}

    void Add(MonoBehaviour* b) {
        // A slot of -1 means "not in this list", so a second Add keeps the first place.
        if (b->*slot_ >= 0) return;
        b->*slot_ = static_cast<int>(items_.size());
        items_.push_back(b);
    }
    void Remove(MonoBehaviour* b) {
        int& slot = b->*slot_;
        if (slot < 0) return;
        // Erasing here would shift items that a run in progress has yet to visit and leave their
        // slots pointing at the wrong index.
        items_[static_cast<std::size_t>(slot)] = nullptr;
        slot = -1;
        ++holes_;
    }
    template <class F>
    void Run(F&& f) {
        Compact();
        ++running_;
        // The count is fixed and items are read by index, since a hook may append and make the
        // vector reallocate. With 3 items at the start, one added by a hook gets index 3 and is
        // not visited in this run.
        const std::size_t count = items_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (MonoBehaviour* b = items_[i]) f(b);
        --running_;
        Compact();
    }
    std::size_t Count() const { return items_.size() - holes_; }
    void Clear() {
        for (MonoBehaviour* b : items_)
            if (b) b->*slot_ = -1;
        items_.clear();
        holes_ = 0;
    }

private:
    void Compact() {
        // Runs can nest, so items move only when the outermost one has ended.
        if (running_ > 0 || holes_ == 0) return;
        std::size_t kept = 0;
        // Live items slide down in order: [A, null, C] becomes [A, C], and C's slot changes from 2
        // to 1.
        for (MonoBehaviour* b : items_) {
            if (!b) continue;
            b->*slot_ = static_cast<int>(kept);
            items_[kept++] = b;
        }
        items_.resize(kept);
        holes_ = 0;
    }

    // The slot this list owns in each behaviour. Every list needs a different one, or they would
    // overwrite each other's indexes.
    int MonoBehaviour::*slot_;
    std::vector<MonoBehaviour*> items_;
    std::size_t holes_ = 0;
    int running_ = 0;
};

// Logs whatever the hook throws, so one failing behaviour stops neither the others in the run nor
// the bookkeeping that follows, such as lowering running_ in Run.
template <class F>
void Guarded(const Component* context, F&& hook) {
    try {
        hook();
    } catch (const std::exception& e) {
        Debug::LogException(e, context);
    } catch (...) {
        Debug::LogException(std::current_exception(), context);
    }
}

}  // namespace

MonoBehaviour* Lifecycle::AsMono(Component* c) {
    // The kind tag is set by MonoBehaviour's constructor, which makes the static_cast valid
    // without a dynamic_cast.
    return c && c->kind_ == Component::Kind::MonoBehaviour ? static_cast<MonoBehaviour*>(c) : nullptr;
}

struct Lifecycle::Runtime {
    BehaviourList enabled{&MonoBehaviour::enabledSlot_};
    BehaviourList starting{&MonoBehaviour::startSlot_};
    BehaviourList updating{&MonoBehaviour::updateSlot_};
    BehaviourList lateUpdating{&MonoBehaviour::lateUpdateSlot_};
    std::vector<std::shared_ptr<Object>> graveyard;
    int buildDepth = 0;
    std::vector<std::weak_ptr<Object>> built;
    PlayerLoopRegistration update;
    PlayerLoopRegistration lateUpdate;
    PlayerLoopRegistration endOfFrame;
    PlayerLoopRegistration shutdown;
};

Lifecycle::Runtime& Lifecycle::State() {
    // Never destroyed: objects may outlive static destruction at exit.
    static Runtime* runtime = [] {
        auto* r = new Runtime();
        r->update = PlayerLoop::Register(FramePhase::Update, [] { RunUpdate(); }, 0, PlayerLoopLifetime::Process);
        r->lateUpdate =
            PlayerLoop::Register(FramePhase::LateUpdate, [] { RunLateUpdate(); }, 0, PlayerLoopLifetime::Process);
        // After the deferred destroys (order 1000): nothing of a destroyed object runs any more.
        r->endOfFrame = PlayerLoop::Register(
            FramePhase::EndOfFrame, [r] { auto dead = std::move(r->graveyard); }, 2000, PlayerLoopLifetime::Process);
        // After the scenes' objects are destroyed (order 50).
        r->shutdown = Application::OnShutdown(
            [r] {
                r->buildDepth = 0;
                r->built.clear();
                r->enabled.Clear();
                r->starting.Clear();
                r->updating.Clear();
                r->lateUpdating.Clear();
                // Moving the vector out first means that an object buried by one of these
                // destructors goes into an empty list, not one being destroyed.
                auto dead = std::move(r->graveyard);
            },
            60);
        // The window and input layer report focus and pause there; behaviours hear of it here.
        AppLifecycle::focusObservable().Subscribe([](bool focused) { NotifyFocus(focused); });
        AppLifecycle::pauseObservable().Subscribe([](bool paused) { NotifyPause(paused); });
        return r;
    }();
    return *runtime;
}

void Lifecycle::Attached(Component* component) {
    GameObject* go = component->gameObject_;
    if (go && go->activeInHierarchy_) Activated(component);
}

void Lifecycle::Activated(Component* component) {
    MonoBehaviour* b = AsMono(component);
    if (!b) return;
    if (!b->awoken_) {
        // Set before the call, so an Awake that deactivates and reactivates its own object is not
        // run twice.
        b->awoken_ = true;
        Guarded(b, [b] { b->Awake(); });
    }
    // Everything is read afresh here: Awake may have destroyed, disabled or deactivated the
    // behaviour, or had it enabled already through EnabledChanged.
    GameObject* go = b->gameObject_;
    if (go && go->activeInHierarchy_ && b->enabled_ && !b->enableCalled_ && !b->IsDestroyed()) Enable(b);
}

void Lifecycle::Deactivated(Component* component) {
    MonoBehaviour* b = AsMono(component);
    if (b && b->enableCalled_) Disable(b);
}

void Lifecycle::EnabledChanged(Component* component) {
    MonoBehaviour* b = AsMono(component);
    if (!b || b->IsDestroyed()) return;
    GameObject* go = b->gameObject_;
    if (!go) return;
    // Before Awake nothing is done here; Activated reads enabled_ itself once Awake has run.
    if (b->enabled_ && go->activeInHierarchy_ && b->awoken_ && !b->enableCalled_)
        Enable(b);
    else if (!b->enabled_ && b->enableCalled_)
        Disable(b);
}

void Lifecycle::Destroying(Component* component) {
    MonoBehaviour* b = AsMono(component);
    if (!b) return;
    if (b->enableCalled_) Disable(b);
    if (b->awoken_) Guarded(b, [b] { b->OnDestroy(); });
}

void Lifecycle::Enable(MonoBehaviour* b) {
    Runtime& s = State();
    // The flag and the lists are settled before the hook, so an OnEnable that disables its own
    // behaviour finds something complete for Disable to undo.
    b->enableCalled_ = true;
    s.enabled.Add(b);
    if (!b->started_)
        s.starting.Add(b);
    else
        AddUpdaters(b);
    Guarded(b, [b] { b->OnEnable(); });
}

void Lifecycle::Disable(MonoBehaviour* b) {
    Runtime& s = State();
    b->enableCalled_ = false;
    // Remove ignores lists the behaviour is not in, so it does not matter whether it had started
    // or which updates it has.
    s.enabled.Remove(b);
    s.starting.Remove(b);
    s.updating.Remove(b);
    s.lateUpdating.Remove(b);
    Guarded(b, [b] { b->OnDisable(); });
}

void Lifecycle::AddUpdaters(MonoBehaviour* b) {
    Runtime& s = State();
    if (b->HasOwnUpdate()) s.updating.Add(b);
    if (b->HasOwnLateUpdate()) s.lateUpdating.Add(b);
}

void Lifecycle::RunUpdate() {
    Runtime& s = State();
    s.starting.Run([&s](MonoBehaviour* b) {
        s.starting.Remove(b);
        // Set before Start, so a disable and re-enable inside it leads to the updating lists and
        // not to a second Start.
        b->started_ = true;
        Guarded(b, [b] { b->Start(); });
        // Start may have disabled the behaviour. If it also enabled it again, the behaviour is
        // listed already and Add does nothing.
        if (b->enableCalled_) AddUpdaters(b);
    });
    // Running this after the starts gives a behaviour its first Update in the same frame as its
    // Start.
    s.updating.Run([](MonoBehaviour* b) { Guarded(b, [b] { b->Update(); }); });
}

void Lifecycle::RunLateUpdate() {
    Runtime& s = State();
    s.lateUpdating.Run([](MonoBehaviour* b) { Guarded(b, [b] { b->LateUpdate(); }); });
}

void Lifecycle::NotifyFocus(bool hasFocus) {
    State().enabled.Run([hasFocus](MonoBehaviour* b) { Guarded(b, [b, hasFocus] { b->OnApplicationFocus(hasFocus); }); });
}

void Lifecycle::NotifyPause(bool paused) {
    State().enabled.Run([paused](MonoBehaviour* b) { Guarded(b, [b, paused] { b->OnApplicationPause(paused); }); });
}

void Lifecycle::BeginBuild() { ++State().buildDepth; }

void Lifecycle::EndBuild() {
    Runtime& s = State();
    // An inner EndBuild only lowers the depth: going from 2 to 1 returns here, going from 1 to 0
    // wakes the batch. A call without a BeginBuild is ignored.
    if (s.buildDepth == 0 || --s.buildDepth > 0) return;
    // Strong references keep the batch alive while its hooks run; objects already freed drop out.
    std::vector<std::shared_ptr<GameObject>> woken;
    woken.reserve(s.built.size());
    for (auto& weak : s.built)
        if (auto object = weak.lock()) woken.push_back(std::static_pointer_cast<GameObject>(object));
    // Emptied before any hook runs, so a batch opened by a hook starts with a list of its own.
    s.built.clear();
    // Cleared for the whole batch first, so a hook of an early object finds no later one still
    // marked as waiting.
    for (auto& go : woken) go->awaitingBuild_ = false;
    // Creation order is parent before child, so each subtree wakes from its top.
    for (auto& go : woken)
        if (!go->IsDestroyed()) go->RefreshActive();
}

bool Lifecycle::IsBuilding() { return State().buildDepth > 0; }

void Lifecycle::AddBuilt(GameObject* gameObject) { State().built.push_back(gameObject->weak_from_this()); }

std::size_t Lifecycle::BuiltCount() { return State().built.size(); }

void Lifecycle::DestroyBuiltSince(std::size_t mark) {
    Runtime& s = State();
    if (mark >= s.built.size()) return;
    // With mark 3 and 5 entries, entries 3 and 4 are taken. They leave the list before anything is
    // destroyed, so hooks that change the list do not disturb the loop.
    std::vector<std::weak_ptr<Object>> made(s.built.begin() + static_cast<std::ptrdiff_t>(mark), s.built.end());
    s.built.resize(mark);
    // Parents come before their children: destroying a parent takes its children with it.
    for (auto& weak : made)
        if (auto object = weak.lock()) Object::DestroyImmediate(object.get());
}

void Lifecycle::Bury(std::shared_ptr<Object> object) {
    if (object) State().graveyard.push_back(std::move(object));
}

bool Lifecycle::IsActiveAndEnabled(const Behaviour* behaviour) {
    // For these the answer follows the hooks: already true inside OnEnable and already false
    // inside OnDisable.
    if (behaviour->kind_ == Component::Kind::MonoBehaviour)
        return static_cast<const MonoBehaviour*>(behaviour)->enableCalled_;
    GameObject* go = behaviour->gameObject_;
    return behaviour->enabled_ && go && go->activeInHierarchy_;
}

std::size_t Lifecycle::UpdatingCount() { return State().updating.Count(); }

}  // namespace Engine::Detail
