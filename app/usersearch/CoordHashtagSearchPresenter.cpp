/*
 * Runs a hashtag picker in which typed text goes to the tag service as a search, while the rows
 * come back through the service's TagDataList stream and are filtered into displayModel for the
 * open view. Choosing a suggestion only fills the input; Done publishes the text on
 * selectTagSubject and then closes the picker. The subscription to the service lasts until
 * Dispose, those on a view end with that view. Publishing and closing can run outside code, so
 * later steps recheck the alive flag or the current view.
 */
#include "app/usersearch/CoordHashtagSearchPresenter.h"

#include <algorithm>
#include <utility>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/hashtag/HashTagService.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/layer/OwnedSubLayer.h"
#include "app/ui/userlist/CoordHashtagSearchView.h"
#include "app/ui/userlist/HeaderItem.h"
#include "app/ui/userlist/UserListHashTagItem.h"
#include "app/ui/userlist/UserListRows.h"
#include "engine/scene/Component.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Tamsine::UserSearch {

namespace {

using UI::CoordHashtagSearchView;
using UI::TagDataType;
using UI::UserListHashTagItemData;

bool IsHiddenCampaign(const UserListHashTagItemData& tag) {
    // The hide flag counts only for campaign tags; other tag types are shown whatever it says.
    return tag.tagDataType == TagDataType::Campaign && tag.IsHideCampaign;
}

}  // namespace

CoordHashtagSearchPresenter::CoordHashtagSearchPresenter(Engine::Guid id, LayerHandler* layerHandler,
                                                         HashTag::HashTagService* hashTagService)
    : id(std::move(id)),
      layerHandler(layerHandler),
      hashTagService(hashTagService),
      cts(std::make_unique<Engine::CancellationTokenSource>()) {
    CoordHashtagSearchView::RegisterTemplates();
    if (hashTagService)
        disposable.Add(hashTagService->TagDataList().Subscribe([this](const HashTag::HashTagService::TagData& data) {
            OnTagRows(data.rows, data.result == pb::SearchHashTagResponse::SUCCESS);
        }));
}

CoordHashtagSearchPresenter::~CoordHashtagSearchPresenter() {
    Dispose();
    *alive = false;
}

void CoordHashtagSearchPresenter::OnTagRows(const std::optional<std::vector<Row>>& rows, bool success) {
    // The publication is laid out once, when the list is given it: each row added alone would
    // lay out and bind the rows on screen again.
    Brivel::AsyncScrollListView::ListScope oneLayout;
    // With no picker open the scope stays empty, and displayModel is still refilled below.
    if (CoordHashtagSearchView* shown = ListView())
        if (Brivel::AsyncScrollListView::AsyncScrollListView* list = shown->ScrollListView())
            oneLayout = list->IgnoreDisplayUpdateScope(false);
    // Ends the subscriptions to the previous rows; a row object published twice would otherwise
    // call its handler twice.
    rowDisposable.Clear();
    displayModel.Clear();
    // No value differs from an empty vector: here the view keeps its empty-list object and done
    // button as they were, while an empty vector goes on and shows the empty-list object.
    if (!rows) return;
    const auto live = alive;
    // Worked out before the loop, because whether the header is kept depends on rows that may come
    // after it.
    const bool campaignShown = std::any_of(rows->begin(), rows->end(), [](const Row& row) {
        const auto* tag = dynamic_cast<const UserListHashTagItemData*>(row.get());
        return tag && tag->tagDataType == TagDataType::Campaign && !tag->IsHideCampaign;
    });
    for (const Row& row : *rows) {
        if (auto* tag = dynamic_cast<UserListHashTagItemData*>(row.get())) {
            if (IsHiddenCampaign(*tag)) continue;
            // The name is copied into the closure, so the handler does not depend on the row
            // object.
            rowDisposable.Add(tag->OnSelectSubject.Subscribe([this, name = tag->tagName](Engine::Rx::Unit) {
                // A suggestion only fills the field: the tag goes out on done.
                if (CoordHashtagSearchView* view = ListView()) view->SetInput("#" + name);
            }));
        } else if (const auto* header = dynamic_cast<const UI::HeaderItem::Data*>(row.get())) {
            // Drops a heading that would stand over nothing: a campaign header, two hidden
            // campaigns and one ordinary tag leave just the ordinary tag in displayModel.
            if (header->text == HashTag::HashTagService::CampaignHeaderText && !campaignShown) continue;
        } else if (dynamic_cast<const UI::UserListHashTagCampaignItemData*>(row.get())) {
            continue;
        }
        displayModel.Add(row);
    }
    // Filling the observable list can run outside code, so the presenter is checked before its
    // view is used.
    if (!*live) return;
    CoordHashtagSearchView* view = ListView();
    if (!view) return;
    view->UpdateList(displayModel);
    view->ShowNoneObject(rows->empty());
    view->SetEnableDoneButton(success);
}

