#include "app/utility/SerialTaskQueue.h"

namespace Tamsine {

namespace {

// Each job that starts inline on the thread that ended its predecessor nests one level deeper in
// that thread's stack; past this depth the next one starts from a fresh worker instead.
constexpr int MaxInlineDepth = 32;
thread_local int inlineDepth = 0;

void Open(Engine::PoolTaskCompletionSource<void>& gate) {
    if (inlineDepth >= MaxInlineDepth) {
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

void SerialTaskQueue::Chain(Engine::PoolTaskCompletionSource<void> gate, LastTask last) {
    std::optional<Engine::PoolTask<void>> previous;
    {
        std::lock_guard lock(locker);
        if (lastTask) previous = lastTask();
        lastTask = std::move(last);
    }
    // The job is recorded before it may start, so a job that enqueues from inside itself queues
    // behind itself.
    if (previous) {
        previous->ContinueWith([gate = std::move(gate)](const Engine::PoolTask<void>&) mutable { Open(gate); });
    } else {
        Engine::ThreadPool::Run([gate = std::move(gate)]() mutable { gate.TrySetResult(); });
    }
}

}  // namespace Tamsine
