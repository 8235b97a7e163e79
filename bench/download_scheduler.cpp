// The download scheduler's own cost: 500 requests of in-memory downloaders that finish 1 to 3
// frames after they are sent, under the app's limits 50, 50, 0, 0. Reports the frames the batch
// takes and the microseconds each frame spends in the scheduler.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "framework/asset/ParallelWebRequest.h"

namespace {

// Progress is worked out from the frame counter alone: nothing is fetched and no callback fires,
// so a request moves on only when the frame count does, and the scheduler has to find that out by
// asking.
class InMemoryDownloader final : public Brivel::Asset::IDownloader<std::string> {
public:
    InMemoryDownloader(std::string key, int framesToFinish) : key_(std::move(key)), framesToFinish_(framesToFinish) {}

    const std::string& Key() const override { return key_; }
    const std::string& FilePath() const override { return key_; }
    // The first test keeps an unsent request from counting as done. With framesToFinish_ 3, a
    // request sent in frame 10 is done from frame 13 on.
    bool IsDone() const override { return sentAt_ >= 0 && Engine::Time::frameCount() - sentAt_ >= framesToFinish_; }
    bool IsError() const override { return false; }
    std::int64_t ResponseCode() const override { return IsDone() ? 200 : 0; }
    const std::string& Error() const override { return error_; }
    float Progress() const override { return IsDone() ? 1.0f : 0.0f; }
    void Send(const Client&, const std::string&, Engine::CancellationToken) override { sentAt_ = Engine::Time::frameCount(); }
    std::string GetContent() override { return key_; }
    void Dispose() override {}
    bool PopNotify() override { return false; }
    // The copy takes the key and the duration but not sentAt_, so it starts out unsent.
    std::shared_ptr<IDownloader<std::string>> Clone() const override {
        return std::make_shared<InMemoryDownloader>(key_, framesToFinish_);
    }

private:
    std::string key_;
    std::string error_;
    int framesToFinish_;
    // Negative means not sent yet, as 0 could be a real frame number.
    int sentAt_ = -1;
};

void BM_FiveHundredRequestsAtTheAppsLimits(benchmark::State& state) {
    Engine::TestClock clock;
    std::int64_t frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        Brivel::Asset::ParallelWebRequest<std::string> scheduler(nullptr, "", {50, 50, 0, 0});
        std::size_t results = 0;
        auto subscription = scheduler.ResultObservable().Subscribe([&](const Brivel::Asset::RequestResult<std::string>&) { ++results; });
        // The durations run 1, 2, 3, 1 and so on, giving 167, 167 and 166 requests of each, so
        // completions are spread over frames.
        for (int i = 0; i < 500; ++i)
            scheduler.AddRequest(std::make_shared<InMemoryDownloader>("k" + std::to_string(i), 1 + i % 3));
        // Timing starts after the requests are added, which keeps the cost of adding them out of
        // us_per_frame.
        const auto start = std::chrono::steady_clock::now();
        std::int64_t taken = 0;
        // The loop has no frame limit: it ends only when every request has delivered its result.
        while (results < 500) {
            clock.Advance();
            ++taken;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += taken;
        // The handler refers to results, which is destroyed before the scheduler, so the
        // subscription ends first.
        subscription.Dispose();
        benchmark::DoNotOptimize(results);
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
}
BENCHMARK(BM_FiveHundredRequestsAtTheAppsLimits)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
