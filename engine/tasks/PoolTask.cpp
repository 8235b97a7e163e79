#include "engine/tasks/PoolTask.h"

#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"

namespace Engine::Detail {
namespace {

void RunContinuation(PoolTaskStateBase::Continuation& continuation, PoolTaskStateBase& state) {
    try {
        continuation(state);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

}  // namespace

void PoolTaskStateBase::Wait() const {
    if (IsCompleted()) return;
    std::unique_lock lock(mutex_);
    completed_.wait(lock, [this] { return IsCompleted(); });
}

void PoolTaskStateBase::AddContinuation(Continuation continuation) {
    {
        std::lock_guard lock(mutex_);
        if (!IsCompleted()) {
            continuations_.push_back(std::move(continuation));
            return;
        }
    }
    RunContinuation(continuation, *this);
}

bool PoolTaskStateBase::TryFault(std::exception_ptr error) {
    if (!TryClaim()) return false;
    if (!error) error = std::make_exception_ptr(Engine::Exception());
    Publish(TaskStatus::Faulted, std::move(error));
    return true;
}

bool PoolTaskStateBase::TryCancel(std::exception_ptr error) {
    if (!TryClaim()) return false;
    if (!error) error = std::make_exception_ptr(TaskCanceledException());
    Publish(TaskStatus::Canceled, std::move(error));
    return true;
}

void PoolTaskStateBase::RethrowIfFailed() const {
    auto status = Status();
    if (status == TaskStatus::Faulted || status == TaskStatus::Canceled) std::rethrow_exception(error_);
    if (status == TaskStatus::Pending) throw InvalidOperationException("The task has not completed yet.");
}

void PoolTaskStateBase::Publish(TaskStatus status, std::exception_ptr error) {
    // The completer holds a strong reference for the whole call, so the state (and its condition
    // variable) outlives the notify even when a woken waiter drops the last handle it had.
    std::vector<Continuation> waiting;
    {
        std::lock_guard lock(mutex_);
        error_ = std::move(error);
        status_.store(status, std::memory_order_release);
        waiting.swap(continuations_);
    }
    completed_.notify_all();
    for (auto& continuation : waiting) RunContinuation(continuation, *this);
}

void DeleteOnMainThread(void* object, void (*destroy)(void*)) {
    if (MainThread::IsMainThread()) {
        destroy(object);
        return;
    }
    MainThread::Post([object, destroy] { destroy(object); });
}

void PostToMainThread(std::function<void()> work) { MainThread::Post(std::move(work)); }

}  // namespace Engine::Detail
