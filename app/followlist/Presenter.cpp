#include "app/followlist/Presenter.h"

#include <utility>

#include "app/followlist/Model.h"

namespace Tamsine::FollowList {

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, Model& model)
    : id(id), layerHandler(layerHandler), model(model) {}

Presenter::~Presenter() { Dispose(); }

void Presenter::Open(std::string mid, std::string userName, TabStatus defaultTab, GetDisposable getDisposable,
                     std::function<void()> onViewAdded, std::function<void()> close) {
    if (!openState.Open(std::move(getDisposable), std::move(close))) return;
    currentMid = std::move(mid);
    currentUserName = std::move(userName);
    currentTab = defaultTab;
    if (onViewAdded) onViewAdded();
}

void Presenter::Select(const std::string& mid) {
    if (!IsOpen() || mid.empty()) return;
    selectSubject.OnNext(mid);
}

void Presenter::RequestFanList() {
    if (!IsOpen()) return;
    openFanListSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::ResetLists() {
    currentMid.clear();
    currentUserName.clear();
    currentTab = TabStatus::Follower;
}

void Presenter::Close() { openState.Close(); }

void Presenter::Dispose() {
    openState.DisposeWith(true, selectSubject, openFanListSubject);
}

}  // namespace Tamsine::FollowList
