/*
 * Binds a collection of rows to a scroll list and switches the empty and loading marks. Cell
 * creation is subscribed once for the content's life, while the row subscriptions are replaced at
 * each InitScrollListView. Scene objects are looked up through references at each use, so a
 * missing one is skipped.
 */
#include "app/notification/RowListContent.h"

#include "engine/scene/GameObject.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/ScrollPos.h"

namespace Tamsine::UI::Notification {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncScrollListView;

RowListContent::RowListContent() = default;
RowListContent::~RowListContent() = default;

void RowListContent::Awake() {
    // Hidden before anyone can ask for it: a load may start in the frame the screen opens.
    if (Engine::GameObject* loading = loadingObj.Get()) loading->SetActive(false);
    SubscribeCellCreation();
}

// A second try, for a list reference that was not yet set in Awake; the flag makes it harmless
// otherwise.
void RowListContent::Start() { SubscribeCellCreation(); }

void RowListContent::SubscribeCellCreation() {
    if (listeningToCells || destroyed) return;
    AsyncScrollListView* list = scrollListView.Get();
    if (!list) return;
    // Set only once a list was found, so earlier failed tries leave the way open for later ones.
    listeningToCells = true;
    cellSubscriptions.Add(list->OnCreateObs().Subscribe([this](AsyncListCellView* cell) { ListenTo(cell); }));
}

int RowListContent::CurrentLastDisplayIndex() const {
    AsyncScrollListView* list = scrollListView.Get();
    return list ? list->CurrentDisplayIndexRp().Value().second : -1;
}

void RowListContent::InitScrollListView(const Rows& listData) {
    // Cleared, not disposed, so that it can take the next rows' subscription; the former rows stop
    // driving the empty mark.
    disposable.Clear();
    if (destroyed) return;
    const Engine::ObjectRef<Engine::GameObject> empty(emptyObj.Get());
    disposable.Add(listData.ObserveCountChanged(true).Subscribe([empty](int count) {
        if (Engine::GameObject* shown = empty.Get()) shown->SetActive(count < 1);
    }));
    // Before the reload, so that cells created by it are already listened to.
    SubscribeCellCreation();
    if (AsyncScrollListView* list = scrollListView.Get())
        list->ReloadAllData(listData, Brivel::AsyncScrollListView::ScrollPos::Top);
}

Engine::Disposable RowListContent::LoadingScope() {
    // The scope captures the reference rather than `this`, so it may be disposed after the content
    // has gone.
    const Engine::ObjectRef<Engine::GameObject> loading(loadingObj.Get());
    if (Engine::GameObject* shown = loading.Get()) shown->SetActive(true);
    return Engine::Disposable::Create([loading] {
        if (Engine::GameObject* shown = loading.Get()) shown->SetActive(false);
    });
}

bool RowListContent::IsEmptyShown() const {
    Engine::GameObject* empty = emptyObj.Get();
    return empty && empty->activeSelf();
}

bool RowListContent::IsLoadingShown() const {
    Engine::GameObject* loading = loadingObj.Get();
    return loading && loading->activeSelf();
}

void RowListContent::OnDestroy() {
    // From here on InitScrollListView and SubscribeCellCreation add nothing more.
    destroyed = true;
    disposable.Dispose();
    cellSubscriptions.Dispose();
}

}  // namespace Tamsine::UI::Notification
