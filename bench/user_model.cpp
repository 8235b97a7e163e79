// The signed-in user's sub-models against plain containers, in the same process:
//
//   signin fill  filling the wallet, tickets, own profile, wish list and news from a SignInResponse
//                of 200 wishes, 100 tickets and 3 avatars, as the sign-in road does, against
//                parsing the same response from its bytes; goal ratio <= 3.
//   upsert       1,000 inventory Upserts of 100 owned ids against the same count updates of a
//                std::unordered_map holding the same ids; goal ratio <= 2.
//
// Each iteration runs both, one after the other; ratio is ours over the reference's time, each the
// median of its runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/network/proto/ItemMasterRow.h"
#include "app/notification/push/LocalPushService.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserNewsModel.h"
#include "app/user/UserProfileModel.h"
#include "app/user/UserTicketModel.h"
#include "app/user/UserWalletModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "proto/auth.pb.h"

namespace {

using Clock = std::chrono::steady_clock;
// The response's server time, its ticket expiries and the time main hands to TimeUtility all
// derive from this one value, so the data is the same on whatever day the bench runs.
constexpr std::int64_t NowMs = 1'767'225'600'000;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

pb::SignInResponse BenchResponse() {
    pb::SignInResponse response;
    response.set_result(pb::SignInResponse::SUCCESS);
    response.set_server_time(NowMs);
    response.mutable_wallet()->set_primary_paid_coin("1200");
    response.mutable_wallet()->set_primary_free_coin("35.5");
    for (int i = 0; i < 200; ++i) response.add_wish_list("wish-item-" + std::to_string(i));
    for (int i = 0; i < 100; ++i) {
        auto* ticket = response.mutable_ticket_book()->add_ticket_list();
        ticket->set_ticket_id("ticket-" + std::to_string(i));
        ticket->set_item_id("ticket-item");
        // Cycles through the values 1 to 4, never 0: ticket 3 gets 4 and ticket 4 gets 1 again,
        // which makes 25 tickets of each type.
        ticket->set_ticket_type(static_cast<pb::ShopTicketType::Enum>(1 + i % 4));
        // 3,600,000 ms is one hour, so expiries lie 24 to 33 hours after NowMs; ticket 13 gets 24
        // + 3 = 27 hours, as do the nine others ending in 3.
        ticket->set_expiry_time(NowMs + (24 + i % 10) * 3'600'000LL);
    }
    auto* profile = response.mutable_profile();
    profile->set_mid("bench-mid");
    profile->set_name("Bench");
    profile->set_player_code("bench");
    for (int a = 0; a < 3; ++a) {
        auto* avatar = profile->add_avatars();
        avatar->set_avatar_id(a + 1);
        avatar->set_thumb_url("https://example.invalid/thumb/" + std::to_string(a));
        // Steps of 100 per avatar keep the 36 ids distinct: the second avatar gets item-100 to
        // item-111.
        for (int k = 0; k < 12; ++k) avatar->add_fashion_list()->set_id("item-" + std::to_string(a * 100 + k));
    }
    for (int n = 0; n < 3; ++n) response.add_force_pop_news_list()->set_id("news-" + std::to_string(n));
    return response;
}

// Members are constructed in declaration order and destroyed in reverse. push takes an accessor
// from db, and tickets takes push and another accessor from db, so db must stay first and push
// ahead of tickets.
struct Models {
    Tamsine::SaveData::LocalDbAccessor db{"bench-user"};
    Tamsine::LocalPushService push{db.LocalPushCacheAccessor()};
    Tamsine::User::UserWalletModel wallet;
    Tamsine::User::UserTicketModel tickets{push, db.NotificationDataAccessor()};
    Tamsine::User::UserProfileModel profile;
    Tamsine::UserWishModel wish;
    App::Scripts::User::UserNewsModel news{nullptr};

