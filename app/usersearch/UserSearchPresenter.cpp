/*
 * Drives the search screen with its hashtag and account tabs, and its variant for choosing one
 * account. Opening adds the view, clears old answers and subscribes to the typed text and the tab;
 * both lead to LoadData, which asks the hashtag service or the account model for the current tab
 * only. Answers come back through the constructor's subscriptions, which refill displayModels and
 * wire the taps on the rows. Choosing a row informs the subscribers first and then closes the
 * screen. Callbacks can close the screen or destroy the presenter, so code after them tests a copy
 * of the alive flag before it uses members.
 */
#include "app/usersearch/UserSearchPresenter.h"

#include <utility>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/hashtag/HashTagService.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/layer/OwnedSubLayer.h"
#include "app/ui/userlist/UserListAccountItem.h"
#include "app/ui/userlist/UserListHashTagCampaignItem.h"
#include "app/ui/userlist/UserListHashTagItem.h"
#include "app/ui/userlist/UserListRows.h"
#include "app/ui/userlist/UserListView.h"
#include "app/user/ProfileBasicModel.h"
#include "app/usersearch/Model.h"
#include "engine/scene/Component.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Tamsine::UserSearch {

namespace {

using UI::UserListView;

}  // namespace

const std::vector<std::pair<UserSearchPresenter::TabType, std::string>>& UserSearchPresenter::TabLabels() {
    static const std::vector<std::pair<TabType, std::string>> labels{{TabType::HashTag, "タグ"},
                                                                      {TabType::User, "アカウント"}};
    return labels;
}

UserSearchPresenter::UserSearchPresenter(Engine::Guid id, LayerHandler& layerHandler, Model* model,
                                         HashTag::HashTagService* hashTagService)
    : id(id),
      layerHandler(layerHandler),
      model(model),
      hashTagService(hashTagService),
      cts(std::make_unique<Engine::CancellationTokenSource>()) {
    // Both collections exist before the subscriptions below, since AccountDataList hands over its
    // current value at once and OnAccountRows then runs inside the constructor.
    displayModels[TabType::HashTag];
    displayModels[TabType::User];
    UserListView::RegisterTemplates();
    if (hashTagService)
        disposable.Add(hashTagService->TagDataList().Subscribe(
            [this](const HashTag::HashTagService::TagData& data) { OnTagRows(data.rows); }));
    if (model)
        disposable.Add(model->AccountDataList().Subscribe(
            [this](const Model::AccountData& rows) { OnAccountRows(rows); }));
}

UserSearchPresenter::~UserSearchPresenter() {
    Dispose();
    *alive = false;
}

Engine::Task<void> UserSearchPresenter::OpenAsync(TabType defTabType) {
    return OpenInternalAsync({}, defTabType, true, NormalPlaceholder, {TabType::HashTag, TabType::User});
}

Engine::Task<void> UserSearchPresenter::OpenSelectAccountModeAsync(OnSelectUser select) {
    // Without tab types no tab bar is set up, so the screen stays on the account tab; with
    // recommendations off, an empty keyword lists nobody.
    return OpenInternalAsync(std::move(select), TabType::User, false, SelectModePlaceholder, {});
}

Engine::Task<void> UserSearchPresenter::OpenInternalAsync(OnSelectUser select, TabType defTabType,
                                                          bool showRecommendUser, std::string searchPlaceholder,
                                                          std::vector<TabType> tabTypes) {
    if (disposed) co_return;
    const auto live = alive;
    // The callback and the recommendation mode are stored before the tab is set, because a tab
    // change on an open screen runs LoadData, which reads the mode. They are replaced even when
    // the check below finds a screen already open.
    onSelectUser = std::move(select);
    isShowRecommendUser = showRecommendUser;
    // An open screen follows the tab through its own subscription.
    tabType.SetValue(defTabType);
    if (!*live || disposed || opening || ListView()) co_return;

    Engine::Task<UserListView*> adding = UI::AddFirstForOwner<UserListView>(
        layerHandler, LayerType::Middle, SubLayerType::UserListView, live, &opening, &disposed);
    UserListView* added = co_await adding;
    if (!*live || !added) co_return;
    listView = added;

    added->ForceRebuildLayout();
    const bool withTabs = !tabTypes.empty();
    const std::int32_t option =
        UserListView::BackButton | UserListView::HeaderInput | (withTabs ? UserListView::Tab : UserListView::None);
    added->SetupOption(option, "", "", searchPlaceholder);
    // Depends on the callback, not on the tabs: with an empty callback the view is not put into
    // select mode.
    added->SetSelectMode(static_cast<bool>(onSelectUser));
    if (withTabs) {
        std::vector<std::pair<TabType, std::string>> labels;
        // The order of TabLabels wins over that of tabTypes: {User, HashTag} would still put the
        // hashtag tab first.
        for (const auto& label : TabLabels())
            for (TabType shown : tabTypes)
                if (shown == label.first) labels.push_back(label);
        added->SetupTab(tabType, labels);
    }

    // Every opening starts from fresh answers.
    if (hashTagService) hashTagService->Clear();
    if (model) model->Clear();
    // Clearing publishes to listeners, which may end the presenter or close the new screen; added
    // is used further only while it is still the current view.
    if (!*live || listView.Get() != added) co_return;
    WatchScreen(*added, withTabs);
}

