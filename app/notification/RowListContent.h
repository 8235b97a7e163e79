#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveCollection.h"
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

// A tab of the notification screen: a virtualised list of a model's rows with its empty and loading
// marks. Each tab says what it listens to in a created cell.
class RowListContent : public Engine::MonoBehaviour {
public:
    using Record = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;
    using Rows = Engine::Rx::ReactiveCollection<Record>;

    // Set by the template.
    Engine::ObjectRef<Brivel::AsyncScrollListView::AsyncScrollListView> scrollListView;
    Engine::ObjectRef<Engine::GameObject> emptyObj;
    Engine::ObjectRef<Engine::GameObject> loadingObj;

    RowListContent();
    ~RowListContent() override;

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

    // A cell the list has just created; subscriptions go to cellSubscriptions.
    virtual void ListenTo(Brivel::AsyncScrollListView::AsyncListCellView* cell) = 0;

    // The bound rows' subscriptions.
    Engine::CompositeDisposable disposable;
    // The cells' taps, for the content's life.
    Engine::CompositeDisposable cellSubscriptions;

private:
    void SubscribeCellCreation();

    bool listeningToCells = false;
    bool destroyed = false;
};

}  // namespace Tamsine::UI::Notification
