#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Guid.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"

namespace Brivel::Net {
class IGrpcClient;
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
namespace User {
class IReadOnlyUserModel;
}
}  // namespace Tamsine

namespace Tamsine::NativeChat {

class Model;

// The chat room with one user. Main thread.
class Presenter {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    struct ReportRequest {
        std::string messageId;
        std::string mid;
        std::string name;
    };

    // Everything is borrowed and must outlive the presenter; the uploader may be null.
    Presenter(Engine::Guid id, const User::IReadOnlyUserModel& userModel, Model& model, LayerHandler& layerHandler,
              AwsFileUploader* uploader, Loaders::ChatVoiceLoader& chatVoiceLoader, Stamp::Presenter& stampPresenter,
              GetClient getClient);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the room with that user (roomId may be empty when there is none yet), replacing an
    // open one. The chat stream client is borrowed for the opening and may be null. onClose runs
    // when the room closes. Ignored once disposed.
    void Open(std::string targetMid, std::string roomId, std::function<void()> onClose,
              Chat::IGrpcChatClient* chatClient);
    // Closes the open room: ClosedObservable fires, then onClose runs.
    void CloseView();
    void ShowNativeInput(bool show);

    bool IsOpen() const { return isOpen; }
    const std::string& TargetMid() const { return targetMid; }
    const std::string& RoomId() const { return roomId; }
    Chat::IGrpcChatClient* ChatClient() const { return chatClient; }
    bool IsNativeInputShown() const { return isNativeInputShown; }

    // The partner's mid, to open their profile.
    Engine::Rx::Observable<std::string> OpenProfileObs() const { return openProfileSubject; }
    Engine::Rx::Observable<ReportRequest> OpenReportObs() const { return openReportSubject; }
    // A message request accepted or deleted: the requester's mid.
    Engine::Rx::Observable<std::string> RequestApproveObs() const { return requestApproveSubject; }
    Engine::Rx::Observable<std::string> RequestDeleteObs() const { return requestDeleteSubject; }
    // Fires each time an open room ends; every stream completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

    void Dispose();

private:
    const Engine::Guid id;
    [[maybe_unused]] const User::IReadOnlyUserModel& userModel;
    [[maybe_unused]] Model& model;
    [[maybe_unused]] LayerHandler& layerHandler;
    [[maybe_unused]] AwsFileUploader* uploader;
    [[maybe_unused]] Loaders::ChatVoiceLoader& chatVoiceLoader;
    [[maybe_unused]] Stamp::Presenter& stampPresenter;
    [[maybe_unused]] GetClient getClient;
    Engine::Rx::Subject<std::string> openProfileSubject;
    Engine::Rx::Subject<ReportRequest> openReportSubject;
    Engine::Rx::Subject<std::string> requestApproveSubject;
    Engine::Rx::Subject<std::string> requestDeleteSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
    bool isOpen = false;
    std::string targetMid;
    std::string roomId;
    Chat::IGrpcChatClient* chatClient = nullptr;
    bool isNativeInputShown = false;
    std::function<void()> onClose;
    bool disposed = false;
};

}  // namespace Tamsine::NativeChat
