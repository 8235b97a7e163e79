// The chat room, timed under the test clock against an in-process local server on loopback, the
// app's operator built as at start-up and signed in as the seed's account; the partner's room holds
// 40 messages, one every 3.6 hours, so that a page of 20 spans three days.
//
// BM_RoomRows (µs): the rows of a room's 20 cached messages over three days, built at once (date
// rows and the unread line included), the room opened from the cache outside the timing.
// Goal: room_rows_us at most 50 in the release tree. Peers: BM_OlderPage (µs), the model's next
// page from the cache (that page read and its rows put in front of the list), and BM_CachePage
// (µs), that page read from the cache alone; the cache's own goals are bench_chat_cache's.
// BM_IdleFrame (ns): one frame of the engine loop with only the chat stream client in it, open on
// its loopback stream (a client core of its own with the server's test token) and nothing to send:
// the client's loops and timers, its keep-alive every 5 s of idling and the server's every 30 s
// (the server's clock runs with the frames) included, so that the stream stays open.
// Goal: idle_frame_ns at most 2,000 in the release tree.
// BM_RecordingFrame (µs): one frame of the engine loop with the voice recorder sheet open on its
// layers and recording a scripted tone: the microphone's position and samples, the recorded
// seconds and the time text. Goal: recording_frame_us at most 50 in the release tree.
// BM_SilenceTest (ms): the all-silent test of a full 180 s clip at 44,100 Hz (silent throughout,
// so every sample is looked at), awaited on the main thread, against a plain scan of the same
// samples for a non-zero value timed between its runs. Goal: silence_ratio at most 2. The copy on
// the main thread and the test on a worker overlap: pin it to two cores or more, not one.
// BM_TextCellBind (µs): a text message cell of the chat's list bound to a partner's 200-character
// message and laid out (label measured, balloon sized, row rebuilt), against the same text set on
// a lone native text and measured, timed between its runs (BM_NativeTextLayout alone). Two texts
// take turns so that no measurement is the one before. Goal: text_cell_ratio at most 1.5.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>

#include <chrono>
#include <memory>
#include <string>

#include "app/application/ApplicationOperator.h"
#include "app/audio/AudioClipWavEncoder.h"
#include "app/config/UIConfiguration.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/chat/NativeChatCells.h"
#include "app/ui/chat/NativeChatDateItem.h"
#include "app/ui/chat/NativeChatMessageItem.h"
#include "app/ui/chat/NativeChatVoiceItem.h"
#include "app/ui/chat/view/NativeChatView.h"
#include "app/ui/chat/voice/VoiceRecordView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Microphone.h"
#include "engine/core/Settings.h"
#include "engine/core/Utf16.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/StandaloneInputModule.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"
#include "app/chat/GrpcChatClient.h"
#include "app/master/MasterHandler.h"
#include "app/nativechat/Model.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/user/UserModel.h"
#include "bench/AppBenchSite.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "localserver/ChatStore.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "tools/LoopbackApplication.h"
#include "tools/LoopbackConfiguration.h"
#include "tools/ProbeCalls.h"
#include "tools/UnaryCallCounter.h"
#include "tools/WallTime.h"

namespace {

constexpr double FrameSeconds = 1.0 / 60;
constexpr int FrameLimit = 600;
constexpr int RoomMessages = 40;
constexpr int PageMessages = 20;
constexpr long long StartMs = 1767225600000LL;  // 2026-01-01T00:00:00Z, the test clock's start
// 30 s of frames: the server's keep-alive interval.
constexpr int ServerKeepAliveFrames = 30 * 60;
constexpr long long SpacingMs = 36LL * 6 * 60 * 1000;  // 3.6 hours

std::string Seed() {
    std::string messages;
    for (int i = 0; i < RoomMessages; ++i) {
        const long long at = StartMs - (RoomMessages - i) * SpacingMs;
        messages += std::string(i ? "," : "") + R"({"id":"bm)" + std::to_string(i) + R"(","from":")" +
                    (i % 3 ? "mid-ann" : "mid-me") + R"(","time":)" + std::to_string(at) +
                    R"(,"type":"MSG_TEXT","content":"今日のコーデすごくかわいい！色の組み合わせが素敵です"})";
    }
    return R"({"accounts":[{"uid":"bench-user","signin":{"profile":{"name":"Me","mid":"mid-me"}}}],)"
           R"("people":[{"mid":"mid-ann","name":"Ann","thumb":"","online":"OLINE"}],)"
           R"("chats":{"rooms":[{"id":"room-ann","members":["mid-me","mid-ann"],)"
           R"("permission":{"mid-me":"APPROVED","mid-ann":"APPROVED"},"voice":false,)"
           R"("last_read":{"mid-me":)" + std::to_string(StartMs - 10 * SpacingMs) +
           R"(,"mid-ann":)" + std::to_string(StartMs) + R"(},"messages":[)" + messages + "]}]}}";
}

