#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Brivel::AsyncScrollListView {
class AsyncListItemData;
}
namespace Brivel::Net {
class IGrpcClient;
}
namespace Engine {
class AudioClip;
}
namespace pb {
class ReadInfo;
}

namespace Tamsine {
class AwsFileUploader;
class LayerHandler;
namespace Chat {
class IGrpcChatClient;
}
namespace Loaders {
class ChatVoiceLoader;
}
namespace Stamp {
class Presenter;
}
namespace Tutorial {
class ChatTutorialPresenter;
}
namespace UI::Chat {
class NativeChatHeader;
class NativeChatView;
class NativeChatRequestDialog;
}  // namespace UI::Chat
namespace User {
class IReadOnlyUserModel;
}
}  // namespace Tamsine

namespace Tamsine::NativeChat {

class Model;

// The chat screen with one user: the message layer and its header over the room model, the
// message bar's rules, the message menu, the request dialog, the picker, the voice recorder and
// voice sends. One per home scene. Main thread.
class Presenter {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    struct ReportRequest {
        std::string messageId;
        std::string mid;
        std::string name;
    };

    // What became of a recorded clip handed to SendVoice. For tools and tests.
    struct VoiceSendResult {
        bool sent = false;
        // The archive's address when sent.
        std::string url;
        // Why nothing was sent: "empty", "nopassword", "upload", "closed", "room" or "disposed".
        std::string reason;
    };

    static constexpr double VoiceTipIntervalSeconds = 3;
    static constexpr float VoiceTipSeconds = 3;
    static constexpr float CopyToastSeconds = 1.5f;

    // Everything is borrowed and must outlive the presenter; the uploader may be null (no voice
    // is sent then).
    Presenter(Engine::Guid id, const User::IReadOnlyUserModel& userModel, Model& model, LayerHandler& layerHandler,
              AwsFileUploader* uploader, Loaders::ChatVoiceLoader& chatVoiceLoader, Stamp::Presenter& stampPresenter,
              GetClient getClient);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the chat with that user (roomId may be empty when there is none yet), closing an
    // open one at once. A given stream client is shared: one reference is added for the opening
    // and released when the chat closes; without one the presenter makes its own. onClose runs
    // when the chat view starts closing. Ignored once disposed.
    void Open(std::string targetMid, std::string roomId, std::function<void()> onClose,
              std::shared_ptr<Chat::IGrpcChatClient> grpcClient);
    // Closes the chat view with its transition.
    void CloseView();
    void ShowNativeInput(bool isShow);

    // True from the moment the chat view opened until it starts closing.
    bool IsOpen() const;
    UI::Chat::NativeChatView* View() const;
    UI::Chat::NativeChatHeader* HeaderView() const;
    // The stream reference held by the current opening, or null.
    const std::shared_ptr<Chat::IGrpcChatClient>& ChatClient() const { return chatClient; }
    // True while something covers the chat or the room forbids writing: the bar stays hidden.
    bool HasFrontLayer() const { return hasFrontLayer; }
    // Holds hasFrontLayer for as long as the returned disposable lives.
    Engine::Disposable FrontLayerScope();

    // The bar's actions, as the view calls them.
    void OpenStamp();
    void OpenVoiceRecorder();
    void SendMessage(const std::string& text);
    void SendTyping(const std::string& text);
    // Packs, uploads and sends a recorded clip for the room open now.
    void SendVoice(std::shared_ptr<Engine::AudioClip> audioClip);

    // The partner's mid, to open their profile.
    Engine::Rx::Observable<std::string> OpenProfileObs() const { return openProfileSubject; }
    Engine::Rx::Observable<ReportRequest> OpenReportObs() const { return openReportSubject; }
    // A message request accepted or deleted on this screen: the requester's mid.
    Engine::Rx::Observable<std::string> RequestApproveObs() const { return requestApproveSubject; }
    Engine::Rx::Observable<std::string> RequestDeleteObs() const { return requestDeleteSubject; }
    // Each time an open chat view starts closing; completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }
    // Each clip handed to SendVoice, once its fate is known. For tools and tests.
    Engine::Rx::Observable<VoiceSendResult> VoiceSendObs() const { return voiceSendSubject; }

