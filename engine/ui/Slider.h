#pragma once

#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Camera;
class Image;
class RectTransform;

// A value between minValue and maxValue set by pressing or dragging along the slider. The fill
// rectangle's anchors (or a filled image's fillAmount) and the handle's anchors follow the value
// inside their parents; a press on the handle drags it from where it was taken, a press elsewhere
// jumps the value to the pointer.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    ENGINE_ENUM_IN_CLASS(Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

    Slider();
    ~Slider() override;

    RectTransform* fillRect() const;
    void SetFillRect(RectTransform* value);
    RectTransform* handleRect() const;
    void SetHandleRect(RectTransform* value);
    Direction direction() const { return direction_; }
    void SetDirection(Direction value);
    float minValue() const { return minValue_; }
    void SetMinValue(float value);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    // The value snaps to whole numbers.
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);

    // Clamped to minValue..maxValue (and rounded with wholeNumbers); onValueChanged fires on a change.
    float value() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float value);
    UIEvent<float>& onValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    // Dragging follows the pointer from its first move: no threshold.
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void Set(float input, bool sendCallback);
    void UpdateVisuals();

    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;
    void OnDidApplyAnimationProperties() override;

private:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    Axis axis() const;
    bool reverseValue() const;
    float ClampValue(float input) const;
    void UpdateCachedReferences();
    bool MayDrag(const PointerEventData& eventData) const;
    void UpdateDrag(const PointerEventData& eventData, const Camera* camera);

    ObjectRef<RectTransform> fillRect_;
    ObjectRef<RectTransform> handleRect_;
    ObjectRef<Image> fillImage_;
    ObjectRef<RectTransform> fillContainerRect_;
    ObjectRef<RectTransform> handleContainerRect_;
    Direction direction_ = Direction::LeftToRight;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    // Where the handle was taken, relative to its centre.
    Vector2 offset_;
    UIEvent<float> onValueChanged_;
};

}  // namespace Engine
