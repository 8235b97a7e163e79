// The rows of the user lists as the list recycles a cell, 200 users bound in turn on one cell from
// the built-in templates, under the test clock, thumbnails at hand (no load), every user with a name,
// a player code, a login status and follow and fan flags of their own.
//
// BM_UserInfoSet (µs per row): the bare user part, UserInfoItem.Set with name, player code, thumbnail,
// login status and fan mark: the floor.
// BM_AccountRowBind (µs per row): UpdateData of a recycled UserListAccountItem: the previous
// binding's subscriptions dropped, the name width worked out, the user's following, followed and
// fan-club flags subscribed merged, the user part filled and its relation label set.
// BM_FollowRowBind (µs per row): UpdateData of a recycled FollowListItem: the user part filled and
// the follow buttons bound to the user's following and followed flags.
// Goal: account_vs_set and follow_vs_set at most 3 in the release tree. Each row benchmark times a
// floor pass on a cell of its own between its row passes, so the ratio compares the two under the
// same conditions however the machine's speed drifts between benchmarks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/followlist/FollowListItem.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/userlist/UserListAccountItem.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFollowModel.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Users = 200;

struct SampleUser {
    std::string mid;
    std::string name;
    std::string playerCode;
    pb::LoginStatus::Enum login;
    bool fanOfSelf;
};

std::vector<SampleUser> SampleUsers() {
    std::vector<SampleUser> users;
    for (int i = 0; i < Users; ++i)
        users.push_back({"mid-" + std::to_string(i), "ユーザー" + std::to_string(i) + "さん", "code" + std::to_string(i),
                         static_cast<pb::LoginStatus::Enum>(i % 7), i % 3 == 0});
    return users;
}

// A screen, a canvas and the clock, as the rows live in.
struct Site {
    Engine::TestClock clock;
    Engine::GameObject* canvas = nullptr;
    std::shared_ptr<Engine::Texture2D> thumb = Engine::Texture2D::Create(64, 64);

    Site() {
        Engine::Screen::SetResolution(750, 1334);
        canvas = Engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    ~Site() { Engine::Object::DestroyImmediate(canvas); }
};

double MicrosPerRow(Clock::duration spent, const benchmark::State& state) {
    return std::chrono::duration<double, std::micro>(spent).count() / (static_cast<double>(state.iterations()) * Users);
}

// The bare user part on a cell of its own, one pass over the sample users at a time.
struct Floor {
    std::vector<SampleUser> users = SampleUsers();
    Tamsine::UI::UserInfoItem* cell = nullptr;
    Tamsine::UI::UserInfoItem::Thumb thumb;

    explicit Floor(Site& site) : thumb{"", site.thumb} {
        Tamsine::UI::UserInfoItem::RegisterTemplate();
        cell = Engine::Template<Tamsine::UI::UserInfoItem>::Load(Tamsine::UI::UserInfoItem::TemplatePath)
                   .Instantiate(site.canvas->transform());
    }
    Clock::duration Pass() {
        const auto began = Clock::now();
        for (const auto& user : users) cell->Set(user.name, user.playerCode, thumb, user.login, user.fanOfSelf, false);
        return Clock::now() - began;
    }
    bool ShowsLast() const { return cell->CurrentUserName() == users.back().name; }
};

void BM_UserInfoSet(benchmark::State& state) {
    Site site;
    Floor floor(site);
    Clock::duration spent{};
    for (auto _ : state) {
        spent += floor.Pass();
        site.clock.Advance();
    }
    if (!floor.ShowsLast()) state.SkipWithError("the user part did not take the last name");
    state.counters["set_us"] = MicrosPerRow(spent, state);
}

// The shared follow and fan state of the sample users, as the lists register what the server sent.
struct SharedFlags {
    Tamsine::UserFollowModel follows{nullptr, nullptr};
    Tamsine::UserFanModel fans{nullptr};

