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
    if (!openState.Open({}, std::move(close))) return;
    targetMid = std::move(mid);
    roomId = std::move(room);
    chatClient = client;
    isNativeInputShown = true;
}

void Presenter::ResetRoom() {
    targetMid.clear();
    roomId.clear();
    chatClient = nullptr;
    isNativeInputShown = false;
}

void Presenter::CloseView() { openState.Close(); }

void Presenter::ShowNativeInput(bool show) {
    // The input bar belongs to the room; without one there is nothing to show.
    isNativeInputShown = IsOpen() && show;
}

void Presenter::Dispose() {
    openState.DisposeWith(true, openProfileSubject, openReportSubject, requestApproveSubject, requestDeleteSubject);
}

}  // namespace Tamsine::NativeChat
