/*
 * Follows one finger from a touch in the left edge zone until it lifts, then decides whether the
 * movement was a back swipe. Update starts a following and FollowAsync carries it across frames:
 * it waits for the finger to leave the zone, tracks it, then measures the result. A separate
 * per-frame watcher cancels the waiting once the finger has lifted, and isProcess keeps a second
 * following from starting meanwhile.
 */
#include "app/system/BackSwipeDetector.h"

#include <cmath>
#include <optional>
#include <vector>

#include "app/utility/device/Vibration.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/Touch.h"
#include "engine/rx/TimeOperators.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine {
namespace {

// Looks the finger up by id, since its place in the list can shift when other fingers come or go.
std::optional<Engine::Touch> FindSwipeTouch(int fingerId) {
    for (const Engine::Touch& touch : Engine::Input::touches())
        if (touch.fingerId == fingerId) return touch;
    return std::nullopt;
}

// A finger that is gone from the list has ended too.
bool SwipeTouchEnded(const std::optional<Engine::Touch>& touch) { return !touch || touch->ended(); }

}  // namespace

void BackSwipeDetector::Update() {
    if (isProcess || Engine::Input::touchCount() != 1) return;
    const Engine::Touch touch = Engine::Input::GetTouch(0);
    if (!touch.began()) return;
    // With the default fraction and a screen 1000 wide, a touch has to begin left of x = 50.
    if (!(touch.position.x < backSwipeLeftPercent * static_cast<float>(Engine::Screen::width()))) return;
    FollowAsync(Engine::ObjectRef<BackSwipeDetector>(this), touch.fingerId).Forget();
}

void BackSwipeDetector::OnDestroy() {
    processDisposable.Dispose();
    destroyed.Cancel();
}

Engine::Task<void> BackSwipeDetector::FollowAsync(Engine::ObjectRef<BackSwipeDetector> self, int fingerId) {
    BackSwipeDetector* detector = self.Get();
    detector->isProcess = true;
    auto cancellation = std::make_shared<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({detector->destroyed.Token()}));
    const Engine::CancellationToken token = cancellation->Token();
    // One frame after the touch has ended the following is cancelled, wherever it waits.
    auto endedSeen = std::make_shared<bool>(false);
    detector->processDisposable.Add(Engine::Rx::EveryUpdate().Subscribe([cancellation, endedSeen, fingerId](std::int64_t) {
        if (*endedSeen)
            cancellation->Cancel();
        else if (SwipeTouchEnded(FindSwipeTouch(fingerId)))
            *endedSeen = true;
    }));
    bool recognised = false;
    try {
        const float width = static_cast<float>(Engine::Screen::width());
        const float height = static_cast<float>(Engine::Screen::height());
        const float edge = detector->backSwipeLeftPercent * width;
        std::optional<Engine::Touch> touch = FindSwipeTouch(fingerId);
        while (!touch || touch->position.x < edge) {
            Engine::Task<void> waiting = Engine::Tasks::NextFrame(token);
            co_await waiting;
            // The last seen touch is kept when the finger vanishes, so after a lift inside the
            // zone the loop condition stays true; it is the watcher's cancellation that ends the
            // wait.
            if (auto seen = FindSwipeTouch(fingerId)) touch = seen;
        }
        const double startTime = Engine::Time::realtimeSinceStartupAsDouble();
        const Engine::Vector2 start = touch->position;
        Engine::Vector2 previous = start;
        Engine::Touch current = *touch;
        bool abandoned = false;
        for (;;) {
            if (current.ended()) break;
            Engine::Task<void> waiting = Engine::Tasks::NextFrame(token);
            co_await waiting;
            auto seen = FindSwipeTouch(fingerId);
            if (!seen) break;
            current = *seen;
            // previous is the furthest right point so far and does not follow leftward moves, so
            // small retreats add up. On a width of 1000 with previous at 200, 185 is tolerated and
            // 179 abandons the swipe.
            if (current.position.x < previous.x) {
                if (previous.x - current.position.x > self->backCancelPercent * width) {
                    abandoned = true;
                    break;
                }
            } else {
                previous = current.position;
            }
        }
        if (BackSwipeDetector* d = self.Get(); d && !abandoned) {
            // start is the first position sampled outside the zone: with start at 60 on a width of
            // 1000, the finger must reach about 160.
            const bool farEnough = current.position.x - start.x >= d->backSwipeWidthPercent * width;
            const bool quickEnough = Engine::Time::realtimeSinceStartupAsDouble() - startTime <= d->backAcceptableSpanSec;
            const bool levelEnough =
                std::abs(current.startPosition.y - current.position.y) <= d->verticalAcceptableSpanPercent * height;
            recognised = farEnough && quickEnough && levelEnough;
        }
    } catch (const Engine::OperationCanceledException&) {
        // The touch ended inside the edge zone, or the detector went: no swipe.
    }
    // Reached after a cancellation too, so that the next touch can be followed. The flag is reset
    // before the event goes out, so subscribers find IsProcess false.
    if (BackSwipeDetector* d = self.Get()) {
        d->isProcess = false;
        d->processDisposable.Clear();
        if (recognised) {
            Vibration::Do(VibrationType::Tap);
            d->backSubject.OnNext(Engine::Rx::Unit{});
        }
    }
}

}  // namespace Tamsine
