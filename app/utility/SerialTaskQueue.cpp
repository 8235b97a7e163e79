#include "app/utility/SerialTaskQueue.h"

#include "engine/tasks/ThreadPool.h"

namespace Tamsine {

namespace {

// Each job that starts inline on the thread that ended its predecessor nests one level deeper in
// that thread's stack; past this depth the next one starts from a fresh worker instead.
constexpr int MaxInlineDepth = 32;
thread_local int inlineDepth = 0;

// Starts the job behind `gate`: from a fresh worker when it follows no task (or the stack is deep
// enough already), else here, on the thread that ended its predecessor or inside the Enqueue call.
void Open(Engine::PoolTaskCompletionSource<void>& gate, bool followsATask) {
    if (!followsATask || inlineDepth >= MaxInlineDepth) {
        Engine::ThreadPool::Run([gate]() mutable { gate.TrySetResult(); });
        return;
    }
    ++inlineDepth;
    gate.TrySetResult();
    --inlineDepth;
}

}  // namespace

SerialTaskQueue& SerialTaskQueue::Default() {
    // Kept for the life of the process: workers may still enqueue while statics are torn down.
    static SerialTaskQueue* queue = new SerialTaskQueue();
    return *queue;
}

void SerialTaskQueue::Chain(Engine::PoolTaskCompletionSource<void> gate, std::shared_ptr<TaskState> task) {
    std::shared_ptr<TaskState> previous;
    {
        std::lock_guard lock(locker);
        previous = lastTask.lock();
        lastTask = std::move(task);
    }
    // The job is recorded before it may start, so a job that enqueues from inside itself queues
    // behind itself.
    if (!previous) {
        Open(gate, false);
        return;
    }
    previous->AddContinuation([gate = std::move(gate)](TaskState&) mutable { Open(gate, true); });
}

}  // namespace Tamsine