struct ChatBenchSite {
    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    // The app's layers start the native text service.
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    std::shared_ptr<LocalServer::ManualServerClock> serverClock = std::make_shared<LocalServer::ManualServerClock>();
    std::unique_ptr<LocalServer::Server> server;
    Tools::UnaryCallCounter unaryCalls;
    Tamsine::ApplicationConfiguration configuration;
    Engine::ObjectRef<Engine::GameObject> root;
    std::unique_ptr<Tamsine::ApplicationOperator> app;
    std::shared_ptr<Tamsine::Chat::GrpcChatClient> client;
    std::unique_ptr<Tamsine::NativeChat::Model> model;
    // Why the site cannot run; empty once it can.
    std::string error;

    ChatBenchSite() { error = AppBenchSite::Prepare([this] { return Build(); }); }
    ~ChatBenchSite() {
        if (model) model->Dispose();
        model.reset();
        if (client) client->Dispose();
        client.reset();
        if (app) app->Dispose();
        app.reset();
        // The app's objects would otherwise go on updating (and mixing audio) in later benchmarks.
        if (Engine::GameObject* object = root.Get()) Engine::Object::DestroyImmediate(object);
        Engine::Object::ProcessPendingDestroys();
        if (server) server->Shutdown();
    }
    ChatBenchSite(const ChatBenchSite&) = delete;
    ChatBenchSite& operator=(const ChatBenchSite&) = delete;

    std::string Build() {
        LocalServer::ServerOptions options;
        options.clock = serverClock;
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        const auto uids = LocalServer::ApplySeedText(*server, Seed());
        server->chats().SetKeepAlive(false);
        configuration = Tools::LoopbackConfiguration(*server);
        app = Tools::StartApplication(root, configuration, unaryCalls);
        auto& user = *app->UserModel();
        Tools::SignInUserModel(user, uids.front(), [this](auto done) {
            for (int i = 0; i < FrameLimit && !done(); ++i) Frame();
        });
        auto* network = &app->NetworkEntity();
        client = Tamsine::Chat::GrpcChatClient::Create(
            [network]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return network->GetClientEntity(); },
            user.UpdateAccessTokenObs());
        for (int i = 0; i < FrameLimit && !client->HasStream(); ++i) Frame();
        if (!client->HasStream()) return "the chat stream did not open";
        model = std::make_unique<Tamsine::NativeChat::Model>(
            [network]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return network->GetClientEntity(); }, user,
            app->LocalDbAccessor()->ChatMessageAccessor(), app->Master()->BannedGiphy());
        // The first opening pages both halves of the room in from the server, so that later ones
        // find them cached.
        if (!Open()) return "the room did not open";
        if (!Finish(model->LoadMore())) return "the older page did not load from the server";
        if (model->Items().size() != static_cast<std::size_t>(RoomMessages)) return "the room did not hold its 40 messages";
        return {};
    }

    bool Idle() { return unaryCalls.Live() == 0 && Engine::MainThread::PendingCount() == 0; }

    void Frame() {
        clock.PumpUntil([this] { return Idle(); }, 5);
        clock.Advance(FrameSeconds);
        serverClock->SetUnixMilliseconds((Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) /
                                         (Engine::Clocks::TicksPerSecond / 1000));
    }

    bool Finish(Engine::Task<bool> task) {
        for (int i = 0; i < FrameLimit && !task.IsCompleted(); ++i) Frame();
        return task.IsCompletedSuccessfully() && task.Result();
    }

    bool Open() {
        model->Dispose();
        return Finish(model->Init("mid-ann", "room-ann", client));
    }

};