    explicit SharedFlags(const std::vector<SampleUser>& users) {
        for (std::size_t i = 0; i < users.size(); ++i) {
            follows.AddFollowingInfo(users[i].mid, RelationOf(i));
            follows.AddFollowedInfo(users[i].mid, RelationOf(i));
            fans.AddFanStatus(users[i].mid, i % 5 == 0 ? pb::FanclubJoinStatus::JOINED : pb::FanclubJoinStatus::NONE);
        }
    }
    static pb::FollowRelation::Enum RelationOf(std::size_t i) { return static_cast<pb::FollowRelation::Enum>(i % 4); }
};

pb::UserProfileSummary SummaryOf(const SampleUser& user, std::size_t i) {
    pb::UserProfileSummary summary;
    summary.set_mid(user.mid);
    summary.set_name(user.name);
    summary.set_player_code(user.playerCode);
    summary.set_online(user.login);
    summary.set_fan_of_self(user.fanOfSelf);
    summary.set_follow_relation(SharedFlags::RelationOf(i));
    return summary;
}

struct Spent {
    Clock::duration rows{};
    Clock::duration floor{};
};

// Binds every record in turn on the one cell, then runs a floor pass; the time of each alone.
template <class Cell, class Record>
Spent BindAll(benchmark::State& state, Site& site, Cell& cell, const std::vector<std::shared_ptr<Record>>& records) {
    Floor floor(site);
    Spent spent;
    for (auto _ : state) {
        const auto began = Clock::now();
        for (const auto& record : records) {
            Engine::Task<void> binding = cell.UpdateData(record);
            if (!binding.IsCompleted()) state.SkipWithError("a row bind did not end at once");
        }
        spent.rows += Clock::now() - began;
        spent.floor += floor.Pass();
        site.clock.Advance();
    }
    if (!floor.ShowsLast()) state.SkipWithError("the user part did not take the last name");
    return spent;
}

void ReportAgainstFloor(benchmark::State& state, const Spent& spent, const char* perRow, const char* ratio) {
    state.counters[perRow] = MicrosPerRow(spent.rows, state);
    state.counters["set_us"] = MicrosPerRow(spent.floor, state);
    if (spent.floor.count() > 0)
        state.counters[ratio] = std::chrono::duration<double>(spent.rows) / std::chrono::duration<double>(spent.floor);
}

void BM_AccountRowBind(benchmark::State& state) {
    using Tamsine::UI::UserListAccountItem;
    Site site;
    UserListAccountItem::RegisterTemplate();
    auto* cell = Engine::Template<UserListAccountItem>::Load(UserListAccountItem::TemplatePath)
                     .Instantiate(site.canvas->transform());
    cell->OnCreate();
    const auto users = SampleUsers();
    SharedFlags flags(users);
    std::vector<std::shared_ptr<Tamsine::ClientUser::ClientUserModel>> models;
    std::vector<std::shared_ptr<UserListAccountItem::Data>> records;
    for (std::size_t i = 0; i < users.size(); ++i) {
        models.push_back(std::make_shared<Tamsine::ClientUser::ClientUserModel>(
            SummaryOf(users[i], i), &flags.fans, flags.follows.GetFollowingInfoModel(users[i].mid),
            flags.follows.GetFollowedInfoModel(users[i].mid), false));
        records.push_back(std::make_shared<UserListAccountItem::Data>(i + 1, models.back()));
    }
    const auto spent = BindAll(state, site, *cell, records);
    if (!cell->userInfoItem || cell->userInfoItem->CurrentUserName() != users.back().name)
        state.SkipWithError("the account row did not show the last user");
    ReportAgainstFloor(state, spent, "account_us", "account_vs_set");
    for (const auto& model : models) model->Dispose();
}

void BM_FollowRowBind(benchmark::State& state) {
    using Tamsine::UI::FollowList::FollowListItem;
    Site site;
    FollowListItem::RegisterTemplate();
    auto* cell =
        Engine::Template<FollowListItem>::Load(FollowListItem::TemplatePath).Instantiate(site.canvas->transform());
    cell->OnCreate();
    const auto users = SampleUsers();
    SharedFlags flags(users);
    int taps = 0;
    std::vector<std::shared_ptr<FollowListItem::Data>> records;
    for (std::size_t i = 0; i < users.size(); ++i) {
        const auto& user = users[i];
        records.push_back(std::make_shared<FollowListItem::Data>(
            i + 1, user.mid, "", user.name, user.playerCode, SharedFlags::RelationOf(i),
            flags.fans.GetFanStatusRp(user.mid), user.fanOfSelf, [&taps](const std::string&) { ++taps; },
            [&taps](const std::string&) { ++taps; },
            [&taps](const std::string&, pb::FanclubJoinStatus::Enum, Engine::ObjectRef<Engine::RectTransform>) { ++taps; },
            flags.follows.GetFollowingReactiveProperty(user.mid), flags.follows.GetFollowedReactiveProperty(user.mid)));
    }
    const auto spent = BindAll(state, site, *cell, records);
    if (!cell->userInfo || cell->userInfo->CurrentUserName() != users.back().name)
        state.SkipWithError("the follow row did not show the last user");
    ReportAgainstFloor(state, spent, "follow_us", "follow_vs_set");
}

}  // namespace

BENCHMARK(BM_UserInfoSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AccountRowBind)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FollowRowBind)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
