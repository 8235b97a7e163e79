#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"

namespace Tamsine::UI {

// A bar that draws a fraction through its width. The full size is taken once; each move tweens
// the fraction from where the bar stands, stopping the move under way. Main thread.
class GaugeBar {
public:
    // Seconds a move takes.
    static constexpr float MoveSeconds = 0.1f;

    GaugeBar() = default;
    ~GaugeBar() { Stop(); }
    GaugeBar(const GaugeBar&) = delete;
    GaugeBar& operator=(const GaugeBar&) = delete;

    // Takes the bar's current size as its full size and empties it (the height stays).
    void Capture(Engine::RectTransform* bar);
    // The same with the full size given (a frame the bar fills).
    void Capture(Engine::RectTransform* bar, Engine::Vector2 full);
    Engine::Vector2 FullSize() const { return fullSize; }
    // The bar's width over its full width; 0 while the full width is 0.
    float Fraction() const;
    void SetFraction(float fraction);
    // Tweens the fraction to `target`, calling `onStep` with each value; the tween dies with `owner`.
    // Completes when the move ends or is stopped.
    Engine::Task<void> MoveTo(float target, Engine::Object* owner, std::function<void(float)> onStep);
    void Stop();

private:
    Engine::ObjectRef<Engine::RectTransform> bar;
    Engine::Vector2 fullSize;
    Engine::Tween sequence;
};

}  // namespace Tamsine::UI
