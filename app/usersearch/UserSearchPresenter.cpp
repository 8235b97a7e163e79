#include "app/usersearch/UserSearchPresenter.h"

#include "app/usersearch/Model.h"

namespace Tamsine::UserSearch {

UserSearchPresenter::UserSearchPresenter(Engine::Guid id, LayerHandler& layerHandler, Model& model,
                                         HashTag::HashTagService* hashTagService)
    : id(id), layerHandler(layerHandler), model(model), hashTagService(hashTagService) {}

UserSearchPresenter::~UserSearchPresenter() { Dispose(); }

Engine::Task<void> UserSearchPresenter::OpenAsync(TabType tabType) {
    if (disposed) co_return;
    rowAction = nullptr;
    if (tabType != TabType::None) currentTab = tabType;
    isOpen = true;
}

Engine::Task<void> UserSearchPresenter::OpenSelectAccountModeAsync(RowAction action) {
    if (disposed) co_return;
    isOpen = true;
    currentTab = TabType::User;
    rowAction = std::move(action);
}

void UserSearchPresenter::Close() {
    if (!isOpen) return;
    isOpen = false;
    rowAction = nullptr;
    closedSubject.OnNext(Engine::Rx::Unit{});
}

void UserSearchPresenter::Dispose() {
    if (disposed) return;
    Close();
    disposed = true;
    selectTagSubject.OnCompleted();
    selectAccountSubject.OnCompleted();
    openNewsSubject.OnCompleted();
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::UserSearch
