#pragma once

#include <tuple>

#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Vector2.h"
#include "engine/render/Bounds.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ICanvasElement.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

// A view that scrolls its content by dragging and by the mouse wheel. The content is a
// RectTransform moved through its anchored position inside the viewport (the scroll rect itself
// when no viewport is set); its bounds are its rectangle's corners in the viewport's space, grown
// to at least the viewport's size about the content's pivot.
//  - Unrestricted: the content goes anywhere.
//  - Elastic: it can be pulled past an edge with growing resistance and springs back (SmoothDamp
//    over `elasticity` seconds; three times that after wheel scrolling).
//  - Clamped: it never leaves the viewport's range.
// After a drag the content keeps the drag's velocity with inertia, multiplied by
// decelerationRate^dt each frame (unscaled time) until it falls below 1 unit per second.
// onValueChanged fires with normalizedPosition whenever the content's position or either bounds
// changed since the last time: in LateUpdate, and once more before the frame's layout pass, so a
// move made later in the frame (by code, a tween, another late update) is raised in that frame.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IEndDragHandler,
                   public IDragHandler,
                   public IScrollHandler,
                   public ICanvasElement {
public:
    using RequiredComponents = std::tuple<RectTransform>;

    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    ENGINE_ENUM_IN_CLASS(MovementType, Unrestricted, Elastic, Clamped)

    ScrollRect();
    ~ScrollRect() override;

    RectTransform* content() const;
    // Moves of the content after this call raise onValueChanged.
    void SetContent(RectTransform* value);
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    MovementType movementType() const { return movementType_; }
    // May change at any time; the next frame moves the content under the new type.
    void SetMovementType(MovementType value) { movementType_ = value; }
    // Seconds the content takes to spring back (Elastic).
    float elasticity() const { return elasticity_; }
    void SetElasticity(float value) { elasticity_ = value; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool value) { inertia_ = value; }
    // The part of the velocity kept after one second: 0 stops at once, 1 never slows down.
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float value) { decelerationRate_ = value; }
    // Units the content moves per unit of wheel scrolling.
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float value) { scrollSensitivity_ = value; }
    RectTransform* viewport() const;
    void SetViewport(RectTransform* value);

    UIEvent<Vector2>& onValueChanged() { return onValueChanged_; }

    // Units per second.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 value) { velocity_ = value; }
    void StopMovement() { velocity_ = Vector2::zero(); }

    // 0 is the left / bottom end of the content in the viewport, 1 the right / top end. A content
    // no larger than the viewport reads 1 when it has moved past the viewport's low edge, else 0.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    // The content's rectangle in the viewport's local space, as it stands (not grown to the
    // viewport's size); empty bounds without a content.
    Bounds ContentBoundsInViewport() const;

    // Active, and with a content.
    bool IsActive() const override;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    // ICanvasElement: the bounds and the last position are taken after each layout.
    void Rebuild(CanvasUpdate executing) override;
    Transform* transform() const override { return Component::transform(); }
    void LayoutComplete() override {}
    void GraphicUpdateComplete() override {}
    bool IsDestroyed() const override { return Object::IsDestroyed(); }

protected:
    // Moves the content, keeping the axes that do not scroll.
    virtual void SetContentAnchoredPosition(Vector2 position);
    // Places the content for a normalized position along axis 0 (x) or 1 (y); stops that axis's
    // velocity.
    virtual void SetNormalizedPosition(float value, int axis);
    // The spring, the inertia and the clamping of one frame, then onValueChanged.
    void LateUpdate() override;

    RectTransform* viewRect() const;
    RectTransform* rectTransform() const;
    const Bounds& viewBounds() const { return viewBounds_; }
    const Bounds& contentBounds() const { return contentBounds_; }
    // Recomputes the view's and the content's bounds (in the view's space) from the rectangles.
    void UpdateBounds() const;
    void UpdatePrevData();
    // onValueChanged when the position or either bounds differs from the last data taken.
    void RaiseValueChangedIfMoved();
    // How far the content (moved by `delta`) lies outside the allowed range; zero when Unrestricted.
    Vector2 CalculateOffset(Vector2 delta) const;
    // The resistance of a pull `overStretching` past an edge of a view `viewSize` long.
    static float RubberDelta(float overStretching, float viewSize);
    // Runs the canvas update once when no layout pass has happened yet.
    void EnsureLayoutHasRebuilt();
    void SetDirty();
    void SetDirtyCaching();

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

private:
    Bounds GetBounds() const;

    ObjectRef<RectTransform> content_;
    ObjectRef<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1.0f;
    UIEvent<Vector2> onValueChanged_;

    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    mutable Bounds contentBounds_;
    mutable Bounds viewBounds_;
    Vector2 velocity_;
    bool dragging_ = false;
    bool scrolling_ = false;
    Vector2 prevPosition_;
    Bounds prevContentBounds_;
    Bounds prevViewBounds_;
    bool hasRebuiltLayout_ = false;
    PlayerLoopRegistration beforeLayout_;
};

}  // namespace Engine