    void Dispose();

private:
    struct Opening;
    struct VoiceSend;
    using OpeningPtr = std::shared_ptr<Opening>;

    Engine::Task<void> OpenAsync(OpeningPtr opening);
    Engine::Task<void> OpenScrollAsync(OpeningPtr opening);
    Engine::Task<void> OpenHeaderAsync(OpeningPtr opening);
    void WireView(const OpeningPtr& opening, UI::Chat::NativeChatView& shown);
    Engine::Task<void> StartChat(OpeningPtr opening);
    Engine::Task<void> RefreshAfterReconnect();
    Engine::Task<void> MoreLoad();
    void OnChatClosed(const OpeningPtr& opening);
    void CloseHeader(const OpeningPtr& opening);

    void SetupInputField();
    void SetBarShown(bool shown);
    // Whether the room's permission keeps the bar hidden on its own.
    bool PermissionForbidsWriting() const;
    // Something that covered the chat went: the bar shows again unless the room forbids writing.
    void UncoverBar();
    void OnPermissionChanged(int permission);
    void OnMessageArrived(const std::string& fromMid);
    void OnOpponentTyping();
    void OnMessageDisplayed(const std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>& record);
    void OnMessageRead(const pb::ReadInfo& info);
    // Reads the rows laid out now as the list would report them.
    void ReportLaidOutRows();
    void OpenMessageMenu(const std::string& messageId);
    void OnSendErrorReceived(int errorType);
    Engine::Task<void> OpenPermissionRequestDialog(OpeningPtr opening);
    Engine::Task<void> AnswerRequest(OpeningPtr opening, Engine::ObjectRef<UI::Chat::NativeChatRequestDialog> dialog,
                                     bool approve);
    // Whether the last laid-out row is the list's last row.
    bool IsAtBottom() const;
    void ScrollToBottom();
    std::string OwnMid() const;
    bool IsCurrent(const OpeningPtr& opening) const { return opening && opening == current; }

    Engine::Task<void> OpenStampAsync();
    Engine::Task<void> OpenVoiceRecorderAsync();
    Engine::Task<void> SendVoiceAsync(std::shared_ptr<VoiceSend> send, std::shared_ptr<Engine::AudioClip> audioClip);
    void ReportVoice(VoiceSend& send, bool sent, std::string url, std::string reason);
    // A simple dialog that goes with the opening.
    void ShowOpeningDialog(std::string title, std::string body);

    const Engine::Guid id;
    const User::IReadOnlyUserModel& userModel;
    Model& model;
    LayerHandler& layerHandler;
    AwsFileUploader* uploader;
    Loaders::ChatVoiceLoader& chatVoiceLoader;
    Stamp::Presenter& stampPresenter;
    GetClient getClient;
    std::unique_ptr<Tutorial::ChatTutorialPresenter> chatTutorialPresenter;
    // Voice uploads run under it.
    std::unique_ptr<Engine::CancellationTokenSource> cancellationTokenSource;
    // The sub-layers and dialogs of the current opening; disposing one closes it at once.
    std::shared_ptr<Engine::CompositeDisposable> disposable;
    OpeningPtr current;
    Engine::SerialDisposable moreLoadDisposable;
    std::shared_ptr<Chat::IGrpcChatClient> chatClient;
    Engine::ObjectRef<UI::Chat::NativeChatView> view;
    Engine::ObjectRef<UI::Chat::NativeChatHeader> headerView;
    bool hasFrontLayer = false;
    bool stampOpening = false;
    bool recorderOpening = false;
    // While the first binding settles, rows it passes over are not reported read.
    bool holdReadReceipts = false;
    bool disposed = false;
    // Clips handed over and not yet settled.
    std::vector<std::shared_ptr<VoiceSend>> voiceSends;
    Engine::Rx::Subject<std::string> openProfileSubject;
    Engine::Rx::Subject<ReportRequest> openReportSubject;
    Engine::Rx::Subject<std::string> requestApproveSubject;
    Engine::Rx::Subject<std::string> requestDeleteSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
    Engine::Rx::Subject<VoiceSendResult> voiceSendSubject;
    // Tells coroutines still running that the presenter went away.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::NativeChat