// Only the chat stream client on the engine loop.
struct IdleStreamSite {
    static constexpr const char* Token = "bench-idle-token";
    static constexpr std::int64_t FarExpiryMs = 4102444800000LL;  // 2100-01-01

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::shared_ptr<LocalServer::ManualServerClock> serverClock = std::make_shared<LocalServer::ManualServerClock>();
    std::unique_ptr<LocalServer::Server> server;
    std::shared_ptr<Brivel::Net::GrpcClient> core;
    Engine::Rx::Subject<pb::AccessToken> tokens;
    std::shared_ptr<Tamsine::Chat::GrpcChatClient> client;
    Engine::Disposable receiving;
    int serverKeepAlives = 0;
    std::string error;

    IdleStreamSite() {
        try {
            LocalServer::ServerOptions options;
            options.clock = serverClock;
            options.testToken = Token;
            server = std::make_unique<LocalServer::Server>(options);
            server->Start();
            core = std::make_shared<Brivel::Net::GrpcClient>("http://" + server->grpcTarget(),
                                                             Brivel::Net::GrpcChannelOptions{},
                                                             std::make_shared<Tools::WallTime>(), nullptr);
            // The test token does not expire within a run: a refresh is never needed.
            core->UpdateToken(Token, FarExpiryMs, [] { return Engine::Tasks::FromResult(false); });
            auto session = core;
            client = Tamsine::Chat::GrpcChatClient::Create([session] { return session; }, tokens.AsObservable());
            receiving = client->ReceiveObs().Subscribe([this](const pb::ChatStreamResponse& response) {
                if (response.server_keep_alive()) ++serverKeepAlives;
            });
            for (int i = 0; i < FrameLimit && !client->HasStream(); ++i) {
                clock.PumpUntil([this] { return client->HasStream(); }, 0.01);
                clock.Advance(FrameSeconds);
            }
            if (!client->HasStream()) error = "the chat stream did not open";
        } catch (const std::exception& failed) {
            error = failed.what();
        }
    }
    ~IdleStreamSite() {
        receiving.Dispose();
        if (client) client->Dispose();
        client.reset();
        if (core) {
            auto ending = core->ShutdownAsync();
            clock.PumpUntil([&] { return ending.IsCompleted(); }, 10);
        }
        core.reset();
        if (server) server->Shutdown();
    }
    void SyncServerClock() {
        serverClock->SetUnixMilliseconds((Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) /
                                         (Engine::Clocks::TicksPerSecond / 1000));
    }
    IdleStreamSite(const IdleStreamSite&) = delete;
    IdleStreamSite& operator=(const IdleStreamSite&) = delete;
};

using Clock = std::chrono::steady_clock;

// Registered first: the app of the room benchmarks starts engine systems that live for the
// process (layout, render, audio), and their per-frame work is not the stream client's.
void BM_IdleFrame(benchmark::State& state) {
    IdleStreamSite site;
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    // Settled: the first keep-alive written, the stream quiet.
    for (int i = 0; i < 60; ++i) {
        site.clock.PumpUntil([] { return false; }, 0.002);
        site.clock.Advance(FrameSeconds);
        site.SyncServerClock();
    }
    const int opened = site.server->chats().OpenStreamCount();
    const auto streamCalls = site.server->rpcScript().CallCount();
    Clock::duration spent{};
    int framesSinceKeepAlive = 0;
    int keepAlivesSeen = site.serverKeepAlives;
    for (auto _ : state) {
        const auto began = Clock::now();
        site.clock.Advance(FrameSeconds);
        site.SyncServerClock();
        Engine::MainThread::Drain();
        spent += Clock::now() - began;
        // Frames run far faster than the server's clock runs on the machine: every 30 s of frames
        // the loop waits for that half-minute's keep-alive to come over loopback, as it would have
        // on a phone, so that the stream stays open without a restart.
        if (++framesSinceKeepAlive == ServerKeepAliveFrames) {
            state.PauseTiming();
            site.clock.PumpUntil([&] { return site.serverKeepAlives > keepAlivesSeen; }, 2);
            keepAlivesSeen = site.serverKeepAlives;
            framesSinceKeepAlive = 0;
            state.ResumeTiming();
        }
    }
    // An idle stream is never restarted: a restart would be timed, not the idling.
    if (!site.client->HasStream() || static_cast<int>(site.server->chats().OpenStreamCount()) != opened ||
        site.server->rpcScript().CallCount() != streamCalls) {
        state.SkipWithError("the chat stream was restarted while idle");
        return;
    }
    state.counters["idle_frame_ns"] =
        std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kNanosecond);

