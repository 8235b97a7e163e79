#pragma once

// Internal to engine/scene: the behaviour hooks, the per-frame dispatch, build batches and the
// memory of objects destroyed in the middle of a frame.

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

class Object;
class GameObject;
class Component;
class MonoBehaviour;
class Behaviour;

namespace Detail {

class Lifecycle {
public:
    // A component just attached to an object: wakes it when the object is active in the hierarchy.
    static void Attached(Component* component);
    // The object became active (or inactive) in the hierarchy: per component Awake / OnEnable, or
    // OnDisable.
    static void Activated(Component* component);
    static void Deactivated(Component* component);
    // Behaviour::SetEnabled.
    static void EnabledChanged(Component* component);
    // OnDisable when enabled, then OnDestroy when awake; ends every registration.
    static void Destroying(Component* component);

    static void NotifyFocus(bool hasFocus);
    static void NotifyPause(bool paused);

    // Objects created between BeginBuild and the matching EndBuild wake up at that EndBuild.
    static void BeginBuild();
    static void EndBuild();
    static bool IsBuilding();
    static void AddBuilt(GameObject* gameObject);
    // How many objects the open build batches have made so far; with DestroyBuiltSince, a failed
    // builder's objects are destroyed before they wake.
    static std::size_t BuiltCount();
    static void DestroyBuiltSince(std::size_t mark);

    // Keeps the memory of an object that left its owner until the end of the frame: code up the
    // stack (the hook that destroyed it) may still be running in it.
    static void Bury(std::shared_ptr<Object> object);

    static bool IsActiveAndEnabled(const Behaviour* behaviour);

    // Behaviours in the per-frame Update list, for tests and diagnostics.
    static std::size_t UpdatingCount();

private:
    struct Runtime;
    static Runtime& State();
    static MonoBehaviour* AsMono(Component* component);
    static void Enable(MonoBehaviour* behaviour);
    static void Disable(MonoBehaviour* behaviour);
    static void AddUpdaters(MonoBehaviour* behaviour);
    static void RunUpdate();
    static void RunLateUpdate();
};

// Raw pointers to walk while hooks run, without allocating for small sets. Safe because objects
// leaving their owner during a frame stay in the graveyard until its end (Lifecycle::Bury);
// callers still check that each one is where they expect before using it.
template <class T>
class PointerSnapshot {
public:
    void Add(T* item) {
        if (overflow_.empty() && size_ < InlineCount) {
            inline_[size_++] = item;
            return;
        }
        if (overflow_.empty()) overflow_.assign(inline_, inline_ + size_);
        overflow_.push_back(item);
        ++size_;
    }
    std::size_t size() const { return size_; }
    T* operator[](std::size_t index) const { return overflow_.empty() ? inline_[index] : overflow_[index]; }

private:
    static constexpr std::size_t InlineCount = 16;
    T* inline_[InlineCount];
    std::size_t size_ = 0;
    std::vector<T*> overflow_;
};

// Begin/EndBuild for a scope.
class BuildScope {
public:
    BuildScope() { Lifecycle::BeginBuild(); }
    ~BuildScope() { Lifecycle::EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace Detail
}  // namespace Engine
