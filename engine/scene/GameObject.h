#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace Engine {

class Transform;

namespace Detail {

// A borrowed callable for component searches: returns true to stop. Never stored.
class ComponentVisitor {
public:
    template <class F>
    ComponentVisitor(F& f)
        : context_(&f), call_([](void* context, Component* c) { return (*static_cast<F*>(context))(c); }) {}
    bool operator()(Component* c) const { return call_(context_, c); }

private:
    void* context_;
    bool (*call_)(void*, Component*);
};

// "RectTransform" for Engine::RectTransform: type names for messages.
std::string TypeName(const std::type_info& type);

}  // namespace Detail

// An object in a scene: a transform, a set of components, a name, a layer and a tag. Roots are
// owned by their scene, children by their parent transform; others reach GameObjects through
// ObjectRef handles.
//
// Lifecycle hooks of MonoBehaviours (see MonoBehaviour.h) follow the GameObject's activity:
//  - AddComponent on an object active in the hierarchy calls Awake, then OnEnable (when enabled).
//    On an inactive object Awake waits until the object first becomes active in the hierarchy.
//  - Activation (SetActive, reparenting) walks the hierarchy parent first, depth first in sibling
//    order; per component Awake (once) then OnEnable. Deactivation walks the same order calling
//    OnDisable.
//  - Destroy (at the end of the frame) or DestroyImmediate of a GameObject first deactivates the
//    whole subtree (OnDisable, parent first), then destroys it parent first: the object's
//    components (OnDestroy for those whose Awake ran, the transform last) and then each child's
//    subtree in sibling order.
//  - An exception from a hook is logged with the component as context; the rest go on.
//  - Objects built by a template or a scene builder wake up together when the builder returns,
//    so a builder can set fields before Awake runs, as for loaded assets.
class GameObject final : public Object {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // Use Create.
    GameObject(Passkey, std::string name);
    ~GameObject() override;

    // A new active root in the active scene (the scene being built, inside a scene builder).
    static GameObject* Create(std::string name = "New Game Object");
    // A new active child at the end of `parent`'s children, at its local origin; a null parent
    // makes a root.
    static GameObject* Create(std::string name, Transform* parent);
    // The same with a RectTransform instead of a Transform, for UI.
    static GameObject* CreateUI(std::string name = "New Game Object", Transform* parent = nullptr);
    // The first object active in the hierarchy with that name in the loaded scenes, or null. A
    // name with '/' is a path from a root ("Canvas/Dialog/Title"; a leading '/' is allowed).
    static GameObject* Find(std::string_view name);

    // Null once destroyed.
    Transform* transform() const { return transform_; }
    Scene scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    // 0..31; see LayerMask for names.
    int layer() const { return layer_; }
    // ArgumentOutOfRangeException outside 0..31.
    void SetLayer(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Adds a component (after any RequiredComponents it lacks) and returns it. Adding a transform
    // type (RectTransform) replaces the current transform, keeping parent, children and sibling
    // index; adding one the object already has logs an error and returns null. Throws
    // NullReferenceException on a destroyed object.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    // Searches match the type or any type derived from it (base classes, interfaces).
    // The first component of this object of type T, in the order they were added.
    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& component) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Appends to `results` (which it clears first), to reuse a buffer.
    template <class T>
    void GetComponents(std::vector<T*>& results) const;
    // This object first, then its descendants depth first in sibling order; objects inactive in the
    // hierarchy are skipped unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(bool includeInactive, std::vector<T*>& results) const;
    // This object first, then its ancestors up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInParent(bool includeInactive, std::vector<T*>& results) const;

    std::size_t GetComponentCount() const { return components_.size(); }
    // A summary of this object's component kinds that hot walks up the hierarchy keep, so they
    // can pass objects without the kind they look for (see Detail::UiKindsOf). It goes back to
    // KindsUnknown whenever a component is added or removed.
    static constexpr std::uint32_t KindsUnknown = 0xffffffffu;
    std::uint32_t& componentKindCache() const { return componentKinds_; }
    // IndexOutOfRangeException outside 0..count-1. The transform is component 0.
    Component* GetComponentAtIndex(std::size_t index) const;

protected:
    void OnDestroyObject() override;

private:
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend class Detail::Lifecycle;

    static GameObject* CreateWith(std::string name, Transform* parent, bool rectTransform);
    void ThrowIfDestroyed() const;
    void LogDuplicateTransform(const std::type_info& type) const;
    void AttachComponent(std::shared_ptr<Component> component);
    void ReplaceTransform(std::shared_ptr<Transform> replacement);
    void RemoveComponent(Component* component);
    template <class... Required>
    void AddRequiredComponents(std::tuple<Required...>*) {
        (AddRequiredComponent<Required>(), ...);
    }
    template <class R>
    void AddRequiredComponent() {
        if (!GetComponent<R>()) AddComponent<R>();
    }

