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
// BM_RequestRowBind (µs per row): UpdateData of a recycled FanRequestListItem: the user part
// filled, the request date and the time left until the request lapses written, the colour of the
// latter picked; timed against follow row passes on a FollowListItem of its own.
// Goal: account_vs_set and follow_vs_set at most 3, request_vs_follow at most 1.5 in the release
// tree. Each row benchmark times a
// floor pass on a cell of its own between its row passes, so the ratio compares the two under the
// same conditions however the machine's speed drifts between benchmarks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/fan/FanRequestListItem.h"
#include "app/ui/followlist/FollowListItem.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/userlist/UserListAccountItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFollowModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/DateTime.h"
#include "engine/core/TestClock.h"
#include "engine/core/TimeSpan.h"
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

// A recycled FollowListItem with a record for each sample user, as the follow lists bind them.
struct FollowRows {
    using Cell = Tamsine::UI::FollowList::FollowListItem;
    std::vector<SampleUser> users = SampleUsers();
    SharedFlags flags{users};
    int taps = 0;
    Cell* cell = nullptr;
    std::vector<std::shared_ptr<Cell::Data>> records;

    explicit FollowRows(Site& site) {
        Cell::RegisterTemplate();
        cell = Engine::Template<Cell>::Load(Cell::TemplatePath).Instantiate(site.canvas->transform());
        cell->OnCreate();
        for (std::size_t i = 0; i < users.size(); ++i) {
            const auto& user = users[i];
            records.push_back(std::make_shared<Cell::Data>(
                i + 1, user.mid, "", user.name, user.playerCode, SharedFlags::RelationOf(i),
                flags.fans.GetFanStatusRp(user.mid), user.fanOfSelf, [this](const std::string&) { ++taps; },
                [this](const std::string&) { ++taps; },
                [this](const std::string&, pb::FanclubJoinStatus::Enum, Engine::ObjectRef<Engine::RectTransform>) { ++taps; },
                flags.follows.GetFollowingReactiveProperty(user.mid), flags.follows.GetFollowedReactiveProperty(user.mid)));
        }
    }
    bool ShowsLast() const { return cell->userInfo && cell->userInfo->CurrentUserName() == users.back().name; }
};

void BM_FollowRowBind(benchmark::State& state) {
    Site site;
    FollowRows rows(site);
    const auto spent = BindAll(state, site, *rows.cell, rows.records);
    if (!rows.ShowsLast()) state.SkipWithError("the follow row did not show the last user");
    ReportAgainstFloor(state, spent, "follow_us", "follow_vs_set");
}

// Binds every record in turn on the request cell, then every follow record on the follow cell; the
// time of each alone.
template <class Record>
Spent BindAgainstFollow(benchmark::State& state, Site& site, Brivel::AsyncScrollListView::AsyncListCellView& cell,
                        const std::vector<std::shared_ptr<Record>>& records, FollowRows& follow) {
    Spent spent;
    const auto pass = [&state](Brivel::AsyncScrollListView::AsyncListCellView& on, const auto& bound) {
        const auto began = Clock::now();
        for (const auto& record : bound) {
            Engine::Task<void> binding = on.UpdateData(record);
            if (!binding.IsCompleted()) state.SkipWithError("a row bind did not end at once");
        }
        return Clock::now() - began;
    };
    for (auto _ : state) {
        spent.rows += pass(cell, records);
        spent.floor += pass(*follow.cell, follow.records);
        site.clock.Advance();
    }
    return spent;
}

void BM_RequestRowBind(benchmark::State& state) {
    using Tamsine::UI::FanRequestListItem;
    Site site;
    FollowRows follow(site);
    FanRequestListItem::RegisterTemplate();
    auto* cell = Engine::Template<FanRequestListItem>::Load(FanRequestListItem::TemplatePath)
                     .Instantiate(site.canvas->transform());
    cell->OnCreate();
    const auto users = SampleUsers();
    const Engine::DateTime now = Tamsine::TimeUtility::UtcNow();
    int taps = 0;
    std::vector<std::shared_ptr<FanRequestListItem::Data>> records;
    for (std::size_t i = 0; i < users.size(); ++i) {
        // Within the last day, days ahead and lapsed in turn: both colours and every text form.
        const Engine::TimeSpan left = i % 3 == 0   ? Engine::TimeSpan::FromHours(23)
                                      : i % 3 == 1 ? Engine::TimeSpan::FromDays(2)
                                                   : Engine::TimeSpan::FromMinutes(-5);
        records.push_back(std::make_shared<FanRequestListItem::Data>(
            i + 1, users[i].mid, "", users[i].name, users[i].fanOfSelf, now - Engine::TimeSpan::FromDays(1), now + left,
            [&taps](const std::string&) { ++taps; }, [&taps](const std::pair<std::string, bool>&) { ++taps; }));
    }
    const auto spent = BindAgainstFollow(state, site, *cell, records, follow);
    if (!cell->userInfo || cell->userInfo->CurrentUserName() != users.back().name || !cell->remainText ||
        cell->remainText->text().empty())
        state.SkipWithError("the request row did not show the last request");
    if (!follow.ShowsLast()) state.SkipWithError("the follow row did not show the last user");
    state.counters["request_us"] = MicrosPerRow(spent.rows, state);
    state.counters["follow_us"] = MicrosPerRow(spent.floor, state);
    if (spent.floor.count() > 0)
        state.counters["request_vs_follow"] =
            std::chrono::duration<double>(spent.rows) / std::chrono::duration<double>(spent.floor);
}

}  // namespace

BENCHMARK(BM_UserInfoSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AccountRowBind)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FollowRowBind)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RequestRowBind)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
