#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Operators.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"

namespace Engine {

class GameObject;
class Transform;

namespace Detail {
class Lifecycle;
}

// Something attached to a GameObject. Components are created only by GameObject::AddComponent,
// which owns them; they end with their GameObject or through Object::Destroy.
//
// A component type may declare the components it needs:
//     using RequiredComponents = std::tuple<RectTransform, CanvasRenderer>;
// AddComponent adds any of them the GameObject lacks first. A derived type inherits its base's
// list unless it declares its own (which should then repeat the base's entries).
class Component : public Object {
public:
    Component();
    ~Component() override;

    // The owning GameObject; null once this component is destroyed.
    GameObject* gameObject() const { return gameObject_; }
    // The GameObject's transform; null once this component is destroyed.
    Transform* transform() const;

    // The GameObject's name (a component has no name of its own).
    const std::string& name() const;
    void SetName(std::string name);
    const std::string& tag() const;
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const;

    // The same searches as the GameObject's (see GameObject).
    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& component) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    void GetComponents(std::vector<T*>& results) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(bool includeInactive, std::vector<T*>& results) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // Cancelled when this component is destroyed, inside its destroy, right after its OnDestroy
    // hook. Already cancelled when asked after the destroy.
    CancellationToken GetCancellationTokenOnDestroy() const;
    // One Unit then completion when this component is destroyed (after its OnDestroy hook); a
    // subscriber that comes after the destroy gets both at once.
    Rx::Observable<Rx::Unit> OnDestroyAsObservable() const;

    // Notifications from the hierarchy, sent to every component of the GameObject.
    // Before and after a direct or indirect parent of this transform changes.
    virtual void OnBeforeTransformParentChanged() {}
    virtual void OnTransformParentChanged() {}
    // A child was added, removed or moved among its siblings.
    virtual void OnTransformChildrenChanged() {}
    // This GameObject's RectTransform got a different rect.
    virtual void OnRectTransformDimensionsChange() {}
    // Animation wrote properties of this GameObject (sent by animators).
    virtual void OnDidApplyAnimationProperties() {}

protected:
    void OnDestroyObject() override;

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    friend class MonoBehaviour;
    friend class Detail::Lifecycle;
    enum class Kind : std::uint8_t { Plain, TransformKind, Behaviour, MonoBehaviour };

    // Cancels the token and ends the destroy stream.
    void NotifyDestroyed();

    GameObject* gameObject_ = nullptr;  // the GameObject owns this component
    Kind kind_ = Kind::Plain;
    mutable std::unique_ptr<CancellationTokenSource> destroyCancellation_;
    mutable std::optional<Rx::AsyncSubject<Rx::Unit>> destroyed_;
    bool destroyNotified_ = false;
};

// `source` until `component` is destroyed: it completes at the destroy (at once, when the
// component already is).
template <class T>
Rx::Observable<T> TakeUntilDestroy(const Rx::Observable<T>& source, const Component& component) {
    return source.TakeUntil(component.OnDestroyAsObservable());
}

}  // namespace Engine

#include "engine/scene/GameObject.h"
