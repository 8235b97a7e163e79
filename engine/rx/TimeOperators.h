#pragma once

// Streams and operators on the frame loop. Time is checked once per frame: seconds in the
// Coroutines phase on the named clock (the game clock by default, frozen at time scale 0), frames
// in the Update phase. Timers run until they end, are disposed, or the engine shuts down.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/PlayerLoop.h"
#include "engine/rx/Observable.h"

namespace Engine::Rx {

// 0 once `dueSeconds` have passed, then completion.
Observable<std::int64_t> Timer(double dueSeconds, Clock clock = Clock::Game);
// 0, 1, 2, ...: the first after `dueSeconds`, then one every `periodSeconds` (at most one a frame).
Observable<std::int64_t> Timer(double dueSeconds, double periodSeconds, Clock clock = Clock::Game);
Observable<std::int64_t> Interval(double periodSeconds, Clock clock = Clock::Game);
// 0 `dueFrames` frames after subscribing, then completion.
Observable<std::int64_t> TimerFrame(int dueFrames);
Observable<std::int64_t> TimerFrame(int dueFrames, int periodFrames);
Observable<std::int64_t> IntervalFrame(int periodFrames);
// 0, 1, 2, ... once a frame in the Update phase, from the first Update after subscribing.
Observable<std::int64_t> EveryUpdate();

namespace Detail {

// Calls `tick` once a frame in `phase` until it returns false, the handle is disposed or the engine
// shuts down. One added while its phase runs starts in the next frame. A tick that throws is logged
// and ends.
Disposable RunEveryFrame(FramePhase phase, std::function<bool()> tick);
std::size_t ActiveTickerCount(FramePhase phase);

// Seconds on a clock, checked in the Coroutines phase, or frames, checked in the Update phase.
class TimeBase {
public:
    static TimeBase Seconds(Clock clock) { return TimeBase(false, clock); }
    static TimeBase Frames() { return TimeBase(true, Clock::Game); }
    double Now() const;
    bool Reached(double target) const;
    FramePhase Phase() const { return frames_ ? FramePhase::Update : FramePhase::Coroutines; }

private:
    TimeBase(bool frames, Clock clock) : frames_(frames), clock_(clock) {}
    bool frames_;
    Clock clock_;
};

// Ticks at start + first + k * period. A tick found more than a period late starts the schedule
// again from then, so a long frame brings one tick rather than a burst.
class Schedule {
public:
    Schedule(TimeBase time, double first, double period);
    bool Due() const;
    void Advance();

private:
    TimeBase time_;
    double base_;
    double offset_;
    double period_;
    std::int64_t ticks_ = 0;
};

inline Disposable BothDisposables(Disposable first, Disposable second) {
    return Disposable(std::make_shared<CompositeDisposable>(std::initializer_list<Disposable>{first, second}));
}

// Forwards a subscription's events to a state shared with its timer.
template <class T, class State>
class StateObserver final : public IObserver<T> {
public:
    explicit StateObserver(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void OnNext(const T& value) override { state_->OnNext(value); }
    void OnError(std::exception_ptr error) override { state_->OnError(std::move(error)); }
    void OnCompleted() override { state_->OnCompleted(); }

private:
    std::shared_ptr<State> state_;
};

// Subscribes `source` through a fresh state per subscriber; the state's timer goes with the
// subscription.
template <class T, class State, class... Args>
Observable<T> LiftTimed(const Observable<T>& source, Args... args) {
    return FromSubscribe<T>([source, args...](const Observer<T>& down) {
        auto state = std::make_shared<State>(down, args...);
        state->Start();
        Disposable timer(state->timer());
        return BothDisposables(source.Subscribe(Observer<T>(std::make_shared<StateObserver<T, State>>(state))),
                               std::move(timer));
    });
}

// Common to the states of the timed operators: the downstream end and a restartable timer.
template <class T, class Derived>
class TimedState : public std::enable_shared_from_this<Derived> {
public:
    TimedState(Observer<T> down, TimeBase time) : down_(std::move(down)), time_(time) {}
    void Start() {}
    const std::shared_ptr<SerialDisposable>& timer() const { return timer_; }
    void OnError(std::exception_ptr error) {
        if (stopped_) return;
        Stop();
        down_.OnError(std::move(error));
    }

protected:
    // Tick() clears ticking_ itself before it returns false, so that a value published from a
    // handler during the tick may start the next wait.
    void StartTicking() {
        ticking_ = true;
        timer_->SetDisposable(RunEveryFrame(time_.Phase(), [self = this->shared_from_this()] {
            if (!self->stopped_) return self->Tick();
            self->ticking_ = false;
            return false;
        }));
    }
    void Stop() {
        stopped_ = true;
        ticking_ = false;
        timer_->Dispose();
    }

