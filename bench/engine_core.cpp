// Costs of the engine core's hot paths, in ns per operation.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/rx/Rx.h"
#include "engine/core/TestClock.h"
#include "engine/tasks/Tasks.h"

using namespace Engine;

namespace {

Task<int> Immediate(int v) { co_return v; }

Task<int> AwaitImmediate(int v) { co_return co_await Immediate(v) + 1; }

// No frame is advanced inside the loop, so both coroutines have to finish within the call for
// Result() to have a value.
void BM_CreateAndAwaitCompletedTask(benchmark::State& state) {
    TestClock clock;
    for (auto _ : state) {
        auto t = AwaitImmediate(1);
        benchmark::DoNotOptimize(t.Result());
    }
}
BENCHMARK(BM_CreateAndAwaitCompletedTask);

void BM_AwaitPendingTaskThroughCompletionSource(benchmark::State& state) {
    TestClock clock;
    for (auto _ : state) {
        TaskCompletionSource<int> source;
        // The task goes in as a parameter, which is kept in the coroutine's frame. A capture would
        // live in the temporary lambda, which is gone after this statement.
        auto waiter = [](Task<int> t) -> Task<int> { co_return co_await t; }(source.GetTask());
        // The result is set only after the waiter exists, so that the await meets a task that is
        // still pending.
        source.SetResult(3);
        benchmark::DoNotOptimize(waiter.Result());
    }
}
BENCHMARK(BM_AwaitPendingTaskThroughCompletionSource);

void BM_PublishToSubscribers(benchmark::State& state) {
    TestClock clock;
    Rx::Subject<int> subject;
    long sum = 0;
    std::vector<Disposable> subscriptions;
    for (int i = 0; i < state.range(0); ++i) subscriptions.push_back(subject.Subscribe([&](int v) { sum += v; }));
    for (auto _ : state) subject.OnNext(1);
    benchmark::DoNotOptimize(sum);
}
// One iteration is one OnNext, so the time for 100 covers 100 handler calls.
BENCHMARK(BM_PublishToSubscribers)->Arg(1)->Arg(100);

void BM_FrameWith10000Updaters(benchmark::State& state) {
    TestClock clock;
    std::vector<PlayerLoopRegistration> updaters;
    long counter = 0;
    for (int i = 0; i < 10000; ++i) updaters.push_back(PlayerLoop::Register(FramePhase::Update, [&] { ++counter; }));
    for (auto _ : state) clock.Advance();
    benchmark::DoNotOptimize(counter);
    // Counting 10,000 items a frame gives a rate per updater, while the reported time stays per
    // frame.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10000Updaters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
