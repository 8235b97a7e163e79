#pragma once

// The shared state behind Tween handles. Only the tween library and its value tweens use it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"

namespace Engine {

// How a tween with several loops runs them: from the start each time, back and forth, or each
// loop continuing from where the last one ended.
enum class LoopType { Restart, Yoyo, Incremental };
ENGINE_ENUM(LoopType, Restart, Yoyo, Incremental)

namespace Detail {

// Times are given in float seconds; the tween keeps the decimal they were written as (0.3f is
// 0.3, not 0.30000001), so that frames summing to that time end the tween on time.
double SecondsFromFloat(float seconds);

class TweenCore {
public:
    using Callback = std::shared_ptr<std::function<void()>>;

    // Times closer than this to a boundary (a loop end, a delay end, a sequence entry) count as
    // reaching it, so sums of frame deltas that fall a rounding error short still land on time.
    static constexpr double timeEpsilon = 1e-9;

    TweenCore(double duration, Ease ease) : ease(ease), duration(duration) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings.
    Ease ease;
    double duration;  // of one loop
    double delay = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    ObjectRef<Object> target;
    ObjectRef<Object> link;
    bool hasTarget = false;
    bool hasLink = false;
    Callback onStart, onUpdate, onComplete, onKill;

    // State.
    bool alive = true;    // not killed
    bool playing = true;  // not paused
    bool started = false;  // start values read
    bool complete = false;
    bool nested = false;  // driven by a sequence
    bool delayDone = false;
    double delayElapsed = 0;
    double position = 0;  // time after the delay, over all loops

    double TotalDuration() const;
    // The time a sequence gives it: its delay and all its loops.
    double Span() const { return delay + TotalDuration(); }
    bool HasRun() const { return started || delayDone || delayElapsed > 0 || position > 0; }

    // One frame of a top-level tween.
    void Update(double gameDelta, double unscaledDelta);
    // Moves a nested tween to `local` seconds on its sequence's clock (its delay included).
    void GotoLocal(double local, bool fireCallbacks);

    virtual void SetLoops(int count, LoopType type) {
        loops = count;
        loopType = type;
    }
    void Kill(bool complete);
    void Complete();
    void Rewind(bool thenPlay);
    Task<void> ToTask();

    // Ends without running any callback (engine shutdown).
    virtual void Abandon();
    // Drops every callback, getter and setter once nothing of the tween can run any more, so that a
    // callback holding the tween's own handle does not keep it alive.
    virtual void ReleaseCallbacks();
    void KillInternal();

protected:
    struct LoopPoint {
        long long loop;
        double fraction;  // 0..1 within the loop
    };
    // `atEnd` reads a position on a loop boundary as the end of the loop before it.
    LoopPoint Split(double at, bool atEnd) const;
    bool IsBackward(long long loop) const { return loopType == LoopType::Yoyo && loop % 2 == 1; }

    // Reads the start values.
    virtual void Startup() = 0;
    // Shows the tween at `at` (a position within [0, TotalDuration()]).
    virtual void Render(double at, bool atEnd, bool fireCallbacks) = 0;
    // Shows the start again (only called once started).
    virtual void RenderStart() { Render(0, false, false); }
    virtual void OnKilled() {}

    void Fire(const Callback& callback);
    // Runs a getter, setter or sequence step; an exception is logged and kills the tween.
    template <class F>
    bool Guard(F&& step);

    // Counts every move, so a step can tell that a callback moved the tween meanwhile.
    std::uint32_t moves = 0;

private:
    bool Start(bool fireCallbacks);
    void MoveTo(double newPosition, bool fireCallbacks, bool finish);
    void GotoEnd();
    void Finish(bool fireCallbacks);
    void ResolveCompletion();
    bool LifeMissing() const;

    void OnStepFailed(std::exception_ptr error);

    bool killRequested_ = false;
    bool ending_ = false;  // inside GotoEnd  // Kill(true): killed once it has completed, whatever autoKill says

    std::optional<TaskCompletionSource<void>> completion_;
};

template <class F>
bool TweenCore::Guard(F&& step) {
    try {
        step();
        return true;
    } catch (...) {
        OnStepFailed(std::current_exception());
        return false;
    }
}

}  // namespace Detail
}  // namespace Engine
