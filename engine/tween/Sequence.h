#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace Engine {

namespace Detail {
class SequenceCore;
}

// A tween made of other tweens and callbacks placed on one timeline; it owns them, runs them and
// kills them with itself. Built right after it is made, before it first runs (InvalidOperationException
// after that). A nested tween reads its start values when the timeline first reaches it (after its
// own delay), so tweens appended one after the other on the same value chain up. Its own ease
// (Linear by default) reshapes the whole timeline; loops repeat or run back the whole timeline
// (LoopType::Incremental is refused with ArgumentException). Callbacks fire when the timeline
// reaches them, forward and, in a yoyo loop, backward.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<Detail::SequenceCore> core);

    // Places the tween at the end of the timeline. The tween must be active, not yet started and
    // not in a sequence, and must not loop for ever (ArgumentException).
    Sequence& Append(const Tween& tween);
    // Places the tween where the last appended, joined or inserted entry (or interval) starts.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atPosition, const Tween& tween);
    Sequence& AppendInterval(float interval);
    // Moves everything later by `interval`.
    Sequence& PrependInterval(float interval);
    Sequence& AppendCallback(std::function<void()> callback);

    Sequence& SetEase(Ease ease) { return Same(Tween::SetEase(ease)); }
    Sequence& SetDelay(float seconds) { return Same(Tween::SetDelay(seconds)); }
    Sequence& SetLoops(int loops, LoopType loopType = LoopType::Restart) {
        return Same(Tween::SetLoops(loops, loopType));
    }
    Sequence& SetUpdate(bool ignoreTimeScale) { return Same(Tween::SetUpdate(ignoreTimeScale)); }
    Sequence& SetTarget(Object* target) { return Same(Tween::SetTarget(target)); }
    Sequence& SetLink(Object* owner) { return Same(Tween::SetLink(owner)); }
    Sequence& SetAutoKill(bool autoKill) { return Same(Tween::SetAutoKill(autoKill)); }
    Sequence& OnStart(std::function<void()> callback) { return Same(Tween::OnStart(std::move(callback))); }
    Sequence& OnUpdate(std::function<void()> callback) { return Same(Tween::OnUpdate(std::move(callback))); }
    Sequence& OnComplete(std::function<void()> callback) { return Same(Tween::OnComplete(std::move(callback))); }
    Sequence& OnKill(std::function<void()> callback) { return Same(Tween::OnKill(std::move(callback))); }
    Sequence& Pause() { return Same(Tween::Pause()); }
    Sequence& Play() { return Same(Tween::Play()); }
    Sequence& Restart() { return Same(Tween::Restart()); }
    Sequence& Rewind() { return Same(Tween::Rewind()); }

private:
    Sequence& Same(Tween&) { return *this; }
    Detail::SequenceCore& ForBuilding(const char* what) const;
};

}  // namespace Engine
