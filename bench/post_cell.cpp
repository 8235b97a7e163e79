// The post viewer cell as the viewer uses it: binding a pooled cell to another user's post with 4
// pictures, a 300-character caption with 12 tags and a shop block (two such posts in turn, so every
// bind rebuilds the caption and its hashtag lines), against rebinding the same post (no caption
// rebuild) as the floor, and one UpdateSelect of a 9-dot pager that slides its window. Native
// texts are measured by the platform's text plug-in on this machine, as the app measures them.
// Times are per call. Goal: BM_BindCell at most 2 ms in release.
#include <benchmark/benchmark.h>

#include "bench/PostCellBenchSite.h"

namespace {

using namespace PostCellBenchSite;

BENCHMARK(BM_BindCell)->Unit(benchmark::kMicrosecond);

void BM_BindCellSamePost(benchmark::State& state) {
    CellRig rig;
    const auto post = BenchPost(rig, "a");
    rig.cell->UpdateInfo(post);
    if (const std::string error = ShownBindError(*rig.cell, *post); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        rig.cell->UpdateInfo(post);
        state.PauseTiming();
        rig.clock.Advance();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BindCellSamePost)->Unit(benchmark::kMicrosecond);

void BM_PagerSlide(benchmark::State& state) {
    CellRig rig;
    Tamsine::UI::PostPager* pager = rig.cell->pager.Get();
    pager->Setup(20);
    pager->UpdateSelect(0, true);
    for (int page = 1; page <= 4; ++page) pager->UpdateSelect(page, false);
    // The window is at its right end from page 4 on, so each next page slides it; past the last
    // page it is put back on page 4 (untimed).
    int page = 5;
    for (auto _ : state) {
        pager->UpdateSelect(page, false);
        if (++page == 20) {
            state.PauseTiming();
            pager->UpdateSelect(4, true);
            page = 5;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PagerSlide)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
