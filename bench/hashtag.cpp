// The hashtag lists' costs, under the test clock on the built-in templates.
//
// BM_FollowRowBind (µs per row): UpdateData of a recycled FollowListItem over 200 users, the user
// part filled and the follow buttons bound to the user's flags: the peer of the tag row.
// BM_TagRowBind (µs per row): UpdateData of a recycled UserListHashTagItem over 200 tags of
// Japanese and Latin names, history, campaign and plain rows in turn, three in ten counts shortened
// by the large-number rule ("万", "億"), the delete button shown and hidden in turn; follow row passes on a cell of their
// own are timed between its passes (tag_vs_follow; goal at most 1.2 in the release tree).
// BM_PickerKeystroke (µs per keystroke): one change of the open caption hashtag picker's field
// between "#tag" and "#tag1" (the first keystroke) over the in-process local server, both keywords'
// 20 tags already answered: the white-space test, the characters-left counter, the cached search
// published at once and the picker's 20 rows rebuilt (keystroke_us), then the frame that lays the
// list out and binds its cells (frame_us); the time is their sum. Goal: at most 300 µs in the
// release tree.
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/config/UIConfiguration.h"
#include "app/hashtag/HashTagService.h"
#include "app/master/ITagCampaignMaster.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/db/SimpleStringAccessor.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/followlist/FollowListItem.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/userlist/CoordHashtagSearchView.h"
#include "app/usersearch/CoordHashtagSearchPresenter.h"
#include "engine/core/Guid.h"
#include "framework/input/NativeEditText.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/RecordingNativeTextPlugin.h"
#include "framework/net/GrpcClient.h"
#include "localserver/SeedFile.h"
#include "tools/WallTime.h"
#include "localserver/Server.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/userlist/HashTagRowCells.h"
#include "app/ui/userlist/UserListHashTagItem.h"
#include "app/ui/userlist/UserListRows.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFollowModel.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Rows = 200;

// A screen, a canvas and the clock, as the rows live in.
struct Site {
    Engine::TestClock clock;
    Engine::GameObject* canvas = nullptr;

    Site() {
        Engine::Screen::SetResolution(750, 1334);
        canvas = Engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    ~Site() { Engine::Object::DestroyImmediate(canvas); }
};

double MicrosPerRow(Clock::duration spent, const benchmark::State& state) {
    return std::chrono::duration<double, std::micro>(spent).count() / (static_cast<double>(state.iterations()) * Rows);
}

// Binds every record in turn on the cell; the time it took.
template <class Record>
Clock::duration BindPass(benchmark::State& state, Brivel::AsyncScrollListView::AsyncListCellView& cell,
                         const std::vector<std::shared_ptr<Record>>& records) {
    const auto began = Clock::now();
    for (const auto& record : records) {
        Engine::Task<void> binding = cell.UpdateData(record);
        if (!binding.IsCompleted()) state.SkipWithError("a row bind did not end at once");
    }
    return Clock::now() - began;
}

// A recycled FollowListItem with a record for each of 200 users with follow and fan flags of their
// own, as the follow lists bind them.
struct FollowRows {
    using Cell = Tamsine::UI::FollowList::FollowListItem;
    Tamsine::UserFollowModel follows{nullptr, nullptr};
    Tamsine::UserFanModel fans{nullptr};
    int taps = 0;
    Cell* cell = nullptr;
    std::vector<std::shared_ptr<Cell::Data>> records;
    std::string lastName;

