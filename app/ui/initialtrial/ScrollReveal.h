#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class CanvasGroup;
class Graphic;
class RectTransform;
}  // namespace Engine

namespace Tamsine::UI::InitialTrial {

// One decorative item revealed while its screen scrolls.
struct ScrollEffectItem {
    // What fades: an image (its colour, and the image is switched off while hidden) or a group
    // (its opacity as a whole, never switched off); the reveal's kind says which is read.
    Engine::ObjectRef<Engine::Graphic> target;
    Engine::ObjectRef<Engine::CanvasGroup> group;
    // The item's resting local y, measured on opening.
    float defaultY = 0;
    // The running fade and move; empty before the first.
    Engine::Sequence sequence;
    // How far the item's top edge lies below the top of the visible area on opening, in UI units.
    float posYFromContentTop = 0;
};

// Fades items in from below as the scroll brings their top edge within the upper three quarters of
// the visible area, and out downwards when it takes them back below that line. The screen owns the
// items and calls the three steps from its opening, its scroll listener and its closing.
class ScrollReveal {
public:
    enum class Kind {
        // The image's colour goes white with alpha 0 before a fade-in; it is deactivated on opening
        // and once a fade-out ends.
        Image,
        // The group's opacity is set to 0 on opening; the group stays active.
        Group,
    };

    static constexpr float ObjectActiveThresholdRate = 0.75f;
    static constexpr float Duration = 0.5f;
    static constexpr float MoveY = 50.0f;

    explicit ScrollReveal(Kind kind) : kind(kind) {}

    // Hides every item and measures its resting y and its distance below the top of `visibleArea`
    // (screen rectangles, divided by the scale of the canvas the area is drawn in).
    void Open(std::vector<ScrollEffectItem>& items, Engine::RectTransform& visibleArea);
    // One scroll step: the threshold is the content's anchored y plus three quarters of the visible
    // area's height; items whose top crossed it since the last step fade in or out.
    void OnScroll(std::vector<ScrollEffectItem>& items, float contentAnchoredY, float visibleHeight);
    // Stops every running sequence where it stands, without completing it.
    void Close(std::vector<ScrollEffectItem>& items);

    Kind RevealKind() const { return kind; }
    // The threshold of the previous scroll step; 0 before the first.
    float BeforeScroll() const { return beforeScroll; }

private:
    void FadeIn(ScrollEffectItem& item);
    void FadeOut(ScrollEffectItem& item);

    Kind kind;
    float beforeScroll = 0;
};

}  // namespace Tamsine::UI::InitialTrial
