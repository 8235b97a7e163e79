/*
 * Converts between tasks and streams in both directions. ToObservable gives a subscriber the
 * task's end, at once if the task has completed and from a completion callback otherwise. ToTask
 * subscribes a ToTaskObserver that passes events to a shared ToTaskState, where a value, the end
 * of the stream or a cancelled token settles the task through Finish. The token is watched before
 * the subscription starts, and the state receives the subscription afterwards, because the stream
 * may already have ended inside Subscribe.
 */
#pragma once

// Streams from tasks and tasks from streams.

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/rx/Observable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"

namespace Engine::Rx {
namespace Detail {

// OnNext needs a value to pass, so a void task maps to a stream of Unit.
template <class T>
using TaskValue = std::conditional_t<std::is_void_v<T>, Unit, T>;

template <class T>
void DeliverTaskEnd(const Task<T>& task, const Observer<TaskValue<T>>& observer) {
    switch (task.Status()) {
        case TaskStatus::Succeeded:
            if constexpr (std::is_void_v<T>)
                observer.OnNext(Unit{});
            else
                observer.OnNext(task.Result());
            observer.OnCompleted();
            break;
        case TaskStatus::Faulted: observer.OnError(task.Exception()); break;
        case TaskStatus::Canceled: {
            auto error = task.Exception();
            // A null error must not go downstream: a subject's OnError, for one, rejects it with
            // ArgumentNullException.
            observer.OnError(error ? error : std::make_exception_ptr(OperationCanceledException()));
            break;
        }
        case TaskStatus::Pending: break;
    }
}

template <class T>
class ToTaskState {
public:
    explicit ToTaskState(bool useFirstValue) : useFirstValue_(useFirstValue) {}

    Task<T> GetTask() const { return completion_.GetTask(); }
    void Watch(const CancellationToken& token, const std::shared_ptr<ToTaskState>& self) {
        // The callback holds the state strongly, so the state stays reachable from the token until
        // Finish disposes the registration.
        registration_ = token.Register([self] { self->Finish([&] { self->completion_.TrySetCanceled(); }); });
    }
    void SetSubscription(Disposable subscription) {
        // A stream that publishes during Subscribe can finish the state before its subscription is
        // known here. With useFirstValue on a BehaviorSubject, the current value does just that,
        // and the late subscription is dropped at once.
        if (finished_)
            subscription.Dispose();
        else
            subscription_ = std::move(subscription);
    }

    void OnNext(const T& value) {
        if (finished_) return;
        if (useFirstValue_) {
            Finish([&] { completion_.TrySetResult(value); });
            return;
        }
        // Each value replaces the one before: 1, 2, 3 and then completion gives a task result of
        // 3.
        last_ = value;
    }
    void OnError(std::exception_ptr error) {
        Finish([&] { completion_.TrySetException(std::move(error)); });
    }
    void OnCompleted() {
        if (finished_) return;
        if (last_) {
            T value = std::move(*last_);
            last_.reset();
            Finish([&] { completion_.TrySetResult(std::move(value)); });
        } else {
            Finish([&] { completion_.TrySetException(InvalidOperationException("Sequence contains no elements.")); });
        }
    }

private:
    // Lets go of the stream and the token before completing: awaiters resume inside `complete`.
    template <class Complete>
    void Finish(Complete&& complete) {
        // The first end wins. The flag is set before anything is disposed, so an event or
        // cancellation raised by the disposals below finds the state finished and cannot settle
        // the task twice.
        if (finished_) return;
        finished_ = true;
        registration_.Dispose();
        std::exchange(subscription_, {}).Dispose();
        complete();
    }

    TaskCompletionSource<T> completion_;
    CancellationTokenRegistration registration_;
    Disposable subscription_;
    std::optional<T> last_;
    bool useFirstValue_;
    bool finished_ = false;
};

template <class T>
class ToTaskObserver final : public IObserver<T> {
public:
    explicit ToTaskObserver(std::shared_ptr<ToTaskState<T>> state) : state_(std::move(state)) {}
    void OnNext(const T& value) override {
        // The local copy keeps the state alive for the whole call, even if Finish drops the
        // subscription and this observer goes with it.
        const auto state = state_;
        state->OnNext(value);
    }
    void OnError(std::exception_ptr error) override {
        const auto state = state_;
        state->OnError(std::move(error));
    }
    void OnCompleted() override {
        const auto state = state_;
        state->OnCompleted();
    }

private:
    std::shared_ptr<ToTaskState<T>> state_;
};

}  // namespace Detail

// The task's value and completion; a faulted task gives its error, a cancelled one an
// OperationCanceledException. Task<void> gives one Unit.
template <class T>
Observable<Detail::TaskValue<T>> ToObservable(Task<T> task) {
    using V = Detail::TaskValue<T>;
    return Detail::FromSubscribe<V>([task = std::move(task)](const Observer<V>& observer) {
        if (task.IsCompleted())
            Detail::DeliverTaskEnd(task, observer);
        else
            task.OnCompleted([task, observer] { Detail::DeliverTaskEnd(task, observer); });
        return Disposable();
    });
}

// Succeeds with the last value when the stream completes (InvalidOperationException when it had
// none), or with the first value when `useFirstValue`, leaving the stream then. An error of the
// stream faults the task; cancelling `token` cancels it and leaves the stream.
template <class T>
Task<T> Observable<T>::ToTask(CancellationToken token, bool useFirstValue) const {
    // A token cancelled beforehand means the stream is not subscribed to at all, so its side
    // effects do not happen.
    if (token.IsCancellationRequested()) return Tasks::FromCanceled<T>();
    auto state = std::make_shared<Detail::ToTaskState<T>>(useFirstValue);
    Task<T> task = state->GetTask();
    if (token.CanBeCanceled()) state->Watch(token, state);
    state->SetSubscription(Subscribe(Observer<T>(std::make_shared<Detail::ToTaskObserver<T>>(state))));
    return task;
}

}  // namespace Engine::Rx
