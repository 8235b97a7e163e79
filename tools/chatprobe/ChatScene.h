#pragma once

// chatprobe's scene on uikit-probe's harness: an in-process seeded local server, the app signed in
// as the seed's first account, the chat stream client and the chat room model, and the voice
// recorder sheet with its microphone, driven by the script's client, server, room, microphone and
// recorder commands.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/config/ApplicationConfiguration.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/TimeSpan.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "localserver/ChatStore.h"
#include "proto/chat.pb.h"
#include "tools/UnaryCallCounter.h"
#include "tools/chatprobe/ChannelCounter.h"
#include "tools/chatprobe/MicSettings.h"
#include "tools/uikit-probe/ProbeHarness.h"
#include "tools/uikit-probe/SeededProbe.h"

namespace Engine {
class AudioClip;
class ClipboardBackend;
namespace Net {
class HttpClient;
}
}
namespace LocalServer {
class ManualServerClock;
class Server;
}  // namespace LocalServer
namespace Tamsine {
class ApplicationOperator;
namespace Chat {
class GrpcChatClient;
}
namespace NativeChat {
class Model;
}
namespace UI {
class ExButton;
class UserListView;
namespace Chat::Voice {
class VoiceRecordView;
}
}
}  // namespace Tamsine

namespace ChatProbe {

struct Arguments : UikitProbe::SeededArguments {
    // Where each object-store PUT the server takes is written (N.bin and N.type), and the file the
    // null sink's output goes to at exit; empty for none.
    std::filesystem::path store;
    std::filesystem::path sink;
};

class ChatScene final : public UikitProbe::Scene {
public:
    // The most frames an awaiting command runs.
    static constexpr int AwaitFrameLimit = 600;

    ChatScene(UikitProbe::Harness& harness, const Arguments& arguments);
    // The most a peer's voice file may hold.
    static constexpr std::uintmax_t MaxPeerVoiceBytes = std::uintmax_t{16} << 20;
    ~ChatScene() override;

    // The app's errors on stderr, the probe's name in front; the rest goes unsaid.
    static void ReportFailure(Engine::LogType type, const std::string& message, const Engine::Object* context);

    std::optional<int> Command(const std::vector<std::string>& words) override;
    void Print() override;
    // The back key goes to the app's layers: it closes the recorder sheet.
    void OnBack() override;

private:
    // A task whose answer line is printed when it ends.
    struct Awaited {
        std::string name;
        Engine::Task<bool> task;
    };

    std::optional<int> ClientCommand(const std::vector<std::string>& words);
    std::optional<int> ServerCommand(const std::vector<std::string>& words);
    std::optional<int> RoomCommand(const std::vector<std::string>& words);
    std::optional<int> MicCommand(const std::vector<std::string>& words);
    std::optional<int> RecorderCommand(const std::vector<std::string>& words);
    std::optional<int> ScreenCommand(const std::vector<std::string>& words);
    std::optional<int> StoreCommand(const std::vector<std::string>& words);
    std::optional<int> TalkCommand(const std::vector<std::string>& words);

    void NewClient();
    Tamsine::Chat::GrpcChatClient& EnsureClient();
    int Open(const std::string& mid, const std::string& roomId);
    // Runs frames until the task ends (AwaitFrameLimit at most) and gives its result.
    template <class T>
    T Await(const std::string& what, Engine::Task<T> task);
    void RefreshOnStart();

    struct Recorder;
    void OpenRecorder();
    // Watches a sheet that opened, and one the chat screen opened.
    void WatchRecorderView(Tamsine::UI::Chat::Voice::VoiceRecordView& view);
    void AdoptScreenRecorder();
    // A click on the open sheet's button, as a user's tap gives it: once the app's lock against
    // quick taps has passed, and only on a button shown and interactable.
    void Tap(const std::string& name);
    void OnClip(const std::shared_ptr<Engine::AudioClip>& clip);
    // Prints what changed on the sheet, its microphone and its preview since the last look.
    void WatchRecorder();
    // Waits, in the machine's time, for the sheet's silence test to end, as a frame waits for the
    // server.
    void AwaitSilenceTest();
    void PrintPermissionPrompts();

    // The chat screen: its presenter over the app's layers, built on the first screen command.
    struct Screen;
    Screen& EnsureScreen();
    void OpenScreen(const std::string& mid, const std::string& roomId, bool shared);
    // A tap on the button, as in Tap.
    void Press(Tamsine::UI::ExButton* button);
    int Bar(const std::vector<std::string>& words);
    void TypeIntoBar(const std::string& text);
    void PressBar(const std::string& button);
    int Hold(const std::string& messageId);
    int Menu(const std::string& what);
    int Request(const std::string& what);
    int Header(const std::string& what);
    int Scroll(const std::vector<std::string>& words);
    int Anchor(const std::vector<std::string>& words);
    int Voice(const std::string& what, const std::string& messageId);
    // Prints what changed on the chat screen since the last look.
    void WatchScreen();
    void PrintScreen();