    Observer<T> down_;
    TimeBase time_;
    std::shared_ptr<SerialDisposable> timer_ = std::make_shared<SerialDisposable>();
    bool stopped_ = false;
    bool ticking_ = false;
};

template <class T>
class ThrottleState final : public TimedState<T, ThrottleState<T>> {
public:
    ThrottleState(Observer<T> down, TimeBase time, double due)
        : TimedState<T, ThrottleState<T>>(std::move(down), time), due_(due) {}
    void OnNext(const T& value) {
        if (this->stopped_) return;
        latest_ = value;
        deadline_ = this->time_.Now() + due_;
        if (!this->ticking_) this->StartTicking();
    }
    void OnCompleted() {
        if (this->stopped_) return;
        this->Stop();
        if (latest_) {
            const T value = std::move(*latest_);
            latest_.reset();
            this->down_.OnNext(value);
        }
        this->down_.OnCompleted();
    }
    bool Tick() {
        if (!latest_) {
            this->ticking_ = false;
            return false;
        }
        if (!this->time_.Reached(deadline_)) return true;
        const T value = std::move(*latest_);
        latest_.reset();
        this->ticking_ = false;  // a value published from the handler starts a new wait
        this->down_.OnNext(value);
        return false;
    }

private:
    double due_;
    double deadline_ = 0;
    std::optional<T> latest_;
};

// Needs no timer: the gate opens on the first value that finds the quiet time over.
template <class T>
class ThrottleFirstStage final : public Stage<T> {
public:
    ThrottleFirstStage(Observer<T> down, TimeBase time, double quiet)
        : Stage<T>(std::move(down)), time_(time), quiet_(quiet) {}
    void OnNext(const T& value) override {
        if (this->stopped_) return;
        if (openAt_ && !time_.Reached(*openAt_)) return;
        openAt_ = time_.Now() + quiet_;
        this->Emit(value);
    }

private:
    TimeBase time_;
    double quiet_;
    std::optional<double> openAt_;
};

template <class T>
class SampleState final : public TimedState<T, SampleState<T>> {
public:
    SampleState(Observer<T> down, TimeBase time, double interval)
        : TimedState<T, SampleState<T>>(std::move(down), time), schedule_(time, interval, interval) {}
    void Start() { this->StartTicking(); }
    void OnNext(const T& value) {
        if (!this->stopped_) latest_ = value;
    }
    // The pending value and the completion go out with the next sample.
    void OnCompleted() { sourceCompleted_ = true; }
    bool Tick() {
        if (!schedule_.Due()) return true;
        schedule_.Advance();
        if (latest_) {
            const T value = std::move(*latest_);
            latest_.reset();
            this->down_.OnNext(value);
        }
        if (sourceCompleted_ && !this->stopped_) {
            this->Stop();
            this->down_.OnCompleted();
        }
        return !this->stopped_;
    }

private:
    Schedule schedule_;
    std::optional<T> latest_;
    bool sourceCompleted_ = false;
};

template <class T>
class DelayState final : public TimedState<T, DelayState<T>> {
public:
    DelayState(Observer<T> down, TimeBase time, double delay)
        : TimedState<T, DelayState<T>>(std::move(down), time), delay_(delay) {}
    void OnNext(const T& value) { Queue(value); }
    void OnCompleted() { Queue(std::nullopt); }
    bool Tick() {
        while (!queue_.empty() && this->time_.Reached(queue_.front().due)) {
            auto item = std::move(queue_.front());
            queue_.pop_front();
            if (!item.value) {
                this->Stop();
                this->down_.OnCompleted();
                return false;
            }
            this->down_.OnNext(*item.value);
            if (this->stopped_) return false;
        }
        if (!queue_.empty()) return true;
        this->ticking_ = false;
        return false;
    }

private:
    struct Item {
        double due;
        std::optional<T> value;  // none: the completion
    };
    void Queue(std::optional<T> value) {
        if (this->stopped_ || sourceCompleted_) return;
        if (!value) sourceCompleted_ = true;
        queue_.push_back({this->time_.Now() + delay_, std::move(value)});
        if (!this->ticking_) this->StartTicking();
    }
    double delay_;
    std::deque<Item> queue_;
    bool sourceCompleted_ = false;
};

inline double AtLeastOneFrame(int frames) { return frames < 1 ? 1.0 : static_cast<double>(frames); }
inline double NoneBelowZero(int frames) { return frames < 0 ? 0.0 : static_cast<double>(frames); }

}  // namespace Detail

template <class T>
Observable<T> Observable<T>::Throttle(double dueSeconds, Clock clock) const {
    return Detail::LiftTimed<T, Detail::ThrottleState<T>>(*this, Detail::TimeBase::Seconds(clock), dueSeconds);
}

template <class T>
Observable<T> Observable<T>::Debounce(double dueSeconds, Clock clock) const {
    return Throttle(dueSeconds, clock);
}

template <class T>
Observable<T> Observable<T>::ThrottleFirst(double seconds, Clock clock) const {
    return Detail::Lift<T>(*this, [time = Detail::TimeBase::Seconds(clock), seconds](const Observer<T>& down) {
        return std::make_shared<Detail::ThrottleFirstStage<T>>(down, time, seconds);
    });
}

template <class T>
Observable<T> Observable<T>::Sample(double intervalSeconds, Clock clock) const {
    return Detail::LiftTimed<T, Detail::SampleState<T>>(*this, Detail::TimeBase::Seconds(clock), intervalSeconds);
}

template <class T>
Observable<T> Observable<T>::Delay(double seconds, Clock clock) const {
    return Detail::LiftTimed<T, Detail::DelayState<T>>(*this, Detail::TimeBase::Seconds(clock), seconds);
}

template <class T>
Observable<T> Observable<T>::ThrottleFrame(int frames) const {
    return Detail::LiftTimed<T, Detail::ThrottleState<T>>(*this, Detail::TimeBase::Frames(),
                                                         Detail::NoneBelowZero(frames));
}

template <class T>
Observable<T> Observable<T>::ThrottleFirstFrame(int frames) const {
    return Detail::Lift<T>(*this, [quiet = Detail::NoneBelowZero(frames)](const Observer<T>& down) {
        return std::make_shared<Detail::ThrottleFirstStage<T>>(down, Detail::TimeBase::Frames(), quiet);
    });
}

template <class T>
Observable<T> Observable<T>::SampleFrame(int frames) const {
    return Detail::LiftTimed<T, Detail::SampleState<T>>(*this, Detail::TimeBase::Frames(),
                                                       Detail::AtLeastOneFrame(frames));
}

template <class T>
Observable<T> Observable<T>::DelayFrame(int frames) const {
    return Detail::LiftTimed<T, Detail::DelayState<T>>(*this, Detail::TimeBase::Frames(),
                                                      Detail::NoneBelowZero(frames));
}

}  // namespace Engine::Rx
