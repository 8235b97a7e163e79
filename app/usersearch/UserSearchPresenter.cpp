#include "app/usersearch/UserSearchPresenter.h"

#include "app/hashtag/HashTagService.h"
#include "app/ui/userlist/UserListView.h"
#include "app/usersearch/Model.h"

namespace Tamsine::UserSearch {

const std::vector<std::pair<UserSearchPresenter::TabType, std::string>>& UserSearchPresenter::TabLabels() {
    static const std::vector<std::pair<TabType, std::string>> labels{{TabType::HashTag, "タグ"},
                                                                      {TabType::User, "アカウント"}};
    return labels;
}

UserSearchPresenter::UserSearchPresenter(Engine::Guid id, LayerHandler& layerHandler, Model* model,
                                         HashTag::HashTagService* hashTagService)
    : id(id),
      layerHandler(layerHandler),
      model(model),
      hashTagService(hashTagService),
      cts(std::make_unique<Engine::CancellationTokenSource>()) {
    displayModels[TabType::HashTag];
    displayModels[TabType::User];
}

UserSearchPresenter::~UserSearchPresenter() {
    Dispose();
    *alive = false;
}

Engine::Task<void> UserSearchPresenter::OpenAsync(TabType defTabType) {
    tabType.SetValue(defTabType);
    co_return;
}

Engine::Task<void> UserSearchPresenter::OpenSelectAccountModeAsync(OnSelectUser select) {
    onSelectUser = std::move(select);
    co_return;
}

UI::UserListView* UserSearchPresenter::ListView() const { return listView.Get(); }

UserSearchPresenter::RowCollection& UserSearchPresenter::DisplayModel(TabType tab) { return displayModels[tab]; }

void UserSearchPresenter::Clear() {}

void UserSearchPresenter::Dispose() {
    if (disposed) return;
    disposed = true;
    if (!cts->IsCancellationRequested()) cts->Cancel();
    disposable.Dispose();
    tagRowDisposable.Dispose();
    accountRowDisposable.Dispose();
    selectTagSubject.OnCompleted();
    selectAccountSubject.OnCompleted();
    openNewsSubject.OnCompleted();
}

}  // namespace Tamsine::UserSearch
