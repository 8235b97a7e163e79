#include "engine/ui/LayoutUtility.h"

#include <limits>

#include "engine/core/Mathf.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace Engine {

template <class Property>
float LayoutUtility::LayoutProperty(RectTransform* rect, Property property, float defaultValue, ILayoutElement** source) {
    if (source) *source = nullptr;
    if (!rect) return 0;
    GameObject* go = rect->gameObject();
    if (!go) return 0;
    float value = defaultValue;
    int bestPriority = std::numeric_limits<int>::min();
    const std::size_t count = go->GetComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = go->GetComponentAtIndex(i);
        auto* element = dynamic_cast<ILayoutElement*>(c);
        if (!element) continue;
        if (auto* behaviour = dynamic_cast<Behaviour*>(c); behaviour && !behaviour->isActiveAndEnabled()) continue;
        int priority = element->layoutPriority();
        if (priority < bestPriority) continue;
        float candidate = property(*element);
        // Negative: no opinion.
        if (candidate < 0) continue;
        if (priority > bestPriority) {
            value = candidate;
            bestPriority = priority;
            if (source) *source = element;
        } else if (candidate > value) {
            value = candidate;
            if (source) *source = element;
        }
    }
    return value;
}

float LayoutUtility::GetLayoutProperty(RectTransform* rect, const std::function<float(ILayoutElement&)>& property,
                                       float defaultValue, ILayoutElement** source) {
    return LayoutProperty(rect, property, defaultValue, source);
}

float LayoutUtility::GetMinWidth(RectTransform* rect) {
    return LayoutProperty(rect, [](ILayoutElement& e) { return e.minWidth(); }, 0.0f, nullptr);
}

float LayoutUtility::GetPreferredWidth(RectTransform* rect) {
    return Mathf::Max(GetMinWidth(rect),
                      LayoutProperty(rect, [](ILayoutElement& e) { return e.preferredWidth(); }, 0.0f, nullptr));
}

float LayoutUtility::GetFlexibleWidth(RectTransform* rect) {
    return LayoutProperty(rect, [](ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f, nullptr);
}

float LayoutUtility::GetMinHeight(RectTransform* rect) {
    return LayoutProperty(rect, [](ILayoutElement& e) { return e.minHeight(); }, 0.0f, nullptr);
}

float LayoutUtility::GetPreferredHeight(RectTransform* rect) {
    return Mathf::Max(GetMinHeight(rect),
                      LayoutProperty(rect, [](ILayoutElement& e) { return e.preferredHeight(); }, 0.0f, nullptr));
}

float LayoutUtility::GetFlexibleHeight(RectTransform* rect) {
    return LayoutProperty(rect, [](ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f, nullptr);
}

float LayoutUtility::GetMinSize(RectTransform* rect, int axis) { return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect); }

float LayoutUtility::GetPreferredSize(RectTransform* rect, int axis) {
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}

float LayoutUtility::GetFlexibleSize(RectTransform* rect, int axis) {
    return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}

}  // namespace Engine
