#include "app/usersearch/CoordHashtagSearchPresenter.h"

#include "engine/core/Exceptions.h"

namespace Tamsine::UserSearch {

CoordHashtagSearchPresenter::CoordHashtagSearchPresenter(Engine::Guid id, LayerHandler* layerHandler,
                                                         UserSearchModel* userSearchModel,
                                                         HashTag::HashTagService* hashTagService)
    : id(std::move(id)), layerHandler(layerHandler), userSearchModel(userSearchModel), hashTagService(hashTagService) {}

CoordHashtagSearchPresenter::~CoordHashtagSearchPresenter() { Dispose(); }

Engine::Task<void> CoordHashtagSearchPresenter::OpenSelectTagModeAsync() {
    if (disposed) throw Engine::ObjectDisposedException("CoordHashtagSearchPresenter");
    isOpen = true;
    co_return;
}

void CoordHashtagSearchPresenter::SelectTag(const std::string& tag) {
    if (!isOpen || disposed || tag.empty()) return;
    isOpen = false;
    selectTagSubject.OnNext(tag);
}

void CoordHashtagSearchPresenter::Dispose() {
    if (disposed) return;
    disposed = true;
    isOpen = false;
    selectTagSubject.OnCompleted();
}

}  // namespace Tamsine::UserSearch
