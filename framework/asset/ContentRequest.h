#pragma once

#include <memory>

#include "engine/tasks/Task.h"

namespace Brivel::Asset {

// One asynchronous open or load: a done flag, the result once there is one, and the task to await.
// A failed open faults the task with the reason; a cancelled one ends it Canceled.
template <class T>
class ContentRequest {
public:
    ContentRequest() = default;
    explicit ContentRequest(Engine::Task<std::shared_ptr<T>> task) : task_(std::move(task)) {}

    bool isDone() const { return task_.IsCompleted(); }
    // The result of a request that succeeded; null while pending, after a failure or a cancellation.
    std::shared_ptr<T> result() const { return task_.IsCompletedSuccessfully() ? task_.Result() : nullptr; }
    const Engine::Task<std::shared_ptr<T>>& task() const { return task_; }

    auto operator co_await() const noexcept { return task_.operator co_await(); }

private:
    Engine::Task<std::shared_ptr<T>> task_;
};

}  // namespace Brivel::Asset
