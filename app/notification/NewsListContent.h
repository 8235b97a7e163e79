#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Engine {
class GameObject;
}

namespace Brivel::AsyncScrollListView {
class AsyncListCellView;
class AsyncScrollListView;
}  // namespace Brivel::AsyncScrollListView

namespace Tamsine::UI::Notification {

// The news tab of the notification screen: the virtualised list of the news model's rows with its
// empty and loading marks, and the id of a tapped notice. It calls no server and opens nothing.
class NewsListContent : public Engine::MonoBehaviour {
public:
    using Record = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;
    using Rows = Engine::Rx::ReactiveCollection<Record>;

    // Set by the template.
    Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView> scrollListView;
    Engine::ObjectRef<Engine::GameObject> emptyObj;
    Engine::ObjectRef<Engine::GameObject> loadingObj;

    NewsListContent();
    ~NewsListContent() override;

    // A notice's cell tapped: its id.
    Engine::Rx::Observable<std::string> SelectNewsObs() const { return selectNewsSubject; }
    // Each time the shown range comes to end at the last row.
    Engine::Rx::Observable<Engine::Rx::Unit> MoreLoadObs() const;
    // The last row shown; -1 while none is.
    int CurrentLastDisplayIndex() const;

    // Binds the rows, scrolled to the top; the empty mark shows exactly while there is no row.
    void InitScrollListView(const Rows& listData);
    // Shows the loading mark until the result is disposed.
    Engine::Disposable LoadingScope();

    bool IsEmptyShown() const;
    bool IsLoadingShown() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SubscribeCellCreation();

    // The bound rows' subscriptions.
    Engine::CompositeDisposable disposable;
    // The cells' taps, for the content's life.
    Engine::CompositeDisposable cellSubscriptions;
    bool listeningToCells = false;
    bool destroyed = false;
    Engine::Rx::Subject<std::string> selectNewsSubject;
};

}  // namespace Tamsine::UI::Notification
