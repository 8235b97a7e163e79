/*
 * Runs the app's chat code against a server in the same process and prints what passes between
 * them as a script drives it. The constructor starts the server, seeds it, signs in and subscribes
 * to the chat model; Command then hands each script line to the handler that knows it. After each
 * frame the hook AfterFrame calls Settle, which waits until client and server have nothing under
 * way and prints what happened. Server callbacks only add to lists guarded by mutexes, and the
 * printing methods empty them later. The destructor takes everything down in a fixed order, since
 * many callbacks hold a pointer to the scene.
 */
#include "tools/chatprobe/ChatScene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "app/application/ApplicationOperator.h"
#include "app/chat/GrpcChatClient.h"
#include "app/master/MasterHandler.h"
#include "app/nativechat/Model.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/ui/chat/voice/VoiceRecordView.h"
#include "app/user/UserModel.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Clock.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/TestClock.h"
#include "engine/input/ClipboardBackend.h"
#include "engine/input/GUIUtility.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Permission.h"
#include "framework/net/GrpcClient.h"
#include "framework/ui/NativeTextService.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "tools/LoopbackApplication.h"
#include "tools/LoopbackConfiguration.h"
#include "tools/ProbeCalls.h"
#include "tools/RpcCallLines.h"
#include "tools/chatprobe/Recorder.h"
#include "tools/chatprobe/Screen.h"
#include "tools/chatprobe/Talk.h"
#include "tools/chatprobe/RoomLines.h"
#include "tools/chatprobe/ScriptWords.h"
#include "tools/ToolSupport.h"