    // Searches without allocating: the visitor returns true to stop.
    void VisitInChildren(bool includeInactive, Detail::ComponentVisitor visit) const;
    void VisitInParent(bool includeInactive, Detail::ComponentVisitor visit) const;
    using Walk = void (GameObject::*)(bool, Detail::ComponentVisitor) const;
    template <class T>
    T* FindFirst(Walk walk, bool includeInactive) const;
    template <class T>
    void CollectAll(Walk walk, bool includeInactive, std::vector<T*>& results) const;
    bool VisitSubtree(bool includeInactive, Detail::ComponentVisitor& visit) const;

    // Brings activeInHierarchy in line with activeSelf and the parent's state, running hooks.
    void RefreshActive();
    void ApplyActive(bool parentActive);

    Transform* transform_ = nullptr;  // components_[0]
    std::vector<std::shared_ptr<Component>> components_;
    mutable std::uint32_t componentKinds_ = KindsUnknown;
    std::string tag_ = "Untagged";
    int sceneHandle_ = 0;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    // Built inside a template or scene builder that has not returned yet: wakes up at its end.
    bool awaitingBuild_ = false;
    // Inside its destroy: hooks may no longer activate it.
    bool dying_ = false;
    // Components are being destroyed as part of the GameObject's destroy.
    bool tearingDown_ = false;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    ThrowIfDestroyed();
    if constexpr (requires { typename T::RequiredComponents; })
        AddRequiredComponents(static_cast<typename T::RequiredComponents*>(nullptr));
    if constexpr (std::is_base_of_v<Transform, T>) {
        if (dynamic_cast<T*>(transform_)) {
            LogDuplicateTransform(typeid(T));
            return nullptr;
        }
        auto replacement = std::make_shared<T>(std::forward<Args>(args)...);
        T* added = replacement.get();
        ReplaceTransform(std::move(replacement));
        return added;
    } else {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* added = component.get();
        AttachComponent(std::move(component));
        return added;
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* match = dynamic_cast<T*>(c.get())) return match;
    return nullptr;
}

template <class T>
bool GameObject::TryGetComponent(T*& component) const {
    component = GetComponent<T>();
    return component != nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& results) const {
    results.clear();
    for (const auto& c : components_)
        if (auto* match = dynamic_cast<T*>(c.get())) results.push_back(match);
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> results;
    GetComponents(results);
    return results;
}

template <class T>
T* GameObject::FindFirst(Walk walk, bool includeInactive) const {
    T* found = nullptr;
    auto visit = [&found](Component* c) { return (found = dynamic_cast<T*>(c)) != nullptr; };
    (this->*walk)(includeInactive, visit);
    return found;
}

template <class T>
void GameObject::CollectAll(Walk walk, bool includeInactive, std::vector<T*>& results) const {
    results.clear();
    auto visit = [&results](Component* c) {
        if (auto* match = dynamic_cast<T*>(c)) results.push_back(match);
        return false;
    };
    (this->*walk)(includeInactive, visit);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FindFirst<T>(&GameObject::VisitInChildren, includeInactive);
}

template <class T>
void GameObject::GetComponentsInChildren(bool includeInactive, std::vector<T*>& results) const {
    CollectAll(&GameObject::VisitInChildren, includeInactive, results);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> results;
    GetComponentsInChildren(includeInactive, results);
    return results;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    return FindFirst<T>(&GameObject::VisitInParent, includeInactive);
}

template <class T>
void GameObject::GetComponentsInParent(bool includeInactive, std::vector<T*>& results) const {
    CollectAll(&GameObject::VisitInParent, includeInactive, results);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> results;
    GetComponentsInParent(includeInactive, results);
    return results;
}

// Component forwards its searches to its GameObject; a destroyed component finds nothing.

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <class T>
bool Component::TryGetComponent(T*& component) const {
    component = GetComponent<T>();
    return component != nullptr;
}

template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}

template <class T>
void Component::GetComponents(std::vector<T*>& results) const {
    if (gameObject_)
        gameObject_->GetComponents(results);
    else
        results.clear();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

template <class T>
void Component::GetComponentsInChildren(bool includeInactive, std::vector<T*>& results) const {
    if (gameObject_)
        gameObject_->GetComponentsInChildren(includeInactive, results);
    else
        results.clear();
}

template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}

template <class T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInParent<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace Engine

#include "engine/scene/Transform.h"
