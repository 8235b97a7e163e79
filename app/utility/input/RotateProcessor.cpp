/*
 * Measures how far the line between two touches, or from a fixed pivot to the mouse, turns from
 * frame to frame. The start methods claim isRun and launch a loop; the loop feeds each new
 * direction to Turn, which keeps the last angle and the signed total, and publishes the result.
 * Records carry the step unsigned, so the direction of a turn shows only in the total.
 */
#include "app/utility/input/RotateProcessor.h"

#include <cmath>
#include <exception>

#include "app/utility/input/GestureTouches.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Input {

std::shared_ptr<RotateProcessor> RotateProcessor::Create() {
    return std::shared_ptr<RotateProcessor>(new RotateProcessor());
}

int RotateProcessor::TouchCount() const { return Detail::TouchesInProgress(Detail::ActiveTouches()); }

float RotateProcessor::GetDegree(Engine::Vector2 start, Engine::Vector2 target) {
    // atan2 takes y first and covers all four quadrants: from (0, 0) to (0, 10) is 90 degrees, to
    // (-10, 0) is 180. Two equal points give 0 instead of an error.
    const double radians = std::atan2(static_cast<double>(target.y - start.y), static_cast<double>(target.x - start.x));
    return static_cast<float>(radians) * 57.29578f;
}

// The difference is taken the short way round, so a turn across 0° or ±180° counts in full.
float RotateProcessor::Turn(float angle) {
    float difference = angle - lastAngle;
    // Both angles lie within -180 to 180, so one correction is enough. From 170 to -170 the raw
    // difference is -340, which becomes +20. A half turn counts as +180 in either case.
    if (difference > 180.0f)
        difference -= 360.0f;
    else if (difference <= -180.0f)
        difference += 360.0f;
    // The total is not wrapped, so two full turns reach 720.
    totalAngle += difference;
    lastAngle = angle;
    return std::fabs(difference);
}

void RotateProcessor::Process() {
    if (IsDisposed() || isRun) return;
    const auto touches = Detail::ActiveTouches();
    if (Detail::TouchesInProgress(touches) != 2) return;
    lastAngle = 0;
    totalAngle = 0;
    isRun = true;
    const Engine::Vector2 p0 = touches[0].position, p1 = touches[1].position;
    startPosition = p0 + (p1 - p0) * 0.5f;
    // The present direction is the baseline, so the first Running record holds only the turn made
    // after this frame.
    lastAngle = GetDegree(p0, p1);
    RunTouches(SharedSelf<RotateProcessor>(), LoopToken()).Forget();
}

Engine::Task<void> RotateProcessor::RunTouches(std::shared_ptr<RotateProcessor> self, Engine::CancellationToken token) {
    const Engine::Vector2 start = self->startPosition;
    try {
        self->Publish({RotateStatus::Begin, start, 0, 0});
        co_await Engine::Tasks::NextFrame(token);
        while (self->TouchCount() == 2) {
            const auto touches = Detail::ActiveTouches();
            // The angle runs from the first touch to the second. Ten degrees clockwise from the
            // start publish a step of 10 and a total of -10.
            const float step = self->Turn(GetDegree(touches[0].position, touches[1].position));
            self->Publish({RotateStatus::Running, start, step, self->totalAngle});
            co_await Engine::Tasks::NextFrame(token);
            if (self->TouchCount() < 2) {
                // Marks the End as sent before listeners run; the check after the loop then
                // returns.
                self->isRun = false;
                self->Publish({RotateStatus::End, start, 0, self->totalAngle});
            }
        }
    } catch (...) {
        if (!self->IsDisposed()) Engine::Debug::LogException(std::current_exception());
    }
    // Still true when the touch count rose above two or a listener threw: the closing record then
    // goes out here, with the total reached so far.
    if (!self->isRun) co_return;
    self->isRun = false;
    self->PublishFromLoop({RotateStatus::End, start, 0, self->totalAngle});
}

void RotateProcessor::EditorProcess() {
    if (IsDisposed() || isRun) return;
    if (!Detail::LeftAltHeld()) return;
    // Claimed as soon as Alt is down, before any button: later frames then cannot start a second
    // loop or move the pivot.
    isRun = true;
    startPosition = Detail::MousePosition();
    RunMouse(SharedSelf<RotateProcessor>(), LoopToken()).Forget();
}

Engine::Task<void> RotateProcessor::RunMouse(std::shared_ptr<RotateProcessor> self, Engine::CancellationToken token) {
    const Engine::Vector2 pivot = self->startPosition;
    bool begun = false;
    try {
        // Nothing is published until the button comes down; releasing Alt first ends it quietly.
        while (!Detail::LeftButtonHeld()) {
            if (!Detail::LeftAltHeld()) {
                // Frees the processor, so the next press of Alt fixes a new pivot.
                self->isRun = false;
                co_return;
            }
            co_await Engine::Tasks::NextFrame(token);
        }
        // The mouse may have moved since Alt fixed the pivot; measuring from the press keeps that
        // movement out of the turn.
        self->lastAngle = GetDegree(pivot, Detail::MousePosition());
        self->totalAngle = 0;
        // Set before Begin goes out, so a listener that throws on Begin still has the gesture
        // closed by an End.
        begun = true;
        self->Publish({RotateStatus::Begin, pivot, 0, 0});
        co_await Engine::Tasks::NextFrame(token);
        while (Detail::LeftAltHeld() && Detail::LeftButtonHeld()) {
            const float step = self->Turn(GetDegree(pivot, Detail::MousePosition()));
            self->Publish({RotateStatus::Running, pivot, step, self->totalAngle});
            co_await Engine::Tasks::NextFrame(token);
        }
    } catch (...) {
        if (!self->IsDisposed()) Engine::Debug::LogException(std::current_exception());
    }
    if (!self->isRun) co_return;
    self->isRun = false;
    // An error while waiting for the button ends without a record, since no Begin was published.
    if (begun) self->PublishFromLoop({RotateStatus::End, pivot, 0, self->totalAngle});
}

}  // namespace Tamsine::Input
