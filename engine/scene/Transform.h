#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class Space { World, Self };

// Position, rotation and scale of a GameObject, and its place in the hierarchy. Local values are
// relative to the parent; world values compose every ancestor's (scale, then rotation, then
// translation). A negative scale mirrors. A transform owns its children's GameObjects.
class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    // --- local
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 value);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion value);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 value);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 value) { SetLocalRotation(Quaternion::Euler(value)); }
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

    // --- world
    Vector3 position() const { return localToWorldMatrix().GetPosition(); }
    void SetPosition(Vector3 value);
    // The product of the local rotations up to the root (scale is not part of it).
    Quaternion rotation() const;
    void SetRotation(Quaternion value);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 value) { SetRotation(Quaternion::Euler(value)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    // The world scale as far as a scale vector can express it (exact without skew).
    Vector3 lossyScale() const;
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    const Matrix4x4& localToWorldMatrix() const;
    const Matrix4x4& worldToLocalMatrix() const;

    Vector3 TransformPoint(Vector3 point) const { return localToWorldMatrix().MultiplyPoint3x4(point); }
    Vector3 InverseTransformPoint(Vector3 point) const { return worldToLocalMatrix().MultiplyPoint3x4(point); }
    // Rotation only: unaffected by scale and position.
    Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const {
        return Quaternion::Inverse(rotation()) * direction;
    }
    // Rotation and scale, no position.
    Vector3 TransformVector(Vector3 vector) const { return localToWorldMatrix().MultiplyVector(vector); }
    Vector3 InverseTransformVector(Vector3 vector) const { return worldToLocalMatrix().MultiplyVector(vector); }

    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);

    // Set when the transform (or an ancestor) changes; only user code clears it.
    bool hasChanged() const { return hasChanged_; }
    void SetHasChanged(bool value) { hasChanged_ = value; }

    // --- hierarchy
    // Null for a root.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent) { SetParent(parent, true); }
    // Moves this object under `parent` (null: to its scene's roots) as the last child. With
    // `worldPositionStays` the world position, rotation and scale are kept (local values change),
    // else the local ones are. Parenting under itself or a descendant logs an error and does
    // nothing.
    void SetParent(Transform* parent, bool worldPositionStays);
    Transform* root() const;
    std::size_t childCount() const { return children_.size(); }
    // ArgumentOutOfRangeException outside 0..childCount-1.
    Transform* GetChild(std::size_t index) const;
    // A direct child by name, or a path of names ("Panel/Title"); inactive children count. Null
    // when missing.
    Transform* Find(std::string_view name) const;
    // True for this transform itself and for its descendants.
    bool IsChildOf(const Transform* parent) const;
    // The index among the parent's children (or among the scene's roots).
    int GetSiblingIndex() const;
    // Clamped into range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Unparents every child, keeping their world placement.
    void DetachChildren();

    // The children in sibling order, for range-for.
    class ChildRange {
    public:
        class iterator {
        public:
            using value_type = Transform*;
            using difference_type = std::ptrdiff_t;
            iterator() = default;
            explicit iterator(const std::shared_ptr<GameObject>* at) : at_(at) {}
            Transform* operator*() const;
            iterator& operator++() {
                ++at_;
                return *this;
            }
            bool operator==(const iterator& other) const { return at_ == other.at_; }

        private:
            const std::shared_ptr<GameObject>* at_ = nullptr;
        };
        iterator begin() const { return iterator(children_->data()); }
        iterator end() const { return iterator(children_->data() + children_->size()); }

    private:
        friend class Transform;
        explicit ChildRange(const std::vector<std::shared_ptr<GameObject>>* children) : children_(children) {}
        const std::vector<std::shared_ptr<GameObject>>* children_;
    };
    ChildRange children() const { return ChildRange(&children_); }

protected:
    void OnDestroyObject() override;
    bool CanDestroy() const override;
    // Hooks for RectTransform.
    virtual void OnLocalPositionAssigned() {}
    // After the parent changed, or after this transform took over from a plain one (true).
    virtual void OnParentChanged(bool worldPositionStays) {}
    // Marks this transform's and its descendants' cached matrices stale.
    void InvalidateWorld();
    void SetLocalPositionQuiet(Vector3 value);

private:
    friend class GameObject;
    friend class RectTransform;
    friend class SceneManager;
    friend class Detail::Lifecycle;

    void SendToSubtree(void (Component::*notification)());
    void SendToComponents(void (Component::*notification)());
    void UpdateSceneOfSubtree(int sceneHandle);
    std::vector<std::shared_ptr<GameObject>>& SiblingList() const;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    mutable Matrix4x4 localToWorld_;
    mutable Matrix4x4 worldToLocal_;
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
    bool hasChanged_ = true;
    // Replaced by another transform type (AddComponent<RectTransform>): ends quietly.
    bool replaced_ = false;
    // Set by RectTransform: lets rect code skip dynamic casts.
    bool isRectTransform_ = false;
};

}  // namespace Engine
