/*
 * Drives the comment list screen without keeping any comment data itself. OnOpen subscribes to the
 * list's cell creation, and from then on the taps of the cell types it knows are relayed into the
 * screen's subjects, where outside listeners pick them up. SetScrollViewCollection feeds the list
 * and ties the empty display to the row count. The setters skip a template object whose reference
 * gives null. OnDestroy cuts the relays before it completes the subjects.
 */
#include "app/ui/comment/CommentView.h"

#include "app/ui/comment/CommentCaptionItem.h"
#include "app/ui/comment/CommentFixedItems.h"
#include "app/ui/comment/CommentSortTab.h"
#include "app/ui/comment/CommentThreadTopItem.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/LastRowShown.h"

namespace Tamsine::Comment {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncScrollListView;

CommentView::CommentView() = default;
CommentView::~CommentView() = default;

Engine::Task<void> CommentView::OnOpen() {
    // Subscribed before the base opening is awaited, so cells created while that runs are relayed
    // too.
    if (AsyncScrollListView* list = scrollListView.Get())
        screenDisposables.Add(list->OnCreateObs().Subscribe([this](AsyncListCellView* cell) { OnListItemCreated(cell); }));
    if (CommentSortTab* tab = commentSortTab.Get()) tab->Setup();
    if (Engine::GameObject* none = noneObject.Get()) none->SetActive(false);
    auto opening = AbstractSubLayer::OnOpen();
    co_await opening;
}

// Called per created cell, not per bound row; the ids in the streams tell which row was tapped.
// The first cast also catches CommentThreadReplyItem, which derives from CommentThreadTopItem. A
// cell of another type is left unwired.
void CommentView::OnListItemCreated(AsyncListCellView* cell) {
    if (auto* comment = dynamic_cast<CommentThreadTopItem*>(cell)) {
        screenDisposables.Add(comment->GoodObs().Subscribe([this](const std::pair<std::string, bool>& vote) { goodSubject.OnNext(vote); }));
        screenDisposables.Add(comment->BadObs().Subscribe([this](const std::pair<std::string, bool>& vote) { badSubject.OnNext(vote); }));
        screenDisposables.Add(comment->OpenOptionObs().Subscribe([this](const std::string& id) { openOptionSubject.OnNext(id); }));
        screenDisposables.Add(comment->OpenReplyObs().Subscribe([this](const std::string& id) { openReplySubject.OnNext(id); }));
        screenDisposables.Add(comment->OpenProfile().Subscribe([this](const std::string& mid) { openProfileSubject.OnNext(mid); }));
    } else if (auto* caption = dynamic_cast<CommentCaptionItem*>(cell)) {
        screenDisposables.Add(caption->OpenProfile().Subscribe([this](const std::string& mid) { openProfileSubject.OnNext(mid); }));
        screenDisposables.Add(caption->OnTapTagObs().Subscribe([this](const std::string& tag) { onTapHashtagSubject.OnNext(tag); }));
        screenDisposables.Add(caption->UnFoldCaptionObs().Subscribe([this](Engine::Rx::Unit) { ScrollToTop(); }));
    } else if (auto* openReply = dynamic_cast<CommentThreadOpenReplyItem*>(cell)) {
        screenDisposables.Add(openReply->OpenReplyObs().Subscribe([this](const std::string& id) { openReplySubject.OnNext(id); }));
    }
}

Engine::Rx::Observable<Engine::Rx::Unit> CommentView::MoreLoadObs() const {
    return Brivel::AsyncScrollListView::LastRowShownObs(scrollListView.Get());
}

Engine::Rx::Observable<pb::SORT_TYPE> CommentView::SortTypeObs() const {
    if (CommentSortTab* tab = commentSortTab.Get()) return tab->SelectTypeObs();
    // Never does not complete either, so a stream merged with this one stays open.
    return Engine::Rx::Never<pb::SORT_TYPE>();
}

void CommentView::SetScrollViewCollection(const RowCollection& listData) {
    // Drops the previous collection's subscription first, so its count cannot switch the empty
    // display while the new one is being subscribed.
    noneDisposable.SetDisposable({});
    Engine::ObjectRef<Engine::GameObject> none(noneObject.Get());
    noneDisposable.SetDisposable(listData.ObserveCountChanged(true).Subscribe([none](int count) {
        if (Engine::GameObject* go = none.Get()) go->SetActive(count < 1);
    }));
    if (AsyncScrollListView* list = scrollListView.Get())
        list->ReloadAllData(listData, Brivel::AsyncScrollListView::ScrollPos::Top);
}

Engine::Disposable CommentView::DisplayLoadingScope() {
    Engine::ObjectRef<Engine::GameObject> loading(loadingObject.Get());
    if (Engine::GameObject* go = loading.Get()) go->SetActive(true);
    // The scope is a plain switch, not a counter: with two open, disposing either one hides the
    // object. The reference is asked again here because the view may be gone by then.
    return Engine::Disposable::Create([loading]() {
        if (Engine::GameObject* go = loading.Get()) go->SetActive(false);
    });
}

void CommentView::SetupInputHeight(float height) {
    AsyncScrollListView* list = scrollListView.Get();
    if (!list) return;
    Engine::Canvas* canvas = GetComponentInParent<Engine::Canvas>(true);
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    // Screen pixels become canvas units before the bottom inset is taken off: height 300 at scale
    // 2 with an inset of 34 gives 150 - 34 = 116. Height 0 gives -34, which puts the edge below
    // its anchor.
    const float bottom = height / scale - AbstractSubLayer::SafeAreaSize().Bottom;
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(list->transform()))
        rect->SetOffsetMin({rect->offsetMin().x, bottom});
    list->AdjustContentSize();
    list->CheckOutBoundsCell();
}

void CommentView::SetCurtainBg(bool isShow) {
    if (Engine::GameObject* go = curtainBgObject.Get()) go->SetActive(isShow);
}

void CommentView::ReloadScrollView() {
    if (AsyncScrollListView* list = scrollListView.Get()) list->Reload();
}

void CommentView::ScrollToTop() {
    if (AsyncScrollListView* list = scrollListView.Get()) list->ToTop();
}

void CommentView::OnDestroy() {
    noneDisposable.Dispose();
    // Relays end first, so no cell can push into a subject that is being completed; completing
    // then ends the outside subscriptions.
    screenDisposables.Dispose();
    openReplySubject.OnCompleted();
    goodSubject.OnCompleted();
    badSubject.OnCompleted();
    openOptionSubject.OnCompleted();
    openProfileSubject.OnCompleted();
    onTapHashtagSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::Comment
