#include "engine/tasks/Task.h"

#include <algorithm>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"

namespace Engine {
namespace {

Tasks::UnobservedExceptionHandler& UnobservedHandler() {
    static Tasks::UnobservedExceptionHandler handler;
    return handler;
}

void ReportUnobserved(std::exception_ptr error) {
    try {
        if (auto& handler = UnobservedHandler()) {
            handler(error);
        } else {
            Debug::LogException(error);
        }
    } catch (...) {
        // Runs while a task handle is destroyed: nothing may escape.
    }
}

void RunGuarded(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

// Before the engine's systems let go of anything at shutdown (the worker pool has finished at -100).
constexpr int abandonOrder = -90;

// Every pending state a coroutine may wait on that only an outside event would end: completion
// sources and frame waits. At shutdown all of them are marked abandoned first, then their waiting
// frames are destroyed: a frame that holds the last copy of another source then finds that task
// already ended, so its destruction resumes nobody, whichever was registered first.
class ShutdownRegistry {
public:
    ShutdownRegistry() : hook_(Application::OnShutdown([this] { AbandonAll(); }, abandonOrder)) {}

    void Add(const std::shared_ptr<Detail::TaskStateBase>& state) {
        if (states_.size() >= compactAt_) {
            std::erase_if(states_, [](const auto& weak) {
                auto s = weak.lock();
                return !s || s->IsCompleted();
            });
            compactAt_ = std::max<std::size_t>(64, states_.size() * 2);
        }
        states_.push_back(state);
    }

private:
    void AbandonAll() {
        // Destroying a frame may start new waits; a bounded number of rounds ends even a stubborn one.
        for (int round = 0; round < 100 && !states_.empty(); ++round) {
            auto registered = std::move(states_);
            states_.clear();
            std::vector<std::shared_ptr<Detail::TaskStateBase>> marked;
            for (auto& weak : registered)
                if (auto s = weak.lock(); s && s->MarkAbandoned()) marked.push_back(std::move(s));
            for (auto& s : marked) s->EndWaiters();
        }
        states_.clear();
        compactAt_ = 64;
    }

    std::vector<std::weak_ptr<Detail::TaskStateBase>> states_;
    std::size_t compactAt_ = 64;
    PlayerLoopRegistration hook_;
};

}  // namespace

namespace Tasks {
void SetUnobservedExceptionHandler(UnobservedExceptionHandler handler) { UnobservedHandler() = std::move(handler); }
void ResetUnobservedExceptionHandler() { UnobservedHandler() = nullptr; }
}  // namespace Tasks

namespace Detail {

void AbandonAtShutdown(const std::shared_ptr<TaskStateBase>& state) {
    ENGINE_ASSERT_MAIN_THREAD("TaskCompletionSource");
    static ShutdownRegistry registry;
    registry.Add(state);
}

void TaskStateBase::EndWaiters() {
    ENGINE_ASSERT_MAIN_THREAD("Engine::Task");
    // Ending a waiter may add new waiters to this task; they end in turn.
    while (!continuations_.empty()) {
        auto waiting = std::move(continuations_);
        continuations_.clear();
        for (auto& c : waiting) {
            if (c.handle) {
                // Only our own coroutines can be followed up their chain; a foreign one is left alone.
                if (!c.handleState) continue;
                auto next = std::move(c.handleState);
                c.handle.destroy();
                next->Abandon();
            } else if (c.onAbandon) {
                RunGuarded(c.onAbandon);
            }
        }
    }
}

void PromiseBase::AssertMainThread() { ENGINE_ASSERT_MAIN_THREAD("Engine::Task"); }

TaskStateBase::TaskStateBase() = default;

TaskStateBase::~TaskStateBase() {
    if (status_ == TaskStatus::Faulted && !observed_) ReportUnobserved(error_);
}

void TaskStateBase::AddContinuation(std::coroutine_handle<> resume, std::shared_ptr<TaskStateBase> resumeState) {
    ENGINE_ASSERT_MAIN_THREAD("Engine::Task");
    continuations_.push_back({resume, std::move(resumeState), {}, {}});
}

void TaskStateBase::AddCallback(std::function<void()> callback, std::function<void()> onAbandon) {
    ENGINE_ASSERT_MAIN_THREAD("Engine::Task");
    if (IsCompleted()) {
        RunGuarded(callback);
        return;
    }
    continuations_.push_back({{}, {}, std::move(callback), std::move(onAbandon)});
}

void TaskStateBase::Abandon() {
    MarkAbandoned();
    EndWaiters();
}

bool TaskStateBase::MarkAbandoned() {
    if (!MarkCompleted(TaskStatus::Canceled, std::make_exception_ptr(TaskCanceledException()))) return false;
    observed_ = true;
    return true;
}

bool TaskStateBase::MarkCompleted(TaskStatus status, std::exception_ptr error) {
    ENGINE_ASSERT_MAIN_THREAD("Engine::Task completion");
    if (IsCompleted()) return false;
    status_ = status;
    error_ = std::move(error);
    return true;
}

bool TaskStateBase::MarkFailedWithCurrentException() {
    auto error = std::current_exception();
    try {
        throw;
    } catch (const OperationCanceledException&) {
        return MarkCompleted(TaskStatus::Canceled, error);
    } catch (...) {
        return MarkCompleted(TaskStatus::Faulted, error);
    }
}

void TaskStateBase::RunContinuations() {
    ENGINE_ASSERT_MAIN_THREAD("Engine::Task completion");
    if (Application::isShuttingDown()) {
        EndWaiters();
        return;
    }
    // A waiter may add new waiters to this very task; those run in turn until none are left.
    while (!continuations_.empty()) {
        auto batch = std::move(continuations_);
        continuations_.clear();
        for (auto& c : batch) {
            c.handleState.reset();
            if (c.handle)
                c.handle.resume();
            else
                RunGuarded(c.callback);
        }
    }
}

bool TaskStateBase::BeginCompletion() {
    ENGINE_ASSERT_MAIN_THREAD("Engine::Task completion");
    if (IsCompleted()) return false;
    if (Application::isShuttingDown()) {
        Abandon();
        return false;
    }
    return true;
}

bool TaskStateBase::TrySucceed() {
    if (!BeginCompletion()) return false;
    MarkCompleted(TaskStatus::Succeeded, {});
    RunContinuations();
    return true;
}

bool TaskStateBase::TryFault(std::exception_ptr error) {
    if (!BeginCompletion()) return false;
    if (!error) error = std::make_exception_ptr(Exception());
    MarkCompleted(TaskStatus::Faulted, std::move(error));
    RunContinuations();
    return true;
}

bool TaskStateBase::TryCancel(std::exception_ptr error) {
    if (!BeginCompletion()) return false;
    if (!error) error = std::make_exception_ptr(TaskCanceledException());
    MarkCompleted(TaskStatus::Canceled, std::move(error));
    RunContinuations();
    return true;
}

void TaskStateBase::RethrowIfFailed() {
    if (status_ == TaskStatus::Faulted || status_ == TaskStatus::Canceled) {
        observed_ = true;
        std::rethrow_exception(error_);
    }
}

}  // namespace Detail
}  // namespace Engine
