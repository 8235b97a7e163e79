/*
 * Runs timers on the frame loop and builds the timer streams on top. RunEveryFrame adds a tick
 * function to the list of its phase; a single callback per list walks it each frame and then
 * erases the tickers that returned false, threw or were disposed. Ticks joins such a ticker to a
 * Schedule, which works out due times in seconds or frames, while EveryUpdate publishes on each
 * run without one. The lists sit in one static object without locks, so timers must be started and
 * disposed on the main thread.
 */
#include "engine/rx/TimeOperators.h"

#include <limits>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

namespace Engine::Rx {
namespace Detail {
namespace {

// Frame sums of deltas carry rounding: the same allowance as the engine's deadlines.
constexpr double timeTolerance = 1e-7;

// Clearing `alive` ends a ticker at once; the object itself stays in its list until the next
// Compact.
struct Ticker {
    std::function<bool()> tick;
    bool alive = true;
};

// The tickers of one frame phase, run by a single per-frame callback. The list owns its tickers;
// handles only point at them, so a timer keeps its subscription going without anybody holding it.
class TickerList {
public:
    explicit TickerList(FramePhase phase) : phase_(phase) {}

    void Add(std::shared_ptr<Ticker> ticker) {
        // First in its phase: what a callback of the same phase starts waits for the next frame.
        if (!registration_.IsActive())
            registration_ = PlayerLoop::Register(phase_, [this] { Run(); }, std::numeric_limits<int>::min(),
                                                 PlayerLoopLifetime::Process);
        (running_ ? added_ : tickers_).push_back(std::move(ticker));
    }

    // Called by a handle once its ticker is dead. During Run nothing may be erased, so the Compact
    // at the end of Run picks it up.
    void Removed() {
        if (!running_) Compact();
    }

    // Engine shutdown: every ticker ends without another tick.
    void EndAll() {
        for (auto* list : {&tickers_, &added_})
            for (auto& ticker : *list) ticker->alive = false;
        if (!running_) Compact();
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (auto* list : {&tickers_, &added_})
            for (auto& ticker : *list) n += ticker->alive;
        // Dead tickers still waiting for Compact are not counted.
        return n;
    }

private:
    void Run() {
        running_ = true;
        // Tickers added meanwhile wait in added_, and none is erased while running: indexes hold.
        for (std::size_t i = 0; i < tickers_.size(); ++i) {
            // A plain pointer is enough: the list keeps its owner in place until Compact, even if
            // the tick disposes itself.
            Ticker* ticker = tickers_[i].get();
            if (!ticker->alive) continue;
            // Stays false when the tick throws, so a failing ticker ends after being logged and
            // the others still run.
            bool keep = false;
            try {
                keep = ticker->tick();
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
            // Only ever cleared here: a tick that disposed its own handle and then returned true
            // remains ended.
            if (!keep) ticker->alive = false;
        }
        running_ = false;
        for (auto& ticker : added_) tickers_.push_back(std::move(ticker));
        added_.clear();
        Compact();
    }

    void Compact() {
        std::vector<std::shared_ptr<Ticker>> ended;
        for (auto* list : {&tickers_, &added_}) {
            std::vector<std::shared_ptr<Ticker>> live;
            for (auto& ticker : *list) (ticker->alive ? live : ended).push_back(std::move(ticker));
            *list = std::move(live);
        }
        // `ended` goes here, after the lists are whole again: what a ticker held may dispose others.
    }

    FramePhase phase_;
    std::vector<std::shared_ptr<Ticker>> tickers_;
    std::vector<std::shared_ptr<Ticker>> added_;
    bool running_ = false;
    PlayerLoopRegistration registration_;
};

class Tickers {
public:
    Tickers() : shutdown_(Application::OnShutdown([this] { EndAll(); })) {}

    TickerList& For(FramePhase phase) {
        // Any phase but Update lands in the Coroutines list, so callers check the phase first.
        return phase == FramePhase::Update ? update_ : coroutines_;
    }

private:
    void EndAll() {
        update_.EndAll();
        coroutines_.EndAll();
    }