void UserSearchPresenter::WatchScreen(UserListView& view, bool) {
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    // Handed over while still empty: if a stream fires during its own Subscribe and closes the
    // screen, ForgetView can already end the whole set.
    screenDisposable.SetDisposable(Engine::Disposable(subscriptions));
    const auto live = alive;
    const Engine::ObjectRef<UserListView> ref(&view);

    subscriptions->Add(Engine::TakeUntilDestroy(Engine::Rx::Observable<std::string>(view.InputValue()), view)
                           .Subscribe([this](const std::string& text) { OnSearchText(text).Forget(); }));
    subscriptions->Add(view.ClosingObservable().Subscribe([this, live, ref](bool closing) {
        // The comparison keeps a late closing of an earlier screen from forgetting the one that
        // replaced it.
        if (!closing || !*live || listView.Get() != ref.Get()) return;
        // Forgetting the screen ends this very subscription: nothing of it is read after.
        UserSearchPresenter* self = this;
        self->OnScreenClosing();
    }));
    // The subscriptions above may have called back already, so the screen is checked again before
    // the tab is followed.
    if (!*live || listView.Get() != ref.Get()) return;
    subscriptions->Add(Engine::TakeUntilDestroy(Engine::Rx::Observable<TabType>(tabType), view).Subscribe([this](TabType tab) {
        OnChangeTab(tab).Forget();
    }));
    if (!*live || listView.Get() != ref.Get()) return;
    if (Brivel::AsyncScrollListView::AsyncScrollListView* list = view.ScrollListView()) {
        // The set owns the handler below; a strong pointer captured in it would make a cycle and
        // keep both alive.
        const std::weak_ptr<Engine::CompositeDisposable> weak = subscriptions;
        subscriptions->Add(Engine::TakeUntilDestroy(list->OnCreateObs(), view)
                               .Subscribe([this, weak](Brivel::AsyncScrollListView::AsyncListCellView* cell) {
                                   // Campaign rows never offer their delete here.
                                   if (auto* tag = dynamic_cast<UI::UserListHashTagItem*>(cell))
                                       tag->CanDeleteCampaign = false;
                                   // Other kinds of cell end here. A campaign cell's news stream
                                   // joins the screen's set, so it ends with the screen or with
                                   // the cell, whichever goes first.
                                   auto* campaign = dynamic_cast<UI::UserListHashTagCampaignItem*>(cell);
                                   const auto owned = weak.lock();
                                   if (!campaign || !owned) return;
                                   owned->Add(Engine::TakeUntilDestroy(campaign->OpenNewsObservable(), *campaign)
                                                  .Subscribe([this](const std::string& newsId) {
                                                      openNewsSubject.OnNext(newsId);
                                                  }));
                               }));
    }
}

Engine::Task<void> UserSearchPresenter::OnSearchText(std::string text) {
    UserListView* view = ListView();
    if (!view) co_return;
    const auto live = alive;
    const Engine::ObjectRef<UserListView> ref(view);
    view->ShowNoneObject(false);
    Engine::Task<void> loading = LoadData(text);
    co_await loading;
    if (!*live) co_return;
    UserListView* shown = ref.Get();
    // A search overtaken by a newer text leaves the empty-list object to that one.
    if (!shown || ListView() != shown || shown->InputValue().Value() != text) co_return;
    // A failed account answer empties the rows too, so it shows the empty-list object just as a
    // search without hits does.
    shown->ShowNoneObject(displayModels[tabType.Value()].Count() == 0);
}