namespace ChatProbe {

namespace {

// How long a frame waits, in the machine's time, for what is in flight.
constexpr double SettleLimitSeconds = 5;
// After something moved, how long a frame waits for an answer to come back before it ends: the
// other side of loopback hands work over within this.
constexpr double QuietSeconds = 0.03;
// About 3.15 billion seconds. The limit is checked before the shift is turned into ticks, so the
// rounding to 64 bits never gets an unbounded number.
constexpr double MaxWallShiftSeconds = 100.0 * 365 * 24 * 3600;

// What the client under test sends: the mid travels inside the request, next to the new message.
pb::ChatStreamRequest TextRequest(const std::string& mid, pb::ChatMessageType_Enum type, const std::string& text) {
    pb::ChatStreamRequest request;
    request.set_send_mid(mid);
    request.mutable_new_message()->set_type(type);
    request.mutable_new_message()->set_content(text);
    return request;
}

// The partner's counterpart to TextRequest. It carries no mid, because PeerMessage takes both
// sides as arguments of their own.
pb::MessageContent Content(pb::ChatMessageType_Enum type, const std::string& text) {
    pb::MessageContent content;
    content.set_type(type);
    content.set_content(text);
    return content;
}

// The system clipboard as the engine sees it, kept in the probe: each copy the app makes is shown.
class InMemoryClipboard final : public Engine::ClipboardBackend {
public:
    // The callback runs on each SetText, even when the text is the same as before, so copying
    // twice prints twice.
    explicit InMemoryClipboard(std::function<void(const std::string&)> copied) : copied(std::move(copied)) {}
    std::string GetText() override { return text; }
    void SetText(const std::string& value) override {
        // Stored before the callback runs, so a callback that asks for the clipboard already gets
        // the new text.
        text = value;
        copied(text);
    }

private:
    // The scene's callback captures the scene itself, which is why the destructor takes this
    // backend out of the engine again.
    std::function<void(const std::string&)> copied;
    std::string text;
};

}  // namespace

// The order of the steps matters. The configuration is taken from the started server, the sign-in
// needs the seeded accounts, and the model needs the signed-in user. Printing and the frame hook
// are switched on last, so that nothing from the start-up reaches the script's output.
ChatScene::ChatScene(UikitProbe::Harness& harness, const Arguments& arguments)
    : harness(harness),
      serverClock(std::make_shared<LocalServer::ManualServerClock>()),
      clipFolder(arguments.clips),
      storeFolder(arguments.store),
      sinkFile(arguments.sink) {
    LocalServer::ServerOptions options;
    options.clock = serverClock;
    server = std::make_unique<LocalServer::Server>(options);
    // Set before the server starts, so the first request is recorded too. The callback only stores
    // the event; PrintHttpEvents prints it from within Settle.
    server->http().SetRequestLog([this](const std::string& method, const std::string& path, int status) {
        {
            std::lock_guard lock(httpMutex);
            httpEvents.push_back({method, path, status});
        }
        // The empty job does nothing itself: posting it ends a wait for work early, so the new
        // event is seen at once.
        Engine::MainThread::Post([] {});
    });
    server->Start();
    // The first account of the seed is the one that signs in below.
    const auto uids = LocalServer::ApplySeedFile(*server, arguments.seed);
    if (uids.empty()) throw UikitProbe::UsageError{"the seed has no account to sign in as"};
    // A borrowed pointer into the server, so it must not be used once the server is gone. The
    // destructor clears the listener through it before the shutdown.
    chats = &server->chats();
    chats->SetStreamListener([this](const LocalServer::ChatStore::StreamEvent& event) {
        {
            std::lock_guard lock(eventMutex);
            serverEvents.push_back(event);
        }
        // Wakes a frame that waits for work.
        Engine::MainThread::Post([] {});
    });

    configuration = Tools::LoopbackConfiguration(*server);
    // The interceptor counts the chat stream's messages on the client's side. Factories made by
    // one counter share its state, so call numbers run on when the app opens another channel.
    app = Tools::StartApplication(root, configuration, unaryCalls, [this](Brivel::Net::GrpcChannelOptions& channel) {
        channel.interceptors.push_back(streamCalls.CreateFactory());
    });
    auto& user = *app->UserModel();
    // No frame runs before the script's first: its frames start at the clock's start.
    Tools::SignInUserModel(user, uids.front(), [this](auto done) {
        if (!this->harness.Clock().PumpUntil(done, SettleLimitSeconds))
            throw Engine::InvalidOperationException("the sign-in did not end");
    });
    // Kept because the script's partner commands address their messages to this account.
    selfMid = user.AccountEntity.Mid();
    if (selfMid.empty()) throw UikitProbe::UsageError{"the seed's first account has no mid"};

    // The getter below keeps this pointer and asks for the client entity each time it is called,
    // so the model must be gone before the application is.
    auto* network = &app->NetworkEntity();
    model = std::make_unique<Tamsine::NativeChat::Model>(
        [network]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return network->GetClientEntity(); }, user,
        app->LocalDbAccessor()->ChatMessageAccessor(), app->Master()->BannedGiphy());
    // The model's streams are turned into lines here. All four subscriptions go into one
    // collection, which the destructor disposes before the model.
    model->MessageObs()
        .Subscribe([this](const pb::MessageInfo& message) {
            this->harness.Event("message " + message.message_id() + " " + message.from_mid());
        })
        .AddTo(subscriptions);
    model->SendErrorObs()
        .Subscribe([this](pb::ChatStreamResponse_SendError_ErrorType type) {
            this->harness.Event("senderror " + pb::ChatStreamResponse_SendError_ErrorType_Name(type));
        })
        .AddTo(subscriptions);
    model->TypingObs()
        .Subscribe([this](const Engine::Rx::Unit&) {
            this->harness.Event("typing");
            // As the room screen does: the typing row shows, or its countdown starts again.
            if (model->HasTypingRow())
                model->ResetTypingViewExpireTime();
            else
                model->AddTypingViewItem();
        })
        .AddTo(subscriptions);
    model->ReadObs()
        .Subscribe([this](const pb::ReadInfo& read) {
            this->harness.Event("receipt " + read.message_id() + " " + read.from_mid());
        })
        .AddTo(subscriptions);
    // The app's camera carries the listener that hears its sounds; the probe has no such camera.
    Engine::GameObject::Create("Listener")->AddComponent<Engine::AudioListener>();
    clipboard = std::make_shared<InMemoryClipboard>([this](const std::string& text) {
        this->harness.Event("clipboard " + UikitProbe::Text(text));
    });
    Engine::GUIUtility::SetClipboardBackend(clipboard);
    // Printing is still off, so the traffic of the sign-in ends here without a line. What it left
    // in the lists is dropped below.
    Settle();
    // The start-up's own calls are not the script's.
    printedCalls = server->rpcScript().CallCount();
    {
        std::lock_guard lock(eventMutex);
        serverEvents.clear();
    }
    {
        std::lock_guard lock(httpMutex);
        httpEvents.clear();
    }
    // Remembers how many requests the journal already holds, so that only later ones are new to
    // the script.
    seenPermissionRequests = Engine::Platform::Permission::Instance().Journal().size();
    // The app's plain log lines (the recorder's) are the script's to see.
    Engine::Debug::SetLogHandler([this](Engine::LogType type, const std::string& message, const Engine::Object*) {
        if (type == Engine::LogType::Log && printing) {
            // A prompt comes before what the app logs after its answer.
            PrintPermissionPrompts();
            this->harness.Event("log " + UikitProbe::Text(message));
        } else {
            ReportFailure(type, message, nullptr);
        }
    });
    // Set only after the start-up's records are cleared or counted, since the printing methods do
    // nothing until then.
    printing = true;
    harness.SetFrameHook([this] { AfterFrame(); });
}

