#pragma once

#include <functional>

#include "engine/scene/RectTransform.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {

// Reads the layout sizes of an object from its enabled layout elements (see ILayoutElement for
// priorities). Preferred sizes are at least the minimum sizes. A null rect gives 0.
class LayoutUtility {
public:
    static float GetMinSize(RectTransform* rect, int axis);
    static float GetPreferredSize(RectTransform* rect, int axis);
    static float GetFlexibleSize(RectTransform* rect, int axis);
    static float GetMinWidth(RectTransform* rect);
    static float GetPreferredWidth(RectTransform* rect);
    static float GetFlexibleWidth(RectTransform* rect);
    static float GetMinHeight(RectTransform* rect);
    static float GetPreferredHeight(RectTransform* rect);
    static float GetFlexibleHeight(RectTransform* rect);
    // The minimum, preferred and flexible sizes along `axis` at once, as the three getters give
    // them, with one walk over the object's components.
    static void GetSizes(RectTransform* rect, int axis, float& min, float& preferred, float& flexible);

    // The winning value of `property` over the object's enabled layout elements, or
    // `defaultValue` when none has one; `source` (when given) receives the winner.
    static float GetLayoutProperty(RectTransform* rect, const std::function<float(ILayoutElement&)>& property,
                                   float defaultValue, ILayoutElement** source = nullptr);

private:
    template <class Property>
    static float LayoutProperty(RectTransform* rect, Property property, float defaultValue, ILayoutElement** source);
};

}  // namespace Engine
