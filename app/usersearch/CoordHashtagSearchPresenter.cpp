#include "app/usersearch/CoordHashtagSearchPresenter.h"

#include "engine/core/Exceptions.h"

namespace Tamsine::UserSearch {

CoordHashtagSearchPresenter::CoordHashtagSearchPresenter(Engine::Guid id, LayerHandler* layerHandler,
                                                         Model* userSearchModel,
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

void CoordHashtagSearchPresenter::Close() {
    if (!isOpen || disposed) return;
    isOpen = false;
    closingSubject.OnNext({});
}

void CoordHashtagSearchPresenter::Dispose() {
    if (disposed) return;
    const bool wasOpen = isOpen;
    disposed = true;
    isOpen = false;
    // Whoever waits for a choice hears that none comes.
    if (wasOpen) closingSubject.OnNext({});
    selectTagSubject.OnCompleted();
    closingSubject.OnCompleted();
}

}  // namespace Tamsine::UserSearch