    // The talk list: its presenter and model over the app's layers, built on the first talk or
    // requests command, with the chat screen a tapped row opens.
    struct Talk;
    Talk& EnsureTalk();
    void RaiseChatBadge();
    void OpenChatFromTalk(const std::string& mid, const std::string& roomId);
    // The open talk list and request list, and the one of them in front; null for none.
    Tamsine::UI::UserListView* TalkView() const;
    Tamsine::UI::UserListView* RequestView() const;
    Tamsine::UI::UserListView* FrontUserList() const;
    // The chat screen covers both lists while it is open.
    bool ChatInFront() const;
    int TapTalk(const std::string& mid);
    int TapRequest(const std::string& mid);
    int TapEntry();
    // A finger's tap on the middle of the laid-out row's button, once the lock of the last tap
    // has passed.
    int TapRow(Tamsine::UI::UserListView& view, std::uint64_t id, const std::string& what);
    void ScrollRequestsToEnd();
    // Prints what changed on the talk list and the request list since the last look.
    void WatchTalk();
    void OnTalkMessage(const pb::MessageInfo& message);
    void PrintTalk();

    // The object store's requests as the server answered them, and the null sink.
    void PrintHttpEvents();
    void PeerVoice(const std::string& mid, const std::string& file);
    void CollectSink();
    void WriteSink();

    // After each frame's clock step: the server's clock follows, then everything in flight settles.
    void AfterFrame();
    void Settle();
    bool Busy();
    // Whether there were any.
    bool PrintServerEvents();
    void PrintUnaryCalls();
    void PrintEndedTasks();

    // The rest of the script line after `count` words: TEXT.
    std::string RestOfLine(std::size_t count) const;

    UikitProbe::Harness& harness;
    std::shared_ptr<LocalServer::ManualServerClock> serverClock;
    std::unique_ptr<LocalServer::Server> server;
    LocalServer::ChatStore* chats = nullptr;
    Tools::UnaryCallCounter unaryCalls;
    ChannelCounter streamCalls{"/pb.ChatService/ChatStream"};
    Tamsine::ApplicationConfiguration configuration;
    Engine::ObjectRef<Engine::GameObject> root;
    std::unique_ptr<Tamsine::ApplicationOperator> app;
    std::string selfMid;
    std::shared_ptr<Tamsine::Chat::GrpcChatClient> client;
    std::unique_ptr<Tamsine::NativeChat::Model> model;
    Engine::CompositeDisposable subscriptions;
    Engine::SerialDisposable clientStart;
    Engine::SerialDisposable roomStart;
    Engine::CancellationTokenSource answers;
    std::vector<Awaited> awaited;
    MicSettings micSettings;
    // The sheet `recorder open` opened, while it or its microphone or preview are to be watched.
    std::unique_ptr<Recorder> recorder;
    // Where --clips writes, empty for nowhere; the clips written so far.
    std::filesystem::path clipFolder;
    int clipsSent = 0;
    // A clip that could not be written ends the run after the frame.
    std::optional<std::string> clipFailure;
    std::size_t seenPermissionRequests = 0;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<Talk> talk;
    std::shared_ptr<Engine::ClipboardBackend> clipboard;

    // The object store: where PUTs are written, how many the server took, what it answered.
    struct HttpEvent {
        std::string method;
        std::string path;
        int status = 0;
    };
    std::filesystem::path storeFolder;
    std::filesystem::path sinkFile;
    std::mutex httpMutex;
    std::vector<HttpEvent> httpEvents;
    int putsTaken = 0;
    int peerUploads = 0;
    // The partner's uploads under way; a failed one ends the run after the frame.
    std::unique_ptr<Engine::Net::HttpClient> peerHttp;
    // Tells the partner's sends still running that the scene went away.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::vector<Engine::Task<void>> peerSends;
    std::optional<std::string> storeFailure;
    // The null sink's output so far, with --sink only.
    std::vector<float> sinkSamples;

    // What the chat store's listener saw, handed from the server's threads.
    std::mutex eventMutex;
    std::vector<LocalServer::ChatStore::StreamEvent> serverEvents;
    // Per stream call: requests the server read, and whether it has closed.
    std::map<int, int> readByServer;
    std::set<int> closedStreams;
    int streamsOpened = 0;
    // Off while the scene is built: the start-up's calls are not the script's.
    bool printing = false;
    // A command ran since the last settle.
    bool stirred = false;
    std::size_t printedCalls = 0;
};

}  // namespace ChatProbe
