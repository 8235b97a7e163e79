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
    if (disposed || isOpen) co_return;
    isOpen = true;
    if (getDisposable) scope = getDisposable();
}

Engine::Task<void> Presenter::ReloadView() { co_return; }

void Presenter::Clear() {
    if (!isOpen) return;
    isOpen = false;
    chatClient = nullptr;
    auto endedScope = std::exchange(scope, Engine::Disposable());
    endedScope.Dispose();
    closedSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::Dispose() {
    if (disposed) return;
    Clear();
    disposed = true;
    selectUserSubject.OnCompleted();
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::TalkList
