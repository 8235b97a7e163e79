#pragma once

// Subjects: streams their owner publishes into, which are also observers of other streams.
//  - A subject is a shared handle: copies publish into the same subject.
//  - Publishing walks a snapshot of the observers: a handler may subscribe (the new observer gets the
//    next value), dispose itself or others (they get nothing more, at once) or publish again (that
//    value reaches everyone before the current one goes on: depth first). An observer that throws
//    does not keep the value from the others; the first exception reaches the publisher afterwards.
//  - After OnCompleted or OnError the subject ignores values and tells late subscribers the end at
//    once. After Dispose every use throws ObjectDisposedException.
//  - Main-thread objects.

#include <concepts>
#include <cstddef>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"

namespace Engine::Rx {
namespace Detail {

// What every subject shares: its observers and its end.
template <class T>
class SubjectBase : public ObservableCore<T>, public IObserver<T> {
public:
    using Entry = typename ObserverList<T>::Entry;

    bool HasObservers() const { return !observers_->Empty(); }
    bool IsDisposed() const { return disposed_; }
    void Dispose() {
        ENGINE_ASSERT_MAIN_THREAD("Subject::Dispose");
        if (disposed_) return;
        disposed_ = true;
        observers_->Clear();
    }

protected:
    // First in every operation.
    void Check(const char* what) const {
        ENGINE_ASSERT_MAIN_THREAD(what);
        if (disposed_) throw ObjectDisposedException("Subject");
    }
    static void CheckError(const std::exception_ptr& error) {
        if (!error) throw ArgumentNullException("error");
    }
    // Records the end; false when the subject had already ended.
    bool Stop(std::exception_ptr error) {
        if (stopped_) return false;
        stopped_ = true;
        error_ = std::move(error);
        return true;
    }
    void TellEnd(const Observer<T>& observer) const {
        if (error_)
            observer.OnError(error_);
        else
            observer.OnCompleted();
    }
    void PublishEnd() {
        observers_->DrainAll([this](const Observer<T>& observer) { TellEnd(observer); });
    }
    void Publish(const T& value) {
        observers_->ForEach([&](const Observer<T>& observer) { observer.OnNext(value); });
    }
    Disposable Subscription(const std::shared_ptr<Entry>& entry) const {
        return ObserverList<T>::SubscriptionOf(observers_, entry);
    }

    // Owned here alone; subscriptions point at it weakly.
    std::shared_ptr<ObserverList<T>> observers_ = std::make_shared<ObserverList<T>>();
    std::exception_ptr error_;
    bool stopped_ = false;
    bool disposed_ = false;
};

template <class T>
class SubjectState final : public SubjectBase<T> {
public:
    void OnNext(const T& value) override {
        this->Check("Subject::OnNext");
        if (!this->stopped_) this->Publish(value);
    }
    void OnError(std::exception_ptr error) override {
        this->CheckError(error);
        this->Check("Subject::OnError");
        if (this->Stop(std::move(error))) this->PublishEnd();
    }
    void OnCompleted() override {
        this->Check("Subject::OnCompleted");
        if (this->Stop({})) this->PublishEnd();
    }
    Disposable SubscribeCore(const Observer<T>& observer) override {
        this->Check("Subject::Subscribe");
        if (this->stopped_) {
            this->TellEnd(observer);
            return {};
        }
        return this->Subscription(this->observers_->Add(observer));
    }
};

template <class T>
class BehaviorSubjectState final : public SubjectBase<T> {
public:
    explicit BehaviorSubjectState(T value) : value_(std::move(value)) {}

    const T& Value() const {
        this->Check("BehaviorSubject::Value");
        if (this->error_) std::rethrow_exception(this->error_);
        return value_;
    }
    void OnNext(const T& value) override {
        this->Check("BehaviorSubject::OnNext");
        if (this->stopped_) return;
        const T current = value;  // `value` may be value_ itself, which a handler may replace
        value_ = current;
        this->Publish(current);
    }
    void OnError(std::exception_ptr error) override {
        this->CheckError(error);
        this->Check("BehaviorSubject::OnError");
        if (this->Stop(std::move(error))) this->PublishEnd();
    }
    void OnCompleted() override {
        this->Check("BehaviorSubject::OnCompleted");
        if (this->Stop({})) this->PublishEnd();
    }
    // The current value first, then the changes.
    Disposable SubscribeCore(const Observer<T>& observer) override {
        this->Check("BehaviorSubject::Subscribe");
        if (this->stopped_) {
            this->TellEnd(observer);
            return {};
        }
        auto entry = this->observers_->Add(observer);
        try {
            const T current = value_;
            observer.OnNext(current);
        } catch (...) {
            this->observers_->Remove(*entry);
            throw;
        }
        return this->Subscription(entry);
    }

private:
    T value_;
};

// Holds back what is published while a new subscriber is still being replayed the buffer.
template <class T>
class ReplayGate final : public IObserver<T> {
public:
    explicit ReplayGate(Observer<T> target) : target_(std::move(target)) {}