Engine::Task<void> UserSearchPresenter::OnChangeTab(TabType tab) {
    UserListView* view = ListView();
    if (!view) co_return;
    const auto live = alive;
    const Engine::ObjectRef<UserListView> ref(view);
    // Copied to be compared after the wait: if "cat" has become "cats" by then, this run stops and
    // the search for "cats" decides about the empty-list object.
    const std::string text = view->InputValue().Value();
    view->ShowNoneObject(false);
    // The list moves to the tab's own collection before the load, so rows already in it show while
    // the search runs.
    view->UpdateList(displayModels[tab]);
    Engine::Task<void> loading = LoadData(text);
    co_await loading;
    if (!*live) co_return;
    UserListView* shown = ref.Get();
    // Another tab chosen meanwhile owns the empty-list object now.
    if (!shown || ListView() != shown || shown->InputValue().Value() != text || tabType.Value() != tab) co_return;
    shown->ShowNoneObject(displayModels[tab].Count() == 0);
}

Engine::Task<void> UserSearchPresenter::LoadData(std::string text) {
    // Cancelled in Dispose alone; when a screen closes, running account calls are ended by
    // Model::Clear instead.
    const Engine::CancellationToken token = cts->Token();
    switch (tabType.Value()) {
    case TabType::HashTag:
        if (hashTagService) {
            // The keyword goes as typed: the server judges a "#" in it.
            Engine::Task<void> searching = hashTagService->SearchTagAsync(text, token);
            co_await searching;
        }
        break;
    case TabType::User:
        // Only account selection changes the text. An empty keyword shows SelectModeEmptyText at
        // once; for "cat" NotFoundText is set but kept hidden, and the caller shows it if no rows
        // came.
        if (!isShowRecommendUser) {
            if (UserListView* view = ListView()) {
                view->SetNoneObjectText(text.empty() ? SelectModeEmptyText : NotFoundText,
                                        UserListView::HorizontalAlignment::Center,
                                        UserListView::VerticalAlignment::Middle);
                view->ShowNoneObject(text.empty());
            }
        }
        if (model) {
            Engine::Task<void> searching = model->SearchAccountAsync(text, isShowRecommendUser, token);
            co_await searching;
        }
        break;
    default: break;
    }
}

void UserSearchPresenter::OnTagRows(const std::optional<std::vector<Row>>& rows) {
    // The old rows' handlers go before the new rows are wired, so a row published twice does not
    // react twice to one tap.
    tagRowDisposable.Clear();
    RowCollection& tags = displayModels[TabType::HashTag];
    tags.Clear();
    if (!rows) return;
    const auto live = alive;
    for (const Row& row : *rows) {
        tags.Add(row);
        auto* tag = dynamic_cast<UI::UserListHashTagItemData*>(row.get());
        // Rows of other kinds stay listed but get no handlers here.
        if (!tag) continue;
        tagRowDisposable.Add(tag->OnSelectSubject.Subscribe(
            [this, name = tag->tagName](Engine::Rx::Unit) { SelectTag(name); }));
        if (tag->canDelete)
            tagRowDisposable.Add(tag->OnDeleteSubject.Subscribe([this, tagId = tag->tagId](Engine::Rx::Unit) {
                if (hashTagService && !disposed) hashTagService->DeleteHistory(tagId, cts->Token());
            }));
    }
    if (!*live) return;
    UserListView* view = ListView();
    // Answers that arrive while the account tab is open only fill the collection; OnChangeTab
    // hands it to the view when the hashtag tab is chosen.
    if (!view || tabType.Value() != TabType::HashTag) return;
    view->UpdateList(tags);
    view->ShowNoneObject(rows->empty());
}