Engine::Task<void> CoordHashtagSearchPresenter::OpenSelectTagModeAsync() {
    // The opening flag, whose address goes to AddFirstForOwner below, turns away a call made while
    // an earlier picker is still coming.
    if (disposed || !layerHandler || !hashTagService || opening || ListView()) co_return;
    const auto live = alive;
    Engine::Task<CoordHashtagSearchView*> adding = UI::AddFirstForOwner<CoordHashtagSearchView>(
        *layerHandler, LayerType::Front, SubLayerType::CoordHashtagSearchView, live, &opening, &disposed);
    CoordHashtagSearchView* added = co_await adding;
    if (!*live || !added) co_return;
    // Must be set before WatchView, whose checks compare listView with the view being watched and
    // would stop at once.
    listView = added;
    added->ForceRebuildLayout();
    added->SetupOption(Title);
    WatchView(*added);
}

void CoordHashtagSearchPresenter::WatchView(CoordHashtagSearchView& view) {
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    // Replaces the set of an earlier picker and ends whatever was left in it.
    viewDisposable.SetDisposable(Engine::Disposable(subscriptions));
    const auto live = alive;
    const Engine::ObjectRef<CoordHashtagSearchView> ref(&view);

    subscriptions->Add(Engine::TakeUntilDestroy(view.DoneButtonObs(), view).Subscribe([this](Engine::Rx::Unit) {
        Done();
    }));
    subscriptions->Add(view.ClosingObservable().Subscribe([this, live, ref](bool closing) {
        // Ignores a signal from a picker that was already forgotten or replaced.
        if (!closing || !*live || listView.Get() != ref.Get()) return;
        // Forgetting the picker ends this very subscription: nothing of it is read after.
        CoordHashtagSearchPresenter* self = this;
        self->ForgetView();
    }));

    // Every opening starts from a fresh top page.
    hashTagService->Clear();
    // Clearing the service may publish to subscribers, which can close the picker or destroy the
    // presenter.
    if (!*live || listView.Get() != ref.Get()) return;

    // Subscribing may call OnSearch at once with the field's current text, so this follows the
    // service's Clear and the state is checked again afterwards.
    subscriptions->Add(Engine::TakeUntilDestroy(Engine::Rx::Observable<std::string>(view.InputValue()), view)
                           .Subscribe([this](const std::string& value) { OnSearch(value).Forget(); }));
    if (!*live || listView.Get() != ref.Get()) return;
    if (Brivel::AsyncScrollListView::AsyncScrollListView* list = view.ScrollListView())
        subscriptions->Add(Engine::TakeUntilDestroy(list->OnCreateObs(), view)
                               .Subscribe([](Brivel::AsyncScrollListView::AsyncListCellView* cell) {
                                   // Campaign rows never offer their delete in the picker.
                                   if (auto* tag = dynamic_cast<UI::UserListHashTagItem*>(cell))
                                       tag->CanDeleteCampaign = false;
                               }));
}

