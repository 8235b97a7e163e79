/*
 * Applies the base fitter's size first and then limits it, one axis at a time. The setters only
 * store a limit and mark the layout dirty; the limit takes effect in the layout pass that follows.
 */
#include "framework/ui/CustomContentSizeFitter.h"

#include <algorithm>

namespace Brivel::UI {

CustomContentSizeFitter::CustomContentSizeFitter() = default;
CustomContentSizeFitter::~CustomContentSizeFitter() = default;

void CustomContentSizeFitter::SetMinWidth(float value) {
    minWidth_ = value;
    SetDirty();
}

void CustomContentSizeFitter::SetMaxWidth(float value) {
    maxWidth_ = value;
    SetDirty();
}

void CustomContentSizeFitter::SetMinHeight(float value) {
    minHeight_ = value;
    SetDirty();
}

void CustomContentSizeFitter::SetMaxHeight(float value) {
    maxHeight_ = value;
    SetDirty();
}

void CustomContentSizeFitter::SetLayoutHorizontal() {
    ContentSizeFitter::SetLayoutHorizontal();
    LimitAxis(0, minWidth_, maxWidth_);
}

void CustomContentSizeFitter::SetLayoutVertical() {
    ContentSizeFitter::SetLayoutVertical();
    LimitAxis(1, minHeight_, maxHeight_);
}

void CustomContentSizeFitter::LimitAxis(int axis, float minimum, float maximum) {
    // Without limits the base fitter's result stays untouched.
    if (maximum <= 0 && minimum <= 0) return;
    Engine::RectTransform* rect = rectTransform();
    if (!rect) return;
    Engine::Vector2 size = rect->sizeDelta();
    // Refers into the local copy, so nothing changes until SetSizeDelta writes it back; the other
    // axis is written back as read.
    float& extent = axis == 0 ? size.x : size.y;
    if (maximum <= 0) {
        extent = std::max(extent, minimum);
    } else if (minimum <= 0) {
        // Only a maximum is set here: 420 with a maximum of 300 becomes 300, while 200 stays.
        extent = std::min(extent, maximum);
    } else if (extent < minimum) {
        extent = minimum;
    } else if (extent > maximum) {
        extent = maximum;
    }
    rect->SetSizeDelta(size);
}

}  // namespace Brivel::UI
