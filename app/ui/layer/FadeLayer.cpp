#include "app/ui/layer/FadeLayer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::UI {

void FadeLayer::SetColor(Engine::Color color) {
    if (Engine::Image* image = panel.Get()) image->SetColor(color);
}

Engine::Task<void> FadeLayer::FadeIn(float time) { return FadeIn(defaultFadeColor, time); }

Engine::Task<void> FadeLayer::FadeIn(Engine::Color color, float duration) { return Fade(duration, 0, color.a, color); }

Engine::Task<void> FadeLayer::FadeOut(float time) { return FadeOut(defaultFadeColor, time); }

Engine::Task<void> FadeLayer::FadeOut(Engine::Color color, float duration) {
    Engine::ObjectRef<FadeLayer> self(this);
    Engine::Task<void> fading = Fade(duration, color.a, 0, color);
    co_await fading;
    if (!self || Closed()) co_return;
    Engine::Task<void> closing = CloseWait(false);
    co_await closing;
}

Engine::Task<void> FadeLayer::Fade(float duration, float from, float to, Engine::Color color) {
    if (Closed()) co_return;
    // Each fade has a source of its own: the earlier fade ends at its next frame, and a source
    // cancelled by an earlier close cannot end this one.
    if (cancellationToken && !cancellationToken->IsCancellationRequested()) cancellationToken->Cancel();
    cancellationToken = std::make_shared<Engine::CancellationTokenSource>();
    std::shared_ptr<Engine::CancellationTokenSource> source = cancellationToken;
    Engine::ObjectRef<FadeLayer> self(this);

    const Engine::Color start{color.r, color.g, color.b, from};
    const Engine::Color end{color.r, color.g, color.b, to};
    const double t0 = Engine::Time::time();
    while (Engine::Time::time() <= t0 + duration) {
        const float f =
            duration > 0 ? static_cast<float>(std::clamp((Engine::Time::time() - t0) / duration, 0.0, 1.0)) : 1.0f;
        SetColor({start.r, start.g, start.b, start.a + (end.a - start.a) * f});
        Engine::Task<void> frame = Engine::Tasks::NextFrame();
        co_await frame;
        // Ended by a newer fade or the panel's close: the end colour is not this fade's to set.
        if (!self || source->IsCancellationRequested()) co_return;
    }
    self->SetColor(end);
}

Engine::Task<void> FadeLayer::OnOpen() {
    SetColor({0, 0, 0, 0});
    return AbstractSubLayer::OnOpen();
}

Engine::Task<void> FadeLayer::OnClose(bool force) {
    if (cancellationToken && !cancellationToken->IsCancellationRequested()) cancellationToken->Cancel();
    return AbstractSubLayer::OnClose(force);
}

}  // namespace Tamsine::UI
