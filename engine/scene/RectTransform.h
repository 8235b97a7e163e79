#pragma once

#include <array>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Transform.h"

namespace Engine {

// A transform for UI: a rectangle placed by anchors in its parent's rectangle (y up).
//  - anchorMin / anchorMax: corners of the anchor box as fractions of the parent's rect.
//  - sizeDelta: the rect's size minus the anchor box's size.
//  - pivot: the rect's origin as a fraction of its size; rotation and scale turn around it.
//  - anchoredPosition: the pivot's position relative to the anchor reference point (the point
//    of the anchor box at the pivot's fraction).
// A RectTransform whose parent is not one (or that is a root) sees a zero-sized parent rect, so
// its size is sizeDelta. Changes to its rect, from its own values or its parent's, send
// OnRectTransformDimensionsChange to its GameObject's components and move on to child
// RectTransforms.
class RectTransform : public Transform {
public:
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform();
    ~RectTransform() override;

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 value);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 value);
    Vector2 pivot() const { return pivot_; }
    // Keeps anchoredPosition, so the rect moves around the new pivot.
    void SetPivot(Vector2 value);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 value);
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 value);
    Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z}; }
    void SetAnchoredPosition3D(Vector3 value);
    // The lower-left and upper-right corners of the rect relative to the lower-left and upper-right
    // anchors.
    Vector2 offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
    void SetOffsetMin(Vector2 value);
    Vector2 offsetMax() const {
        return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
    }
    void SetOffsetMax(Vector2 value);

    // The rect in local space: x and y are the lower-left corner relative to the pivot.
    Rect rect() const { return rect_; }

    // Corners in local (or world) space: bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 (&corners)[4]) const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Sets the size along one axis without touching the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors this rect to one edge of the parent, `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Recomputes this rect and its descendants' from their current values.
    void ForceUpdateRectTransforms();

protected:
    void OnLocalPositionAssigned() override;
    void OnParentChanged(bool worldPositionStays) override;

private:
    friend class GameObject;

    // The parent's rect, or a zero rect when the parent is not a RectTransform.
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    // Recomputes rect and local position after a change of this rect's values or its parent's
    // rect; notifies and recurses into children when the rect changed.
    void Recalculate();
    void RecalculateChildren();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 anchoredPosition_;
    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
};

}  // namespace Engine
