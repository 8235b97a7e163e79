#pragma once

#include <memory>
#include <string>

#include "app/user/IClearable.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Brivel::AsyncScrollListView {
class AsyncListItemData;
}

namespace Tamsine {
class LayerHandler;
namespace HashTag {
class HashTagService;
}
namespace UI {
class CoordHashtagSearchView;
}
}  // namespace Tamsine

namespace Tamsine::UserSearch {

// The hashtag picker of a post caption: the hashtag service's rows without hidden campaigns and
// campaign explanations, and the typed tag handed out on done. Main thread.
class CoordHashtagSearchPresenter final : public User::IClearable {
public:
    using RowCollection =
        Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>;

    static constexpr const char* Title = "#タグ";

    // Both are borrowed and must outlive the presenter; without either nothing opens.
    CoordHashtagSearchPresenter(Engine::Guid id, LayerHandler* layerHandler, HashTag::HashTagService* hashTagService);
    ~CoordHashtagSearchPresenter() override;
    CoordHashtagSearchPresenter(const CoordHashtagSearchPresenter&) = delete;
    CoordHashtagSearchPresenter& operator=(const CoordHashtagSearchPresenter&) = delete;

    const Engine::Guid& Id() const { return id; }
    // Opens the picker; completes once it is set up, or at once when it is open already.
    Engine::Task<void> OpenSelectTagModeAsync();
    // The open picker, or null; its closing tells that no tag (or no further tag) comes.
    UI::CoordHashtagSearchView* ListView() const;
    // The chosen tag without its "#", before the picker starts closing; completes on Dispose.
    Engine::Rx::Observable<std::string> SelectTagObservable() const { return selectTagSubject; }
    // The rows the picker shows.
    RowCollection& DisplayModel() { return displayModel; }
    // Closes the open picker.
    void Clear() override;
    void Dispose();

private:
    const Engine::Guid id;
    LayerHandler* layerHandler;
    HashTag::HashTagService* hashTagService;
    RowCollection displayModel;
    Engine::ObjectRef<UI::CoordHashtagSearchView> listView;
    Engine::Rx::Subject<std::string> selectTagSubject;
    Engine::CompositeDisposable disposable;
    Engine::CompositeDisposable rowDisposable;
    std::unique_ptr<Engine::CancellationTokenSource> cts;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::UserSearch