    TickerList update_{FramePhase::Update};
    TickerList coroutines_{FramePhase::Coroutines};
    PlayerLoopRegistration shutdown_;
};

Tickers& AllTickers() {
    // Built on first use, which is also when the shutdown callback is registered.
    static Tickers tickers;
    return tickers;
}

class TickerHandle final : public IDisposable {
public:
    TickerHandle(std::weak_ptr<Ticker> ticker, TickerList& list) : ticker_(std::move(ticker)), list_(list) {}
    void Dispose() override {
        auto ticker = ticker_.lock();
        // Disposing twice, or after the ticker ended by itself, does nothing.
        if (!ticker || !ticker->alive) return;
        ticker->alive = false;
        list_.Removed();
        // `ticker` is released last: its function may be what called this.
    }

private:
    std::weak_ptr<Ticker> ticker_;
    TickerList& list_;
};

}  // namespace

Disposable RunEveryFrame(FramePhase phase, std::function<bool()> tick) {
    ENGINE_ASSERT_MAIN_THREAD("Engine::Rx timer");
    if (phase != FramePhase::Update && phase != FramePhase::Coroutines)
        throw ArgumentOutOfRangeException("phase", "Timers run in the Update or the Coroutines phase.");
    auto ticker = std::make_shared<Ticker>();
    ticker->tick = std::move(tick);
    auto& list = AllTickers().For(phase);
    list.Add(ticker);
    return Disposable(std::make_shared<TickerHandle>(ticker, list));
}

std::size_t ActiveTickerCount(FramePhase phase) {
    if (phase != FramePhase::Update && phase != FramePhase::Coroutines) return 0;
    return AllTickers().For(phase).Count();
}

double TimeBase::Now() const {
    return frames_ ? static_cast<double>(Time::frameCount()) : Clocks::Now(clock_);
}

// With a target of 1.0, a clock at 0.99999995 counts as there, so a rounded sum does not cost an
// extra frame. Frame numbers are whole, so the allowance does not change their result.
bool TimeBase::Reached(double target) const { return Now() >= target - timeTolerance; }

Schedule::Schedule(TimeBase time, double first, double period)
    : time_(time), base_(time.Now()), offset_(first), period_(period) {}

bool Schedule::Due() const {
    // Multiplying from a fixed base avoids the drift that adding the period at each tick would
    // build up.
    return time_.Reached(base_ + offset_ + static_cast<double>(ticks_) * period_);
}

// Call once per tick taken. With base 0, first 1 and period 1, a tick taken at 1.4 leaves the next
// at 2, keeping the grid. If it is taken at 3.5, the tick at 2 is already due too, so the schedule
// restarts from 3.5 and the next comes at 4.5.
void Schedule::Advance() {
    ++ticks_;
    if (Due()) {
        base_ = time_.Now();
        offset_ = period_;
        ticks_ = 0;
    }
}

namespace {

// Counts 0, 1, 2, ... on `schedule`; completes after the first unless `periodic`.
Observable<std::int64_t> Ticks(TimeBase time, double first, double period, bool periodic) {
    // Schedule and count are made per subscription, so each subscriber has its own start time and
    // counts from 0.
    return FromSubscribe<std::int64_t>([time, first, period, periodic](const Observer<std::int64_t>& observer) {
        auto schedule = std::make_shared<Schedule>(time, first, period);
        auto count = std::make_shared<std::int64_t>(0);
        return RunEveryFrame(time.Phase(), [observer, schedule, count, periodic] {
            if (!schedule->Due()) return true;
            schedule->Advance();
            observer.OnNext((*count)++);
            if (periodic) return true;
            observer.OnCompleted();
            return false;
        });
    });
}

}  // namespace
}  // namespace Detail

Observable<std::int64_t> Timer(double dueSeconds, Clock clock) {
    // The period of 0 has no effect on the stream, which ends with its first tick.
    return Detail::Ticks(Detail::TimeBase::Seconds(clock), dueSeconds, 0, false);
}

Observable<std::int64_t> Timer(double dueSeconds, double periodSeconds, Clock clock) {
    return Detail::Ticks(Detail::TimeBase::Seconds(clock), dueSeconds, periodSeconds, true);
}

Observable<std::int64_t> Interval(double periodSeconds, Clock clock) {
    // The first value comes after one full period, not on subscribing.
    return Timer(periodSeconds, periodSeconds, clock);
}

Observable<std::int64_t> TimerFrame(int dueFrames) {
    return Detail::Ticks(Detail::TimeBase::Frames(), Detail::NoneBelowZero(dueFrames), 1, false);
}

Observable<std::int64_t> TimerFrame(int dueFrames, int periodFrames) {
    // Subscribed in frame 10 with a due of 3 and a period of 2, this publishes in frames 13, 15,
    // 17. A negative due counts as 0 and a period below 1 as 1.
    return Detail::Ticks(Detail::TimeBase::Frames(), Detail::NoneBelowZero(dueFrames),
                         Detail::AtLeastOneFrame(periodFrames), true);
}

Observable<std::int64_t> IntervalFrame(int periodFrames) { return TimerFrame(periodFrames, periodFrames); }

Observable<std::int64_t> EveryUpdate() {
    return Detail::FromSubscribe<std::int64_t>([](const Observer<std::int64_t>& observer) {
        auto count = std::make_shared<std::int64_t>(0);
        return Detail::RunEveryFrame(FramePhase::Update, [observer, count] {
            observer.OnNext((*count)++);
            // Never ends by itself: only disposal, a throwing handler or engine shutdown stops it.
            return true;
        });
    });
}

}  // namespace Engine::Rx