// Sends errors, exceptions and failed assertions to stderr and drops other types. It uses nothing
// of the scene, so it can stay installed as the log handler after the scene is gone.
void ChatScene::ReportFailure(Engine::LogType type, const std::string& message, const Engine::Object*) {
    if (type == Engine::LogType::Error || type == Engine::LogType::Exception || type == Engine::LogType::Assert)
        std::fprintf(stderr, "chatprobe: %s\n", message.c_str());
}

ChatScene::~ChatScene() {
    // Comes first, so that no frame can call AfterFrame on a scene that is partly taken down.
    harness.SetFrameHook({});
    // What played so far; the engine empties the sink when it shuts down.
    WriteSink();
    printing = false;
    // Teardown's reports must not reach a scene that is going.
    Engine::Debug::SetLogHandler(&ChatScene::ReportFailure);
    recorder.reset();
    // The talk list first: the chat screen it opened may still hold its stream.
    talk.reset();
    // The text service is used only along with a screen, as in AfterFrame, so it is disposed only
    // if there was one.
    if (screen) {
        screen.reset();
        Brivel::UI::NativeTextService::Dispose();
    }
    // The partner's sends still under way end with their client and touch nothing after it.
    *alive = false;
    peerSends.clear();
    peerHttp.reset();
    answers.Cancel();
    // Empties the holder, so that no event from a client about to be disposed is printed through
    // the scene.
    roomStart.SetDisposable({});
    clientStart.SetDisposable({});
    subscriptions.Dispose();
    // Goes before the application, because the model's getter points at the application's network
    // entity.
    if (model) model->Dispose();
    model.reset();
    if (client) client->Dispose();
    client.reset();
    // Taken off before the shutdown, so that streams closing then do not call into the scene.
    chats->SetStreamListener({});
    if (app) app->Dispose();
    app.reset();
    server->Shutdown();
    // The engine's clipboard setting outlives the scene. Leaving the backend there would keep a
    // callback that points at a destroyed object.
    Engine::GUIUtility::SetClipboardBackend(nullptr);
}

// Each handler returns how many frames to run after the command, or nothing if the command is not
// its own; the first answer wins. 0 is an answer as well: "token" gives it after running its own
// frames. A new command word therefore must not be one that an earlier handler already takes.
std::optional<int> ChatScene::Command(const std::vector<std::string>& words) {
    // Tells the next Settle that something may be on its way, even if neither side shows work
    // under way yet.
    stirred = true;
    if (auto frames = ClientCommand(words)) return frames;
    if (auto frames = ServerCommand(words)) return frames;
    if (auto frames = MicCommand(words)) return frames;
    if (auto frames = RecorderCommand(words)) return frames;
    if (auto frames = ScreenCommand(words)) return frames;
    if (auto frames = StoreCommand(words)) return frames;
    if (auto frames = TalkCommand(words)) return frames;
    return RoomCommand(words);
}

