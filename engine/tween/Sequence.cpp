/*
 * Places tweens and callbacks on one timeline and plays them by moving a head along it. The
 * building calls go through ForBuilding, which refuses a sequence that has run, and CheckedChild,
 * which vets a tween before the core takes it. While running, Render splits the elapsed time into
 * a loop and a fraction, finishes the loops in between and lets MoveHead bring the entries to the
 * new head position. User callbacks can kill or move the sequence in the middle of this, so each
 * step reports whether it may go on.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace Engine {
namespace Detail {

// The timeline behind a Sequence handle. Its duration starts at 0 and grows as entries and
// intervals are added.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() : TweenCore(0, Ease::Linear) {}

    // Where Join places the next tween.
    double lastStart = 0;

    // The duration grows to the latest end, not by the sum: a 2 second tween at 0 joined by a 3
    // second one gives 3, and the next Append starts there.
    void InsertTween(double at, std::shared_ptr<TweenCore> tween) {
        tween->nested = true;
        const double span = tween->Span();
        Add({at, span, std::move(tween), nullptr});
        duration = std::max(duration, at + span);
        lastStart = at;
    }

    void InsertCallback(double at, Callback callback) {
        Add({at, 0, nullptr, std::move(callback)});
        duration = std::max(duration, at);
        lastStart = at;
    }

    // A Join right after this runs alongside the interval, since lastStart is the end of the
    // timeline before it grew.
    void AppendInterval(double interval) {
        lastStart = duration;
        duration += interval;
    }

    // Shifting all entries by the same amount keeps their sorted order. A Join that follows starts
    // at 0, together with the new interval.
    void PrependInterval(double interval) {
        for (auto& entry : entries_) entry.start += interval;
        duration += interval;
        lastStart = 0;
    }

    void SetLoops(int count, LoopType type) override {
        if (type == LoopType::Incremental)
            throw ArgumentException("A sequence loops with Restart or Yoyo.", "loopType");
        TweenCore::SetLoops(count, type);
    }

    void Abandon() override {
        for (auto& entry : entries_)
            if (entry.tween) entry.tween->Abandon();
        TweenCore::Abandon();
    }

    // Clearing the entries also drops the shared ownership of the nested tweens, so they must
    // release their own callbacks first.
    void ReleaseCallbacks() override {
        TweenCore::ReleaseCallbacks();
        for (auto& entry : entries_)
            if (entry.tween) entry.tween->ReleaseCallbacks();
        entries_.clear();
    }

protected:
    // A fresh head lets a callback placed at time 0 fire on the first move.
    void Startup() override {
        head_ = 0;
        headLoop_ = 0;
        fresh_ = true;
    }

    void Render(double at, bool atEnd, bool fireCallbacks) override {
        // Remembered before any callback can run; MoveHead compares it with moves to notice that
        // another call has taken over.
        const auto move = moves;
        const LoopPoint point = Split(at, atEnd);
        // Beyond a number of whole loops in one step the rest are skipped: each leaves the entries
        // as it found them, only their callbacks are missed.
        constexpr long long maxLoopsPerStep = 100;
        if (point.loop - headLoop_ > maxLoopsPerStep) {
            long long skip = point.loop - headLoop_ - maxLoopsPerStep;
            // An even skip keeps the yoyo direction. From loop 0 to loop 251 the surplus is 151,
            // cut to 150, so playback resumes at loop 150, which runs forward like loop 0.
            if (loopType == LoopType::Yoyo) skip -= skip % 2;
            headLoop_ += skip;
        }
        while (headLoop_ < point.loop) {
            // Finishes the current loop at the end it runs towards: 0 for a backward yoyo loop,
            // else the full duration.
            if (!MoveHead(IsBackward(headLoop_) ? 0 : duration, fireCallbacks, move)) return;
            ++headLoop_;
            if (loopType == LoopType::Restart) {
                // Restart returns to 0 silently, and the next loop counts as a new pass. A yoyo
                // loop instead continues from where the last one ended and is not fresh, so a
                // callback at the turning point does not fire twice.
                if (!MoveHead(0, false, move)) return;
                fresh_ = true;
            }
        }
        while (headLoop_ > point.loop) {
            // Going back in time undoes the current loop to its own beginning. With Restart the
            // head then jumps silently to the end of the loop before.
            if (!MoveHead(IsBackward(headLoop_) ? duration : 0, fireCallbacks, move)) return;
            --headLoop_;
            if (loopType == LoopType::Restart && !MoveHead(duration, false, move)) return;
        }
        MoveHead(HeadAt(point), fireCallbacks, move);
    }

    void RenderStart() override {
        if (!MoveHead(0, false, moves)) return;
        headLoop_ = 0;
        fresh_ = true;
    }

    void OnKilled() override {
        for (auto& entry : entries_)
            if (entry.tween) entry.tween->KillInternal();
    }

private:
    struct Entry {
        double start;
        double span;
        std::shared_ptr<TweenCore> tween;  // or a callback
        Callback callback;
        // Must start below zero, because 0 is a real local time that Show would otherwise take as
        // already shown.
        double shownLocal = -1;  // the local time last shown; negative: never reached
    };

    // Kept in timeline order (by start, then as added), the order a frame runs them forward.
    void Add(Entry entry) {
        // upper_bound puts an entry after those with an equal start, so joined tweens run in the
        // order they were added.
        auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.start,
                                   [](double start, const Entry& e) { return start < e.start; });
        entries_.insert(at, std::move(entry));
    }

    double HeadAt(LoopPoint point) const {
        // A backward loop retraces the same eased curve: with duration 4 and Linear ease, a
        // quarter into it progress is 0.75 and the head stands at 3.
        const double progress = IsBackward(point.loop) ? 1 - point.fraction : point.fraction;
        if (ease == Ease::Linear) return duration * progress;
        const float eased = EaseEvaluate(ease, static_cast<float>(progress));
        // An overshooting curve stops at the ends of the timeline.
        return duration * std::clamp(static_cast<double>(eased), 0.0, 1.0);
    }

    static double ClampLocal(double local, double span) {
        // Snapping near both ends keeps rounding in the summed times from leaving a nested tween
        // just short of its start or end.
        if (local <= timeEpsilon) return 0;
        if (local >= span - timeEpsilon) return span;
        return local;
    }

    // Moves the timeline's head; false when a callback killed or moved the sequence meanwhile (that
    // call has shown its own state, so this one stops).
    bool MoveHead(double to, bool fireCallbacks, std::uint32_t move) {
        const auto stillOurs = [&] { return alive && moves == move; };
        const double from = head_;
        if (to >= from) {
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                Entry& entry = entries_[i];
                if (entry.callback) {
                    // A fresh pass includes its first instant.
                    const bool ahead = fresh_ ? entry.start >= from - timeEpsilon : entry.start > from + timeEpsilon;
                    if (fireCallbacks && ahead && entry.start <= to + timeEpsilon) {
                        Fire(entry.callback);
                        if (!stillOurs()) return false;
                    }
                    continue;
                }
                if (entry.start > to + timeEpsilon) continue;
                // Entries the head has passed are shown too, clamped to their span, so a long step
                // that jumps over a whole tween still leaves it at its end value.
                Show(entry, to, fireCallbacks);
                if (!stillOurs()) return false;
            }
        } else {
            // Runs in reverse so that, where several tweens drive the same value, the earliest one
            // writes last and its start value remains.
            for (std::size_t i = entries_.size(); i-- > 0;) {
                Entry& entry = entries_[i];
                if (entry.callback) {
                    if (fireCallbacks && entry.start < from - timeEpsilon && entry.start >= to - timeEpsilon) {
                        Fire(entry.callback);
                        if (!stillOurs()) return false;
                    }
                    continue;
                }
                // A tween the head never reached must stay untouched, or it would read its start
                // value too early.
                if (entry.shownLocal < 0) continue;
                Show(entry, to, fireCallbacks);
                if (!stillOurs()) return false;
            }
        }
        // An interrupted move returns before this point, so it cannot overwrite the head position
        // left by the call that took over.
        head_ = to;
        fresh_ = false;
        return true;
    }

    // Shows one nested tween at the head, when that changes its local time.
    static void Show(Entry& entry, double head, bool fireCallbacks) {
        const double local = ClampLocal(head - entry.start, entry.span);
        if (entry.shownLocal == local) return;
        // Recorded before GotoLocal, since callbacks run from there may move this sequence again
        // and compare against it.
        entry.shownLocal = local;
        entry.tween->GotoLocal(local, fireCallbacks);
    }

    std::vector<Entry> entries_;
    double head_ = 0;
    long long headLoop_ = 0;
    // True when the next forward move should include the instant it starts from.
    bool fresh_ = true;
};

}  // namespace Detail

namespace {

double CheckedTime(float seconds, const char* paramName) {
    // Written as a negated comparison so that NaN is refused as well.
    if (!(seconds >= 0) || std::isinf(seconds))
        throw ArgumentOutOfRangeException(paramName, "A time on a sequence must be zero or positive.");
    return Detail::SecondsFromFloat(seconds);
}

}  // namespace

Sequence::Sequence(std::shared_ptr<Detail::SequenceCore> core) : Tween(std::move(core)) {}

// Unlike the ordinary settings, building on a killed sequence throws instead of being ignored. The
// cast relies on the constructor accepting nothing but a SequenceCore.
Detail::SequenceCore& Sequence::ForBuilding(const char* what) const {
    ENGINE_ASSERT_MAIN_THREAD("Sequence");
    const std::string where = std::string("Sequence::") + what + ": ";
    if (!core_) throw InvalidOperationException(where + "the handle is empty.");
    if (!core_->alive) throw InvalidOperationException(where + "the sequence has been killed.");
    if (core_->nested) throw InvalidOperationException(where + "the sequence is inside another sequence.");
    if (core_->HasRun()) throw InvalidOperationException(where + "the sequence has already started.");
    return static_cast<Detail::SequenceCore&>(*core_);
}

namespace {

// Runs before InsertTween changes anything, so a refused tween leaves the sequence as it was. Two
// sequences cannot end up inside each other, because ForBuilding refuses one that is already
// nested.
std::shared_ptr<Detail::TweenCore> CheckedChild(const Detail::TweenCore& sequence, const Tween& tween) {
    const auto& child = tween.Core();
    if (!child) throw ArgumentNullException("tween");
    if (child.get() == &sequence) throw ArgumentException("A sequence cannot contain itself.", "tween");
    if (!child->alive) throw ArgumentException("The tween has been killed.", "tween");
    if (child->nested) throw ArgumentException("The tween is already in a sequence.", "tween");
    if (child->HasRun()) throw ArgumentException("The tween has already started.", "tween");
    if (std::isinf(child->TotalDuration()))
        throw ArgumentException("A tween that loops for ever cannot be placed in a sequence.", "tween");
    return child;
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    auto& sequence = ForBuilding("Append");
    sequence.InsertTween(sequence.duration, CheckedChild(sequence, tween));
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    auto& sequence = ForBuilding("Join");
    sequence.InsertTween(sequence.lastStart, CheckedChild(sequence, tween));
    return *this;
}

// The position may lie beyond the current end: a 1 second tween at 5 on an empty sequence leaves a
// gap and makes the duration 6.
Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
    auto& sequence = ForBuilding("Insert");
    const double at = CheckedTime(atPosition, "atPosition");
    sequence.InsertTween(at, CheckedChild(sequence, tween));
    return *this;
}

Sequence& Sequence::AppendInterval(float interval) {
    auto& sequence = ForBuilding("AppendInterval");
    sequence.AppendInterval(CheckedTime(interval, "interval"));
    return *this;
}

Sequence& Sequence::PrependInterval(float interval) {
    auto& sequence = ForBuilding("PrependInterval");
    sequence.PrependInterval(CheckedTime(interval, "interval"));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto& sequence = ForBuilding("AppendCallback");
    // MoveHead tells the entry kinds apart by their callback, so an entry with neither would be
    // treated as a tween and dereferenced.
    if (!callback) throw ArgumentNullException("callback");
    sequence.InsertCallback(sequence.duration, std::make_shared<std::function<void()>>(std::move(callback)));
    return *this;
}

Sequence Tweens::Sequence() {
    ENGINE_ASSERT_MAIN_THREAD("Tweens::Sequence");
    auto core = std::make_shared<Detail::SequenceCore>();
    Detail::TweenManager::Instance().Add(core);
    // Qualified because inside this member function the plain name Sequence means the function
    // itself.
    return Engine::Sequence(std::move(core));
}

}  // namespace Engine