    explicit FollowRows(Site& site) {
        Cell::RegisterTemplate();
        cell = Engine::Template<Cell>::Load(Cell::TemplatePath).Instantiate(site.canvas->transform());
        cell->OnCreate();
        for (int i = 0; i < Rows; ++i) {
            const std::string mid = "mid-" + std::to_string(i);
            const auto relation = static_cast<pb::FollowRelation::Enum>(i % 4);
            follows.AddFollowingInfo(mid, relation);
            follows.AddFollowedInfo(mid, relation);
            fans.AddFanStatus(mid, i % 5 == 0 ? pb::FanclubJoinStatus::JOINED : pb::FanclubJoinStatus::NONE);
            lastName = "ユーザー" + std::to_string(i) + "さん";
            records.push_back(std::make_shared<Cell::Data>(
                i + 1, mid, "", lastName, "code" + std::to_string(i), relation, fans.GetFanStatusRp(mid), i % 3 == 0,
                [this](const std::string&) { ++taps; }, [this](const std::string&) { ++taps; },
                [this](const std::string&, pb::FanclubJoinStatus::Enum, Engine::ObjectRef<Engine::RectTransform>) { ++taps; },
                follows.GetFollowingReactiveProperty(mid), follows.GetFollowedReactiveProperty(mid)));
        }
    }
    bool ShowsLast() const { return cell->userInfo && cell->userInfo->CurrentUserName() == lastName; }
};

void BM_FollowRowBind(benchmark::State& state) {
    Site site;
    FollowRows rows(site);
    Clock::duration spent{};
    for (auto _ : state) {
        spent += BindPass(state, *rows.cell, rows.records);
        site.clock.Advance();
    }
    if (!rows.ShowsLast()) state.SkipWithError("the follow row did not show the last user");
    state.counters["follow_us"] = MicrosPerRow(spent, state);
}

// 200 tag records: history, campaign and plain rows in turn.
std::vector<std::shared_ptr<Tamsine::UI::UserListHashTagItemData>> TagRecords() {
    using Tamsine::UI::TagDataType;
    std::vector<std::shared_ptr<Tamsine::UI::UserListHashTagItemData>> records;
    for (int i = 0; i < Rows; ++i) {
        // Mostly under ten thousand posts, one in five in the ten thousands and one in ten in the
        // hundred millions, as tag lists run.
        const std::int64_t count = i % 10 < 7    ? (i * 37) % 10000
                                   : i % 10 < 9 ? 12345 + i * 1000
                                                : 123456789LL * (1 + i % 5);
        const TagDataType type = i % 3 == 0 ? TagDataType::History : i % 3 == 1 ? TagDataType::Campaign : TagDataType::Normal;
        const std::string name = (i % 2 == 0 ? "夏コーデ" : "summer_style") + std::to_string(i);
        records.push_back(std::make_shared<Tamsine::UI::UserListHashTagItemData>(
            static_cast<std::uint64_t>(i + 1), i + 1, name, count, type != TagDataType::Normal, type, false));
    }
    return records;
}

void BM_TagRowBind(benchmark::State& state) {
    using Tamsine::UI::UserListHashTagItem;
    Site site;
    FollowRows follow(site);
    Tamsine::UI::RegisterHashTagRowCellTemplates();
    auto* cell = Engine::Template<UserListHashTagItem>::Load(UserListHashTagItem::TemplatePath)
                     .Instantiate(site.canvas->transform());
    cell->OnCreate();
    const auto records = TagRecords();
    Clock::duration tags{};
    Clock::duration follows{};
    for (auto _ : state) {
        tags += BindPass(state, *cell, records);
        follows += BindPass(state, *follow.cell, follow.records);
        site.clock.Advance();
    }
    if (cell->Current() != records.back() || !cell->nameText || cell->nameText->text().find(records.back()->tagName) ==
                                                                     std::string::npos)
        state.SkipWithError("the tag row did not show the last tag");
    if (!follow.ShowsLast()) state.SkipWithError("the follow row did not show the last user");
    state.counters["tag_us"] = MicrosPerRow(tags, state);
    state.counters["follow_us"] = MicrosPerRow(follows, state);
    if (follows.count() > 0)
        state.counters["tag_vs_follow"] = std::chrono::duration<double>(tags) / std::chrono::duration<double>(follows);
}

// No campaign runs.
class NoCampaigns final : public Tamsine::Master::ITagCampaignMaster {
public:
    std::vector<Campaign> All() const override { return {}; }
    std::vector<Campaign> GetValidCampaigns() const override { return {}; }
    Campaign GetValidCampaign(std::int64_t) const override { return nullptr; }
    std::int64_t GetNextChangeValidTime() const override { return 0; }
    bool IsExistValidCampaign() const override { return false; }
};

// The picker over the in-process local server with tags tag0..tag19: "tag" answers all 20, "tag1"
// tag1 and tag10..tag19.
struct PickerSite {
    static constexpr const char* Token = "bench-hashtag-token";
    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::RecordingNativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    Tamsine::UIConfiguration config;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    std::unique_ptr<LocalServer::Server> server;
    std::shared_ptr<Brivel::Net::GrpcClient> core;
    NoCampaigns campaigns;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<Tamsine::HashTag::HashTagService> service;
    std::unique_ptr<Tamsine::UserSearch::CoordHashtagSearchPresenter> picker;

