// The challenge screen's Login page against plain item tiles, in the same process:
//
//   login  ten recurring-login contents of 30 days each set up from the screen's template (rows,
//          progress bars with their markers, status subscriptions), the frames they wait for run
//          by the test clock at no cost, against setting up as many plain item tiles (the floor).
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

#include "app/challenge/ChallengeDisplayModels.h"
#include "app/ui/challenge/ChallengeView.h"
#include "app/ui/challenge/LoopLoginRewardContent.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace {

using Clock = std::chrono::steady_clock;
using Tamsine::Challenge::ChallengeRewardInfo;
using Tamsine::Challenge::LoopLoginChallengeDisplayModel;
using Tamsine::UI::Challenge::LoopLoginRewardContent;
// Midnight UTC on 1 January 2026, in Unix milliseconds; main passes it to TimeUtility as the
// server time.
constexpr std::int64_t NowMsOfChallenge = 1'767'225'600'000;
constexpr int GroupsOfChallenge = 10;
constexpr int DaysOfChallenge = 30;

double MicrosecondsOfChallenge(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Takes the vector by value because nth_element reorders it. For an even count it returns the
// upper of the two middle runs: with 20 runs, index 10, the 11th shortest. An empty list gives a
// zero duration, which Login's division guards against.
Clock::duration MedianOfChallenge(std::vector<Clock::duration> runs) {
    if (runs.empty()) return {};
    const auto middle = runs.begin() + static_cast<std::ptrdiff_t>(runs.size() / 2);
    std::nth_element(runs.begin(), middle, runs.end());
    return *middle;
}

// Builds the input both sides share: 10 models of 30 rewards, so 300 in all. It is built once,
// before the timing, so its cost is in neither figure.
std::vector<std::shared_ptr<LoopLoginChallengeDisplayModel>> LoginPageOfChallenge() {
    std::vector<std::shared_ptr<LoopLoginChallengeDisplayModel>> page;
    for (int g = 0; g < GroupsOfChallenge; ++g) {
        Tamsine::Challenge::RewardInfoList steps;
        for (int d = 1; d <= DaysOfChallenge; ++d) {
            pb::ChallengeInfo info;
            info.set_id("login-" + std::to_string(g) + "-" + std::to_string(d));
            info.set_condition_num(d);
            info.mutable_item()->set_item_id("coin");
            info.mutable_item()->set_amount(10 * d);
            info.mutable_item()->set_category(pb::DRESS);
            // Days 1 to 4 are complete, day 5 has its reward waiting and days 6 to 30 are in
            // progress, so each content has all three states to show.
            info.set_status(d < 5 ? pb::Status::Complete : d == 5 ? pb::Status::Reward : pb::Status::InProgress);
            steps.push_back(std::make_shared<ChallengeRewardInfo>(ChallengeRewardInfo::CategoryType::Login, info));
        }
        page.push_back(std::make_shared<LoopLoginChallengeDisplayModel>(std::move(steps), 5));
    }
    return page;
}

// Set by Login and printed by main after the run; it stays 0 when a filter leaves the benchmark
// out.
double loginRatio = 0;

// The framework's own time per iteration covers both sides and their cleanup, so the figures to
// read are the counters, which come from the durations collected here.
void Login(benchmark::State& state, Engine::TestClock& clock) {
    Tamsine::UI::Challenge::ChallengeView::RegisterTemplates();
    const auto content = Engine::Template<LoopLoginRewardContent>::Load("UI/Challenge/LoopLoginRewardContent");
    const auto tile = Engine::Template<Tamsine::Item>::Load(Tamsine::UI::PartsTemplates::PathOf("Item"));
    Engine::GameObject* root = Engine::GameObject::CreateUI("bench-root");
    const auto page = LoginPageOfChallenge();
    std::vector<Clock::duration> ours, floor;

    // Times instantiation, setup and the frames the setup waits for. Each content is finished
    // before the next is created.
    const auto runOurs = [&] {
        std::vector<LoopLoginRewardContent*> made;
        const auto start = Clock::now();
        for (std::size_t i = 0; i < page.size(); ++i) {
            LoopLoginRewardContent* c = content.Instantiate(root->transform());
            // Only the first content gets a note text. Setup may need frames to finish, so the
            // clock is advanced until its task completes.
            Engine::Task<void> setup = c->Setup(page[i], i == 0 ? "note" : "", {});
            while (!setup.IsCompleted()) clock.Advance();
            made.push_back(c);
        }
        // The time is taken before the destroys and the frame after them, so cleanup is not
        // counted.
        ours.push_back(Clock::now() - start);
        for (LoopLoginRewardContent* c : made) Engine::Object::Destroy(c->gameObject());
        clock.Advance();
    };
    const auto runFloor = [&] {
        std::vector<Tamsine::Item*> made;
        const auto start = Clock::now();
        for (const auto& model : page)
            for (const auto& info : model->RewardInfos()) {
                // One tile for each reward of the same models, 300 in all; its Setup is a plain
                // call with no frames to wait for.
                Tamsine::Item* t = tile.Instantiate(root->transform());
                t->Setup(info->ItemInfo(), nullptr);
                made.push_back(t);
            }
        floor.push_back(Clock::now() - start);
        for (Tamsine::Item* t : made) Engine::Object::Destroy(t->gameObject());
        clock.Advance();
    };
    // A run whose time is thrown away, so that first-use costs do not enter the median.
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
        // Over the 20 iterations each side goes first 10 times, so neither gains from its place in
        // the order.
        oursFirst = !oursFirst;
    }
    const double oursUs = MicrosecondsOfChallenge(MedianOfChallenge(ours));
    const double floorUs = MicrosecondsOfChallenge(MedianOfChallenge(floor));
    state.counters["steps"] = GroupsOfChallenge * DaysOfChallenge;
    state.counters["ours_us"] = oursUs;
    state.counters["floor_us"] = floorUs;
    // For example, 3000 µs over a floor of 1500 µs gives 2; a zero floor gives 0 instead of a
    // division by zero.
    loginRatio = floorUs > 0 ? oursUs / floorUs : 0;
    state.counters["ratio"] = loginRatio;
    Engine::Object::Destroy(root);
    clock.Advance();
}

}  // namespace

int main(int argc, char** argv) {
    Engine::ScopedPaths paths;
    // Declared here because the registered lambda holds it by reference, so it must outlive
    // RunSpecifiedBenchmarks.
    Engine::TestClock clock;
    Engine::Screen::SetResolution(750, 1334);
    Engine::SystemInfo::SetAppVersion("1.0.0");
    Tamsine::TimeUtility::UpdateServerTime(NowMsOfChallenge);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("challenge login page", [&clock](benchmark::State& state) { Login(state, clock); })
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(20);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("challenge login page ratio=%.2f (ours over as many plain item tiles)\n", loginRatio);
    return 0;
}
