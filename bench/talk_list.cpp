// The talk list's conversation row as the list binds it.
//
// BM_TalkRowBind (µs): UpdateData of a talk row whose newest message has 300 characters, cut to
// the two lines of its box with "..." (the partner's card set, the date and badge texts), against
// the same text set on a lone native text of the row's message settings and cut to the same
// height alone, timed between its runs (BM_DecreaseTextWithinHeight alone). Two rows of different
// partners and texts take turns, so that no binding repeats the one before. Goal: talk_row_ratio
// at most 1.3 in the release tree.
//
// BM_LiveMove (µs): a partner's new message on an open talk list of 500 talks (from the local
// server, the stream open) moves the partner's row from the end to the top: the presenter's step
// and the frame that lays the list out again. Each run moves the row that is last then. Goal: at
// most 200 µs in the release tree.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/config/UIConfiguration.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/talklist/Model.h"
#include "app/talklist/Presenter.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/talklist/TalkListRows.h"
#include "app/user/IReadOnlyUserModel.h"
#include "app/user/UserActivityModel.h"
#include "engine/core/Paths.h"
#include "engine/rx/Subjects.h"
#include "framework/net/GrpcClient.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "tests/app/StandInUser.h"
#include "tests/app/TestAccount.h"
#include "tools/WallTime.h"
#include "app/ui/talklist/TalkListItem.h"
#include "app/ui/userlist/UserListView.h"
#include "app/utility/text/TextExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "engine/core/Utf16.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"

namespace {

using Clock = std::chrono::steady_clock;
using Tamsine::UI::TalkList::TalkListItem;

// The step handed to the test clock for one frame, so the sites below advance by simulated 60 Hz
// frames and not by the machine's own time.
constexpr double FrameSeconds = 1.0 / 60;

// A talk row and a lone native text of the row's message settings, on a canvas of the app's
// screen with texts measured as on a phone.
struct TalkRowBenchSite {
    // Members are destroyed in reverse order, so the clock, declared first, outlives the plugin
    // registration, and both are still alive while the destructor body takes the canvas down.
    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::NativeTextPlugin>();
    // The initialiser calls Register on nativeText, so this member must stay declared after it.
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    Engine::ObjectRef<Engine::GameObject> canvas;
    TalkListItem* cell = nullptr;
    Brivel::UI::NativeText* lone = nullptr;
    // Indexed by the parity of a record's id, as are the names: id 1 gives text "B..." and "Mio",
    // id 2 gives text "A..." and "Ann". Consecutive ids therefore differ in both.
    std::string texts[2];
    std::string names[2] = {"Ann", "Mio"};

    TalkRowBenchSite() {
        Engine::Screen::SetResolution(750, 1334);
        Brivel::UI::NativeTextService::Init({750, 1334});
        // Fixes the server time at 2027-01-02 01:00 UTC. The records carry a message date of
        // 2027-01-01 14:59 UTC, 10 hours and 1 minute earlier and on the previous UTC day, so the
        // date text does not depend on when the benchmark runs.
        Tamsine::TimeUtility::UpdateServerTime(Tamsine::TimeUtility::UtcDateTimeToServerTime(
            Engine::DateTime(2027, 1, 2, 1, 0, 0, Engine::DateTimeKind::Utc)));
        Engine::GameObject* root = Engine::GameObject::CreateUI("Canvas");
        root->AddComponent<Engine::Canvas>();
        static_cast<Engine::RectTransform*>(root->transform())->SetSizeDelta({750, 1334});
        canvas = root;
        // Must come before the Load below, which asks for the row by its template path.
        Tamsine::UI::UserListView::RegisterTemplates();
        cell = Engine::Template<TalkListItem>::Load(TalkListItem::TemplatePath).Instantiate(root->transform());
        if (cell) cell->OnCreate();
        Engine::GameObject* go = Engine::GameObject::CreateUI("LoneText", root->transform());
        lone = go->AddComponent<Brivel::UI::NativeText>();
        // Copies the settings of the row's own message label, so that both sides of the ratio lay
        // out text alike. If the row or its label is missing the lone text keeps its defaults, and
        // the benchmarks test for the row before they use it.
        if (Brivel::UI::NativeText* label = cell ? cell->messageText.Get() : nullptr) {
            lone->SetRenderType(label->renderType());
            lone->SetSupportRichText(false);
            lone->SetFontSize(label->fontSize());
            lone->SetAlignment(label->alignment());
            lone->SetHorizontalOverflow(label->horizontalOverflow());
            lone->SetVerticalOverflow(label->verticalOverflow());
            lone->rectTransform()->SetSizeDelta({cell->messageWidth, cell->messageMaxHeight});
        }
        // One repeat is 35 UTF-16 units, so the loop below stops after nine repeats at 315, the
        // first length that is not under 300.
        const std::string words = "今日のコーデすごくかわいい！色の組み合わせが素敵です、また見せてね。 ";
        for (int i = 0; i < 2; ++i) {
            std::string& text = texts[i];
            while (Engine::Length16(text) < 300) text += words;
            // The leading letter plus 299 units makes exactly 300. Having the letter at the front
            // makes the two texts differ from their first character on, and no character here
            // needs a surrogate pair, so the cut cannot split one.
            text = (i == 0 ? "A" : "B") + Engine::Substring16(text, 0, 299);
        }
        // Lets one frame pass before anything is timed, so that work left over from creating the
        // objects is not counted in the first run.
        clock.Advance(FrameSeconds);
    }
    // The canvas takes the row and the lone text with it, since both are its children. Pending
    // destroys are processed before the text service is disposed, so that no native text is left
    // to go after its service.
    ~TalkRowBenchSite() {
        if (Engine::GameObject* object = canvas.Get()) Engine::Object::DestroyImmediate(object);
        Engine::Object::ProcessPendingDestroys();
        Brivel::UI::NativeTextService::Dispose();
        Tamsine::TimeUtility::Reset();
    }
    TalkRowBenchSite(const TalkRowBenchSite&) = delete;
    TalkRowBenchSite& operator=(const TalkRowBenchSite&) = delete;