    PickerSite() {
        Engine::Screen::SetResolution(750, 1334);
        Tamsine::UI::ExButton::SetAnyProcess(false);
        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        LocalServer::ServerOptions options;
        options.testToken = Token;
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        std::string tags;
        for (int i = 0; i < Rows / 10; ++i)
            tags += std::string(i ? "," : "") + R"({"id":)" + std::to_string(i + 1) + R"(,"tag":"tag)" +
                    std::to_string(i) + R"(","count":)" + std::to_string(i * 997) + "}";
        LocalServer::ApplySeedText(*server, R"({"hashtags":[)" + tags + R"(],"accounts":[{"uid":"bench"}]})");
        core = std::make_shared<Brivel::Net::GrpcClient>("http://" + server->grpcTarget(), Brivel::Net::GrpcChannelOptions{},
                                                         std::make_shared<Tools::WallTime>(), nullptr);
        core->UpdateToken(Token, INT64_MAX / 2, []() -> Engine::Task<bool> { co_return false; });
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("bench");
        service = std::make_unique<Tamsine::HashTag::HashTagService>([this] { return core; }, campaigns,
                                                                     db->HideCampaignIdAccessor());
        picker = std::make_unique<Tamsine::UserSearch::CoordHashtagSearchPresenter>(Engine::Guid::NewGuid(), layers.get(),
                                                                                     service.get());
    }
    ~PickerSite() {
        picker.reset();
        service.reset();
        db.reset();
        auto ending = core->ShutdownAsync();
        clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
        core.reset();
        server->Shutdown();
        layers->Dispose();
        layers.reset();
        Tamsine::AbstractSubLayer::SetStaticMethod(nullptr, {});
    }
    bool Settle(const std::function<bool()>& done) {
        return clock.PumpUntil([&] {
            if (done()) return true;
            clock.Advance();
            return done();
        }, 30);
    }
    Tamsine::UI::CoordHashtagSearchView* View() const { return picker->ListView(); }
    void Type(const std::string& text) { View()->inputField->onTextChanged().Invoke(text); }
    bool Shows(std::size_t rows) { return picker->DisplayModel().Count() == static_cast<int>(rows); }
};

void BM_PickerKeystroke(benchmark::State& state) {
    PickerSite site;
    auto opening = site.picker->OpenSelectTagModeAsync();
    if (!site.Settle([&] { return opening.IsCompleted() && site.View() && site.View()->inputField; })) {
        state.SkipWithError("the picker did not open");
        return;
    }
    site.clock.AdvanceFrames(10);
    // Both keywords answered once: from here on every keystroke is served from the cache.
    const std::size_t tags = Rows / 10;
    const std::string texts[] = {"#tag", "#tag1"};
    const std::size_t shown[] = {tags, 11};
    for (int i = 0; i < 2; ++i) {
        site.Type(texts[i]);
        if (!site.Settle([&] { return site.Shows(shown[i]); })) {
            state.SkipWithError("the picker did not show the tags of a keyword");
            return;
        }
    }
    Clock::duration keystrokes{};
    Clock::duration frames{};
    int turn = 0;
    for (auto _ : state) {
        const auto began = Clock::now();
        site.Type(texts[turn]);
        const auto typed = Clock::now();
        site.clock.Advance();
        frames += Clock::now() - typed;
        keystrokes += typed - began;
        if (!site.Shows(shown[turn])) state.SkipWithError("a keystroke did not show its keyword's tags at once");
        turn = 1 - turn;
    }
    if (site.View()->InputValue().Value() != texts[1 - turn]) state.SkipWithError("the picker did not take the typed text");
    const double n = static_cast<double>(state.iterations());
    state.counters["keystroke_us"] = std::chrono::duration<double, std::micro>(keystrokes).count() / n;
    state.counters["frame_us"] = std::chrono::duration<double, std::micro>(frames).count() / n;
}

}  // namespace

BENCHMARK(BM_PickerKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FollowRowBind)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TagRowBind)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
