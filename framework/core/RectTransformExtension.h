#pragma once

#include "engine/core/Vector2.h"
#include "engine/text/TextGenerationSettings.h"

namespace Engine {
class RectTransform;
}

namespace Brivel {

// Anchor and stretch presets of UI rectangles. Anchors, pivots and positions run from (0, 0) at the
// parent's bottom left to (1, 1) at its top right. A null rectangle throws ArgumentNullException.
class RectTransformExtension {
public:
    // anchorMin, anchorMax and pivot all become the anchor's point; the anchored position (0, 0).
    static void SetAlignment(Engine::RectTransform* rect, Engine::TextAnchor anchor);

    // Sets pivot, anchorMin, anchorMax and size delta, in that order; the anchored position stays.
    static void SetStretch(Engine::RectTransform* rect, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                           Engine::Vector2 pivot, Engine::Vector2 size);

    // Fills the parent.
    static void Stretch(Engine::RectTransform* rect);
    // Bands across the parent's width at its top, middle or bottom, `height` high.
    static void TopStretch(Engine::RectTransform* rect, float height);
    static void TopStretch(Engine::RectTransform* rect, Engine::Vector2 pivot, float height);
    static void MiddleStretch(Engine::RectTransform* rect, float height);
    static void MiddleStretch(Engine::RectTransform* rect, Engine::Vector2 pivot, float height);
    static void BottomStretch(Engine::RectTransform* rect, float height);
    static void BottomStretch(Engine::RectTransform* rect, Engine::Vector2 pivot, float height);
    // Columns over the parent's height at its left, centre or right, `width` wide.
    static void LeftStretch(Engine::RectTransform* rect, float width);
    static void LeftStretch(Engine::RectTransform* rect, Engine::Vector2 pivot, float width);
    static void CenterStretch(Engine::RectTransform* rect, float width);
    static void CenterStretch(Engine::RectTransform* rect, Engine::Vector2 pivot, float width);
    static void RightStretch(Engine::RectTransform* rect, float width);
    static void RightStretch(Engine::RectTransform* rect, Engine::Vector2 pivot, float width);

    // The point an anchor position stands for (upper left (0, 1) ... lower right (1, 0)).
    static Engine::Vector2 AlignmentPoint(Engine::TextAnchor anchor);
};

}  // namespace Brivel
