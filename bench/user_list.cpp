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
// Goal: account_vs_set and follow_vs_set (each row bind against the floor's last run) at most 3 in
// the release tree.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/parts/UserInfoItem.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Users = 200;

// The floor's last figure, which the row binds are compared with.
double userInfoSetMicros = 0;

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

void BM_UserInfoSet(benchmark::State& state) {
    Site site;
    Tamsine::UI::UserInfoItem::RegisterTemplate();
    auto* cell = Engine::Template<Tamsine::UI::UserInfoItem>::Load(Tamsine::UI::UserInfoItem::TemplatePath)
                     .Instantiate(site.canvas->transform());
    const auto users = SampleUsers();
    const Tamsine::UI::UserInfoItem::Thumb thumb{"", site.thumb};
    Clock::duration spent{};
    for (auto _ : state) {
        const auto began = Clock::now();
        for (const auto& user : users) cell->Set(user.name, user.playerCode, thumb, user.login, user.fanOfSelf, false);
        spent += Clock::now() - began;
        site.clock.Advance();
    }
    if (cell->CurrentUserName() != users.back().name) state.SkipWithError("the user part did not take the last name");
    userInfoSetMicros = MicrosPerRow(spent, state);
    state.counters["set_us"] = userInfoSetMicros;
}

}  // namespace

// The floor runs first so that the row binds can be compared with it.
BENCHMARK(BM_UserInfoSet)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
