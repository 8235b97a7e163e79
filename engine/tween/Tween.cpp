/*
 * Implements the handle through which callers configure, control and query a tween core. Settings
 * pass through ForSetting and control calls through ForControl, which differ in how they treat
 * empty handles and nested tweens; both give null for a killed tween, turning the call into a
 * no-op. Queries read the core directly and accept an empty handle.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"

namespace Engine {
namespace {

void ThrowIfNested(const Detail::TweenCore& tween, const char* what) {
    if (tween.nested)
        throw InvalidOperationException(std::string("Tween::") + what + ": the tween is run by its sequence.");
}

// Null is allowed and yields an empty reference, which is how a target or link is cleared. Callers
// run this before looking at the tween, so an unowned object throws even when the tween is already
// killed.
ObjectRef<Object> CheckedRef(Object* object, const char* paramName) {
    ObjectRef<Object> ref(object);
    if (object && ref.Weak().expired())
        throw ArgumentException("The object is not owned by a shared_ptr, so its end cannot be observed.", paramName);
    return ref;
}

Detail::TweenCore::Callback Wrap(std::function<void()> callback) {
    // An empty function becomes a null callback, so passing one removes the callback set before.
    if (!callback) return nullptr;
    return std::make_shared<std::function<void()>>(std::move(callback));
}

}  // namespace

Detail::TweenCore* Tween::ForSetting(const char* what) const {
    ENGINE_ASSERT_MAIN_THREAD("Tween");
    if (!core_) throw InvalidOperationException(std::string("Tween::") + what + ": the handle is empty.");
    return core_->alive ? core_.get() : nullptr;
}

// An empty handle is ignored here, whereas ForSetting throws. Nesting is refused for all control
// calls, because the sequence decides where its tweens stand.
Detail::TweenCore* Tween::ForControl(const char* what) const {
    ENGINE_ASSERT_MAIN_THREAD("Tween");
    if (!core_ || !core_->alive) return nullptr;
    ThrowIfNested(*core_, what);
    return core_.get();
}

Tween& Tween::SetEase(Ease ease) {
    // There is no nesting check here or in the callback setters, so these stay adjustable inside a
    // sequence.
    if (auto* tween = ForSetting("SetEase")) tween->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The negated comparison also catches NaN. It comes first, so a bad value throws even on a
    // killed tween.
    if (!(seconds >= 0)) throw ArgumentOutOfRangeException("seconds", "A delay must be zero or positive.");
    if (auto* tween = ForSetting("SetDelay")) {
        ThrowIfNested(*tween, "SetDelay");
        if (!tween->delayDone) tween->delay = Detail::SecondsFromFloat(seconds);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
    if (loops < -1) throw ArgumentOutOfRangeException("loops", "Loops must be -1 (for ever) or a count.");
    if (auto* tween = ForSetting("SetLoops")) {
        ThrowIfNested(*tween, "SetLoops");
        // The core's SetLoops is virtual, so a sequence can refuse LoopType::Incremental.
        tween->SetLoops(loops == 0 ? 1 : loops, loopType);
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (auto* tween = ForSetting("SetUpdate")) {
        ThrowIfNested(*tween, "SetUpdate");
        tween->ignoreTimeScale = ignoreTimeScale;
    }
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    auto ref = CheckedRef(target, "target");
    if (auto* tween = ForSetting("SetTarget")) {
        ThrowIfNested(*tween, "SetTarget");
        tween->target = std::move(ref);
        // Kept apart from the reference so that a tween whose target was destroyed can be told
        // from one that never had a target.
        tween->hasTarget = target != nullptr;
    }
    return *this;
}

Tween& Tween::SetLink(Object* owner) {
    auto ref = CheckedRef(owner, "owner");
    if (auto* tween = ForSetting("SetLink")) {
        ThrowIfNested(*tween, "SetLink");
        tween->link = std::move(ref);
        tween->hasLink = owner != nullptr;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto* tween = ForSetting("SetAutoKill")) {
        ThrowIfNested(*tween, "SetAutoKill");
        tween->autoKill = autoKill;
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (auto* tween = ForSetting("OnStart")) tween->onStart = Wrap(std::move(callback));
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* tween = ForSetting("OnUpdate")) tween->onUpdate = Wrap(std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* tween = ForSetting("OnComplete")) tween->onComplete = Wrap(std::move(callback));
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (auto* tween = ForSetting("OnKill")) tween->onKill = Wrap(std::move(callback));
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto* tween = ForControl("Kill")) tween->Kill(complete);
}

void Tween::Complete() {
    if (auto* tween = ForControl("Complete")) tween->Complete();
}

Tween& Tween::Pause() {
    // Clears just the flag; the position stays, so Play continues from the same point.
    if (auto* tween = ForControl("Pause")) tween->playing = false;
    return *this;
}

Tween& Tween::Play() {
    if (auto* tween = ForControl("Play")) tween->playing = true;
    return *this;
}

Tween& Tween::Restart() {
    if (auto* tween = ForControl("Restart")) tween->Rewind(true);
    return *this;
}

Tween& Tween::Rewind() {
    if (auto* tween = ForControl("Rewind")) tween->Rewind(false);
    return *this;
}

bool Tween::IsActive() const { return core_ && core_->alive; }

bool Tween::IsPlaying() const { return core_ && core_->alive && core_->playing && !core_->complete; }

// Does not ask whether the tween is alive, so the answer survives the automatic kill after
// completion.
bool Tween::IsComplete() const { return core_ && core_->complete; }

float Tween::Elapsed(bool includeLoops) const {
    if (!core_) return 0;
    // A zero duration is answered here too, because fmod by zero would give NaN.
    if (includeLoops || !(core_->duration > 0)) return static_cast<float>(core_->position);
    // At the very end fmod would wrap to 0: with duration 2 and 3 loops, position 6 must report 2,
    // while position 5 reports 1.
    if (core_->complete) return static_cast<float>(core_->duration);
    return static_cast<float>(std::fmod(core_->position, core_->duration));
}

float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0;
    return static_cast<float>(includeLoops ? core_->TotalDuration() : core_->duration);
}

Task<void> Tween::ToTask() const {
    // Awaiting an empty handle finishes at once instead of throwing.
    if (!core_) return Tasks::CompletedTask();
    return core_->ToTask();
}

}  // namespace Engine
