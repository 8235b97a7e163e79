// The records of the user's five avatars from the avatar info service, each wearing the everyday
// outfit whose templates the own-avatar loader already holds: milliseconds and frames from the
// call until the records are in (two pictures per avatar, each a PNG round trip of its picture).
// Runs in bench_avatar over the build tree's generated catalogue.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/AvatarInfoService.h"
#include "app/post/PostAtelierCreator.h"
#include "app/room/RoomCreator.h"
#include "app/user/AvatarData.h"
#include "bench/AvatarBenchSite.h"

namespace {

using AvatarBench::AvatarSite;
using AvatarBench::OutfitOfBench;

constexpr int AvatarsOfInfoBench = 5;
constexpr int MaxFramesOfInfoBench = 3000;

std::unique_ptr<Tamsine::ClientUser::ClientUserAvatarModel> FiveDressedAvatars() {
    google::protobuf::RepeatedPtrField<pb::UserAvatarInfo> avatars;
    for (int i = 1; i <= AvatarsOfInfoBench; ++i) {
        pb::UserAvatarInfo& avatar = *avatars.Add();
        avatar.set_avatar_id(i);
        avatar.set_name("avatar " + std::to_string(i));
        for (const auto& id : OutfitOfBench) avatar.add_fashion_list()->set_id(id);
    }
    return std::make_unique<Tamsine::ClientUser::ClientUserAvatarModel>(avatars, std::vector<pb::EquippedItem>{});
}

void BM_MyAvatarInfos(benchmark::State& state) {
    AvatarSite& site = AvatarSite::Instance();
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    Tamsine::RoomCreator::SetManager(site.asset.get(), &site.items);
    Tamsine::Post::PostAtelierCreator::SetManager(&site.items, &site.asset->PostFilter());
    const auto model = FiveDressedAvatars();
    double totalFrames = 0;
    for (auto _ : state) {
        Tamsine::AvatarInfoService service("bench", *model);
        const auto start = std::chrono::steady_clock::now();
        auto loading = service.LoadMyAvatarInfos();
        int frames = 0;
        for (; frames < MaxFramesOfInfoBench && !loading.IsCompleted(); ++frames)
            AvatarBench::FrameOfAvatarBench(site.clock, *site.client);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000);
        totalFrames += frames;
        if (!loading.IsCompletedSuccessfully() || loading.Result().size() != AvatarsOfInfoBench ||
            !loading.Result().back()->headThumbTex) {
            state.SkipWithError("the records did not come whole");
            break;
        }
        service.Dispose();
    }
    state.counters["frames"] = totalFrames / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(BM_MyAvatarInfos)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