// The recorder sheet on the app's layers over a screen of its own, the microphone scripted.
struct RecorderBenchSite {
    static constexpr const char* Mic = "Bench Mic";

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    Tamsine::UIConfiguration config;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    Tamsine::UI::Chat::Voice::VoiceRecordView* view = nullptr;
    std::string error;

    RecorderBenchSite() {
        std::filesystem::create_directories(paths.persistentDataPath());
        std::ofstream(paths.persistentDataPath() / "settings.json")
            << R"({"MicDevices":"Bench Mic","MicSource":"tone:440:0.5","MicPermission":"granted"})";
        Engine::Settings::Reload();
        Engine::Screen::SetResolution(750, 1334);
        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        Tamsine::UI::Chat::Voice::VoiceRecordView::RegisterTemplate();
        auto opening = layers->AddAsync<Tamsine::UI::Chat::Voice::VoiceRecordView>(
            Tamsine::LayerType::Front, Tamsine::SubLayerType::VoiceRecordView);
        for (int i = 0; i < FrameLimit && !opening.IsCompleted(); ++i) clock.Advance(FrameSeconds);
        view = opening.IsCompleted() ? opening.Result() : nullptr;
        if (!view) error = "the recorder sheet did not open";
    }
    ~RecorderBenchSite() {
        if (layers) layers->Dispose();
        layers.reset();
        if (Engine::GameObject* object = canvasRoot.Get()) Engine::Object::DestroyImmediate(object);
        Engine::Object::ProcessPendingDestroys();
        Engine::Settings::Reload();
    }
    RecorderBenchSite(const RecorderBenchSite&) = delete;
    RecorderBenchSite& operator=(const RecorderBenchSite&) = delete;

    // A new recording from its start; false when the sheet did not start one.
    bool Restart() {
        view->DisposeButton()->onClick().Invoke();
        view->MicButton()->onClick().Invoke();
        clock.Advance(FrameSeconds);
        return view->State() == Tamsine::UI::Chat::Voice::VoiceRecordView::RecorderState::Recording &&
               Engine::Microphone::IsRecording(Mic);
    }
};