    void Fill(const pb::SignInResponse& response) {
        wallet.UpdateCoin(response.wallet().primary_paid_coin(), response.wallet().primary_free_coin());
        tickets.UpdateTickets(&response.ticket_book());
        // BenchResponse adds no avatar room items, so the second argument is an empty range here.
        profile.UpdateProfile(response.profile(),
                              {response.avatar_room_items().begin(), response.avatar_room_items().end()});
        for (const auto& id : response.wish_list()) wish.AddWishInfo(id, true);
        news.RegisterForcePopNews({response.force_pop_news_list().begin(), response.force_pop_news_list().end()});
    }
    // Resets the five models Fill writes to, while db and push live on across iterations. A model
    // added to Fill belongs here too, or later iterations would time filling it over the previous
    // contents.
    void Clear() {
        wallet.Clear();
        tickets.Clear();
        profile.Clear();
        wish.Clear();
        news.Clear();
    }
};

// Each side's median run, so that a run the loaded machine preempted does not count against one side.
Clock::duration Median(std::vector<Clock::duration> runs) {
    if (runs.empty()) return {};
    // With an even number of runs this picks the upper of the two middle ones, index 25 of 50,
    // without averaging them.
    const auto middle = runs.begin() + static_cast<std::ptrdiff_t>(runs.size() / 2);
    // Only the middle element has to land in its sorted place, so a full sort is not needed. The
    // reordering stays in this function because runs was taken by value.
    std::nth_element(runs.begin(), middle, runs.end());
    return *middle;
}

void Report(benchmark::State& state, std::vector<Clock::duration> ours, std::vector<Clock::duration> reference,
            double& ratio) {
    const double oursMs = Milliseconds(Median(std::move(ours))), referenceMs = Milliseconds(Median(std::move(reference)));
    state.counters["ours_ms"] = oursMs;
    state.counters["reference_ms"] = referenceMs;
    // A zero reference, which is also what Median gives for no runs, yields 0 instead of a
    // division by zero. Otherwise 6 ms against 2 ms gives 3.
    ratio = referenceMs > 0 ? oursMs / referenceMs : 0;
    state.counters["ratio"] = ratio;
}

// Report stores each ratio here because main prints them after the benchmarks have returned and
// their State objects are gone.
double fillRatio = 0, upsertRatio = 0;

void SignInFill(benchmark::State& state) {
    Models models;
    // Serialized once, outside the loop, so every iteration parses the same bytes and building the
    // response is never timed.
    const std::string bytes = BenchResponse().SerializeAsString();
    std::vector<Clock::duration> ours, reference;
    for (auto _ : state) {
        // A fresh message each time makes the parse pay for its own allocations; the parsed result
        // then serves as the input to Fill.
        pb::SignInResponse parsed;
        auto start = Clock::now();
        parsed.ParseFromString(bytes);
        reference.push_back(Clock::now() - start);
        benchmark::DoNotOptimize(parsed);
        start = Clock::now();
        models.Fill(parsed);
        ours.push_back(Clock::now() - start);
        // Runs after the time is taken, so emptying the models does not count against our side.
        models.Clear();
    }
    Report(state, std::move(ours), std::move(reference), fillRatio);
}

void Upsert(benchmark::State& state) {
    std::unordered_map<std::string, std::shared_ptr<const Tamsine::Proto::IItemMasterData>> master;
    std::vector<std::string> ids;
    pb::OwnedItemResponse owned;
    for (int i = 0; i < 100; ++i) {
        ids.push_back("owned-item-" + std::to_string(i));
        pb::ItemMaster::Data row;
        row.set_item_id(ids.back());
        master[ids.back()] = Tamsine::Proto::ItemMasterRow::Create(row);
        auto* item = owned.add_items();
        item->set_id(ids.back());
        item->set_count(1);
    }
    // The lookup captures master by reference, so master has to be declared before inventory and
    // outlive it. An unknown id gives a null pointer.
    Tamsine::UserInventoryModel inventory(nullptr, [&](const std::string& id) {
        auto it = master.find(id);
        return it == master.end() ? nullptr : it->second;
    });
    // Both sides start owning the same ids once, so both time only updates of known keys.
    inventory.UpdateOwnItems(owned);
    std::unordered_map<std::string, int> counts;
    for (const auto& id : ids) counts[id] = 1;

    std::vector<Clock::duration> ours, reference;
    const auto runOurs = [&] {
        const auto start = Clock::now();
        // The index wraps at 100, so one run touches each id ten times.
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(inventory.Upsert(ids[i % 100], 1));
        ours.push_back(Clock::now() - start);
    };
    const auto runReference = [&] {
        const auto start = Clock::now();
        for (int i = 0; i < 1000; ++i) {
            auto& count = counts[ids[i % 100]];
            // Matches an owned count that cannot fall below zero. Here the floor is never reached:
            // counts start at 1 and one run takes each to 11.
            count = std::max(0, count + 1);
            benchmark::DoNotOptimize(count);
        }
        reference.push_back(Clock::now() - start);
    };
    bool oursFirst = true;
    for (auto _ : state) {
        // Taking turns at going first, so neither side always finds the caches as the other left them.
        if (oursFirst) {
            runOurs();
            runReference();
        } else {
            runReference();
            runOurs();
        }
        oursFirst = !oursFirst;
    }
    Report(state, std::move(ours), std::move(reference), upsertRatio);
}

}  // namespace

int main(int argc, char** argv) {
    // Both objects must live until main returns, since the benchmark bodies build their models
    // while RunSpecifiedBenchmarks is running.
    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    Engine::SystemInfo::SetAppVersion("1.0.0");
    Tamsine::TimeUtility::UpdateServerTime(NowMs);
    benchmark::Initialize(&argc, argv);
    // Fixed iteration counts set the number of samples behind each median: 50 per side here, and
    // 500 per side for upsert, each of those covering 1,000 updates.
    benchmark::RegisterBenchmark("signin fill", SignInFill)->Unit(benchmark::kMillisecond)->Iterations(50);
    benchmark::RegisterBenchmark("upsert", Upsert)->Unit(benchmark::kMillisecond)->Iterations(500);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark left out by a command-line filter keeps its initial ratio and prints 0.00. The
    // goals are only printed; the exit code does not depend on them.
    std::printf("signin fill ratio=%.2f (goal <= 3)\nupsert ratio=%.2f (goal <= 2)\n", fillRatio, upsertRatio);
    return 0;
}
