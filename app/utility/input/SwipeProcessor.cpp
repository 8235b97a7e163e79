/*
 * Follows dragging fingers or the left mouse button and publishes the movement of each frame. A
 * start method resets the shared fields and raises runId; its loop remembers that number and works
 * only while it is the current run. This matters because SetIsRun can stop a swipe from outside
 * while its loop is asleep, and a new swipe may begin before the loop wakes.
 */
#include "app/utility/input/SwipeProcessor.h"

#include <exception>
#include <string>

#include "app/utility/input/GestureTouches.h"
#include "engine/core/SystemInfo.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Input {

std::shared_ptr<SwipeProcessor> SwipeProcessor::Create() {
    return std::shared_ptr<SwipeProcessor>(new SwipeProcessor());
}

void SwipeProcessor::Process() {
    if (IsDisposed() || isRun) return;
    const auto touches = Detail::ActiveTouches();
    // Only a finger that comes down now starts one: a finger already down never does later.
    if (touches.empty() || !touches[0].began()) return;
    movement = {0, 0};
    startPosition = {0, 0};
    total = {0, 0};
    count = 0;
    isRun = true;
    // Has to change before the loop starts, because the loop reads its own id from it.
    ++runId;
    startPosition = touches[0].startPosition;
    RunTouches(SharedSelf<SwipeProcessor>(), LoopToken()).Forget();
}

Engine::Task<void> SwipeProcessor::RunTouches(std::shared_ptr<SwipeProcessor> self, Engine::CancellationToken token) {
    const int id = self->runId;
    try {
        self->Publish({SwipeStatus::Begin, 1, self->startPosition, {0, 0}, {0, 0}});
        co_await Engine::Tasks::NextFrame(token);
        auto touches = Detail::ActiveTouches();
        // Fingers may join or leave during a swipe; it lasts until the list is empty or the run is
        // no longer current.
        while (!touches.empty() && self->IsCurrent(id)) {
            self->movement = {0, 0};
            self->count = 0;
            for (const Engine::Touch& touch : touches) {
                // Lifted and cancelled touches can still be listed; they stay out of the count,
                // which the comparison below relies on.
                if (!touch.isInProgress()) continue;
                ++self->count;
                self->movement += touch.deltaPosition;
            }
            // A frame in which a finger lifts publishes nothing: its movement would skew the average.
            if (self->count == static_cast<int>(touches.size())) {
                // Two fingers moving by (4, 0) and (8, 2) average to (6, 1). The count cannot be
                // zero here, as it equals the size of a list that is not empty.
                self->movement /= static_cast<float>(self->count);
                self->Publish(self->Record(SwipeStatus::Running));
                self->total += self->movement;
            }
            co_await Engine::Tasks::NextFrame(token);
            touches = Detail::ActiveTouches();
            // The usual end: the last finger is listed as lifted. If the list empties without
            // that, the code after the loop publishes the End.
            if (self->IsCurrent(id) && touches.size() == 1 && touches[0].ended()) {
                self->isRun = false;
                self->Publish(self->Record(SwipeStatus::End));
            }
        }
    } catch (...) {
        if (!self->IsDisposed()) Engine::Debug::LogException(std::current_exception());
    }
    // False after the End above, after Dispose, after SetIsRun(false) or once a newer swipe runs;
    // this loop must then neither publish nor clear the newer run's flag.
    if (!self->IsCurrent(id)) co_return;
    self->isRun = false;
    self->PublishFromLoop(self->Record(SwipeStatus::End));
}

void SwipeProcessor::EditorProcess() {
    const std::string system = Engine::SystemInfo::operatingSystem();
    // The name of the system decides, not the attached devices: on a phone's system with mouse and
    // keyboard, touches are still what is followed.
    if (system.starts_with("iOS") || system.starts_with("Android")) {
        Process();
        return;
    }
    if (IsDisposed() || isRun) return;
    // Needs a fresh press, so releasing Alt with the button already down starts no swipe. Alt
    // itself is left to the pinch and rotate gestures.
    if (!Detail::LeftButtonPressedThisFrame() || Detail::LeftAltHeld()) return;
    isRun = true;
    ++runId;
    // The mouse counts as one finger in the records, and this stays so for the whole run.
    count = 1;
    startPosition = Detail::MousePosition();
    movement = {0, 0};
    total = {0, 0};
    RunMouse(SharedSelf<SwipeProcessor>(), LoopToken()).Forget();
}

Engine::Task<void> SwipeProcessor::RunMouse(std::shared_ptr<SwipeProcessor> self, Engine::CancellationToken token) {
    const int id = self->runId;
    try {
        Engine::Vector2 last = self->startPosition;
        self->Publish({SwipeStatus::Begin, 1, self->startPosition, {0, 0}, {0, 0}});
        co_await Engine::Tasks::NextFrame(token);
        while (self->IsCurrent(id)) {
            // The release is tested before any movement is read, so a click let go by the next
            // frame gives Begin and End with zero movement. Pressing Alt during a drag ends it
            // too.
            if (Detail::LeftButtonReleasedThisFrame() || !Detail::LeftButtonHeld() || Detail::LeftAltHeld()) {
                self->isRun = false;
                self->Publish(self->Record(SwipeStatus::End));
                break;
            }
            const Engine::Vector2 mouse = Detail::MousePosition();
            // Measured against the position of the previous pass: from (10, 10) to (13, 8) gives
            // (3, -2).
            self->movement = mouse - last;
            last = mouse;
            self->total += self->movement;
            self->Publish(self->Record(SwipeStatus::Running));
            co_await Engine::Tasks::NextFrame(token);
        }
    } catch (...) {
        if (!self->IsDisposed()) Engine::Debug::LogException(std::current_exception());
    }
    // An error from a Begin or Running listener arrives here with the run still current, so the
    // swipe is closed with an End.
    if (!self->IsCurrent(id)) co_return;
    self->isRun = false;
    self->PublishFromLoop(self->Record(SwipeStatus::End));
}

}  // namespace Tamsine::Input
