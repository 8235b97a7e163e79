/*
 * Keeps a number inside a range and mirrors it in the anchors of a fill and a handle rectangle.
 * Value changes pass through Set, which clamps, stores, redraws and then notifies; pointer input
 * reaches it from UpdateDrag by way of SetNormalizedValue. UpdateVisuals works from container
 * references that UpdateCachedReferences fills in, so these have to be refreshed first whenever a
 * rectangle is assigned or the slider is enabled.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {
namespace {

// Null for a missing rect, a root, or a parent that is not a RectTransform; UpdateVisuals then
// leaves that part's anchors alone.
RectTransform* ParentRect(RectTransform* rect) {
    if (!rect || !rect->parent()) return nullptr;
    return dynamic_cast<RectTransform*>(rect->parent());
}

}  // namespace

Slider::Slider() = default;
Slider::~Slider() = default;

RectTransform* Slider::fillRect() const { return fillRect_.Get(); }

void Slider::SetFillRect(RectTransform* value) {
    fillRect_ = value;
    // Must run before UpdateVisuals, which would otherwise test the previous fill's container and
    // image. The replaced rectangle keeps the anchors it last had.
    UpdateCachedReferences();
    UpdateVisuals();
}

RectTransform* Slider::handleRect() const { return handleRect_.Get(); }

void Slider::SetHandleRect(RectTransform* value) {
    handleRect_ = value;
    UpdateCachedReferences();
    UpdateVisuals();
}

void Slider::SetDirection(Direction value) {
    if (direction_ == value) return;
    direction_ = value;
    UpdateVisuals();
}

void Slider::SetMinValue(float value) {
    if (minValue_ == value) return;
    minValue_ = value;
    // Raising the minimum from 0 to 5 with a value of 3 moves the value to 5 and fires
    // onValueChanged.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (maxValue_ == value) return;
    maxValue_ = value;
    Set(value_, true);
    // Needed even when Set returns early: a value of 5 stays 5 when the maximum goes from 10 to
    // 20, but its fraction drops from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    if (wholeNumbers_ == value) return;
    wholeNumbers_ = value;
    // Switching on turns 2.7 into 3 and notifies; switching off leaves the stored value as it is.
    Set(value_, true);
    UpdateVisuals();
}

float Slider::value() const { return wholeNumbers_ ? Mathf::Round(value_) : value_; }

float Slider::normalizedValue() const {
    // A range of nearly no width has no meaningful fraction, so it is answered before InverseLerp.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(minValue_, maxValue_, value)); }

Slider::Axis Slider::axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? Axis::Horizontal
                                                                                         : Axis::Vertical;
}

bool Slider::reverseValue() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

float Slider::ClampValue(float input) const {
    float clamped = Mathf::Clamp(input, minValue_, maxValue_);
    if (wholeNumbers_) clamped = Mathf::Round(clamped);
    return clamped;
}

void Slider::Set(float input, bool sendCallback) {
    const float newValue = ClampValue(input);
    // Also ends the recursion when a listener sets the value it was just given.
    if (value_ == newValue) return;
    value_ = newValue;
    // Comes before the callback, so listeners find the value and the anchors already in step.
    UpdateVisuals();
    if (sendCallback) onValueChanged_.Invoke(newValue);
}

void Slider::UpdateCachedReferences() {
    RectTransform* fill = fillRect_.Get();
    // The slider's own transform is refused like null, since UpdateVisuals would then move the
    // slider itself. The stored reference is cleared too, so fillRect() returns null afterwards.
    if (fill && fill != transform()) {
        fillImage_ = fill->GetComponent<Image>();
        fillContainerRect_ = ParentRect(fill);
    } else {
        fillRect_ = nullptr;
        fillImage_ = nullptr;
        fillContainerRect_ = nullptr;
    }
    RectTransform* handle = handleRect_.Get();
    if (handle && handle != transform()) {
        handleContainerRect_ = ParentRect(handle);
    } else {
        handleRect_ = nullptr;
        handleContainerRect_ = nullptr;
    }
}

void Slider::UpdateVisuals() {
    // Axis values double as Vector2 indices: 0 is x, 1 is y.
    const int a = static_cast<int>(axis());
    const float normalized = normalizedValue();
    if (fillContainerRect_) {
        Vector2 anchorMin = Vector2::zero();
        Vector2 anchorMax = Vector2::one();
        Image* image = fillImage_.Get();
        // A filled image stays stretched over its whole container and only its fill amount
        // changes; direction_ has no effect on it.
        if (image && image->type() == Image::Type::Filled) {
            image->SetFillAmount(normalized);
        } else if (reverseValue()) {
            // With TopToBottom and 3 in 0..10 the fraction is 0.3, so the fill spans 0.7 to 1
            // vertically, and the handle below sits at 0.7.
            anchorMin[a] = 1.0f - normalized;
        } else {
            anchorMax[a] = normalized;
        }
        if (RectTransform* fill = fillRect_.Get()) {
            fill->SetAnchorMin(anchorMin);
            fill->SetAnchorMax(anchorMax);
        }
    }
    if (handleContainerRect_) {
        Vector2 anchorMin = Vector2::zero();
        Vector2 anchorMax = Vector2::one();
        // Equal anchors on the sliding axis pin the handle to a point, while the other axis stays
        // stretched from 0 to 1.
        anchorMin[a] = anchorMax[a] = reverseValue() ? 1.0f - normalized : normalized;
        if (RectTransform* handle = handleRect_.Get()) {
            handle->SetAnchorMin(anchorMin);
            handle->SetAnchorMax(anchorMax);
        }
    }
}

// Checked on each drag event as well as on the press, so a slider disabled halfway through a drag
// stops following.
bool Slider::MayDrag(const PointerEventData& eventData) const {
    return IsActive() && IsInteractable() && eventData.button() == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& eventData, const Camera* camera) {
    RectTransform* clickRect = handleContainerRect_ ? handleContainerRect_.Get() : fillContainerRect_.Get();
    const int a = static_cast<int>(axis());
    // The size is the divisor below, so an empty container ends here.
    if (!clickRect || clickRect->rect().size()[a] <= 0.0f) return;
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, eventData.position(), camera, localCursor))
        return;
    localCursor -= clickRect->rect().position();
    // In a container 200 wide, a cursor 60 from the left edge with an offset of 10 gives 50 / 200
    // = 0.25. Over a range of 0..8 that is 2 from left to right, or 6 when reversed.
    const float fraction = Mathf::Clamp01((localCursor - offset_)[a] / clickRect->rect().size()[a]);
    SetNormalizedValue(reverseValue() ? 1.0f - fraction : fraction);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    // Cleared first, so a press outside the handle does not inherit the offset of an earlier grab.
    offset_ = Vector2::zero();
    RectTransform* handle = handleRect_.Get();
    const Vector2 pressPoint = eventData.pointerPressRaycast().screenPosition;
    // A press on the handle only records the offset; the value stays put until a drag arrives.
    // Without a handle, each press takes the other branch.
    if (handleContainerRect_ && handle &&
        RectTransformUtility::RectangleContainsScreenPoint(handle, pressPoint, eventData.enterEventCamera())) {
        Vector2 localMousePos;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, pressPoint, eventData.pressEventCamera(),
                                                                     localMousePos))
            offset_ = localMousePos;
    } else {
        // Outside the handle the value jumps to the pointer.
        UpdateDrag(eventData, eventData.pressEventCamera());
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    UpdateDrag(eventData, eventData.pressEventCamera());
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.SetUseDragThreshold(false); }

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateCachedReferences();
    // Brings the stored value into range silently. UpdateVisuals still follows, because Set skips
    // it when nothing changed.
    Set(value_, false);
    UpdateVisuals();
}

void Slider::OnRectTransformDimensionsChange() {
    // An inactive slider can skip this, as OnEnable redraws it.
    if (IsActive()) UpdateVisuals();
}

void Slider::OnDidApplyAnimationProperties() {
    Selectable::OnDidApplyAnimationProperties();
    UpdateVisuals();
}

}  // namespace Engine
