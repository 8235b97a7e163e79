#include "app/usersearch/UserSearchPresenter.h"

#include "app/usersearch/Model.h"

namespace Tamsine::UserSearch {

UserSearchPresenter::UserSearchPresenter(Engine::Guid id, LayerHandler& layerHandler, Model& model,
                                         HashTag::HashTagService* hashTagService)
    : id(id), layerHandler(layerHandler), model(model), hashTagService(hashTagService) {}

UserSearchPresenter::~UserSearchPresenter() { Dispose(); }

Engine::Task<void> UserSearchPresenter::OpenAsync(TabType tabType) {
    if (openState.IsDisposed()) co_return;
    // Opening an open search keeps it: only its mode changes.
    if (!IsOpen() && !openState.Open()) co_return;
    rowAction = nullptr;
    if (tabType != TabType::None) currentTab = tabType;
}

Engine::Task<void> UserSearchPresenter::OpenSelectAccountModeAsync(RowAction action) {
    if (openState.IsDisposed()) co_return;
    if (!IsOpen() && !openState.Open()) co_return;
    currentTab = TabType::User;
    rowAction = std::move(action);
}

void UserSearchPresenter::ResetSearch() { rowAction = nullptr; }

void UserSearchPresenter::Close() { openState.Close(); }

void UserSearchPresenter::Dispose() {
    openState.DisposeWith(false, selectTagSubject, selectAccountSubject, openNewsSubject);
}

}  // namespace Tamsine::UserSearch
