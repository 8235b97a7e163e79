#include "app/ui/scroll/AutoScroller.h"

#include "engine/core/Time.h"

namespace Tamsine::UI {

Engine::Vector2 AutoScroller::Restart() {
    waitTimer_ = 0;
    intervalTimer_ = 0;
    Engine::RectTransform* row = contentRect.Get();
    if (!row) return Engine::Vector2::zero();
    row->SetAnchoredPosition({0, row->anchoredPosition().y});
    return row->anchoredPosition();
}

void AutoScroller::Update() {
    Engine::RectTransform* row = contentRect.Get();
    auto* frame = dynamic_cast<Engine::RectTransform*>(transform());
    if (!row || !frame) return;
    const float overflow = row->rect().width() - frame->rect().width();
    if (overflow <= 0) return;
    const float dt = Engine::Time::deltaTime();
    waitTimer_ += dt;
    if (waitTimer_ < startWait) return;
    const float x = row->anchoredPosition().x - speed * dt;
    if (x > -overflow) {
        row->SetAnchoredPosition({x, row->anchoredPosition().y});
        return;
    }
    // The row's right end has reached the frame's.
    if (!isLoop) return;
    intervalTimer_ += dt;
    if (intervalTimer_ >= loopWait) Restart();
}

}  // namespace Tamsine::UI
