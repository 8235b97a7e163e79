#pragma once

#include <functional>
#include <memory>

#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace Engine {

class Object;

// A handle to a running tween or sequence; copies share it. A tween starts by itself at the next
// Animation phase of the frame loop (later in the frame when it is made before that phase, else in
// the next frame): that first step reads the start value from the getter (after any delay) and
// already counts the frame's time. The value at time t after the delay is
// start + (end - start) * ease(t / duration); the last step lands exactly on the end value. Once
// complete a tween is killed unless SetAutoKill(false) kept it.
//
// Settings return the handle for chaining. On an empty handle they throw InvalidOperationException;
// on a killed tween they do nothing. A tween placed in a sequence is run by it: only its ease and
// callbacks may still change, and the control calls throw InvalidOperationException.
// Everything is main-thread.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<Detail::TweenCore> core) : core_(std::move(core)) {}

    // Not an empty handle (a killed tween still counts).
    explicit operator bool() const { return core_ != nullptr; }

    Tween& SetEase(Ease ease);
    // Seconds before the tween starts, once (loops do not repeat it). Negative throws
    // ArgumentOutOfRangeException; changing it once the delay has passed has no effect.
    Tween& SetDelay(float seconds);
    // `loops` runs in all, -1 for ever (0 counts as 1; below -1 throws ArgumentOutOfRangeException).
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // Runs on unscaled time when true (it moves while the time scale is 0), else on game time.
    Tween& SetUpdate(bool ignoreTimeScale);
    // Ties the tween to an engine object: Tweens::Kill(target) finds it, and once the object is
    // destroyed the tween is killed without completing. Null clears it. The object must be owned
    // by a shared_ptr (ArgumentException otherwise).
    Tween& SetTarget(Object* target);
    // Ties only the tween's life to an object, keeping its target.
    Tween& SetLink(Object* owner);
    // True (the default): killed as soon as it completes. False: it stays, complete, for Restart
    // or Rewind, until killed.
    Tween& SetAutoKill(bool autoKill);

    // Once, when it first starts (after its delay), before its first value is applied.
    Tween& OnStart(std::function<void()> callback);
    // After every step that applied a value.
    Tween& OnUpdate(std::function<void()> callback);
    // In the frame the end is reached, after the end value is applied.
    Tween& OnComplete(std::function<void()> callback);
    // When it is killed: after OnComplete for a tween that completes, without it otherwise.
    Tween& OnKill(std::function<void()> callback);

    // Stops it for good. With `complete`, it first jumps to its end and fires OnComplete (unless
    // its target is gone); OnKill fires last. Killing a killed tween does nothing.
    void Kill(bool complete = false);
    // Jumps to the end (a tween that loops for ever: the end of its current loop) and fires
    // OnComplete; it is then killed unless auto-kill is off.
    void Complete();
    Tween& Pause();
    Tween& Play();
    // From the start again, delay included; the start values read at the first start are kept.
    Tween& Restart();
    // Back to the start values and paused.
    Tween& Rewind();

    // Not killed.
    bool IsActive() const;
    // Active, not paused and not complete.
    bool IsPlaying() const;
    // Has reached its end (it stays true after the kill that follows).
    bool IsComplete() const;
    // Seconds run after the delay: over all loops, or within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // Of all loops (infinity when it loops for ever) or of one.
    float Duration(bool includeLoops = true) const;

    // Completes (successfully) when the tween completes or is killed, after its OnComplete and
    // OnKill; already completed when it has. IsComplete() tells the two ends apart. At engine
    // shutdown a pending one is abandoned like every pending await.
    Task<void> ToTask() const;
    Task<void> AsyncWaitForCompletion() const { return ToTask(); }

    const std::shared_ptr<Detail::TweenCore>& Core() const { return core_; }
    friend bool operator==(const Tween& a, const Tween& b) { return a.core_ == b.core_; }

protected:
    // The tween for a setting: throws on an empty handle, null when killed.
    Detail::TweenCore* ForSetting(const char* what) const;
    // The tween for a control call: null on an empty handle or a killed tween.
    Detail::TweenCore* ForControl(const char* what) const;

    std::shared_ptr<Detail::TweenCore> core_;
};

}  // namespace Engine
