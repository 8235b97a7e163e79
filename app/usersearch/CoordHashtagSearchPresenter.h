#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    using Row = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;

    // The service's rows without what the picker never shows; `success` enables done.
    void OnTagRows(const std::optional<std::vector<Row>>& rows, bool success);
    void WatchView(UI::CoordHashtagSearchView& view);
    Engine::Task<void> OnSearch(std::string value);
    void Done();
    void ForgetView();

    const Engine::Guid id;
    LayerHandler* layerHandler;
    HashTag::HashTagService* hashTagService;
    RowCollection displayModel;
    Engine::ObjectRef<UI::CoordHashtagSearchView> listView;
    Engine::Rx::Subject<std::string> selectTagSubject;
    Engine::CompositeDisposable disposable;
    Engine::CompositeDisposable rowDisposable;
    // The open picker's own subscriptions.
    Engine::SerialDisposable viewDisposable;
    std::unique_ptr<Engine::CancellationTokenSource> cts;
    // An opening waits for its picker: a further one does nothing.
    bool opening = false;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::UserSearch
