/*
 * Turns two touches, or the mouse with left Alt, into a stream of pinch records. A start method
 * claims isRun and fixes the start position, then a frame loop publishes Begin, Running records
 * and End. The same flag keeps a second gesture from starting and tells the loop's tail whether an
 * End is still owed. Feed sends records through the same subject without a loop.
 */
#include "app/utility/input/PinchProcessor.h"

#include <exception>

#include "app/utility/input/GestureTouches.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Input {

// The constructor is private, so std::make_shared could not reach it; the shared_ptr made here is
// what lets SharedSelf work later.
std::shared_ptr<PinchProcessor> PinchProcessor::Create() {
    return std::shared_ptr<PinchProcessor>(new PinchProcessor());
}

int PinchProcessor::TouchCount() const { return Detail::TouchesInProgress(Detail::ActiveTouches()); }

bool PinchProcessor::Feed(const PinchEventData& data) {
    if (IsDisposed()) return false;
    if (!isRun) {
        if (!ScreenInput::Enable || !subject.HasObservers()) return false;
        isRun = true;
        isFed = true;
        startPosition = data.startPosition;
    } else if (!isFed) {
        // A gesture recognised from touches or mouse is running; a fed event must not mix into its
        // records.
        return false;
    }
    // The state is cleared before publishing, so a listener that disposes the processor during
    // this event causes no additional Abort, and one that feeds again starts a new gesture.
    if (data.status == PinchStatus::End || data.status == PinchStatus::Abort) StopRunning();
    Publish(data);
    return true;
}

void PinchProcessor::Process() {
    if (IsDisposed() || isRun) return;
    const auto touches = Detail::ActiveTouches();
    if (Detail::TouchesInProgress(touches) != 2) return;
    isRun = true;
    const Engine::Vector2 s0 = touches[0].startPosition, s1 = touches[1].startPosition;
    // Midpoint of where the two fingers came down: (100, 200) and (300, 400) give (200, 300).
    startPosition = s0 + (s1 - s0) * 0.5f;
    RunTouches(SharedSelf<PinchProcessor>(), LoopToken()).Forget();
}

// Static, with the owner passed by value: the coroutine frame keeps that copy, so the processor
// outlives its suspended loop.
Engine::Task<void> PinchProcessor::RunTouches(std::shared_ptr<PinchProcessor> self, Engine::CancellationToken token) {
    const Engine::Vector2 start = self->startPosition;
    try {
        self->Publish({PinchStatus::Begin, start, 0});
        co_await Engine::Tasks::NextFrame(token);
        while (self->TouchCount() == 2) {
            const auto touches = Detail::ActiveTouches();
            const Engine::Touch& t0 = touches[0];
            const Engine::Touch& t1 = touches[1];
            const float now = (t0.position - t1.position).magnitude();
            // Rebuilds last frame's distance from the touch deltas. Fingers at x 0 and 100 that
            // moved by -5 and +5 were at 5 and 95, so 100 - 90 gives a delta of 10.
            const float before = ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).magnitude();
            self->Publish({PinchStatus::Running, start, now - before});
            co_await Engine::Tasks::NextFrame(token);
            if (self->TouchCount() < 2) {
                // Cleared first so that the tail below does not publish a second End. A third
                // finger also leaves the loop, but with isRun still set, and then the tail sends
                // the End.
                self->isRun = false;
                self->Publish({PinchStatus::End, start, 0});
            }
        }
    } catch (...) {
        if (!self->IsDisposed()) Engine::Debug::LogException(std::current_exception());
    }
    // Already false after the End above or after Dispose, whose Abort must stay the last record. A
    // listener's error leaves it true, so the gesture still gets its End.
    if (!self->isRun) co_return;
    self->isRun = false;
    self->PublishFromLoop({PinchStatus::End, start, 0});
}

void PinchProcessor::EditorProcess() {
    if (IsDisposed() || isRun) return;
    if (!Detail::LeftAltHeld() || !Detail::LeftButtonHeld()) return;
    isRun = true;
    startPosition = Detail::MousePosition();
    RunMouse(SharedSelf<PinchProcessor>(), LoopToken()).Forget();
}

Engine::Task<void> PinchProcessor::RunMouse(std::shared_ptr<PinchProcessor> self, Engine::CancellationToken token) {
    const Engine::Vector2 start = self->startPosition;
    try {
        Engine::Vector2 last = start;
        self->Publish({PinchStatus::Begin, start, 0});
        co_await Engine::Tasks::NextFrame(token);
        while (Detail::LeftAltHeld() && Detail::LeftButtonHeld()) {
            const Engine::Vector2 mouse = Detail::MousePosition();
            const Engine::Vector2 moved = mouse - last;
            last = mouse;
            // The length of the movement, signed by its horizontal part: (3, 4) gives 5, (-3, 4)
            // gives -5, and a purely vertical move counts as positive.
            self->Publish({PinchStatus::Running, start, moved.x < 0 ? -moved.magnitude() : moved.magnitude()});
            co_await Engine::Tasks::NextFrame(token);
        }
    } catch (...) {
        if (!self->IsDisposed()) Engine::Debug::LogException(std::current_exception());
    }
    if (!self->isRun) co_return;
    self->isRun = false;
    self->PublishFromLoop({PinchStatus::End, start, 0});
}

}  // namespace Tamsine::Input
