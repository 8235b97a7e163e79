#include "app/notification/NewsListContent.h"

#include "app/notification/NewsListItem.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/LastRowShown.h"
#include "framework/ui/AsyncScrollListView/ScrollPos.h"

namespace Tamsine::UI::Notification {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncScrollListView;
using Engine::Rx::Unit;

NewsListContent::NewsListContent() = default;
NewsListContent::~NewsListContent() = default;

void NewsListContent::Awake() {
    // Hidden before anyone can ask for it: a load may start in the frame the screen opens.
    if (Engine::GameObject* loading = loadingObj.Get()) loading->SetActive(false);
    SubscribeCellCreation();
}

void NewsListContent::Start() { SubscribeCellCreation(); }

void NewsListContent::SubscribeCellCreation() {
    if (listeningToCells || destroyed) return;
    AsyncScrollListView* list = scrollListView.Get();
    if (!list) return;
    listeningToCells = true;
    cellSubscriptions.Add(list->OnCreateObs().Subscribe([this](AsyncListCellView* cell) {
        if (auto* news = dynamic_cast<NewsListItem*>(cell))
            cellSubscriptions.Add(news->SelectObs().Subscribe([this](const std::string& id) { selectNewsSubject.OnNext(id); }));
    }));
}

Engine::Rx::Observable<Unit> NewsListContent::MoreLoadObs() const {
    return Brivel::AsyncScrollListView::LastRowShownObs(scrollListView.Get());
}

int NewsListContent::CurrentLastDisplayIndex() const {
    AsyncScrollListView* list = scrollListView.Get();
    return list ? list->CurrentDisplayIndexRp().Value().second : -1;
}

void NewsListContent::InitScrollListView(const Rows& listData) {
    disposable.Clear();
    if (destroyed) return;
    const Engine::ObjectRef<Engine::GameObject> empty(emptyObj.Get());
    disposable.Add(listData.ObserveCountChanged(true).Subscribe([empty](int count) {
        if (Engine::GameObject* shown = empty.Get()) shown->SetActive(count < 1);
    }));
    SubscribeCellCreation();
    if (AsyncScrollListView* list = scrollListView.Get())
        list->ReloadAllData(listData, Brivel::AsyncScrollListView::ScrollPos::Top);
}

Engine::Disposable NewsListContent::LoadingScope() {
    const Engine::ObjectRef<Engine::GameObject> loading(loadingObj.Get());
    if (Engine::GameObject* shown = loading.Get()) shown->SetActive(true);
    return Engine::Disposable::Create([loading] {
        if (Engine::GameObject* shown = loading.Get()) shown->SetActive(false);
    });
}

bool NewsListContent::IsEmptyShown() const {
    Engine::GameObject* empty = emptyObj.Get();
    return empty && empty->activeSelf();
}

bool NewsListContent::IsLoadingShown() const {
    Engine::GameObject* loading = loadingObj.Get();
    return loading && loading->activeSelf();
}

void NewsListContent::OnDestroy() {
    destroyed = true;
    disposable.Dispose();
    cellSubscriptions.Dispose();
}

}  // namespace Tamsine::UI::Notification
