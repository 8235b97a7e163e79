#include "engine/ui/LayoutUtility.h"

#include <limits>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutCast.h"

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
        auto* element = Detail::LayoutCast<ILayoutElement>(c);
        if (!element) continue;
        if (auto* behaviour = Detail::LayoutCast<Behaviour>(c); behaviour && !behaviour->isActiveAndEnabled()) continue;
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

void LayoutUtility::GetSizes(RectTransform* rect, int axis, float& min, float& preferred, float& flexible) {
    min = preferred = flexible = 0;
    if (!rect) return;
    GameObject* go = rect->gameObject();
    if (!go) return;
    // The enabled elements, found once: the casts are what a layout pass spends its time on.
    constexpr std::size_t inlineCount = 8;
    ILayoutElement* inlineElements[inlineCount];
    std::vector<ILayoutElement*> moreElements;
    std::size_t found = 0;
    const std::size_t count = go->GetComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = go->GetComponentAtIndex(i);
        auto* element = Detail::LayoutCast<ILayoutElement>(c);
        if (!element) continue;
        if (auto* behaviour = Detail::LayoutCast<Behaviour>(c); behaviour && !behaviour->isActiveAndEnabled()) continue;
        if (found < inlineCount) inlineElements[found] = element;
        else moreElements.push_back(element);
        ++found;
    }
    const auto at = [&](std::size_t i) { return i < inlineCount ? inlineElements[i] : moreElements[i - inlineCount]; };
    // The same choice as LayoutProperty: the highest priority with an opinion, the largest among equals.
    const auto winner = [&](auto property) {
        float value = 0;
        int bestPriority = std::numeric_limits<int>::min();
        for (std::size_t i = 0; i < found; ++i) {
            ILayoutElement& element = *at(i);
            const int priority = element.layoutPriority();
            if (priority < bestPriority) continue;
            const float candidate = property(element);
            if (candidate < 0) continue;
            if (priority > bestPriority) {
                value = candidate;
                bestPriority = priority;
            } else if (candidate > value) {
                value = candidate;
            }
        }
        return value;
    };
    if (axis == 0) {
        min = winner([](ILayoutElement& e) { return e.minWidth(); });
        preferred = Mathf::Max(min, winner([](ILayoutElement& e) { return e.preferredWidth(); }));
        flexible = winner([](ILayoutElement& e) { return e.flexibleWidth(); });
    } else {
        min = winner([](ILayoutElement& e) { return e.minHeight(); });
        preferred = Mathf::Max(min, winner([](ILayoutElement& e) { return e.preferredHeight(); }));
        flexible = winner([](ILayoutElement& e) { return e.flexibleHeight(); });
    }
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
