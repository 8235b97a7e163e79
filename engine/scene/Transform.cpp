/*
 * Holds a local position, rotation and scale per transform and derives the world matrices from
 * them on demand. Setters write local values and mark the cached matrices stale down the
 * hierarchy; the next read recomputes them, ancestors first. The hierarchy also carries ownership:
 * a parent's child list, or the scene's root list, holds the shared pointers, so reparenting and
 * reordering move those pointers between or within lists. Component hooks run in the middle of
 * these operations and may destroy or move objects, which is why state is checked again after
 * them.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneManager.h"

namespace Engine {
namespace {

bool Close(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
        // The tolerance is relative above 1 and absolute below it: 1000 and 1000.05 match (limit
        // 0.1), 0.5 and 0.5002 do not (limit 0.0001).
        float tolerance = 1e-4f * Mathf::Max(1.0f, Mathf::Max(Mathf::Abs(a[i]), Mathf::Abs(b[i])));
        if (Mathf::Abs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
}

// Splits a local matrix into position, rotation and scale. The rotation that keeps the world
// rotation (`rotationHint`) is taken when it reproduces the matrix; under a mirroring parent it may
// not, and then the mirror goes into the scale of one axis so the object does not move. A skewed
// matrix cannot be split exactly: the hint and the scale closest to it are used.
void Decompose(const Matrix4x4& local, Quaternion rotationHint, Vector3& position, Quaternion& rotation,
               Vector3& scale) {
    position = local.GetPosition();
    rotation = rotationHint.normalized();
    // With the rotation taken out, an unskewed matrix leaves the scale on the diagonal. The
    // translation column is rotated too, but it is not read.
    Matrix4x4 unrotated = Matrix4x4::Rotate(Quaternion::Inverse(rotation)) * local;
    scale = {unrotated.m00, unrotated.m11, unrotated.m22};
    if (Close(Matrix4x4::TRS(position, rotation, scale), local)) return;

    Vector3 columns[3] = {local.GetColumn(0), local.GetColumn(1), local.GetColumn(2)};
    float lengths[3];
    for (int i = 0; i < 3; ++i) {
        lengths[i] = columns[i].magnitude();
        // An axis scaled to nothing has no direction to recover and would divide by zero below, so
        // the hint's result stands.
        if (lengths[i] < 1e-6f) return;
    }
    float signs[3] = {1, 1, 1};
    float det = Vector3::Dot(Vector3::Cross(columns[0], columns[1]), columns[2]);
    // A negative determinant means an odd number of mirrored axes, which no rotation can express.
    // The axis with the lowest scale under the hint takes the sign. Example: a child turned 30
    // degrees about z goes under a parent scaled (-1, 1, 1). The hint's diagonal reads (-0.5, 0.5,
    // 1), so x is mirrored, and the result is a turn of -30 degrees with scale (-1, 1, 1).
    if (det < 0) {
        int mirrored = 0;
        for (int i = 1; i < 3; ++i)
            if (scale[i] < scale[mirrored]) mirrored = i;
        signs[mirrored] = -1;
    }
    Vector3 axes[3];
    for (int i = 0; i < 3; ++i) axes[i] = columns[i] / (lengths[i] * signs[i]);
    Quaternion candidate = Quaternion::LookRotation(axes[2], axes[1]);
    Vector3 candidateScale{lengths[0] * signs[0], lengths[1] * signs[1], lengths[2] * signs[2]};
    // For a skewed matrix this test fails too, and the hint's values set above remain.
    if (Close(Matrix4x4::TRS(position, candidate, candidateScale), local)) {
        rotation = candidate;
        scale = candidateScale;
    }
}

std::vector<std::shared_ptr<GameObject>>& NoSiblings() {
    static std::vector<std::shared_ptr<GameObject>> none;
    // The list is shared by all callers, so it is emptied on each use.
    none.clear();
    return none;
}

}  // namespace

Transform::Transform() { kind_ = Kind::TransformKind; }
Transform::~Transform() = default;

Transform* Transform::ChildRange::iterator::operator*() const { return (*at_)->transform(); }

void Transform::SetLocalPosition(Vector3 value) {
    localPosition_ = value;
    InvalidateWorld();
    // Runs after the invalidation, so a hook that reads the world matrix gets the new position.
    OnLocalPositionAssigned();
}

void Transform::SetLocalPositionQuiet(Vector3 value) {
    localPosition_ = value;
    InvalidateWorld();
}

void Transform::SetLocalRotation(Quaternion value) {
    localRotation_ = value.normalized();
    InvalidateWorld();
}

void Transform::SetLocalScale(Vector3 value) {
    localScale_ = value;
    InvalidateWorld();
}

void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
    // Written directly, without invalidating: SetLocalPosition does that for both values.
    localRotation_ = rotation.normalized();
    SetLocalPosition(position);
}

void Transform::SetPosition(Vector3 value) {
    SetLocalPosition(parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(value) : value);
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    // Only rotations are combined, so scales along the chain, mirroring ones included, do not
    // affect the result.
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(Quaternion value) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * value : value);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetRotation(rotation);
    SetPosition(position);
}

Vector3 Transform::lossyScale() const {
    // Under a skewed hierarchy the off-diagonal terms are dropped, so the result is an
    // approximation there.
    Matrix4x4 m = Matrix4x4::Rotate(Quaternion::Inverse(rotation())) * localToWorldMatrix();
    return {m.m00, m.m11, m.m22};
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        // The recursion refreshes stale ancestors first. InvalidateWorld relies on this: a fresh
        // transform never has a stale ancestor.
        localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
        inverseDirty_ = true;
    }
    return localToWorld_;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
    // Must come before the test below, because recomputing the world matrix is what marks the
    // inverse stale.
    const Matrix4x4& world = localToWorldMatrix();
    if (inverseDirty_) {
        worldToLocal_ = world.inverse();
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

void Transform::InvalidateWorld() {
    hasChanged_ = true;
    // A stale transform's descendants are all stale already (computing one refreshes its
    // ancestors first), so the walk can stop here.
    if (worldDirty_) return;
    worldDirty_ = true;
    inverseDirty_ = true;
    for (const auto& child : children_) child->transform()->InvalidateWorld();
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion turn = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * turn);
    else
        SetRotation(turn * rotation());
}

// The list that both orders this object and owns it: the parent's children, or the scene's roots
// for a root object. The result depends on parent_, so it has to be fetched before parent_
// changes.
std::vector<std::shared_ptr<GameObject>>& Transform::SiblingList() const {
    if (parent_) return parent_->children_;
    if (gameObject_)
        if (auto* roots = SceneManager::RootsOf(gameObject_->sceneHandle_)) return *roots;
    return NoSiblings();
}

// Checks the move, tells the subtree, moves the owning pointer to the new list, fixes the local
// values, then notifies again. With worldPositionStays the local values are recomputed to hold the
// world placement; without it they are kept and the object moves with its new parent.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    ENGINE_ASSERT_MAIN_THREAD("Transform::SetParent");
    GameObject* go = gameObject_;
    if (!go || IsDestroyed() || parent == parent_) return;
    if (go->dying_) {
        Debug::LogError("Cannot change the parent of a GameObject that is being destroyed.", this);
        return;
    }
    if (parent) {
        if (parent->IsDestroyed() || !parent->gameObject_ || parent->gameObject_->dying_) {
            Debug::LogError("Cannot parent '" + go->name() + "' under a destroyed transform.", this);
            return;
        }
        // IsChildOf also returns true for the transform itself. A cycle would make root() and the
        // other walks up the parents endless.
        if (parent->IsChildOf(this)) {
            Debug::LogError("Cannot parent '" + go->name() + "' under itself or one of its descendants.", this);
            return;
        }
    }
    // Keeps the GameObject alive while hooks run, even if one of them drops it from its list.
    auto keep = go->weak_from_this().lock();
    ObjectRef<Transform> target(parent);
    SendToSubtree(&Component::OnBeforeTransformParentChanged);
    // The hooks may have destroyed either side or moved this transform already.
    if (IsDestroyed() || go->dying_ || (parent && !target) || parent == parent_) return;

    // Captured while the old parent is still linked. It also leaves this transform's matrix fresh,
    // so the InvalidateWorld below does walk down to the children.
    Matrix4x4 oldWorld = localToWorldMatrix();
    Quaternion oldRotation = rotation();

    auto& oldSiblings = SiblingList();
    auto it = std::find_if(oldSiblings.begin(), oldSiblings.end(),
                           [go](const std::shared_ptr<GameObject>& g) { return g.get() == go; });
    // The pointer is moved out before its slot is erased, so ownership passes on to the new list.
    // If the object was in no list, the reference held above takes its place.
    std::shared_ptr<GameObject> owned =
        it != oldSiblings.end() ? std::move(*it) : std::static_pointer_cast<GameObject>(keep);
    if (it != oldSiblings.end()) oldSiblings.erase(it);

    Transform* oldParent = parent_;
    ObjectRef<Transform> oldParentRef(oldParent);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(owned));
        if (parent->gameObject_->sceneHandle_ != go->sceneHandle_) UpdateSceneOfSubtree(parent->gameObject_->sceneHandle_);
    } else {
        auto* roots = SceneManager::RootsOf(go->sceneHandle_);
        // The object's scene is no longer loaded, so the subtree joins the scene where new roots
        // are created.
        if (!roots) {
            UpdateSceneOfSubtree(SceneManager::CreationSceneHandle());
            roots = SceneManager::RootsOf(go->sceneHandle_);
        }
        roots->push_back(std::move(owned));
    }

    if (worldPositionStays) {
        Matrix4x4 local = parent ? parent->worldToLocalMatrix() * oldWorld : oldWorld;
        // The local rotation that gives the old world rotation under the new parent; Decompose
        // prefers it to one read from the matrix.
        Quaternion hint = parent ? Quaternion::Inverse(parent->rotation()) * oldRotation : oldRotation;
        Decompose(local, hint, localPosition_, localRotation_, localScale_);
    }
    InvalidateWorld();
    OnParentChanged(worldPositionStays);
    go->RefreshActive();

    SendToSubtree(&Component::OnTransformParentChanged);
    if (Transform* old = oldParentRef.Get(); old && old->gameObject_ && !old->gameObject_->tearingDown_)
        old->SendToComponents(&Component::OnTransformChildrenChanged);
    // Looked up again through the reference, since the hooks just sent may have destroyed the new
    // parent.
    if (Transform* now = target.Get()) now->SendToComponents(&Component::OnTransformChildrenChanged);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(std::size_t index) const {
    if (index >= children_.size()) throw ArgumentOutOfRangeException("index", "Transform child out of bounds");
    return children_[index]->transform();
}

// Follows a slash-separated path one level at a time: "Panel/Title" takes the first direct child
// named "Panel", then its first child named "Title". The first match at a level is final; a later
// sibling of the same name is not tried.
Transform* Transform::Find(std::string_view name) const {
    const Transform* at = this;
    while (at) {
        std::size_t slash = name.find('/');
        std::string_view part = name.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : at->children_)
            if (child->name() == part) {
                next = child->transform();
                break;
            }
        if (!next || slash == std::string_view::npos) return const_cast<Transform*>(next);
        name.remove_prefix(slash + 1);
        at = next;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* parent) const {
    if (!parent) return false;
    for (const Transform* t = this; t; t = t->parent_)
        if (t == parent) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!gameObject_) return 0;
    const auto& siblings = SiblingList();
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == gameObject_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!gameObject_) return;
    auto& siblings = SiblingList();
    if (siblings.empty()) return;
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    auto owned = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    // The index counts positions after the removal, so the object ends up exactly at `to`: moving
    // A from 0 to 2 in A B C D gives B C D, then B C A D.
    siblings.insert(siblings.begin() + to, std::move(owned));
    if (parent_) parent_->SendToComponents(&Component::OnTransformChildrenChanged);
}

void Transform::SetAsLastSibling() {
    if (!gameObject_) return;
    SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1);
}

void Transform::DetachChildren() {
    // SetParent edits children_, so the loop runs over a copy. The references turn null for
    // children destroyed by hooks along the way.
    std::vector<ObjectRef<Transform>> children;
    for (const auto& child : children_) children.emplace_back(child->transform());
    for (auto& child : children)
        if (Transform* t = child.Get()) t->SetParent(nullptr, true);
}

void Transform::SendToComponents(void (Component::*notification)()) {
    GameObject* go = gameObject_;
    if (!go) return;
    // Handlers may add or remove components, so the loop runs over a snapshot. An exception from
    // one handler is logged and the others still run.
    Detail::PointerSnapshot<Component> components;
    for (const auto& c : go->components_) components.Add(c.get());
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        if (c->gameObject_ != go) continue;  // destroyed by an earlier handler
        try {
            (c->*notification)();
        } catch (...) {
            Debug::LogException(std::current_exception(), c);
        }
    }
}

void Transform::SendToSubtree(void (Component::*notification)()) {
    SendToComponents(notification);
    if (children_.empty()) return;
    // The copy shares ownership, so the children outlive the handlers. One that a handler has
    // moved to another parent is skipped.
    auto children = children_;
    for (const auto& child : children)
        if (Transform* t = child->transform(); t && t->parent_ == this) t->SendToSubtree(notification);
}

void Transform::UpdateSceneOfSubtree(int sceneHandle) {
    if (gameObject_) gameObject_->sceneHandle_ = sceneHandle;
    // Each GameObject stores its own scene handle, so the whole subtree has to be rewritten.
    for (const auto& child : children_) child->transform()->UpdateSceneOfSubtree(sceneHandle);
}

bool Transform::CanDestroy() const {
    GameObject* go = gameObject_;
    // Allowed while the GameObject itself is being torn down, or once this transform is marked as
    // replaced.
    if (go && !go->tearingDown_ && !replaced_) {
        // The transform goes only with its GameObject.
        Debug::LogError("Destroying the transform component is not allowed.", this);
        return false;
    }
    return true;
}

void Transform::OnDestroyObject() {
    Component::OnDestroyObject();
    // Ownership of each child is handed over here, leaving null pointers in the list until it is
    // cleared.
    for (auto& child : children_) Detail::Lifecycle::Bury(std::move(child));
    children_.clear();
    parent_ = nullptr;
}

}  // namespace Engine
