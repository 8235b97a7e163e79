#include "app/talklist/Presenter.h"

#include "app/talklist/Model.h"

namespace Tamsine::TalkList {

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, const User::IReadOnlyUserModel& userModel, Model& model,
                     User::UserActivityModel& activityModel, GetClient getClient)
    : id(id),
      layerHandler(layerHandler),
      userModel(userModel),
      model(model),
      activityModel(activityModel),
      getClient(std::move(getClient)) {}

Presenter::~Presenter() { Dispose(); }

Engine::Task<void> Presenter::Open(GetDisposable getDisposable) {
    // A second opening keeps the open list and its scope.
    if (openState.IsDisposed() || IsOpen()) co_return;
    openState.Open(std::move(getDisposable));
}

Engine::Task<void> Presenter::ReloadView() { co_return; }

void Presenter::ResetList() { chatClient.reset(); }

void Presenter::Clear() { openState.Close(); }

void Presenter::Dispose() {
    openState.DisposeWith(false, selectUserSubject);
}

}  // namespace Tamsine::TalkList