// Unlike OnTagRows, this leaves the view alone: OnChangeTab has given it the collection, and the
// empty-list object is settled by whoever awaited LoadData.
void UserSearchPresenter::OnAccountRows(const std::optional<std::vector<Row>>& rows) {
    accountRowDisposable.Clear();
    RowCollection& accounts = displayModels[TabType::User];
    accounts.Clear();
    if (!rows) return;
    for (const Row& row : *rows) {
        accounts.Add(row);
        auto* account = dynamic_cast<UI::UserListAccountItem::Data*>(row.get());
        if (!account) continue;
        // Weak: the row's own subjects hold these handlers.
        const std::weak_ptr<Brivel::AsyncScrollListView::AsyncListItemData> weak = row;
        accountRowDisposable.Add(account->OpenProfileSubject.Subscribe([this, weak](Engine::Rx::Unit) {
            if (const Row held = weak.lock()) SelectAccount(held, true);
        }));
        accountRowDisposable.Add(account->SelectSubject.Subscribe([this, weak](Engine::Rx::Unit) {
            if (const Row held = weak.lock()) SelectAccount(held, false);
        }));
    }
}

void UserSearchPresenter::SelectTag(const std::string& tagName) {
    if (disposed) return;
    const auto live = alive;
    // The subscriber may open another screen, or end this presenter.
    const std::string name = tagName;
    selectTagSubject.OnNext(name);
    if (!*live) return;
    Clear();
}

void UserSearchPresenter::SelectAccount(const Row& chosen, bool openProfile) {
    if (disposed) return;
    const auto live = alive;
    // Held for the call: the rows may be rebuilt by what the subscribers do.
    const Row row = chosen;
    // Copied because a subscriber may start another opening, which replaces onSelectUser.
    const OnSelectUser select = onSelectUser;
    if (openProfile) {
        const auto* account = dynamic_cast<const UI::UserListAccountItem::Data*>(row.get());
        // A row without its user model reports nothing and leaves the screen open.
        if (!account || !account->clientUserModel) return;
        const std::string mid = account->clientUserModel->Basic().Mid();
        SelectAction action;
        // The action keeps its own callback and row, so it can still choose this account after the
        // screen has closed and its rows are gone. Without a callback it stays empty.
        if (select) action = [select, row] { select(row); };
        selectAccountSubject.OnNext({mid, std::move(action)});
    } else if (select) {
        select(row);
    }
    if (!*live) return;
    Clear();
}

UI::UserListView* UserSearchPresenter::ListView() const {
    UserListView* view = listView.Get();
    // A closed view counts as none even while listView still refers to it, so a new opening need
    // not wait for the closing stream.
    return view && !view->Closed() ? view : nullptr;
}

UserSearchPresenter::RowCollection& UserSearchPresenter::DisplayModel(TabType tab) { return displayModels[tab]; }

void UserSearchPresenter::ForgetView() {
    screenDisposable.SetDisposable({});
    listView = nullptr;
}

void UserSearchPresenter::OnScreenClosing() {
    ForgetView();
    // Cancels account calls and, by publishing no list, empties the account rows. The hashtag
    // service is not cleared here but at the next opening.
    if (model) model->Clear();
}

void UserSearchPresenter::Clear() {
    if (disposed) return;
    const auto live = alive;
    // A second reference, because the closing handler resets listView during Close.
    Engine::ObjectRef<UserListView> view = listView;
    if (!view.Get()) return;
    // If Close runs the closing stream at once, its handler has called OnScreenClosing and
    // listView is null, so the check below skips it; otherwise the cleanup happens there, also for
    // a view that was closed before.
    if (!view->Closed()) view->Close(false);
    // Unless the closing stream has run already.
    if (*live && listView.Get() == view.Get()) OnScreenClosing();
}

void UserSearchPresenter::Dispose() {
    if (disposed) return;
    disposed = true;
    if (!cts->IsCancellationRequested()) cts->Cancel();
    Engine::ObjectRef<UserListView> view = listView;
    // Ends the screen's subscriptions before the view is closed below, so the closing handler does
    // not run and the model keeps its cached answers.
    ForgetView();
    screenDisposable.Dispose();
    // Ended before the rows are cleared, so no further answer can refill them.
    disposable.Dispose();
    tagRowDisposable.Dispose();
    accountRowDisposable.Dispose();
    for (auto& [tab, rows] : displayModels) rows.Clear();
    if (UserListView* shown = view.Get(); shown && !shown->Closed()) shown->Close(false);
    selectTagSubject.OnCompleted();
    selectAccountSubject.OnCompleted();
    openNewsSubject.OnCompleted();
}

}  // namespace Tamsine::UserSearch