// Takes the text from the raw line and not from the split words. The count includes the command:
// for "client send MID TEXT" it is 3. Using the result right after the check relies on Malformed
// not returning.
std::string ChatScene::RestOfLine(std::size_t count) const {
    const auto text = Tools::TextAfterWords(harness.Line(), count);
    if (!text) Malformed("a text is missing");
    return *text;
}

// --- client

void ChatScene::NewClient() {
    auto* network = &app->NetworkEntity();
    client = Tamsine::Chat::GrpcChatClient::Create(
        [network]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return network->GetClientEntity(); },
        app->UserModel()->UpdateAccessTokenObs());
    clientStart.SetDisposable(
        client->StartObs().Subscribe([this](const Engine::Rx::Unit&) { this->harness.Event("start"); }));
}

// Creates a client on first use. The script's "client ref", "client dispose" and "client send" do
// not go through here: without a client they are reported as malformed.
Tamsine::Chat::GrpcChatClient& ChatScene::EnsureClient() {
    if (!client) NewClient();
    return *client;
}

// Expects at least one word. A command it does not know gives nullopt, which lets Command try the
// next handler.
std::optional<int> ChatScene::ClientCommand(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "client") {
        if (words.size() < 2) Malformed("client takes new, ref, dispose or send MID TEXT");
        const std::string& what = words[1];
        if (what == "new") {
            // Arity counts the words after the command, so "client new" has exactly 1.
            Arity(words, 1, 1);
            NewClient();
        } else if (what == "ref" || what == "dispose") {
            Arity(words, 1, 1);
            if (!client) Malformed("client " + what + ": there is no client (client new)");
            // The pointer is kept after a dispose, so a later "client ref" or "client dispose"
            // acts on the same client until "client new" replaces it.
            if (what == "ref")
                client->AddReferenceCount();
            else
                client->Dispose();
        } else if (what == "send") {
            // Only a minimum is checked, because the text may hold spaces and split into many
            // words.
            if (words.size() < 4) Malformed("client send takes MID TEXT");
            if (!client) Malformed("client send: there is no client (client new)");
            client->Send(TextRequest(words[2], pb::ChatMessageType_Enum_MSG_TEXT, RestOfLine(3)));
        } else {
            Malformed("client takes new, ref, dispose or send MID TEXT: " + what);
        }
        return 1;
    }
    if (command == "token") {
        Arity(words, 0, 0);
        // Await runs the frames the refresh needs, hence the 0 returned below: no further frame is
        // due.
        const bool refreshed = Await("token", app->UserModel()->Auth().RefreshTokenAsync());
        if (!refreshed) throw Engine::InvalidOperationException("the server gave no new access token");
        return 0;
    }
    if (command == "wallclock") {
        Arity(words, 1, 1);
        const std::string& word = words[1];
        // The sign is required and split off by hand. In "+-5" the rest reads as -5, which the
        // range check below refuses.
        if (word.empty() || (word[0] != '+' && word[0] != '-')) Malformed("wallclock takes ±SECONDS: " + word);
        const float magnitude = UikitProbe::ParseNumber(word.substr(1), "seconds");
        if (magnitude < 0 || magnitude > MaxWallShiftSeconds) Malformed("wallclock " + word + " is out of range");
        // Multiplied as double, since a float would round a tick count of this size coarsely.
        const auto shift = static_cast<std::int64_t>(std::llround(double(magnitude) * Engine::Clocks::TicksPerSecond));
        Engine::TestClock& clock = harness.Clock();
        // Worked out and checked before the clock is set, so a refused command leaves the time as
        // it was. "-90" takes 90 seconds' worth of ticks off the current time.
        const std::int64_t ticks = clock.WallTicks() + (word[0] == '-' ? -shift : shift);
        if (ticks < Engine::Clocks::UnixEpochTicks || ticks > Engine::Clocks::MaxWallTicks)
            Malformed("wallclock " + word + " leaves the clock's years");
        clock.SetWallTicks(ticks);
        return 1;
    }
    return std::nullopt;
}

