/*
 * Turns anchors, pivot, size delta and anchored position into a rect and a local position. The
 * setters store a value and call Recalculate, which reads the parent's rect, places this one and
 * goes on to child RectTransforms only if the rect changed. OnLocalPositionAssigned works the
 * other way, deriving the anchored position from the local one.
 */
#include "engine/scene/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"

namespace Engine {

// ParentRect and RecalculateChildren test this flag before casting a Transform down.
RectTransform::RectTransform() { isRectTransform_ = true; }
RectTransform::~RectTransform() = default;

Rect RectTransform::ParentRect() const {
    Transform* p = parent();
    if (p && p->isRectTransform_) return static_cast<RectTransform*>(p)->rect_;
    return Rect();
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // Anchors 0 and 1 with pivot 0.5 give fraction 0.5, so in a parent running from -100 to 100
    // the reference is 0.
    Vector2 fraction = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return parentRect.min() + Vector2::Scale(parentRect.size(), fraction);
}

void RectTransform::Recalculate() {
    Rect parentRect = ParentRect();
    // A parent 200 wide with anchors 0 to 1 and sizeDelta -20 gives a width of 180; with pivot 0.5
    // the rect then starts at x -90.
    Vector2 size = Vector2::Scale(parentRect.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    Rect rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    Vector2 reference = AnchorReference(parentRect);
    Vector3 current = localPosition();
    Vector3 placed{reference.x + anchoredPosition_.x, reference.y + anchoredPosition_.y, current.z};
    // Done before the early return below, since a plain move changes the position but not the
    // rect. Children depend on the rect alone and need no visit then.
    if (!placed.Equals(current)) SetLocalPositionQuiet(placed);
    if (rect == rect_) return;
    // Stored before the notification and the recursion, because children read it through
    // ParentRect.
    rect_ = rect;
    SendToComponents(&Component::OnRectTransformDimensionsChange);
    RecalculateChildren();
}

void RectTransform::RecalculateChildren() {
    if (childCount() == 0) return;
    // The hooks sent during the walk may reparent or destroy children, so it runs over a copy and
    // checks each child's parent again.
    Detail::PointerSnapshot<RectTransform> children;
    for (Transform* child : this->children())
        if (child->isRectTransform_) children.Add(static_cast<RectTransform*>(child));
    for (std::size_t i = 0; i < children.size(); ++i)
        if (RectTransform* c = children[i]; c->parent() == this && !c->IsDestroyed()) c->Recalculate();
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (value.Equals(anchorMin_)) return;
    anchorMin_ = value;
    Recalculate();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (value.Equals(anchorMax_)) return;
    anchorMax_ = value;
    Recalculate();
}

void RectTransform::SetPivot(Vector2 value) {
    if (value.Equals(pivot_)) return;
    pivot_ = value;
    Recalculate();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (value.Equals(sizeDelta_)) return;
    sizeDelta_ = value;
    Recalculate();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    anchoredPosition_ = value;
    Recalculate();
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    anchoredPosition_ = value;
    Vector3 current = localPosition();
    // The anchors do not govern z, so it is written directly; Recalculate then carries it over.
    if (current.z != value.z) SetLocalPositionQuiet({current.x, current.y, value.z});
    Recalculate();
}

void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - offsetMin();
    // Moves the lower-left corner and keeps the upper-right. With pivot 0.5, size 100 and position
    // 0, changing the offset from -50 to -30 gives size 80 and position 10, so offsetMax stays 50.
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    Recalculate();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - offsetMax();
    // The mirror case: changing offsetMax from 50 to 70 gives size 120 and position 10, and
    // offsetMin stays -50.
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Recalculate();
}

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
    float x0 = rect_.xMin(), y0 = rect_.yMin(), x1 = rect_.xMax(), y1 = rect_.yMax();
    corners[0] = {x0, y0, 0};
    corners[1] = {x0, y1, 0};
    corners[2] = {x1, y1, 0};
    corners[3] = {x1, y0, 0};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    GetLocalCorners(corners);
    const Matrix4x4& world = localToWorldMatrix();
    for (auto& corner : corners) corner = world.MultiplyPoint3x4(corner);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Vector3 corners[4];
    GetLocalCorners(corners);
    return {corners[0], corners[1], corners[2], corners[3]};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Vector3 corners[4];
    GetWorldCorners(corners);
    return {corners[0], corners[1], corners[2], corners[3]};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 delta = sizeDelta_;
    // Recalculate's size formula solved for sizeDelta: for size 150 in a parent of 200 with
    // anchors 0.25 to 0.75, the result is 150 - 100 = 50.
    delta[i] = size - ParentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    // With both anchors on the same edge the anchor box has no extent on this axis, so sizeDelta
    // is the size itself.
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    // For the right edge with inset 10, size 40 and pivot 0.5 this is -30, so the rect spans -50
    // to -10 from that edge.
    anchoredPosition_[axis] = fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    Recalculate();
}

void RectTransform::ForceUpdateRectTransforms() {
    Recalculate();
    // Recalculate stops at an unchanged rect, so the children are visited explicitly.
    RecalculateChildren();
}

void RectTransform::OnLocalPositionAssigned() {
    Vector2 reference = AnchorReference(ParentRect());
    Vector3 p = localPosition();
    anchoredPosition_ = {p.x - reference.x, p.y - reference.y};
}

void RectTransform::OnParentChanged(bool worldPositionStays) {
    // Keeping the world placement keeps the local position, so the anchored position follows
    // the new parent; otherwise the anchored values stand and the position follows them.
    if (worldPositionStays) OnLocalPositionAssigned();
    // Needed in both cases, as the new parent's rect can give stretched anchors another size.
    Recalculate();
}

}  // namespace Engine