    void OnNext(const T& value) override {
        if (open_)
            target_.OnNext(value);
        else
            held_.push_back({value, {}});
    }
    void OnError(std::exception_ptr error) override {
        if (open_)
            target_.OnError(std::move(error));
        else
            held_.push_back({std::nullopt, std::move(error)});
    }
    void OnCompleted() override {
        if (open_)
            target_.OnCompleted();
        else
            held_.push_back({std::nullopt, {}});
    }
    // Passes on what was held, in order (including what arrives meanwhile), then opens.
    void Open() {
        while (!held_.empty()) {
            auto event = std::move(held_.front());
            held_.pop_front();
            if (event.value)
                target_.OnNext(*event.value);
            else if (event.error)
                target_.OnError(std::move(event.error));
            else
                target_.OnCompleted();
        }
        open_ = true;
    }

private:
    struct Event {
        std::optional<T> value;
        std::exception_ptr error;  // neither: completion
    };
    Observer<T> target_;
    std::deque<Event> held_;
    bool open_ = false;
};

template <class T>
class ReplaySubjectState final : public SubjectBase<T> {
public:
    ReplaySubjectState(std::size_t bufferSize, std::optional<double> windowSeconds, Clock clock)
        : bufferSize_(bufferSize), windowSeconds_(windowSeconds), clock_(clock) {}

    void OnNext(const T& value) override {
        this->Check("ReplaySubject::OnNext");
        if (this->stopped_) return;
        const T current = value;
        buffer_.push_back({current, Clocks::Now(clock_)});
        Trim();
        this->Publish(current);
    }
    void OnError(std::exception_ptr error) override {
        this->CheckError(error);
        this->Check("ReplaySubject::OnError");
        if (this->Stop(std::move(error))) this->PublishEnd();
    }
    void OnCompleted() override {
        this->Check("ReplaySubject::OnCompleted");
        if (this->Stop({})) this->PublishEnd();
    }
    // The buffered values first, then what follows; after the end, the buffer and the end.
    Disposable SubscribeCore(const Observer<T>& observer) override {
        this->Check("ReplaySubject::Subscribe");
        Trim();
        std::vector<T> replay;
        replay.reserve(buffer_.size());
        for (const auto& item : buffer_) replay.push_back(item.value);

        const bool ended = this->stopped_;
        auto gate = std::make_shared<ReplayGate<T>>(observer);
        std::shared_ptr<typename SubjectBase<T>::Entry> entry;
        if (!ended) entry = this->observers_->Add(Observer<T>(gate));
        try {
            for (const auto& value : replay) observer.OnNext(value);
            gate->Open();
            if (ended) this->TellEnd(observer);
        } catch (...) {
            if (entry) this->observers_->Remove(*entry);
            throw;
        }
        return entry ? this->Subscription(entry) : Disposable();
    }

private:
    struct Item {
        T value;
        double time;
    };
    void Trim() {
        while (buffer_.size() > bufferSize_) buffer_.pop_front();
        if (!windowSeconds_) return;
        const double now = Clocks::Now(clock_);
        // The same allowance for summed frame deltas as the engine's deadlines.
        while (!buffer_.empty() && now - buffer_.front().time > *windowSeconds_ + 1e-7) buffer_.pop_front();
    }