Engine::Task<void> CoordHashtagSearchPresenter::OnSearch(std::string value) {
    CoordHashtagSearchView* view = ListView();
    if (!view || !hashTagService) co_return;
    const auto live = alive;
    const Engine::ObjectRef<CoordHashtagSearchView> ref(view);
    // Hidden while the search runs, so the picker does not claim there are no results before the
    // answer is in.
    view->ShowNoneObject(false);
    // Removes one leading mark only: "#cat" and "cat" both search for "cat", while "##cat"
    // searches for "#cat".
    const std::string tag = value.starts_with('#') ? value.substr(1) : value;
    // Either Dispose or the destruction of the screen cancels the search. The source is a local of
    // the coroutine, so the link lasts through the await.
    const Engine::CancellationTokenSource linked = Engine::CancellationTokenSource::CreateLinkedTokenSource(
        {cts->Token(), view->GetCancellationTokenOnDestroy()});
    const Engine::CancellationToken token = linked.Token();
    Engine::Task<void> searching = hashTagService->SearchTagAsync(tag, token);
    co_await searching;
    if (!*live || token.IsCancellationRequested()) co_return;
    // If "#ca" was typed and then "#cat", the search for "#ca" finds "#cat" in the field and
    // leaves the view alone.
    CoordHashtagSearchView* shown = ref.Get();
    // A search overtaken by a newer text leaves the empty-list object to that one.
    if (!shown || ListView() != shown || shown->InputValue().Value() != value) co_return;
    // Counts the filtered rows, so a result made up only of hidden campaigns shows as empty.
    shown->ShowNoneObject(displayModel.Count() == 0);
}

void CoordHashtagSearchPresenter::Done() {
    if (disposed) return;
    const Engine::ObjectRef<CoordHashtagSearchView> view = listView;
    CoordHashtagSearchView* shown = ListView();
    if (!shown) return;
    const std::string value = shown->InputValue().Value();
    // An empty field or a lone "#" publishes nothing, but the picker still closes.
    if (value.size() > 1) {
        const auto live = alive;
        // Out before the picker starts closing, so its opener takes the tag first.
        selectTagSubject.OnNext(value.starts_with('#') ? value.substr(1) : value);
        // A subscriber may have destroyed the presenter while taking the tag.
        if (!*live) return;
    }
    // Looked up again through the ref, since a subscriber may already have closed or destroyed the
    // picker.
    if (CoordHashtagSearchView* still = view.Get(); still && !still->Closed()) still->Close(false);
}

UI::CoordHashtagSearchView* CoordHashtagSearchPresenter::ListView() const {
    CoordHashtagSearchView* view = listView.Get();
    // A picker that is closed but not yet destroyed counts as absent, so a new one can be opened
    // meanwhile.
    return view && !view->Closed() ? view : nullptr;
}

void CoordHashtagSearchPresenter::ForgetView() {
    viewDisposable.SetDisposable({});
    listView = nullptr;
}

void CoordHashtagSearchPresenter::Clear() {
    const Engine::ObjectRef<CoordHashtagSearchView> view = listView;
    if (CoordHashtagSearchView* shown = view.Get(); shown && !shown->Closed()) shown->Close(false);
    // The closing stream may already have forgotten the view, or code run by the close may have
    // opened another picker; the comparison keeps that new one from being dropped.
    if (listView.Get() == view.Get()) ForgetView();
}

void CoordHashtagSearchPresenter::Dispose() {
    if (disposed) return;
    disposed = true;
    // Running searches resume with a cancelled token and return before touching the view.
    if (!cts->IsCancellationRequested()) cts->Cancel();
    const Engine::ObjectRef<CoordHashtagSearchView> view = listView;
    ForgetView();
    viewDisposable.Dispose();
    disposable.Dispose();
    rowDisposable.Dispose();
    displayModel.Clear();
    // By now the closing subscription is gone, so this close does not come back into the presenter
    // through it.
    if (CoordHashtagSearchView* shown = view.Get(); shown && !shown->Closed()) shown->Close(false);
    selectTagSubject.OnCompleted();
}

}  // namespace Tamsine::UserSearch
