#include "app/usersearch/CoordHashtagSearchPresenter.h"

#include "app/hashtag/HashTagService.h"
#include "app/ui/userlist/CoordHashtagSearchView.h"

namespace Tamsine::UserSearch {

CoordHashtagSearchPresenter::CoordHashtagSearchPresenter(Engine::Guid id, LayerHandler* layerHandler,
                                                         HashTag::HashTagService* hashTagService)
    : id(std::move(id)),
      layerHandler(layerHandler),
      hashTagService(hashTagService),
      cts(std::make_unique<Engine::CancellationTokenSource>()) {}

CoordHashtagSearchPresenter::~CoordHashtagSearchPresenter() {
    Dispose();
    *alive = false;
}

Engine::Task<void> CoordHashtagSearchPresenter::OpenSelectTagModeAsync() { co_return; }

UI::CoordHashtagSearchView* CoordHashtagSearchPresenter::ListView() const { return listView.Get(); }

void CoordHashtagSearchPresenter::Clear() {}

void CoordHashtagSearchPresenter::Dispose() {
    if (disposed) return;
    disposed = true;
    if (!cts->IsCancellationRequested()) cts->Cancel();
    disposable.Dispose();
    rowDisposable.Dispose();
    displayModel.Clear();
    selectTagSubject.OnCompleted();
}

}  // namespace Tamsine::UserSearch
