// The activity tab's rows of one page against a plain copy, in the same process:
//
//   rows  AddViewData over a page of 20 activities of 12 users each (10 user rows and a combined
//         row apiece, with their descriptions and day headers, some new and some days old),
//         against making as many row records from copies of the same strings (the floor).
//
// Each iteration runs both, alternating which goes first; ratio is ours over the floor's time,
// each the median of its runs, in µs per page.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/notification/ActivityListItem.h"
#include "app/notification/ActivityModel.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/user/UserActivityModel.h"
#include "app/user/UserFollowModel.h"
#include "app/utility/TemporaryData.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int64_t NowMs = 1'767'225'600'000;
constexpr std::int64_t HourMsOfRows = 3'600'000;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Newest first, five hours apart: the first few are new, the rest fall on earlier days.
std::vector<pb::Activity> BenchPage() {
    std::vector<pb::Activity> page;
    for (int a = 0; a < 20; ++a) {
        pb::Activity activity;
        activity.set_id("activity-" + std::to_string(a));
        activity.set_total_count(15);
        activity.mutable_like_post()->set_post_thumbnail("https://example.invalid/post/" + std::to_string(a) + ".png");
        for (int u = 0; u < 12; ++u) {
            auto* user = activity.add_user_list();
            user->set_timestamp(NowMs - a * 5 * HourMsOfRows - u * 60'000);
            user->mutable_summary()->set_mid("mid-" + std::to_string(a) + "-" + std::to_string(u));
            user->mutable_summary()->set_name("ユーザー" + std::to_string(u));
            user->mutable_summary()->set_thumb_url("https://example.invalid/u/" + std::to_string(u) + ".png");
        }
        page.push_back(std::move(activity));
    }
    return page;
}

Clock::duration Median(std::vector<Clock::duration> runs) {
    if (runs.empty()) return {};
    const auto middle = runs.begin() + static_cast<std::ptrdiff_t>(runs.size() / 2);
    std::nth_element(runs.begin(), middle, runs.end());
    return *middle;
}

double rowsRatio = 0;

void Rows(benchmark::State& state) {
    Tamsine::SaveData::LocalDbAccessor db{"bench-activity"};
    Tamsine::User::UserActivityModel activity(db.ActivityTimestampAccessor());
    activity.UpdateReadActivityTime(Tamsine::TimeUtility::ServerTimeToUtcDateTime(NowMs - 12 * HourMsOfRows));
    Tamsine::UserFollowModel follow({}, nullptr);
    Tamsine::TemporaryData temporary;
    const auto page = BenchPage();

    std::vector<Clock::duration> ours, floor;
    std::size_t rowCount = 0;
    const auto runOurs = [&] {
        Tamsine::Notification::ActivityModel model({}, activity, follow, temporary);
        const auto start = Clock::now();
        for (const auto& a : page) model.AddViewData(a);
        ours.push_back(Clock::now() - start);
        rowCount = static_cast<std::size_t>(model.ViewList().Count());
        benchmark::DoNotOptimize(model.ViewList().Items().data());
    };
    const auto runFloor = [&] {
        using Row = Tamsine::UI::Notification::ActivityListItem;
        std::vector<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>> rows;
        const auto start = Clock::now();
        rows.reserve(rowCount);
        std::uint64_t id = 0;
        for (std::size_t i = 0; i < rowCount; ++i) {
            const auto& a = page[(i / 12) % page.size()];
            const auto& user = a.user_list(static_cast<int>(i % 12));
            rows.push_back(std::make_shared<Row::Data>(
                ++id, a.id(), false, user.summary().mid(), std::vector<std::string>{user.summary().thumb_url()},
                user.summary().name(), false, std::string("あなたのコーデにいいねしました"), user.timestamp(),
                Engine::DateTime{}, a.like_post().post_thumbnail(), Row::ActivityType::Like, Row::RightIconType::None,
                nullptr));
        }
        floor.push_back(Clock::now() - start);
        benchmark::DoNotOptimize(rows.data());
    };
    runOurs();
    ours.clear();
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            runOurs();
            runFloor();
        } else {
            runFloor();
            runOurs();
        }
        oursFirst = !oursFirst;
    }
    const double oursUs = Microseconds(Median(ours)), floorUs = Microseconds(Median(floor));
    state.counters["rows"] = static_cast<double>(rowCount);
    state.counters["ours_us"] = oursUs;
    state.counters["floor_us"] = floorUs;
    rowsRatio = floorUs > 0 ? oursUs / floorUs : 0;
    state.counters["ratio"] = rowsRatio;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    Engine::SystemInfo::SetAppVersion("1.0.0");
    Tamsine::TimeUtility::UpdateServerTime(NowMs);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("activity rows", Rows)->Unit(benchmark::kMicrosecond)->Iterations(300);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("activity rows ratio=%.2f (ours over a plain copy of as many rows)\n", rowsRatio);
    return 0;
}