void BM_RecordingFrame(benchmark::State& state) {
    RecorderBenchSite site;
    if (!site.error.empty() || !site.Restart()) {
        state.SkipWithError(site.error.empty() ? "the sheet did not record" : site.error.c_str());
        return;
    }
    // Well inside the 180 s limit, so that no frame timed is the stop.
    constexpr int FramesPerRecording = 150 * 60;
    int frames = 0;
    Clock::duration spent{};
    for (auto _ : state) {
        const auto began = Clock::now();
        site.clock.Advance(FrameSeconds);
        spent += Clock::now() - began;
        if (++frames == FramesPerRecording) {
            state.PauseTiming();
            if (!site.Restart()) {
                state.SkipWithError("the sheet did not record again");
                return;
            }
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["recording_frame_us"] =
        std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RecordingFrame)->Unit(benchmark::kMicrosecond);

void BM_SilenceTest(benchmark::State& state) {
    Engine::TestClock clock;
    const auto clip = Engine::AudioClip::Create("silence", 180 * 44100, 1, 44100);
    Clock::duration tested{};
    Clock::duration scanned{};
    for (auto _ : state) {
        const auto began = Clock::now();
        Engine::Task<bool> test = Tamsine::Audio::AudioClipWavEncoder::IsAllSilent(clip, {});
        clock.PumpUntil([&] { return test.IsCompleted(); }, 10);
        const auto ended = Clock::now();
        tested += ended - began;
        if (!test.IsCompleted() || !test.Result()) {
            state.SkipWithError("the silent clip was not found silent");
            return;
        }
        const auto samples = clip->sampleBuffer();
        const bool any = std::any_of(samples.begin(), samples.end(), [](float value) { return value != 0; });
        benchmark::DoNotOptimize(any);
        scanned += Clock::now() - ended;
        state.SetIterationTime(std::chrono::duration<double>(ended - began).count());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["silence_test_ms"] = std::chrono::duration<double, std::milli>(tested).count() / runs;
    state.counters["plain_scan_ms"] = std::chrono::duration<double, std::milli>(scanned).count() / runs;
    state.counters["silence_ratio"] = std::chrono::duration<double>(tested) / std::chrono::duration<double>(scanned);
}
BENCHMARK(BM_SilenceTest)->Unit(benchmark::kMillisecond)->UseManualTime();

// A text cell of the chat's list and a lone native text of the cell's label settings, on a canvas of
// the app's screen with texts measured as on a phone.
struct TextCellBenchSite {
    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    Engine::ObjectRef<Engine::GameObject> canvas;
    Tamsine::UI::Chat::NativeChatMessageItem* cell = nullptr;
    Brivel::UI::NativeText* lone = nullptr;
    Engine::Rx::ReactiveProperty<std::string> thumbUrl{std::string()};
    Engine::Rx::ReactiveProperty<pb::ChatMessagePermissionType_Enum> permission{pb::ChatMessagePermissionType::APPROVED};
    std::string texts[2];

    TextCellBenchSite() {
        Engine::Screen::SetResolution(750, 1334);
        Brivel::UI::NativeTextService::Init({750, 1334});
        Engine::GameObject* root = Engine::GameObject::CreateUI("Canvas");
        root->AddComponent<Engine::Canvas>();
        static_cast<Engine::RectTransform*>(root->transform())->SetSizeDelta({750, 1334});
        canvas = root;
        Tamsine::UI::Chat::RegisterChatCellTemplates();
        cell = Engine::Template<Tamsine::UI::Chat::NativeChatMessageItem>::Load(
                   Tamsine::UI::Chat::NativeChatMessageItem::TemplatePath)
                   .Instantiate(root->transform());
        if (cell) cell->OnCreate();
        // The label's settings, alone on the canvas.
        Engine::GameObject* go = Engine::GameObject::CreateUI("LoneText", root->transform());
        lone = go->AddComponent<Brivel::UI::NativeText>();
        if (Brivel::UI::NativeText* label = cell ? cell->label.Get() : nullptr) {
            lone->SetFontSize(label->fontSize());
            lone->SetAlignment(label->alignment());
            lone->SetSupportRichText(false);
            lone->SetHorizontalOverflow(label->horizontalOverflow());
            lone->SetVerticalOverflow(label->verticalOverflow());
            lone->SetRenderType(label->renderType());
        }
        const std::string words = "きょうは一緒にコーデを見てくれてありがとう、また明日も話そうね。 ";
        for (int i = 0; i < 2; ++i) {
            std::string& text = texts[i];
            while (Engine::Length16(text) < 200) text += words;
            text = Engine::Substring16(text, 0, 199) + (i == 0 ? "A" : "B");
        }
        clock.Advance(FrameSeconds);
    }
    ~TextCellBenchSite() {
        if (Engine::GameObject* object = canvas.Get()) Engine::Object::DestroyImmediate(object);
        Engine::Object::ProcessPendingDestroys();
        Brivel::UI::NativeTextService::Dispose();
    }
    TextCellBenchSite(const TextCellBenchSite&) = delete;
    TextCellBenchSite& operator=(const TextCellBenchSite&) = delete;

    std::shared_ptr<Tamsine::UI::Chat::NativeChatMessageItem::Data> Record(std::uint64_t id) {
        return std::make_shared<Tamsine::UI::Chat::NativeChatMessageItem::Data>(
            Tamsine::UI::Chat::NativeChatItemData::Fields{.id = id,
                                                          .messageId = "m" + std::to_string(id),
                                                          .own = false,
                                                          .thumbUrlRp = thumbUrl,
                                                          .isRead = false,
                                                          .date = Engine::DateTime(2027, 1, 1, 12, 0, 0, Engine::DateTimeKind::Utc),
                                                          .isFromStream = true,
                                                          .permissionTypeRp = permission},
            texts[id % 2]);
    }
    // As the list binds a row.
    void Bind(std::uint64_t id) {
        cell->ReleaseWait();
        cell->UpdateData(Record(id)).Forget();
    }
    void Layout(std::uint64_t id) {
        Engine::RectTransform* rect = lone->rectTransform();
        rect->SetSizeDelta({Tamsine::UI::Chat::NativeChatMessageItem::MaxLabelWidth, 0});
        lone->SetText(texts[id % 2]);
        lone->UpdateSize();
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    }
};

void BM_TextCellBind(benchmark::State& state) {
    TextCellBenchSite site;
    if (!site.cell || !site.cell->label) {
        state.SkipWithError("the text cell was not built");
        return;
    }
    std::uint64_t id = 0;
    Clock::duration bound{};
    Clock::duration laidOut{};
    for (auto _ : state) {
        ++id;
        const auto began = Clock::now();
        site.Bind(id);
        const auto ended = Clock::now();
        bound += ended - began;
        site.Layout(id);
        laidOut += Clock::now() - ended;
        state.SetIterationTime(std::chrono::duration<double>(ended - began).count());
    }
    if (site.cell->label->text() != site.texts[id % 2] || site.cell->RectTransform()->rect().height() <= 0) {
        state.SkipWithError("the cell did not show its text");
        return;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["text_cell_bind_us"] = std::chrono::duration<double, std::micro>(bound).count() / runs;
    state.counters["text_layout_us"] = std::chrono::duration<double, std::micro>(laidOut).count() / runs;
    state.counters["text_cell_ratio"] = std::chrono::duration<double>(bound) / std::chrono::duration<double>(laidOut);
}
BENCHMARK(BM_TextCellBind)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_NativeTextLayout(benchmark::State& state) {
    TextCellBenchSite site;
    std::uint64_t id = 0;
    for (auto _ : state) site.Layout(++id);
    if (site.lone->preferredHeight() <= 0) state.SkipWithError("the text was not measured");
}
BENCHMARK(BM_NativeTextLayout)->Unit(benchmark::kMicrosecond);

void BM_RoomRows(benchmark::State& state) {
    ChatBenchSite site;
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    if (!site.Open() || site.model->Items().size() != static_cast<std::size_t>(PageMessages)) {
        state.SkipWithError("the room did not open with one cached page");
        return;
    }
    Clock::duration spent{};
    for (auto _ : state) {
        const auto began = Clock::now();
        auto rows = site.model->GetAllDisplayData();
        spent += Clock::now() - began;
        // 20 messages, a date row for each of their days and the unread line.
        if (rows.size() < static_cast<std::size_t>(PageMessages) + 4) {
            state.SkipWithError("the rows of the page are missing");
            return;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.counters["room_rows_us"] =
        std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoomRows)->Unit(benchmark::kMicrosecond);

// The peer: the next older page from the cache, read and put in front of the rows.
void BM_OlderPage(benchmark::State& state) {
    ChatBenchSite site;
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    Clock::duration spent{};
    for (auto _ : state) {
        state.PauseTiming();
        if (!site.Open() || site.model->Items().size() != static_cast<std::size_t>(PageMessages)) {
            state.SkipWithError("the room did not open with one cached page");
            return;
        }
        state.ResumeTiming();
        const auto began = Clock::now();
        Engine::Task<bool> page = site.model->LoadMore();
        spent += Clock::now() - began;
        state.PauseTiming();
        // A page from the cache is built in the call; one that waited for the server would not be.
        if (!page.IsCompleted() || !page.Result() || site.model->Items().size() != static_cast<std::size_t>(RoomMessages)) {
            state.SkipWithError("the older page did not come from the cache");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["older_page_us"] =
        std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OlderPage)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The peer: the same older page read from the local cache alone, which BM_RoomRows includes.
void BM_CachePage(benchmark::State& state) {
    ChatBenchSite site;
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    auto& cache = site.app->LocalDbAccessor()->ChatMessageAccessor();
    for (auto _ : state) {
        auto page = cache.GetMessage("mid-ann", PageMessages);
        if (page.size() != static_cast<std::size_t>(PageMessages)) {
            state.SkipWithError("the cache did not hold the older page");
            return;
        }
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_CachePage)->Unit(benchmark::kMicrosecond);

// BM_ChatScrollFrame (µs): one frame of the engine loop with the chat view open on the app's layers
// over a 200-row room (texts of 4 to 120 characters from both sides, a date row every 12 rows, a
// voice message every 5), its cells the chat's own with texts measured and drawn as on a phone,
// while a finger flicks the list from the newest rows to the oldest and back (a 700-px flick over
// ten frames, then 20 frames of its fling). As in the other frame benchmarks the software renderer
// does not run: on a phone the GPU draws. Goal: chat_frame_us at most 2,000 in the release tree;
// the worst frame (new rows' texts drawn into pictures) and the cells made are reported beside it.
struct ChatScrollBenchSite {
    static constexpr int Rows = 200;

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::NativeTextPlugin> nativeText =
        std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration nativeTextRegistration = nativeText->Register();
    Tamsine::UIConfiguration config;
    Engine::ObjectRef<Engine::GameObject> events;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    Engine::Rx::ReactiveProperty<std::string> thumbUrl{std::string()};
    Engine::Rx::ReactiveProperty<pb::ChatMessagePermissionType_Enum> permission{pb::ChatMessagePermissionType::APPROVED};
    Tamsine::UI::Chat::NativeChatView::Collection rows;
    Tamsine::UI::Chat::NativeChatView* view = nullptr;
    int cellsMade = 0;
    Engine::Disposable counting;
    std::string error;

    ChatScrollBenchSite() {
        Engine::Screen::SetResolution(750, 1334);
        Engine::GameObject* system = Engine::GameObject::Create("EventSystem");
        system->AddComponent<Engine::EventSystem>();
        system->AddComponent<Engine::StandaloneInputModule>();
        events = system;
        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        Tamsine::UI::Chat::NativeChatView::RegisterTemplate();
        auto opening = layers->AddAsync<Tamsine::UI::Chat::NativeChatView>(Tamsine::LayerType::Middle,
                                                                           Tamsine::SubLayerType::NativeChatView);
        for (int i = 0; i < FrameLimit && !opening.IsCompleted(); ++i) clock.Advance(FrameSeconds);
        view = opening.IsCompleted() ? opening.Result() : nullptr;
        if (!view || !view->ScrollListView() || !view->VerticalScroller()) {
            error = "the chat view did not open";
            return;
        }
        // The layers start the native texts a few frames in; texts bound before would not be measured.
        for (int i = 0; i < FrameLimit && !Brivel::UI::NativeTextService::Initialized(); ++i) clock.Advance(FrameSeconds);
        MakeRows();
        counting = view->ScrollListView()->OnCreateObs().Subscribe([this](auto*) { ++cellsMade; });
        view->Setup(
            rows, [] {}, [] {}, [](const std::string&) {}, [](const std::string&) {},
            [](const std::string&, const std::string&, Engine::CancellationToken) {
                return Engine::Tasks::FromResult(std::shared_ptr<Engine::AudioClip>());
            });
        view->ReloadAllData(rows);
        // The newest rows' texts drawn and the list settled at the bottom.
        for (int i = 0; i < 60; ++i) clock.Advance(FrameSeconds);
    }
    ~ChatScrollBenchSite() {
        counting.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        for (Engine::GameObject* object : {canvasRoot.Get(), events.Get()})
            if (object) Engine::Object::DestroyImmediate(object);
        Engine::Object::ProcessPendingDestroys();
        Brivel::UI::NativeTextService::Dispose();
    }
    ChatScrollBenchSite(const ChatScrollBenchSite&) = delete;
    ChatScrollBenchSite& operator=(const ChatScrollBenchSite&) = delete;

    void MakeRows() {
        using Tamsine::UI::Chat::NativeChatItemData;
        const std::string words = "今日のコーデかわいいね、また一緒に写真を撮ろう！ ";
        const Engine::DateTime first(2026, 12, 1, 9, 0, 0, Engine::DateTimeKind::Utc);
        std::uint32_t seed = 2027;
        for (int i = 0; i < Rows; ++i) {
            const auto id = static_cast<std::uint64_t>(i + 1);
            const Engine::DateTime at = first.AddMinutes(37.0 * i);
            if (i % 12 == 0) {
                rows.Add(std::make_shared<Tamsine::UI::Chat::NativeChatDateItem::Data>(id, at));
                continue;
            }
            seed = seed * 1664525u + 1013904223u;
            NativeChatItemData::Fields fields{.id = id,
                                              .messageId = "m" + std::to_string(id),
                                              .own = (seed >> 9) % 2 == 0,
                                              .thumbUrlRp = thumbUrl,
                                              .isRead = true,
                                              .date = at,
                                              .isFromStream = false,
                                              .permissionTypeRp = permission};
            if (i % 5 == 0) {
                rows.Add(std::make_shared<Tamsine::UI::Chat::NativeChatVoiceItem::Data>(
                    std::move(fields), "https://voice.example/" + std::to_string(id) + ".zip", "bench-pass"));
                continue;
            }
            std::string text;
            const int length = 4 + static_cast<int>((seed >> 12) % 117);
            while (Engine::Length16(text) < length) text += words;
            rows.Add(std::make_shared<Tamsine::UI::Chat::NativeChatMessageItem::Data>(std::move(fields),
                                                                                    Engine::Substring16(text, 0, length)));
        }
    }

    Brivel::AsyncScrollListView::VerticalScroller& Scroller() const { return *view->VerticalScroller(); }
};

// A finger script, one frame at a time: a flick is down, ten moves of 70 px and up, then 20 frames
// of fling; flicks go towards the oldest rows until the top, then back until the bottom.
class FlickScript {
public:
    explicit FlickScript(ChatScrollBenchSite& site) : site(site) {}

    void QueueNextFrame() {
        constexpr int MoveFrames = 10;
        constexpr int FlingFrames = 20;
        constexpr float Distance = 700;
        if (step == 0) {
            if (towardsOldest && site.Scroller().ScrollOffset() <= 0) towardsOldest = false;
            if (!towardsOldest && site.Scroller().NormalizedPosition() >= 1) {
                towardsOldest = true;
                ++roundTrips;
            }
            // Screen y is up: the finger moves down to bring older rows in, up for newer ones.
            from = {375, towardsOldest ? 1030.0f : 330.0f};
            to = {375, from.y + (towardsOldest ? -Distance : Distance)};
            Engine::InputEvents::PointerDown(0, from);
        } else if (step <= MoveFrames) {
            const Engine::Vector2 at = Engine::Vector2::LerpUnclamped(from, to, static_cast<float>(step) / MoveFrames);
            Engine::InputEvents::PointerMove(0, at);
            if (step == MoveFrames) Engine::InputEvents::PointerUp(0, at);
        }
        step = (step + 1) % (MoveFrames + 1 + FlingFrames);
    }

    int roundTrips = 0;

private:
    ChatScrollBenchSite& site;
    int step = 0;
    bool towardsOldest = true;
    Engine::Vector2 from;
    Engine::Vector2 to;
};

void BM_ChatScrollFrame(benchmark::State& state) {
    ChatScrollBenchSite site;
    if (!site.error.empty()) {
        state.SkipWithError(site.error.c_str());
        return;
    }
    auto* list = site.view->ScrollListView();
    const int newest = list->CurrentDisplayIndexRp().Value().second;
    FlickScript script(site);
    int oldestShown = newest;
    Clock::duration spent{};
    double worst = 0;
    for (auto _ : state) {
        script.QueueNextFrame();
        const auto began = Clock::now();
        site.clock.Advance(FrameSeconds);
        const auto frame = Clock::now() - began;
        spent += frame;
        worst = std::max(worst, std::chrono::duration<double, std::micro>(frame).count());
        oldestShown = std::min(oldestShown, list->CurrentDisplayIndexRp().Value().first);
    }
    // The frames timed must have scrolled: the newest rows at the start, older ones since.
    if (newest != ChatScrollBenchSite::Rows - 1 || (state.iterations() > 100 && oldestShown >= newest - 5)) {
        state.SkipWithError("the chat view did not scroll");
        return;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["chat_frame_us"] = std::chrono::duration<double, std::micro>(spent).count() / frames;
    state.counters["chat_frame_worst_us"] = worst;
    state.counters["oldest_row_shown"] = oldestShown;
    state.counters["round_trips"] = script.roundTrips;
    state.counters["cells_made"] = site.cellsMade;
}
BENCHMARK(BM_ChatScrollFrame)->Unit(benchmark::kMicrosecond)->Iterations(4000);

}  // namespace

BENCHMARK_MAIN();
