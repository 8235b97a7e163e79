#include "app/nativechat/Presenter.h"

#include <utility>

#include "app/nativechat/Model.h"

namespace Tamsine::NativeChat {

Presenter::Presenter(Engine::Guid id, const User::IReadOnlyUserModel& userModel, Model& model, LayerHandler& layerHandler,
                     AwsFileUploader* uploader, Loaders::ChatVoiceLoader& chatVoiceLoader,
                     Stamp::Presenter& stampPresenter, GetClient getClient)
    : id(id),
      userModel(userModel),
      model(model),
      layerHandler(layerHandler),
      uploader(uploader),
      chatVoiceLoader(chatVoiceLoader),
      stampPresenter(stampPresenter),
      getClient(std::move(getClient)) {}

Presenter::~Presenter() { Dispose(); }

void Presenter::Open(std::string mid, std::string room, std::function<void()> close, Chat::IGrpcChatClient* client) {
    if (disposed) return;
    CloseView();
    isOpen = true;
    targetMid = std::move(mid);
    roomId = std::move(room);
    onClose = std::move(close);
    chatClient = client;
    isNativeInputShown = true;
}

void Presenter::CloseView() {
    if (!isOpen) return;
    isOpen = false;
    targetMid.clear();
    roomId.clear();
    chatClient = nullptr;
    isNativeInputShown = false;
    auto closeAction = std::exchange(onClose, nullptr);
    closedSubject.OnNext(Engine::Rx::Unit{});
    if (closeAction) closeAction();
}

void Presenter::ShowNativeInput(bool show) {
    // The input bar belongs to the room; without one there is nothing to show.
    isNativeInputShown = isOpen && show;
}

void Presenter::Dispose() {
    if (disposed) return;
    CloseView();
    disposed = true;
    openProfileSubject.OnCompleted();
    openReportSubject.OnCompleted();
    requestApproveSubject.OnCompleted();
    requestDeleteSubject.OnCompleted();
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::NativeChat
