/*
 * Advances one tween along its timeline and settles how it ends. Frame steps come in through
 * Update, a sequence's steps through GotoLocal, and jumps to the end through GotoEnd; all three
 * reach MoveTo, which stores the position, renders it and hands a first arrival at the end to
 * Finish. Callbacks may kill, rewind or complete the tween while a step is still running, so a
 * step compares the move counter and the alive flag after calling out and stops if either changed.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"

namespace Engine::Detail {

double SecondsFromFloat(float seconds) {
    // NaN and infinities skip the text round trip and reach the caller's own checks unchanged.
    if (!std::isfinite(seconds)) return seconds;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, seconds);  // shortest round trip
    double value = seconds;
    std::from_chars(text, written.ptr, value);
    return value;
}

double TweenCore::TotalDuration() const {
    // A tween of no length ends at its first step, however many loops it has.
    if (!(duration > 0)) return 0;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return duration * loops;
}

// The flags tell a target or link that was never set from one that has since been destroyed; only
// the latter ends the tween.
bool TweenCore::LifeMissing() const { return (hasTarget && !target) || (hasLink && !link); }

void TweenCore::Update(double gameDelta, double unscaledDelta) {
    if (!alive) return;
    if (LifeMissing()) {
        KillInternal();
        return;
    }
    if (!playing || complete) return;
    double delta = ignoreTimeScale ? unscaledDelta : gameDelta;
    if (!delayDone) {
        delayElapsed += delta;
        if (delayElapsed < delay - timeEpsilon) return;
        // What is left of the frame after the delay already counts.
        delta = std::max(0.0, delayElapsed - delay);
        delayElapsed = delay;
        delayDone = true;
    }
    if (!started) {
        const auto before = moves;
        // If OnStart moved, paused or ended the tween, this frame's delta belongs to a state that
        // is gone, so it is dropped.
        if (!Start(true) || moves != before || !playing || complete) return;
    }
    MoveTo(position + delta, true, false);
}

void TweenCore::GotoLocal(double local, bool fireCallbacks) {
    if (!alive) return;
    if (LifeMissing()) {
        KillInternal();
        return;
    }
    double at = local - delay;
    if (at < -timeEpsilon) {
        // Inside its delay: untouched until first reached, at its start when the sequence goes back.
        if (!started) return;
        at = 0;
    }
    if (!started && !Start(fireCallbacks)) return;
    if (!alive) return;
    // Completion is not checked here: a sequence going back must be able to move a finished tween,
    // and MoveTo then clears the flag.
    MoveTo(std::max(at, 0.0), fireCallbacks, false);
}

bool TweenCore::Start(bool fireCallbacks) {
    // Set before the getter runs, so a nested call does not read the start values twice.
    started = true;
    if (!Guard([this] { Startup(); })) return false;
    if (fireCallbacks) Fire(onStart);
    return alive;
}

void TweenCore::MoveTo(double newPosition, bool fireCallbacks, bool finish) {
    const double total = TotalDuration();
    bool atEnd = finish;
    // Ten steps of 0.1 sum to just under 1.0; the tolerance still ends a one second tween on the
    // tenth.
    if (newPosition >= total - timeEpsilon) {
        newPosition = total;
        atEnd = true;
    }
    newPosition = std::max(newPosition, 0.0);
    position = newPosition;
    const auto move = ++moves;
    if (!Guard([&] { Render(newPosition, atEnd, fireCallbacks); })) return;
    if (!alive || moves != move) return;
    if (fireCallbacks) {
        Fire(onUpdate);
        if (!alive || moves != move) return;
    }
    if (!atEnd) {
        // Leaving the end arms completion again, while staying there does not fire OnComplete
        // twice.
        complete = false;
    } else if (!complete) {
        Finish(fireCallbacks);
    }
}

void TweenCore::Finish(bool fireCallbacks) {
    complete = true;
    // The awaiters of this completion resume last, after OnComplete and OnKill.
    std::optional<TaskCompletionSource<void>> finished = std::move(completion_);
    // A moved-from optional still holds a value, so without the reset KillInternal would try to
    // resolve the emptied source.
    completion_.reset();
    const auto move = moves;
    if (fireCallbacks) Fire(onComplete);
    // An OnComplete that rewinds the tween changes the move count, and the tween then survives
    // autoKill.
    if (alive && moves == move && !nested && (autoKill || killRequested_)) KillInternal();
    if (finished) finished->TrySetResult();
}

void TweenCore::GotoEnd() {
    // A callback asking again while the jump runs must not start another one.
    if (ending_) return;
    ending_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{ending_};
    delayDone = true;
    delayElapsed = delay;
    if (!started && !Start(true)) return;
    if (!alive || complete) return;
    double end = TotalDuration();
    // A tween that loops forever ends with its current loop.
    if (std::isinf(end)) end = static_cast<double>(Split(position, false).loop + 1) * duration;
    MoveTo(end, true, true);
}

void TweenCore::Kill(bool completeFirst) {
    if (!alive) return;
    if (completeFirst && !complete && !LifeMissing()) {
        // Lets Finish kill even with autoKill off, so OnKill still runs before the awaiters
        // resume.
        killRequested_ = true;
        GotoEnd();
    }
    KillInternal();
}

void TweenCore::Complete() {
    if (!alive || complete) return;
    if (LifeMissing()) {
        KillInternal();
        return;
    }
    GotoEnd();
}

void TweenCore::Rewind(bool thenPlay) {
    if (!alive) return;
    if (LifeMissing()) {
        KillInternal();
        return;
    }
    // Tells a step that is still on the stack that its position is outdated.
    ++moves;
    position = 0;
    delayElapsed = 0;
    delayDone = false;
    complete = false;
    playing = thenPlay;
    // Before the first start there are no start values to show. Started stays set, so a replay
    // neither reads them again nor fires OnStart.
    if (started) Guard([this] { RenderStart(); });
}

Task<void> TweenCore::ToTask() {
    if (!alive || complete) return Tasks::CompletedTask();
    // All awaiters share one source, which a kill resolves just as completion does.
    if (!completion_) completion_.emplace();
    return completion_->GetTask();
}

void TweenCore::KillInternal() {
    if (!alive) return;
    // Cleared before anything is called, so a Kill from within OnKill returns at once.
    alive = false;
    playing = false;
    ++moves;
    OnKilled();
    Fire(onKill);
    ResolveCompletion();
}

void TweenCore::Abandon() {
    alive = false;
    playing = false;
    completion_.reset();
    ReleaseCallbacks();
}

void TweenCore::ReleaseCallbacks() {
    onStart.reset();
    onUpdate.reset();
    onComplete.reset();
    onKill.reset();
}

void TweenCore::ResolveCompletion() {
    if (!completion_) return;
    TaskCompletionSource<void> source = std::move(*completion_);
    completion_.reset();
    source.TrySetResult();
}

TweenCore::LoopPoint TweenCore::Split(double at, bool atEnd) const {
    const long long lastLoop = loops < 0 ? 0 : std::max(loops, 1) - 1;
    if (!(duration > 0)) return {lastLoop, 1.0};
    // The cap keeps the conversion to long long below in range.
    double cycles = std::min(at / duration, 1e18);
    const double nearest = std::round(cycles);
    if (std::abs(cycles - nearest) * duration < timeEpsilon) cycles = nearest;
    const auto loop = static_cast<long long>(std::floor(cycles));
    const double fraction = cycles - static_cast<double>(loop);
    if (loops >= 0 && loop > lastLoop) return {lastLoop, 1.0};
    // With loops of 2 seconds, position 4 is the end of loop 1 when atEnd is set, otherwise the
    // start of loop 2.
    if (atEnd && fraction == 0 && loop > 0) return {loop - 1, 1.0};
    return {loop, fraction};
}

void TweenCore::Fire(const Callback& callback) {
    if (!callback || !*callback) return;
    // The copy also keeps the function alive if the callback makes the tween release its
    // callbacks.
    const Callback keep = callback;  // the callback may replace itself
    try {
        (*keep)();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

void TweenCore::OnStepFailed(std::exception_ptr error) {
    Debug::LogException(error);
    KillInternal();
}

}  // namespace Engine::Detail