// --- server

std::optional<int> ChatScene::ServerCommand(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "server") {
        if (words.size() < 2) Malformed("server takes refuse N, drop, keepalive on|off or senderror FAILED|NGWORD");
        const std::string& what = words[1];
        if (what == "refuse") {
            Arity(words, 2, 2);
            chats->RefuseNextStreams(UikitProbe::ParseInt(words[2], "refused calls", 0, 1000000));
        } else if (what == "drop") {
            Arity(words, 1, 1);
            chats->DropStreams();
        } else if (what == "keepalive") {
            Arity(words, 2, 2);
            if (words[2] != "on" && words[2] != "off") Malformed("server keepalive takes on or off: " + words[2]);
            chats->SetKeepAlive(words[2] == "on");
        } else if (what == "senderror") {
            Arity(words, 2, 2);
            // The word must be the enum value's own name, FAILED or NGWORD. Parse leaves the
            // variable unset on other words, and those are refused.
            pb::ChatStreamResponse_SendError_ErrorType type{};
            if (!pb::ChatStreamResponse_SendError_ErrorType_Parse(words[2], &type))
                Malformed("server senderror takes FAILED or NGWORD: " + words[2]);
            chats->RefuseNextMessage(type);
        } else {
            Malformed("server takes refuse N, drop, keepalive on|off or senderror FAILED|NGWORD: " + what);
        }
        return 1;
    }
    // Plays the other side of a talk: the mid in the script is the sender and the signed-in
    // account the receiver. Text, GIF, typing and read go straight into the server's store, so
    // they reach the app only as the server's answers.
    if (command == "peer") {
        if (words.size() < 3) Malformed("peer takes MID say TEXT, gif URL, voice FILE, typing or read MSGID");
        const std::string& mid = words[1];
        const std::string& what = words[2];
        if (what == "say") {
            chats->PeerMessage(mid, selfMid, Content(pb::ChatMessageType_Enum_MSG_TEXT, RestOfLine(3)));
        } else if (what == "gif") {
            Arity(words, 3, 3);
            chats->PeerMessage(mid, selfMid, Content(pb::ChatMessageType_Enum_MSG_GIPHY, words[3]));
        } else if (what == "voice") {
            PeerVoice(mid, RestOfLine(3));
        } else if (what == "typing") {
            Arity(words, 2, 2);
            chats->PeerTyping(mid, selfMid);
        } else if (what == "read") {
            Arity(words, 3, 3);
            chats->PeerRead(mid, selfMid, words[3]);
        } else {
            Malformed("peer takes MID say TEXT, gif URL, voice FILE, typing or read MSGID: " + what);
        }
        return 1;
    }
    return std::nullopt;
}

// --- frames

void ChatScene::AfterFrame() {
    // The server's clock runs with the frames; `wallclock` moves the device's clock only.
    serverClock->SetUnixMilliseconds(LocalServer::ManualServerClock::DefaultUnixMilliseconds +
                                     std::llround(harness.FramesRun() * 1000.0 * UikitProbe::Harness::FrameSeconds));
    // The sheet as the frame left it, before a silence test the frame started comes back.
    AdoptScreenRecorder();
    // The recorder and its sheet are looked at twice, here and again after the waits, because the
    // work run in between can change them.
    WatchRecorder();
    if (screen) Brivel::UI::NativeTextService::Update();
    CollectSink();
    // Has to come before the watchers below, so that they see the screen with the answers of this
    // frame already applied.
    Settle();
    AwaitSilenceTest();
    PrintPermissionPrompts();
    AdoptScreenRecorder();
    WatchRecorder();
    WatchScreen();
    WatchTalk();
    // Failures noted earlier are thrown only here, after the frame's lines have been printed.
    if (clipFailure) throw Engine::IOException(*clipFailure);
    if (storeFailure) throw Engine::IOException(*storeFailure);
}

