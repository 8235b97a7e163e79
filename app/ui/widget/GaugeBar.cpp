/*
 * Draws a fraction as the width of a rectangle, measured against a full size stored by Capture.
 * MoveTo starts from the width now shown and feeds each tween step through SetFraction.
 */
#include "app/ui/widget/GaugeBar.h"

#include <utility>

#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace Tamsine::UI {

void GaugeBar::Capture(Engine::RectTransform* target) {
    if (target) Capture(target, {target->rect().width(), target->rect().height()});
}

void GaugeBar::Capture(Engine::RectTransform* target, Engine::Vector2 full) {
    bar = target;
    fullSize = full;
    // Needs bar and fullSize set first, as the width is computed from them.
    SetFraction(0);
}

float GaugeBar::Fraction() const {
    const Engine::RectTransform* target = bar.Get();
    if (!target || !(fullSize.x > 0)) return 0;
    // A bar 50 wide with a full width of 200 gives 0.25.
    return target->rect().width() / fullSize.x;
}

void GaugeBar::SetFraction(float fraction) {
    if (Engine::RectTransform* target = bar.Get()) {
        target->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, fullSize.x * fraction);
        target->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, fullSize.y);
    }
}

Engine::Task<void> GaugeBar::MoveTo(float target, Engine::Object* owner, std::function<void(float)> onStep) {
    // Stopped before Fraction is read, so the new move starts where the old one left the bar.
    Stop();
    auto value = std::make_shared<float>(Fraction());
    sequence = Engine::Tweens::To<float>([value] { return *value; },
                                         [this, value, onStep = std::move(onStep)](float step) {
                                             *value = step;
                                             // The step uses this object, so the tween must not
                                             // outlive it; the destructor's Stop ensures that.
                                             SetFraction(step);
                                             if (onStep) onStep(step);
                                         },
                                         target, MoveSeconds)
                   .SetEase(Engine::Ease::Linear);
    if (owner) sequence.SetLink(owner);
    return sequence.ToTask();
}

void GaugeBar::Stop() {
    if (sequence) sequence.Kill();
    sequence = {};
}

}  // namespace Tamsine::UI