    // Builds the data of one row from its id alone. The benchmark calls it before it reads the
    // clock, so the allocations and string copies made here are not part of the bind time.
    std::shared_ptr<TalkListItem::Data> Record(std::uint64_t id) const {
        auto row = std::make_shared<TalkListItem::Data>(id);
        row->mid = "mid-" + names[id % 2];
        row->roomId = "room-" + names[id % 2];
        row->userName = names[id % 2];
        row->loginStatus = pb::LoginStatus::OLINE;
        row->latestMessage = texts[id % 2];
        row->latestMessageDate = Engine::DateTime(2027, 1, 1, 14, 59, 0, Engine::DateTimeKind::Utc);
        // Cycles through 0 to 119, so the badge is bound with no unread messages as well as with
        // one, two and three digits.
        row->unReadCount = static_cast<std::int32_t>(id % 120);
        return row;
    }
    // As the list binds a row.
    void Bind(const std::shared_ptr<TalkListItem::Data>& row) {
        // Ends the previous binding first, as a recycled cell would. It is part of the timed bind,
        // so the cost of letting go of the old row counts too.
        cell->ReleaseWait();
        // The task is not awaited: the measured time is the work done before UpdateData returns.
        cell->UpdateData(row).Forget();
    }
    // The yardstick for Bind: the same text for the same id, cut to the same height with the same
    // ellipsis, but without the rest of the row.
    void Cut(std::uint64_t id) {
        lone->SetText(texts[id % 2]);
        Tamsine::TextExtension::DecreaseTextWithinHeight(lone, cell->messageMaxHeight, TalkListItem::Ellipsis);
        // Puts the box back to the row's message size, so that every cut starts from the same
        // width and height whatever the one before left behind.
        lone->rectTransform()->SetSizeDelta({cell->messageWidth, cell->messageMaxHeight});
    }
    // True only when the shown text ends in the ellipsis and also fits the box. The size test
    // guards the substr, whose start would otherwise wrap around for a text under three bytes.
    bool WasCut() const {
        const std::string& shown = cell->messageText->text();
        return shown.size() > 3 && shown.substr(shown.size() - 3) == TalkListItem::Ellipsis &&
               cell->messageText->preferredHeight() <= cell->messageMaxHeight;
    }
};

// Bind and cut alternate within each run, so a drift in the machine's speed touches both sums
// alike. Only the bind is reported as the benchmark's time; the cut appears in the counters.
void BM_TalkRowBind(benchmark::State& state) {
    TalkRowBenchSite site;
    if (!site.cell || !site.cell->messageText) {
        state.SkipWithError("the talk row was not built");
        return;
    }
    std::uint64_t id = 0;
    Clock::duration bound{};
    Clock::duration cut{};
    for (auto _ : state) {
        ++id;
        const auto row = site.Record(id);
        const auto began = Clock::now();
        site.Bind(row);
        // One reading closes the bind and opens the cut, so no time between the two is lost or
        // counted twice.
        const auto ended = Clock::now();
        bound += ended - began;
        site.Cut(id);
        cut += Clock::now() - ended;
        // UseManualTime makes this the iteration's time. Without it the record and the cut would
        // have to be counted as well.
        state.SetIterationTime(std::chrono::duration<double>(ended - began).count());
    }
    // Both sides handled the same id last, so their texts must be identical. A mismatch means the
    // ratio would compare different work, and the run is reported as an error instead.
    if (!site.WasCut() || site.lone->text() != site.cell->messageText->text()) {
        state.SkipWithError("the row did not show its message cut as the lone text");
        return;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["talk_row_bind_us"] = std::chrono::duration<double, std::micro>(bound).count() / runs;
    state.counters["decrease_text_us"] = std::chrono::duration<double, std::micro>(cut).count() / runs;
    // Dividing two durations gives a plain number: 130 ms of binds against 100 ms of cuts is 1.3,
    // the limit of the goal.
    state.counters["talk_row_ratio"] = std::chrono::duration<double>(bound) / std::chrono::duration<double>(cut);
}
BENCHMARK(BM_TalkRowBind)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The yardstick on its own under the library's normal timing, which also includes setting the text
// and restoring the box. The check after the loop rejects an empty result as well as one that is
// too tall.
void BM_DecreaseTextWithinHeight(benchmark::State& state) {
    TalkRowBenchSite site;
    if (!site.cell) {
        state.SkipWithError("the talk row was not built");
        return;
    }
    std::uint64_t id = 0;
    for (auto _ : state) site.Cut(++id);
    if (site.lone->preferredHeight() <= 0 || site.lone->preferredHeight() > site.cell->messageMaxHeight)
        state.SkipWithError("the text was not cut to the height");
}
BENCHMARK(BM_DecreaseTextWithinHeight)->Unit(benchmark::kMicrosecond);

// An open talk list of 500 talks on the local server.
struct LiveMoveSite {
    // Given both to the server as its test token and to the client, and the two must match.
    static constexpr const char* Token = "bench-talks-token";
    // Used for the account, for the seed's uid and mid, and as a member of each room; a change in
    // only one place would leave the rooms belonging to somebody else.
    static constexpr const char* Self = "test-user";
    static constexpr int Talks = 500;

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<LocalServer::Server> server;
    std::shared_ptr<Brivel::Net::GrpcClient> core;
    AppTesting::TestAccount account{Self, "uid", "Self"};
    AppTesting::StandInUser user{account};
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<Tamsine::User::UserActivityModel> activity;
    Tamsine::UIConfiguration config;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    std::unique_ptr<Tamsine::TalkList::Model> model;
    std::unique_ptr<Tamsine::TalkList::Presenter> presenter;
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    // Empty when the site is ready. A constructor failure is kept here for the benchmark to
    // report.
    std::string error;

    // Exceptions are caught so that construction always finishes and the destructor runs. This is
    // why the destructor tests the pointers it uses: a failure at the server's start, for example,
    // leaves core and layers null.
    LiveMoveSite() {
        try {
            Engine::Screen::SetResolution(750, 1334);
            Brivel::UI::NativeTextService::Init({750, 1334});
            LocalServer::ServerOptions options;
            options.testToken = Token;
            server = std::make_unique<LocalServer::Server>(options);
            server->Start();
            LocalServer::ApplySeedText(*server, Seed());
            core = std::make_shared<Brivel::Net::GrpcClient>("http://" + server->grpcTarget(),
                                                             Brivel::Net::GrpcChannelOptions{}, std::make_shared<Tools::WallTime>(), nullptr);
            core->UpdateToken(Token, INT64_MAX / 2, [] { return Engine::Tasks::FromResult(false); });
            db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("bench-talks");
            activity = std::make_unique<Tamsine::User::UserActivityModel>(db->ActivityTimestampAccessor());
            canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
            layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
            // The lambdas below capture this shared pointer by value, so the model and the
            // presenter each keep the client alive until they are destroyed.
            auto session = core;
            model = std::make_unique<Tamsine::TalkList::Model>([session] { return session; }, account);
            presenter = std::make_unique<Tamsine::TalkList::Presenter>(
                Engine::Guid::NewGuid(), *layers, user, *model, *activity,
                [session]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return session; });
            auto opening = presenter->Open({});
            // Opening needs both real network progress, which PumpUntil waits for, and frames,
            // which Advance supplies. The loop also waits for the chat client, and gives up after
            // 2000 rounds, about 33 seconds of the test clock.
            for (int i = 0; i < 2000 && !(opening.IsCompleted() && presenter->ChatClient()); ++i) {
                clock.PumpUntil([&] { return opening.IsCompleted(); }, 0.005);
                clock.Advance(FrameSeconds);
            }
            const auto& rows = presenter->TalkListDisplayData();
            // Also catches an opening that ran out of rounds. LastPartner relies on this check, as
            // it reads the last row without testing for an empty list.
            if (!rows || rows->Count() != Talks) error = "the talk list did not open with its talks";
            clock.AdvanceFrames(5);
        } catch (const std::exception& failed) {
            error = failed.what();
        }
    }
    // Takes things down from user to used: the presenter holds references to the model and the
    // layers, so it goes first. The client is shut down while the server still runs, and the clock
    // is pumped because the shutdown is asynchronous.
    ~LiveMoveSite() {
        presenter.reset();
        model.reset();
        if (layers) layers->Dispose();
        layers.reset();
        clock.AdvanceFrames(2);
        if (core) {
            auto ending = core->ShutdownAsync();
            clock.PumpUntil([&] { return ending.IsCompleted(); }, 10);
        }
        core.reset();
        if (server) server->Shutdown();
        Brivel::UI::NativeTextService::Dispose();
    }
    LiveMoveSite(const LiveMoveSite&) = delete;
    LiveMoveSite& operator=(const LiveMoveSite&) = delete;

    // Writes the seed with nlohmann initialiser lists, where a list made only of pairs that start
    // with a string becomes an object and other lists become arrays. So "permission" is an object
    // keyed by mid, "members" is an array of two strings, and the additional braces around a
    // message make an array of one.
    static std::string Seed() {
        nlohmann::json people = nlohmann::json::array();
        nlohmann::json rooms = nlohmann::json::array();
        for (int i = 0; i < Talks; ++i) {
            const std::string mid = "p" + std::to_string(i);
            people.push_back({{"mid", mid}, {"name", "Partner " + std::to_string(i)}});
            // Message times fall with the index: p0 has 1000000, the newest, and p499 has 999501,
            // the oldest. No two talks tie, so the starting order is well defined.
            rooms.push_back({{"id", "room-" + mid},
                             {"members", {Self, mid}},
                             {"permission", {{Self, "APPROVED"}, {mid, "APPROVED"}}},
                             {"messages", {{{"id", "m-" + mid}, {"from", mid}, {"time", 1000000 - i}, {"content", "またね"}}}}});
        }
        const nlohmann::json seed{{"accounts", {{{"uid", Self}, {"signin", {{"profile", {{"mid", Self}, {"name", "Self"}}}}}}}},
                                  {"people", people},
                                  {"chats", {{"rooms", rooms}}}};
        return seed.dump();
    }
    // The partner of the row that is last now.
    std::string LastPartner() const {
        const auto& rows = *presenter->TalkListDisplayData();
        // The list stores its rows by a base type, hence the cast. A last row that is not a talk
        // gives an empty string.
        auto* talk = dynamic_cast<Tamsine::UI::TalkList::TalkListItemData*>(rows[rows.Count() - 1].get());
        return talk ? talk->mid : std::string();
    }
};

// The message goes straight to the presenter, so the stream's transport is not in the time. Since
// each run takes the row that is last at that moment, p499 moves first, then p498, and every move
// spans the whole list.
void BM_LiveMove(benchmark::State& state) {
    LiveMoveSite site;
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    pb::MessageInfo message;
    message.mutable_content()->set_type(pb::ChatMessageType::MSG_TEXT);
    message.mutable_content()->set_content("いま見たよ！");
    // Above every seeded time (at most 1000000) and raised before each use, so each message is
    // newer than all the others; otherwise its row would not belong at the top.
    std::int64_t time = 2000000;
    std::string moved;
    for (auto _ : state) {
        // Finding the partner and filling in the message are kept out of the time.
        state.PauseTiming();
        moved = site.LastPartner();
        message.set_from_mid(moved);
        message.set_time(++time);
        state.ResumeTiming();
        site.presenter->OnReceiveMessage(message);
        site.clock.Advance(FrameSeconds);
    }
    // Checks the last move only: its partner must be in the first row, and the count must still be
    // 500, which shows that the row was moved and not added a second time.
    auto* first = dynamic_cast<Tamsine::UI::TalkList::TalkListItemData*>((*site.presenter->TalkListDisplayData())[0].get());
    if (!first || first->mid != moved || site.presenter->TalkListDisplayData()->Count() != LiveMoveSite::Talks)
        state.SkipWithError("the row did not move to the top");
}
BENCHMARK(BM_LiveMove)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