// Tells whether client or server still has work under way. It compares the client's counts with
// what PrintServerEvents has recorded, so that method must run first, as it does in Settle;
// otherwise events still in the list make a finished stream look busy.
bool ChatScene::Busy() {
    if (unaryCalls.Live() > 0 || chats->InFlight() > 0) return true;
    // A held upload waits for the script, not for the frame.
    if (server->http().InFlight() > server->http().HeldPuts()) return true;
    // The client has started a call the server has not reported open: with 3 started and 2 opened,
    // the third is still on its way.
    if (streamCalls.StreamsStarted() > streamsOpened) return true;
    // With 2 messages written and 1 read by the server, one is still travelling. Closed streams
    // are left out, since what was unread on them may never be read.
    for (const auto& [stream, written] : streamCalls.Writes())
        if (!closedStreams.contains(stream) && written > readByServer[stream]) return true;
    // An answer the server wrote is still on its way to the client.
    const auto read = streamCalls.Reads();
    for (const auto& [stream, written] : chats->WrittenPerStream()) {
        // A stream the client has read nothing from has no entry yet, which counts as 0.
        const auto got = read.find(stream);
        if (!closedStreams.contains(stream) && written > (got == read.end() ? 0 : got->second)) return true;
    }
    return false;
}

// Keeps a frame open until nothing moves between client and server, printing events as they come.
// If nothing has moved it ends on the first pass. After a movement it waits once more for
// QuietSeconds, and goes round again if work arrives or Busy reports some.
void ChatScene::Settle() {
    using namespace std::chrono;
    // Measured on the machine's clock, because the test clock does not advance while the frame
    // waits.
    const auto deadline = steady_clock::now() + duration<double>(SettleLimitSeconds);
    // A command may have reached the server already: its answer may be on the way.
    bool moved = std::exchange(stirred, false);
    for (;;) {
        if (PrintServerEvents()) moved = true;
        PrintUnaryCalls();
        PrintHttpEvents();
        Engine::MainThread::Drain();
        // Asked again after the drain, because the jobs just run may have caused new calls and
        // events.
        if (PrintServerEvents()) moved = true;
        PrintUnaryCalls();
        PrintHttpEvents();
        if (streamCalls.TakeWriteSeen()) moved = true;
        const double left = duration<double>(deadline - steady_clock::now()).count();
        // Running out of time raises no error: the frame ends with what it has.
        if (left <= 0) break;
        if (Busy()) {
            moved = true;
            // Waits in short steps, because the counts Busy looks at can change without a job
            // being posted.
            Engine::MainThread::WaitForWork(std::min(left, 0.05));
            continue;
        }
        if (!moved) break;
        // Something moved: an answer may be on its way back over loopback.
        moved = false;
        if (!Engine::MainThread::WaitForWork(std::min(left, QuietSeconds)) && !Busy()) break;
    }
    // Comes after the loop, so a task's answer is printed below the events that led to it.
    PrintEndedTasks();
}

// Holds the frame while the recorder's view runs its silence test, so the test's end falls into
// the frame that started it. It runs posted work but no further frames, and gives up without an
// error at the time limit.
void ChatScene::AwaitSilenceTest() {
    using namespace std::chrono;
    const Tamsine::UI::Chat::Voice::VoiceRecordView* view = recorder ? recorder->view.Get() : nullptr;
    if (!view || !view->IsTesting()) return;
    // A copy of the reference, looked up again on each pass: the work drained below may destroy
    // the view, and a raw pointer would then dangle.
    const Engine::ObjectRef<Tamsine::UI::Chat::Voice::VoiceRecordView> watched = recorder->view;
    const auto deadline = steady_clock::now() + duration<double>(SettleLimitSeconds);
    for (;;) {
        Engine::MainThread::Drain();
        const Tamsine::UI::Chat::Voice::VoiceRecordView* still = watched.Get();
        if (!still || !still->IsTesting()) return;
        const double left = duration<double>(deadline - steady_clock::now()).count();
        if (left <= 0) return;
        Engine::MainThread::WaitForWork(std::min(left, 0.05));
    }
}