    std::size_t bufferSize_;
    std::optional<double> windowSeconds_;
    Clock clock_;
    std::deque<Item> buffer_;
};

template <class T>
class AsyncSubjectState final : public SubjectBase<T> {
public:
    void OnNext(const T& value) override {
        this->Check("AsyncSubject::OnNext");
        if (!this->stopped_) last_ = value;
    }
    void OnError(std::exception_ptr error) override {
        this->CheckError(error);
        this->Check("AsyncSubject::OnError");
        if (!this->Stop(std::move(error))) return;
        last_.reset();
        this->PublishEnd();
    }
    void OnCompleted() override {
        this->Check("AsyncSubject::OnCompleted");
        if (!this->Stop({})) return;
        this->observers_->DrainAll([this](const Observer<T>& observer) { TellResult(observer); });
    }
    Disposable SubscribeCore(const Observer<T>& observer) override {
        this->Check("AsyncSubject::Subscribe");
        if (this->stopped_) {
            TellResult(observer);
            return {};
        }
        return this->Subscription(this->observers_->Add(observer));
    }

private:
    void TellResult(const Observer<T>& observer) const {
        if (last_ && !this->error_) observer.OnNext(*last_);
        this->TellEnd(observer);
    }
    std::optional<T> last_;
};

// The handle every subject type shares.
template <class T, class State>
class SubjectHandle : public Observable<T> {
public:
    void OnNext(const T& value) const {
        const auto state = state_;  // a handler may destroy the owner of this handle
        state->OnNext(value);
    }
    void OnError(std::exception_ptr error) const {
        const auto state = state_;
        state->OnError(std::move(error));
    }
    template <class E>
        requires std::derived_from<E, std::exception>
    void OnError(E error) const {
        OnError(std::make_exception_ptr(std::move(error)));
    }
    void OnCompleted() const {
        const auto state = state_;
        state->OnCompleted();
    }

    bool HasObservers() const { return state_->HasObservers(); }
    bool IsDisposed() const { return state_->IsDisposed(); }
    // Drops every observer without telling them; any later use throws ObjectDisposedException.
    void Dispose() const {
        const auto state = state_;
        state->Dispose();
    }

    // This subject as an observer, to subscribe it to another stream.
    Observer<T> AsObserver() const { return Observer<T>(state_); }
    operator Observer<T>() const { return AsObserver(); }

protected:
    explicit SubjectHandle(std::shared_ptr<State> state) : Observable<T>(state), state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

}  // namespace Detail

template <class T>
class Subject : public Detail::SubjectHandle<T, Detail::SubjectState<T>> {
public:
    Subject() : Detail::SubjectHandle<T, Detail::SubjectState<T>>(std::make_shared<Detail::SubjectState<T>>()) {}
};

// Holds a current value that every new subscriber gets first.
template <class T>
class BehaviorSubject : public Detail::SubjectHandle<T, Detail::BehaviorSubjectState<T>> {
public:
    explicit BehaviorSubject(T initialValue)
        : Detail::SubjectHandle<T, Detail::BehaviorSubjectState<T>>(
              std::make_shared<Detail::BehaviorSubjectState<T>>(std::move(initialValue))) {}
    // The last value; after an error, rethrows it.
    const T& Value() const { return this->state_->Value(); }
};

// Replays up to `bufferSize` of the latest values, each for `windowSeconds` on `clock` at most, to
// every new subscriber.
template <class T>
class ReplaySubject : public Detail::SubjectHandle<T, Detail::ReplaySubjectState<T>> {
public:
    static constexpr std::size_t Unbounded = std::numeric_limits<std::size_t>::max();

    explicit ReplaySubject(std::size_t bufferSize = Unbounded)
        : Detail::SubjectHandle<T, Detail::ReplaySubjectState<T>>(
              std::make_shared<Detail::ReplaySubjectState<T>>(bufferSize, std::nullopt, Clock::Game)) {}
    ReplaySubject(std::size_t bufferSize, double windowSeconds, Clock clock = Clock::Game)
        : Detail::SubjectHandle<T, Detail::ReplaySubjectState<T>>(
              std::make_shared<Detail::ReplaySubjectState<T>>(bufferSize, windowSeconds, clock)) {}
};

// Publishes only its last value, at completion; late subscribers get the same.
template <class T>
class AsyncSubject : public Detail::SubjectHandle<T, Detail::AsyncSubjectState<T>> {
public:
    AsyncSubject()
        : Detail::SubjectHandle<T, Detail::AsyncSubjectState<T>>(std::make_shared<Detail::AsyncSubjectState<T>>()) {}
};

}  // namespace Engine::Rx
