/*
 * Runs a colour fade as a coroutine that works out each step from the time elapsed, not from a
 * frame count. Run cancels the previous token and starts FadeRoutine with a new one, linked to the
 * component's destruction. A fade that ends by itself goes through Finish, whereas a cancelled one
 * returns without it and so neither sets the end colour nor destroys the object.
 */
#include "framework/ui/Fader.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Tasks.h"

namespace Brivel::UI {
namespace {

using Engine::Color;

// The square of 1e-5 in single precision: colours closer than that count as equal.
constexpr float EqualitySquared = 9.9999994e-11f;

float SquaredDistance(Color a, Color b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

Color Interpolate(Color start, Color end, float t) {
    return {start.r + (end.r - start.r) * t, start.g + (end.g - start.g) * t, start.b + (end.b - start.b) * t,
            start.a + (end.a - start.a) * t};
}

}  // namespace

Fader::Fader() = default;
Fader::~Fader() = default;

Engine::Image* Fader::Image() {
    if (!imageCache) imageCache = GetComponent<Engine::Image>();
    return imageCache.Get();
}

Engine::RectTransform* Fader::RectTransform() {
    if (!rectCache) rectCache = GetComponent<Engine::RectTransform>();
    return rectCache.Get();
}

void Fader::Run(Color endColor, float fadeDuration, bool destroy) {
    auto* image = Image();
    // Starting from the present colour lets a new fade take over from an interrupted one without a
    // jump.
    Run(image ? image->color() : endColor, endColor, fadeDuration, destroy);
}

void Fader::Run(Color start, Color end, float duration, bool destroy) {
    // The old fade must be cancelled before its source is replaced, or two routines would write
    // the same image.
    if (cancellationTokenSource && !cancellationTokenSource->IsCancellationRequested())
        cancellationTokenSource->Cancel();
    cancellationTokenSource = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({GetCancellationTokenOnDestroy()}));
    const double startTime = Engine::Time::timeAsDouble();
    FadeRoutine(start, end, duration, destroy, startTime, cancellationTokenSource->Token()).Forget();
}

Engine::Task<void> Fader::FadeRoutine(Color start, Color end, float duration, bool destroy, double startTime,
                                      Engine::CancellationToken token) {
    auto active = [this] { return gameObject() && gameObject()->activeSelf(); };
    auto* image = Image();
    // If one of these conditions fails, the loop is skipped and Finish applies the end colour
    // within the call.
    const bool fading = image && duration > 0 && SquaredDistance(image->color(), end) >= EqualitySquared && active();
    if (fading) {
        while (true) {
            // A superseded or destroyed fade stops where it is.
            if (token.IsCancellationRequested()) co_return;
            // Deactivating the object ends the fade early, but still through Finish, so the end
            // colour and the destruction apply.
            if (!active()) break;
            const double now = Engine::Time::timeAsDouble();
            // Started at 10 with a duration of 0.5, time 10.25 gives 0.5; time 10.6 gives 1.2,
            // clamped to 1, and the loop then ends.
            const float t = std::clamp(static_cast<float>((now - startTime) / duration), 0.0f, 1.0f);
            if (auto* target = Image()) target->SetColor(Interpolate(start, end, t));
            if (now > startTime + duration) break;
            co_await Engine::Tasks::NextFrame(token);
        }
    }
    Finish(end, destroy);
}

void Fader::Finish(Color end, bool destroy) {
    if (auto* image = Image()) image->SetColor(end);
    // Skips an object whose destruction is already under way.
    if (destroy && !IsBeingDestroyed() && gameObject() && !gameObject()->IsBeingDestroyed())
        Engine::Object::Destroy(gameObject());
}

}  // namespace Brivel::UI