// Returns whether there were events, which Settle takes as a sign of movement. It also keeps the
// stream records that Busy compares, so printing and bookkeeping happen together.
bool ChatScene::PrintServerEvents() {
    if (!printing) return false;
    std::vector<LocalServer::ChatStore::StreamEvent> events;
    {
        std::lock_guard lock(eventMutex);
        // Swapped out under the lock and printed after it, so the server's callback is not held up
        // by the output.
        events.swap(serverEvents);
    }
    using Kind = LocalServer::ChatStore::StreamEvent::Kind;
    for (const auto& event : events) {
        if (event.kind == Kind::Open) {
            // Streams are numbered from 1, so the highest number seen tells how many have opened.
            // The maximum keeps it from falling if a lower number is reported late.
            streamsOpened = std::max(streamsOpened, event.stream);
        } else if (event.kind == Kind::Close) {
            closedStreams.insert(event.stream);
        } else {
            // An event that is neither an open nor a close counts as one message read by the
            // server.
            ++readByServer[event.stream];
        }
        harness.Event(ServerEventLine(event));
    }
    return !events.empty();
}

void ChatScene::PrintUnaryCalls() {
    // Every frame asks: the record is copied only when it grew.
    if (!printing || server->rpcScript().CallCount() <= printedCalls) return;
    const auto calls = server->rpcScript().Calls();
    // The counter is a member, so the early return below leaves it at the call that is not ready.
    // If call 4 of 6 still waits for its request, the next pass starts at 4 again and the order is
    // kept.
    for (; printedCalls < calls.size(); ++printedCalls) {
        const auto& call = calls[printedCalls];
        // The stream calls have their own lines.
        if (call.method == "/pb.ChatService/ChatStream") continue;
        // A call is recorded before its request has arrived; one the client left without
        // sending any prints bare.
        if (!call.request && unaryCalls.Live() > 0) return;
        harness.Event(Tools::UnaryCallLine(call));
    }
}

void ChatScene::PrintEndedTasks() {
    // The index moves on only past tasks still running; after an erase the next entry has taken
    // the same place.
    for (std::size_t i = 0; i < awaited.size();) {
        if (!awaited[i].task.IsCompleted()) {
            ++i;
            continue;
        }
        // Taken out of the list before its result is asked for, so a task whose result throws is
        // not met again by a later frame.
        Awaited ended = std::move(awaited[i]);
        awaited.erase(awaited.begin() + static_cast<std::ptrdiff_t>(i));
        harness.Answer(ended.name + " " + Bool(ended.task.Result()));
    }
}

// Runs frames one at a time until the task ends, so the frame hook prints their events as usual. A
// task already completed costs no frame. One still running at the limit throws with the name given
// in what.
template <class T>
T ChatScene::Await(const std::string& what, Engine::Task<T> task) {
    for (int i = 0; !task.IsCompleted() && i < AwaitFrameLimit; ++i) harness.RunFrames(1);
    if (!task.IsCompleted())
        throw Engine::InvalidOperationException(what + " did not end within " + std::to_string(AwaitFrameLimit) + " frames");
    return task.Result();
}

// The template's body is in this file, so each result type awaited from another source file needs
// a line here; without it the program does not link.
template bool ChatScene::Await<bool>(const std::string&, Engine::Task<bool>);
template Tamsine::UI::Chat::Voice::VoiceRecordView* ChatScene::Await<Tamsine::UI::Chat::Voice::VoiceRecordView*>(
    const std::string&, Engine::Task<Tamsine::UI::Chat::Voice::VoiceRecordView*>);
template pb::UpdateMessagePermissionResponse_Result ChatScene::Await<pb::UpdateMessagePermissionResponse_Result>(
    const std::string&, Engine::Task<pb::UpdateMessagePermissionResponse_Result>);

}  // namespace ChatProbe
