#pragma once

// Awaitables on the frame loop and task combinators.

#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine::Tasks {

// Completes once `seconds` have passed on `clock` (checked each frame in the Coroutines phase).
// A cancelled token ends it Canceled at once, inside the Cancel call. Infinity or a time past the
// clock's range never completes; NaN throws ArgumentException.
Task<void> Delay(double seconds, Clock clock, CancellationToken token = {});
// On the game clock.
Task<void> Delay(double seconds, CancellationToken token = {});
// Completes `frames` frames later; 0 completes at once.
Task<void> DelayFrame(int frames, CancellationToken token = {});
// Completes in the next frame, whenever in this frame it is awaited.
Task<void> NextFrame(CancellationToken token = {});
// Completes at the next Coroutines phase (later in this frame when that has not run yet).
Task<void> Yield(CancellationToken token = {});
// Completes once `predicate` holds; checked now, then once per frame. A throwing predicate faults it.
Task<void> WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
Task<void> WaitWhile(std::function<bool()> predicate, CancellationToken token = {});

// Runs a coroutine lambda with its closure moved into the task's own frame, so its captures stay valid
// across suspensions (a lambda temporary dies at the end of the statement that called it):
//   auto t = Tasks::Create([this, name]() -> Task<void> { co_await ...; use(name); });
template <class F>
auto Create(F coroutine) -> decltype(coroutine()) {
    co_return co_await coroutine();
}

// Completes when every task has: Faulted when any faulted (with the first failure in argument order),
// else Canceled when any was cancelled, else Succeeded. Every member's exception counts as observed.
Task<void> WhenAll(std::vector<Task<void>> tasks);
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks);
template <class... Ts>
Task<void> WhenAll(const Task<Ts>&... tasks);

// Completes with the index of the first task to complete, whatever its end (read it from the task).
template <class T>
Task<std::size_t> WhenAny(std::vector<Task<T>> tasks);
template <class... Ts>
Task<std::size_t> WhenAny(const Task<Ts>&... tasks);

// ---- implementation

namespace Detail {

// Completes `state` from the members' ends once every member has completed.
struct WhenAllJoin {
    std::shared_ptr<Engine::Detail::TaskStateBase> state;
    std::vector<std::shared_ptr<Engine::Detail::TaskStateBase>> members;
    std::size_t left = 0;
    std::function<void()> onSuccess;

    void MemberDone();
};

std::shared_ptr<WhenAllJoin> StartJoin(std::shared_ptr<Engine::Detail::TaskStateBase> state,
                                       std::vector<std::shared_ptr<Engine::Detail::TaskStateBase>> members,
                                       std::function<void()> onSuccess);

void StartAny(std::shared_ptr<Engine::Detail::TaskState<std::size_t>> state,
              std::vector<std::shared_ptr<Engine::Detail::TaskStateBase>> members);

template <class T>
std::shared_ptr<Engine::Detail::TaskStateBase> StateOf(const Task<T>& task) {
    if (task.State()) return task.State();
    auto done = std::make_shared<Engine::Detail::TaskState<T>>();
    if constexpr (std::is_void_v<T>)
        done->TrySucceed();
    else
        done->TrySucceedWith(T{});
    return done;
}

}  // namespace Detail

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    auto state = std::make_shared<Engine::Detail::TaskState<std::vector<T>>>();
    std::vector<std::shared_ptr<Engine::Detail::TaskStateBase>> members;
    for (auto& t : tasks) members.push_back(Detail::StateOf(t));
    auto raw = state.get();
    Detail::StartJoin(state, std::move(members), [raw, tasks] {
        std::vector<T> values;
        values.reserve(tasks.size());
        for (auto& t : tasks) values.push_back(t.Result());
        raw->TrySucceedWith(std::move(values));
    });
    return Task<std::vector<T>>(std::move(state));
}

template <class... Ts>
Task<void> WhenAll(const Task<Ts>&... tasks) {
    auto state = std::make_shared<Engine::Detail::TaskState<void>>();
    Detail::StartJoin(state, {Detail::StateOf(tasks)...}, nullptr);
    return Task<void>(std::move(state));
}

template <class T>
Task<std::size_t> WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty()) throw ArgumentException("The tasks argument contains no tasks.", "tasks");
    auto state = std::make_shared<Engine::Detail::TaskState<std::size_t>>();
    std::vector<std::shared_ptr<Engine::Detail::TaskStateBase>> members;
    for (auto& t : tasks) members.push_back(Detail::StateOf(t));
    Detail::StartAny(state, std::move(members));
    return Task<std::size_t>(std::move(state));
}

template <class... Ts>
Task<std::size_t> WhenAny(const Task<Ts>&... tasks) {
    static_assert(sizeof...(Ts) > 0, "WhenAny needs a task");
    auto state = std::make_shared<Engine::Detail::TaskState<std::size_t>>();
    Detail::StartAny(state, {Detail::StateOf(tasks)...});
    return Task<std::size_t>(std::move(state));
}

}  // namespace Engine::Tasks
