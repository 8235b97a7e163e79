#pragma once

#include "engine/tween/Sequence.h"

namespace Engine {
class CanvasGroup;
class Object;
class RectTransform;
}  // namespace Engine

namespace Tamsine::UI {

// The step change of the listing and trading screens: the content comes in from the side of the
// step it moves towards while it fades in.
class TradeStepTransition {
public:
    // The slide, in units, and the length of the whole change, in seconds.
    static constexpr float Offset = 100;
    static constexpr float Seconds = 0.3f;

    // Puts the content `Offset` to the right (to the left when going back) and the group at alpha
    // 0, then slides the content to x 0 and fades the group in. Only across: the user may scroll
    // the column while it slides in. A change still running is dropped first; the tween dies with
    // `link`. Either part may be missing.
    void Play(Engine::RectTransform* content, Engine::CanvasGroup* group, bool back, Engine::Object* link);
    // Drops a change running, leaving the content where it is.
    void Stop();
    bool IsRunning() const;

private:
    Engine::Sequence sequence;
};

}  // namespace Tamsine::UI
