#include "app/followlist/Presenter.h"

#include <utility>

#include "app/followlist/Model.h"

namespace Tamsine::FollowList {

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, Model& model)
    : id(id), layerHandler(layerHandler), model(model) {}

Presenter::~Presenter() { Dispose(); }

void Presenter::Open(std::string mid, std::string userName, TabStatus defaultTab, GetDisposable getDisposable,
                     std::function<void()> onViewAdded, std::function<void()> close) {
    if (disposed) return;
    Close();
    isOpen = true;
    currentMid = std::move(mid);
    currentUserName = std::move(userName);
    currentTab = defaultTab;
    onClose = std::move(close);
    if (getDisposable) scope = getDisposable();
    if (onViewAdded) onViewAdded();
}

void Presenter::Select(const std::string& mid) {
    if (!isOpen || mid.empty()) return;
    selectSubject.OnNext(mid);
}

void Presenter::RequestFanList() {
    if (!isOpen) return;
    openFanListSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::Close() {
    if (!isOpen) return;
    isOpen = false;
    currentMid.clear();
    currentUserName.clear();
    currentTab = TabStatus::Follower;
    auto endedScope = std::exchange(scope, Engine::Disposable());
    auto closeAction = std::exchange(onClose, nullptr);
    endedScope.Dispose();
    closedSubject.OnNext(Engine::Rx::Unit{});
    if (closeAction) closeAction();
}

void Presenter::Dispose() {
    if (disposed) return;
    Close();
    disposed = true;
    selectSubject.OnCompleted();
    openFanListSubject.OnCompleted();
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::FollowList
