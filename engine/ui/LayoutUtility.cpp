/*
 * Answers layout size queries by letting the enabled layout elements of one object compete, first
 * on priority and then on value. Each query gathers the elements in a walk over the components and
 * then runs that contest once per property. The single getters go through LayoutProperty and walk
 * again for each property, while GetSizes runs three contests on one walk. Nothing is kept between
 * calls, so a result reflects the components as they are at that moment.
 */
#include "engine/ui/LayoutUtility.h"

#include <limits>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/core/CachedCast.h"

namespace Engine {

namespace {

// The enabled layout elements of an object in component order, found once: the casts are what a
// layout pass spends its time on.
class EnabledElementsOfLayout {
public:
    explicit EnabledElementsOfLayout(GameObject& go) {
        const std::size_t count = go.GetComponentCount();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = go.GetComponentAtIndex(i);
            auto* element = Detail::CachedCast<ILayoutElement>(c);
            if (!element) continue;
            // An element that is not a Behaviour has no enabled state to ask for, so it always
            // takes part.
            if (auto* behaviour = Detail::CachedCast<Behaviour>(c); behaviour && !behaviour->isActiveAndEnabled()) continue;
            // The first eight pointers need no heap allocation; the tenth element, index 9, lands
            // in more_[1]. operator[] repeats this split, so both must change together.
            if (found_ < InlineCount) inline_[found_] = element;
            else more_.push_back(element);
            ++found_;
        }
    }
    std::size_t size() const { return found_; }
    ILayoutElement& operator[](std::size_t i) const { return *(i < InlineCount ? inline_[i] : more_[i - InlineCount]); }

private:
    static constexpr std::size_t InlineCount = 8;
    // Left uninitialised: only slots below found_ hold pointers, so an index must stay below
    // size().
    ILayoutElement* inline_[InlineCount];
    std::vector<ILayoutElement*> more_;
    std::size_t found_ = 0;
};

// The highest priority with an opinion (a negative value is none), the largest among equals;
// `fallback` when no element has one.
template <class Property>
float ChosenOfLayout(const EnabledElementsOfLayout& elements, Property&& property, float fallback, ILayoutElement** source) {
    float value = fallback;
    int bestPriority = std::numeric_limits<int>::min();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        ILayoutElement& element = elements[i];
        const int priority = element.layoutPriority();
        if (priority < bestPriority) continue;
        const float candidate = property(element);
        // Skipped before bestPriority is touched, so an element without an opinion does not shut
        // out lower priorities: -1 at priority 5 and 20 at priority 0 give 20.
        if (candidate < 0) continue;
        // A higher priority wins even with a smaller value. Among equals only a strictly larger
        // value does, so the earlier component stays the source on a tie. Priorities 1, 0, 1 with
        // values 30, 80, 50 give 50.
        if (priority > bestPriority || candidate > value) {
            value = candidate;
            bestPriority = priority;
            if (source) *source = &element;
        }
    }
    return value;
}

}  // namespace

template <class Property>
float LayoutUtility::LayoutProperty(RectTransform* rect, Property property, float defaultValue, ILayoutElement** source) {
    // Cleared ahead of the early returns, so the caller finds null whenever no element won.
    if (source) *source = nullptr;
    // A missing rect or object gives 0, not defaultValue, which is for an object whose elements
    // have no opinion.
    if (!rect) return 0;
    GameObject* go = rect->gameObject();
    if (!go) return 0;
    return ChosenOfLayout(EnabledElementsOfLayout(*go), property, defaultValue, source);
}

void LayoutUtility::GetSizes(RectTransform* rect, int axis, float& min, float& preferred, float& flexible) {
    min = preferred = flexible = 0;
    if (!rect) return;
    GameObject* go = rect->gameObject();
    if (!go) return;
    const EnabledElementsOfLayout elements(*go);
    const auto chosen = [&](auto property) { return ChosenOfLayout(elements, property, 0.0f, nullptr); };
    if (axis == 0) {
        min = chosen([](ILayoutElement& e) { return e.minWidth(); });
        // The minimum has to be known first, as it is the floor here: minimum 40 and preferred 25
        // give 40. The two may come from different elements.
        preferred = Mathf::Max(min, chosen([](ILayoutElement& e) { return e.preferredWidth(); }));
        flexible = chosen([](ILayoutElement& e) { return e.flexibleWidth(); });
    } else {
        min = chosen([](ILayoutElement& e) { return e.minHeight(); });
        preferred = Mathf::Max(min, chosen([](ILayoutElement& e) { return e.preferredHeight(); }));
        flexible = chosen([](ILayoutElement& e) { return e.flexibleHeight(); });
    }
}

// The way in for callers with their own property, since the template behind it is private and
// defined only in this file. An empty function throws std::bad_function_call as soon as an element
// is asked.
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

// As in GetSizes, an axis other than 0 means vertical.
float LayoutUtility::GetMinSize(RectTransform* rect, int axis) { return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect); }

float LayoutUtility::GetPreferredSize(RectTransform* rect, int axis) {
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}

float LayoutUtility::GetFlexibleSize(RectTransform* rect, int axis) {
    return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}

}  // namespace Engine
