// Costs of the thumbnail creator and its factory, frames run back to back under the test clock:
// a full post picture (one dressed avatar in a room of space, top and bottom pieces, 750 x 1084,
// its templates cached, from the rig's update to the read-back; full_picture_ms, goal at most
// 16.7 in the release build), a head thumbnail (dress, pose, shot, read-back, JPEG; head_ms), and
// the factory's per-frame step with 20 requests queued and every worker slot busy
// (factory_step_us, goal at most 20).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/AvatarBenchSite.h"
#include "bench/RigBenchCatalogue.h"

#include "app/avatar/AvatarCreator.h"
#include "app/avatar/ThumbTextureFactory.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/post/PostAtelierCreator.h"
#include "app/room/RoomCreator.h"
#include "engine/core/Object.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Subjects.h"
#include "tools/AvatarContentSource.h"
#include "tools/ContentSession.h"

#ifndef PLUMETTA_BENCH_AVATAR_CONTENT
#error "PLUMETTA_BENCH_AVATAR_CONTENT names the generated catalogue"
#endif

namespace {

using ClockOfThumbBench = std::chrono::steady_clock;

const std::vector<std::string> OutfitOfThumbBench{"C00001-A-001-dress01", "C00001-A-001-hair01",
                                                  "C00001-A-001-eye01", "C00001-A-001-brow01"};
const std::vector<std::string> RoomOfThumbBench{"R00001-S-001-space01", "R00001-S-001-top01",
                                                "R00001-S-001-bottom01"};

// The catalogue with the rig's collaborators, and its frames.
struct ThumbBenchSite : RigBench::Catalogue {
    // Frames until the task ends, each once the workers and the network have handed back what
    // they have; whether it succeeded. `frames` counts the frames run.
    template <class T>
    bool Finish(const Engine::Task<T>& task, int* frames = nullptr) {
        const Engine::Net::HttpClient* client = session->asset().HttpClient().get();
        int ran = 0;
        for (; ran < Tools::ContentSession::MaxFrames && !task.IsCompleted(); ++ran) {
            AvatarBench::SettleOfAvatarBench(client);
            if (task.IsCompleted()) break;
            clock.Advance();
        }
        if (frames) *frames = ran;
        return task.IsCompletedSuccessfully();
    }

    static ThumbBenchSite& Instance() {
        static ThumbBenchSite site;
        return site;
    }
};

Tamsine::ThumbnailCreator::CreateParameter OutfitParameterOfThumbBench() {
    return {OutfitOfThumbBench, Tamsine::Coord::FaceParam(), Tamsine::Coord::ClientAvatarPosition()};
}

void BM_FullPicture(benchmark::State& state) {
    ThumbBenchSite& site = ThumbBenchSite::Instance();
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    Tamsine::ThumbnailCreator creator(true);
    const Tamsine::ThumbnailCreator::CreateRoomParameter room(RoomOfThumbBench, {}, {});
    try {
        // The rig built and every template loaded once, outside the measured time.
        auto warm = creator.CreateBodyWithRoomThumbnailTextureAsync({OutfitParameterOfThumbBench()}, room, {});
        if (!site.Finish(warm) || !warm.Result()) {
            state.SkipWithError("the first full picture did not come");
            return;
        }
    } catch (const std::exception& failed) {
        state.SkipWithError(failed.what());
        return;
    }
    double total = 0;
    int width = 0;
    int frames = 0;
    for (auto _ : state) {
        const auto start = ClockOfThumbBench::now();
        auto picture = creator.CreateBodyWithRoomThumbnailTextureAsync({OutfitParameterOfThumbBench()}, room, {});
        const bool made = site.Finish(picture, &frames) && picture.Result();
        const double ms = std::chrono::duration<double, std::milli>(ClockOfThumbBench::now() - start).count();
        if (!made) {
            state.SkipWithError("a full picture did not come");
            return;
        }
        width = picture.Result()->width();
        total += ms;
        state.SetIterationTime(ms / 1000);
    }
    state.counters["full_picture_ms"] = total / static_cast<double>(state.iterations());
    state.counters["width"] = width;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_FullPicture)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HeadThumbnail(benchmark::State& state) {
    ThumbBenchSite& site = ThumbBenchSite::Instance();
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    Tamsine::ThumbnailCreator creator(true);
    const auto head = Tamsine::ThumbnailCreator::ThumbnailType::Head;
    const auto jpg = Tamsine::ThumbnailCreator::ImageType::Jpg;
    const Engine::Color white(1, 1, 1, 1);
    try {
        auto warm = creator.CreateSingleThumbnailAsync(OutfitParameterOfThumbBench(), head, jpg, white);
        if (!site.Finish(warm) || !warm.Result()) {
            state.SkipWithError("the first head thumbnail did not come");
            return;
        }
    } catch (const std::exception& failed) {
        state.SkipWithError(failed.what());
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const auto start = ClockOfThumbBench::now();
        auto bytes = creator.CreateSingleThumbnailAsync(OutfitParameterOfThumbBench(), head, jpg, white);
        const bool made = site.Finish(bytes) && bytes.Result();
        const double ms = std::chrono::duration<double, std::milli>(ClockOfThumbBench::now() - start).count();
        if (!made) {
            state.SkipWithError("a head thumbnail did not come");
            return;
        }
        total += ms;
        state.SetIterationTime(ms / 1000);
    }
    state.counters["head_ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadThumbnail)->UseManualTime()->Unit(benchmark::kMillisecond);

// One frame of the test clock holding nothing but the factory: its step finds the queue full and
// every slot busy. The renderings never end, and cost nothing per frame themselves.
void BM_FactoryStep(benchmark::State& state) {
    Engine::TestClock clock;
    constexpr int workers = 3;
    Engine::Rx::Subject<Tamsine::ThumbnailCreator::TexturePtr> never;
    Tamsine::ThumbTextureFactory factory(
        "bench", false, workers,
        [&never](Tamsine::ThumbnailCreator&, const Tamsine::ThumbTextureFactory::QueueData&) {
            return never.ToTask();
        });
    auto request = [&](const std::string& id) {
        factory.CreateTextureAsync(id, std::vector<Tamsine::ThumbnailCreator::CreateParameter>{}, {}, {}).Subscribe();
    };
    for (int i = 0; i < workers; ++i) request("running" + std::to_string(i));
    clock.AdvanceFrames(workers + 1);
    for (int i = 0; i < 20; ++i) request("queued" + std::to_string(i));
    if (factory.Queue().size() != 20 || factory.CurrentIds().back().empty()) {
        state.SkipWithError("the slots did not fill");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const auto start = ClockOfThumbBench::now();
        clock.Advance();
        const double us = std::chrono::duration<double, std::micro>(ClockOfThumbBench::now() - start).count();
        total += us;
        state.SetIterationTime(us / 1e6);
    }
    if (factory.Queue().size() != 20) state.SkipWithError("the step took a request while every slot was busy");
    state.counters["factory_step_us"] = total / static_cast<double>(state.iterations());
    factory.Dispose();
}
BENCHMARK(BM_FactoryStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
