/*
 * Creates, searches, activates and destroys the objects of a scene tree. Ownership runs downward:
 * a scene's root list or a parent transform's child list holds each object, the object holds its
 * components, and the links back up are raw pointers. Creation links an object into its owner
 * before working out its activity, and ApplyActive carries activity changes down the tree, handing
 * each MonoBehaviour to Lifecycle. Hooks can rearrange the tree, so the activation and destruction
 * walks use copies and recheck who owns an entry before touching it.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"

namespace Engine {

namespace Detail {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates its result with malloc, so it is freed here once copied into the
    // string; on failure it is null, which free accepts.
    std::free(demangled);
    if (name.rfind("Engine::", 0) == 0) name.erase(0, 8);
    return name;
}

}  // namespace Detail

GameObject::GameObject(Passkey, std::string name) : Object(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) { return CreateWith(std::move(name), nullptr, false); }

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateWith(std::move(name), parent, false);
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
    return CreateWith(std::move(name), parent, true);
}

GameObject* GameObject::CreateWith(std::string name, Transform* parent, bool rectTransform) {
    ENGINE_ASSERT_MAIN_THREAD("GameObject::Create");
    // A parent in a subtree being destroyed is refused too: dying_ is set on that whole subtree
    // before its hooks run, so no hook can add a child that the collected subtree lacks.
    if (parent && (parent->IsDestroyed() || !parent->gameObject_ || parent->gameObject_->dying_))
        throw ArgumentException("The parent transform has been destroyed.", "parent");

    auto go = std::make_shared<GameObject>(Passkey{}, std::move(name));
    std::shared_ptr<Transform> transform;
    if (rectTransform)
        transform = std::make_shared<RectTransform>();
    else
        transform = std::make_shared<Transform>();
    // Wired by hand and pushed first instead of going through AttachComponent, so the transform is
    // component 0 and Lifecycle::Attached is not called for it.
    transform->gameObject_ = go.get();
    go->transform_ = transform.get();
    go->components_.push_back(std::move(transform));
    // This must come before RefreshActive below: with awaitingBuild_ set, ApplyActive computes
    // false, which equals the initial state, so no hook runs yet.
    if (Detail::Lifecycle::IsBuilding()) {
        go->awaitingBuild_ = true;
        Detail::Lifecycle::AddBuilt(go.get());
    }

    GameObject* created = go.get();
    if (parent) {
        created->sceneHandle_ = parent->gameObject_->sceneHandle_;
        created->transform_->parent_ = parent;
        parent->children_.push_back(std::move(go));
        created->transform_->OnParentChanged(false);
        created->RefreshActive();
        // Sent last, so the parent's components see the child already linked and with its activity
        // settled.
        parent->SendToComponents(&Component::OnTransformChildrenChanged);
    } else {
        int handle = SceneManager::CreationSceneHandle();
        created->sceneHandle_ = handle;
        SceneManager::RootsOf(handle)->push_back(std::move(go));
        created->RefreshActive();
    }
    return created;
}

GameObject* GameObject::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    bool isPath = name.find('/') != std::string_view::npos;
    if (isPath && name.front() == '/') name.remove_prefix(1);
    std::string_view first = isPath ? name.substr(0, name.find('/')) : name;
    std::string_view rest = isPath ? name.substr(first.size() + 1) : std::string_view{};

    GameObject* found = nullptr;
    for (int handle : SceneManager::SearchOrder()) {
        auto* roots = SceneManager::RootsOf(handle);
        if (!roots) continue;
        for (const auto& root : *roots) {
            if (isPath) {
                if (root->name() != first) continue;
                // An unresolved path or an inactive target moves on to the next root, so several
                // roots sharing the first name are each tried.
                Transform* t = root->transform_->Find(rest);
                if (t && t->gameObject_->activeInHierarchy_) return t->gameObject_;
                continue;
            }
            auto visit = [&found, name](Component* c) {
                if (c->gameObject_->name() != name) return false;
                found = c->gameObject_;
                return true;
            };
            // Every object's transform is its first component: visiting it visits the object.
            auto firstOnly = [&visit](Component* c) { return c == c->gameObject_->transform_ && visit(c); };
            // The visitor keeps just the address of the lambda, which therefore has to be a named
            // local that outlives the walk.
            Detail::ComponentVisitor visitor(firstOnly);
            if (root->VisitSubtree(false, visitor)) return found;
        }
    }
    return nullptr;
}

Scene GameObject::scene() const { return Scene(IsDestroyed() ? 0 : sceneHandle_); }

void GameObject::SetActive(bool value) {
    ENGINE_ASSERT_MAIN_THREAD("GameObject::SetActive");
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // Under an inactive parent this changes activeSelf_ alone: ApplyActive still computes false
    // and returns without running hooks.
    if (!IsDestroyed()) RefreshActive();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw ArgumentOutOfRangeException("layer", "A game object's layer is in the range [0...31].");
    layer_ = layer;
}

Component* GameObject::GetComponentAtIndex(std::size_t index) const {
    // The index is unsigned, so one bound is enough: a negative argument wraps to a huge value and
    // throws as well.
    if (index >= components_.size()) throw IndexOutOfRangeException("Component index out of range.");
    return components_[index].get();
}

void GameObject::ThrowIfDestroyed() const {
    if (IsDestroyed()) ThrowMissingObject();
}

void GameObject::LogDuplicateTransform(const std::type_info& type) const {
    Debug::LogError("Can't add component '" + Detail::TypeName(type) + "' to " + name() +
                        " because such a component is already added to the game object!",
                    this);
}

void GameObject::AttachComponent(std::shared_ptr<Component> component) {
    Component* added = component.get();
    added->gameObject_ = this;
    components_.push_back(std::move(component));
    componentKinds_ = KindsUnknown;
    // During a build or a destroy the component is stored without telling Lifecycle.
    if (!awaitingBuild_ && !dying_) Detail::Lifecycle::Attached(added);
}

// The parent's child list owns GameObjects, not transforms, so it needs no edit here and the
// sibling index stays as it was. The new transform takes over the children and the old one's slot,
// and transform_ is switched, before the old one is destroyed; by then no part of the tree hangs
// on it.
void GameObject::ReplaceTransform(std::shared_ptr<Transform> replacement) {
    Transform* old = transform_;
    Transform* now = replacement.get();
    now->gameObject_ = this;
    now->localPosition_ = old->localPosition_;
    now->localRotation_ = old->localRotation_;
    now->localScale_ = old->localScale_;
    now->parent_ = old->parent_;
    now->children_ = std::move(old->children_);
    old->children_.clear();
    for (auto& child : now->children_) child->transform_->parent_ = now;

    auto slot = std::find_if(components_.begin(), components_.end(),
                             [old](const std::shared_ptr<Component>& c) { return c.get() == old; });
    // Overwriting the slot would drop the owning reference, so it is held here to keep the old
    // transform alive through its destroy.
    std::shared_ptr<Component> oldOwner = std::move(*slot);
    *slot = std::move(replacement);
    componentKinds_ = KindsUnknown;
    transform_ = now;
    old->replaced_ = true;
    old->parent_ = nullptr;
    Object::DestroyImmediate(old);
    Detail::Lifecycle::Bury(std::move(oldOwner));

    now->InvalidateWorld();
    now->OnParentChanged(true);
    // Child rects were relative to a plain transform's empty rect until now.
    for (auto& child : now->children_) child->transform_->OnParentChanged(false);
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const std::shared_ptr<Component>& c) { return c.get() == component; });
    if (it == components_.end()) return;
    // The owner is moved out before the erase, which would otherwise release it at once. Later
    // components move down one index.
    Detail::Lifecycle::Bury(std::move(*it));
    components_.erase(it);
    componentKinds_ = KindsUnknown;
}

// Returns true when the visitor stopped the walk, and each level passes that up. An inactive
// object ends its whole branch, since nothing below it can be active in the hierarchy.
bool GameObject::VisitSubtree(bool includeInactive, Detail::ComponentVisitor& visit) const {
    if (!includeInactive && !activeInHierarchy_) return false;
    for (const auto& c : components_)
        if (visit(c.get())) return true;
    if (!transform_) return false;
    for (const auto& child : transform_->children_)
        if (child->VisitSubtree(includeInactive, visit)) return true;
    return false;
}

void GameObject::VisitInChildren(bool includeInactive, Detail::ComponentVisitor visit) const {
    VisitSubtree(includeInactive, visit);
}

void GameObject::VisitInParent(bool includeInactive, Detail::ComponentVisitor visit) const {
    for (const GameObject* go = this; go;) {
        // An inactive object is passed over without ending the walk, because its ancestors may be
        // active: a search from an inactive button still finds a component on its active canvas.
        if (includeInactive || go->activeInHierarchy_)
            for (const auto& c : go->components_)
                if (visit(c.get())) return;
        Transform* parent = go->transform_ ? go->transform_->parent_ : nullptr;
        go = parent ? parent->gameObject_ : nullptr;
    }
}

void GameObject::RefreshActive() {
    // A root has no parent to hold it back, so its own flag decides.
    bool parentActive = true;
    if (transform_ && transform_->parent_) {
        GameObject* parent = transform_->parent_->gameObject_;
        parentActive = parent && parent->activeInHierarchy_;
    }
    ApplyActive(parentActive);
}

void GameObject::ApplyActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !awaitingBuild_ && !dying_ && !IsDestroyed();
    // This also prunes the walk: when a parent is switched on, a child with activeSelf_ false
    // computes false, matches its current state, and its subtree is left alone.
    if (now == activeInHierarchy_) return;
    // Set before any hook runs, so a nested SetActive compares against the new state.
    activeInHierarchy_ = now;
    // A hook may destroy this object; the local reference keeps its members readable until the
    // walk ends.
    auto keep = weak_from_this().lock();

    // Hooks may add, remove or reparent anything: walk snapshots, and stop when a hook turned this
    // object's state around (that nested change has dealt with the rest).
    Detail::PointerSnapshot<Component> behaviours;
    for (const auto& c : components_)
        if (c->kind_ == Component::Kind::MonoBehaviour) behaviours.Add(c.get());
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        // If the first of three behaviours calls SetActive(false) while being activated, the
        // nested call deactivates all three and sets the flag to false; now is still true here, so
        // the other two are not activated.
        if (activeInHierarchy_ != now) return;
        Component* c = behaviours[i];
        if (c->gameObject_ != this) continue;
        if (now)
            Detail::Lifecycle::Activated(c);
        else
            Detail::Lifecycle::Deactivated(c);
    }
    if (activeInHierarchy_ != now || !transform_ || transform_->children_.empty()) return;
    Detail::PointerSnapshot<GameObject> children;
    for (const auto& child : transform_->children_) children.Add(child.get());
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (activeInHierarchy_ != now) return;
        GameObject* child = children[i];
        // A child that a hook moved elsewhere takes its activity from its new parent, so this
        // object's state must not reach it.
        if (child->transform_ && child->transform_->parent_ == transform_) child->ApplyActive(now);
    }
}

namespace {

// Lists parents before their children and includes inactive objects. The strong references keep
// each entry alive while hooks run.
void CollectSubtree(GameObject* go, std::vector<std::shared_ptr<GameObject>>& out) {
    out.push_back(std::static_pointer_cast<GameObject>(go->weak_from_this().lock()));
    if (Transform* t = go->transform())
        for (Transform* child : t->children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

void GameObject::OnDestroyObject() {
    auto keep = weak_from_this().lock();
    // Destroying A with child B and grandchild C marks all three here. When the teardown below
    // reaches B and C, dying_ is already set, so they skip this stage and their behaviours are not
    // deactivated twice.
    if (!dying_) {
        // The top of a destroyed subtree: everything in it is deactivated before anything is
        // destroyed.
        std::vector<std::shared_ptr<GameObject>> subtree;
        CollectSubtree(this, subtree);
        // All are marked before the first hook: ApplyActive computes false for a dying object, so
        // a hook's SetActive(true) can't wake any of them.
        for (auto& go : subtree) go->dying_ = true;
        for (auto& go : subtree) {
            // An earlier hook may have deactivated this object already, in which case its
            // behaviours have been handled.
            if (!go->activeInHierarchy_) continue;
            go->activeInHierarchy_ = false;
            std::vector<std::shared_ptr<Component>> behaviours;
            for (const auto& c : go->components_)
                if (c->kind_ == Component::Kind::MonoBehaviour) behaviours.push_back(c);
            for (const auto& c : behaviours)
                if (c->gameObject_ == go.get()) Detail::Lifecycle::Deactivated(c.get());
        }
    }
    activeInHierarchy_ = false;
    tearingDown_ = true;

    // A copy, because hooks run by these destroys can change components_. The transform is left
    // for later, as the children and the sibling list are reached through it.
    auto components = components_;
    for (const auto& c : components)
        if (c.get() != transform_ && c->gameObject_ == this) Object::DestroyImmediate(c.get());

    Transform* parent = nullptr;
    if (transform_) {
        auto children = transform_->children_;
        for (const auto& child : children)
            if (child->transform_ && child->transform_->parent_ == transform_) Object::DestroyImmediate(child.get());
        // Read now for the notification at the end, when transform_ is already null.
        parent = transform_->parent_;
        // Leave the parent (or the scene): the owner's reference waits in the graveyard.
        auto& siblings = transform_->SiblingList();
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const std::shared_ptr<GameObject>& g) { return g.get() == this; });
        if (it != siblings.end()) {
            Detail::Lifecycle::Bury(std::move(*it));
            siblings.erase(it);
        }
        Object::DestroyImmediate(transform_);
    }
    // Clearing the list alone would release the remaining owners on the spot, so they go to Bury
    // first.
    for (auto& c : components_) Detail::Lifecycle::Bury(std::move(c));
    components_.clear();
    componentKinds_ = KindsUnknown;
    transform_ = nullptr;
    // Just the top of a destroyed subtree notifies: if A goes with its three children, they find A
    // tearing down and stay silent, and A's surviving parent gets one call.
    if (parent && parent->gameObject_ && !parent->gameObject_->tearingDown_ && !parent->IsDestroyed())
        parent->SendToComponents(&Component::OnTransformChildrenChanged);
}

}  // namespace Engine
