/*
 * Joins the list's separate cells into one set of streams and commands for the whole profile
 * screen. OnOpen registers the cell templates and listens for new cells; WireCell then passes
 * their events on to the view's own subjects, which exist before any cell does. Commands go the
 * other way, to the list or to the remembered content card. The subscriptions made in OnOpen and
 * WireCell share `disposables`, so closing the view cuts them together.
 */
#include "app/ui/profile/ProfileView.h"

#include <utility>

#include "app/avatar/AvatarInfo.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/profile/ProfileContentListItem.h"
#include "app/ui/profile/ProfileEditListItem.h"
#include "app/ui/profile/ProfileFanListItem.h"
#include "app/ui/profile/ProfileLinkListItem.h"
#include "app/ui/profile/ProfileOtherUserButtonListItem.h"
#include "app/ui/profile/ProfilePostGroupListItem.h"
#include "app/ui/profile/ProfilePostTabListItem.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/LastRowShown.h"

namespace Tamsine::UI::Profile {

namespace {

using Brivel::AsyncScrollListView::AsyncListCellView;
using Brivel::AsyncScrollListView::AsyncScrollListView;

void SetActiveInProfileView(Engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

// Passes on values but not completion, so the view's subject stays open when a cell's stream ends.
// The callback keeps its own copy of the subject and never touches the view, so it needs no check
// that the view is alive.
template <class T>
void ForwardToProfileView(Engine::CompositeDisposable& into, const Engine::Rx::Observable<T>& from, const Engine::Rx::Subject<T>& to) {
    into.Add(from.Subscribe([to](const T& value) { to.OnNext(value); }));
}

}  // namespace

ProfileView::ProfileView() = default;
ProfileView::~ProfileView() = default;

Engine::GameObject* ProfileView::ViewGameObject() { return gameObject(); }

// Without a header this gives a stream that neither emits nor completes, so callers can subscribe
// without a null check. The button streams below do the same.
Engine::Rx::Observable<Engine::Rx::Unit> ProfileView::HeaderSortObservable() const {
    if (CommonHeader* bar = header.Get()) return bar->SortObservable();
    return Engine::Rx::Never<Engine::Rx::Unit>();
}

void ProfileView::SetupHeaderOption(const std::string& title, const std::string& subText, bool useSort,
                                    bool isLightUi) {
    if (CommonHeader* bar = header.Get()) bar->SetupPostListHeader(title, subText, useSort, isLightUi);
}

void ProfileView::TemporaryHidden() {
    isHidden = true;
    gameObject()->SetActive(false);
}

// Returns true only when it undoes a TemporaryHidden. Hiding twice and showing twice gives true,
// then false.
bool ProfileView::TemporaryShow() {
    if (!isHidden) return false;
    isHidden = false;
    gameObject()->SetActive(true);
    return true;
}

// The button is looked up at the call, so it has to be set before anyone subscribes.
Engine::Rx::Observable<Engine::Rx::Unit> ProfileView::OnAchievementObs() const {
    ExButton* button = achievementButton.Get();
    return button ? OnClickAsObservable(button) : Engine::Rx::Never<Engine::Rx::Unit>();
}

Engine::Rx::Observable<Engine::Rx::Unit> ProfileView::OnOptionObs() const {
    ExButton* button = optionButton.Get();
    return button ? OnClickAsObservable(button) : Engine::Rx::Never<Engine::Rx::Unit>();
}

Engine::Rx::Observable<Engine::Rx::Unit> ProfileView::MoreLoadObs() const {
    return Brivel::AsyncScrollListView::LastRowShownObs(scrollListView.Get());
}

// Hides the optional parts first, so SetupOption, SetupSelectButton and LoadingScope take effect
// only when called after this point; an earlier call would be undone. The list and header are
// wired before the base opening is awaited.
Engine::Task<void> ProfileView::OnOpen() {
    SetActiveInProfileView(optionButton ? optionButton->gameObject() : nullptr, false);
    SetActiveInProfileView(profileLayoutSample.Get(), false);
    SetActiveInProfileView(loadingObj.Get(), false);
    SetActiveInProfileView(selectButton ? selectButton->gameObject() : nullptr, false);
    const Engine::ObjectRef<ProfileView> self(this);
    if (AsyncScrollListView* list = scrollListView.Get()) {
        for (const CellTemplate& cell : cellTemplates)
            if (!cell.IsEmpty()) list->RegisterPrefab(cell);
        // The callbacks hold a reference that can be tested, not `this`, because the list or
        // header may emit after the view is destroyed.
        disposables.Add(list->OnCreateObs().Subscribe([self](AsyncListCellView* cell) {
            if (ProfileView* view = self.Get()) view->WireCell(cell);
        }));
    }
    if (CommonHeader* bar = header.Get())
        disposables.Add(bar->BackObservable().Subscribe([self](Engine::Rx::Unit) {
            if (ProfileView* view = self.Get()) view->backSubject.OnNext({});
        }));
    auto opening = AbstractSubLayer::OnOpen();
    co_await opening;
}

// Sorts the new cell by its type and connects its events; a cell of another type is left unwired.
void ProfileView::WireCell(AsyncListCellView* cell) {
    // The list announces a cell before its OnCreate; every cell is wired once, for its life.
    const Engine::ObjectRef<ProfileView> self(this);
    if (auto* content = dynamic_cast<ProfileContentListItem*>(cell)) {
        // Kept for later calls: SetupAvatarInfo and OnFoldChanged reach the card through it.
        contentListItem = content;
        ForwardToProfileView(disposables, content->OnFollowerListObs(), followerListSubject);
        ForwardToProfileView(disposables, content->OnFollowingListObs(), followingListSubject);
        // The first value is the state at subscription, not a change by the user, so it is
        // skipped; otherwise wiring the card would already reload or scroll the list.
        disposables.Add(content->IsCommentFolded().Skip(1).Subscribe([self](bool folded) {
            if (ProfileView* view = self.Get()) view->OnFoldChanged(folded);
        }));
        // The avatars may have arrived before the card was created. The view keeps them, so either
        // order of SetupAvatarInfo and cell creation fills the card.
        content->UpdateAvatars(avatarInfos);
    } else if (auto* edit = dynamic_cast<ProfileEditListItem*>(cell)) {
        ForwardToProfileView(disposables, edit->OnEditObs(), editSubject);
        ForwardToProfileView(disposables, edit->OnOpenDownloadThumbnailsObs(), downloadSubject);
    } else if (auto* link = dynamic_cast<ProfileLinkListItem*>(cell)) {
        ForwardToProfileView(disposables, link->OnLinkDetailObs(), linkDetailSubject);
    } else if (auto* buttons = dynamic_cast<ProfileOtherUserButtonListItem*>(cell)) {
        ForwardToProfileView(disposables, buttons->OnOpenPresentObs(), presentSubject);
        ForwardToProfileView(disposables, buttons->OnOpenMessageObs(), messageSubject);
        ForwardToProfileView(disposables, buttons->OnFollowObs(), followSubject);
        ForwardToProfileView(disposables, buttons->OnUnfollowObs(), unfollowSubject);
    } else if (auto* fan = dynamic_cast<ProfileFanListItem*>(cell)) {
        ForwardToProfileView(disposables, fan->OnJoinObs(), fanJoinSubject);
    } else if (auto* tab = dynamic_cast<ProfilePostTabListItem*>(cell)) {
        // The cell's filter is known only after its OnCreate; its property replays it then.
        disposables.Add(tab->TabTypeRp().Subscribe([self](FilterType type) {
            if (ProfileView* view = self.Get()) view->tabTypeRp.SetValue(type);
        }));
    } else if (auto* group = dynamic_cast<ProfilePostGroupListItem*>(cell)) {
        ForwardToProfileView(disposables, group->OnSelectPostObs(), selectPostSubject);
    }
}

// Reacts to a fold or unfold of the self-introduction: the card's row is reloaded first, then a
// folded card sends the list to the top, while an unfolded one reloads the list where it is.
void ProfileView::OnFoldChanged(bool folded) {
    ProfileContentListItem* content = contentListItem.Get();
    AsyncScrollListView* list = scrollListView.Get();
    // A new record folds the card while the list binds it; the list measures it then.
    if (!content || !list || content->IsBinding()) return;
    // An unbound card stands for no row, so its dataId is not used.
    if (content->isBound) list->ReloadByDataId(content->dataId);
    if (folded)
        list->ToTop();
    else
        list->Reload();
}

// Stores the avatars even when no card exists yet; WireCell hands them over later.
void ProfileView::SetupAvatarInfo(std::vector<std::shared_ptr<AvatarInfo>> infos) {
    avatarInfos = std::move(infos);
    if (ProfileContentListItem* content = contentListItem.Get()) content->UpdateAvatars(avatarInfos);
}

void ProfileView::SetupAchievementButton(bool isShow) {
    SetActiveInProfileView(achievementButton ? achievementButton->gameObject() : nullptr, isShow);
}

void ProfileView::SetupOption(bool isShow) { SetActiveInProfileView(optionButton ? optionButton->gameObject() : nullptr, isShow); }

// Shows the button with `onSelect` as its action, or hides it when the function is empty. The old
// subscription is dropped first, so calling this again replaces the action and a tap never runs
// two.
void ProfileView::SetupSelectButton(std::function<void()> onSelect) {
    selectSubscription.SetDisposable({});
    ExButton* button = selectButton.Get();
    if (!button) return;
    button->gameObject()->SetActive(static_cast<bool>(onSelect));
    if (!onSelect) return;
    selectSubscription.SetDisposable(
        OnClickAsObservable(button).Subscribe([onSelect = std::move(onSelect)](Engine::Rx::Unit) { onSelect(); }));
}

// Shows the loading object until the returned Disposable is disposed, so the caller has to keep it
// for as long as the work runs. It refers to the loading object and not to the view, and ending it
// after that object is gone does nothing.
Engine::Disposable ProfileView::LoadingScope() {
    const Engine::ObjectRef<Engine::GameObject> loading = loadingObj;
    SetActiveInProfileView(loading.Get(), true);
    return Engine::Disposable::Create([loading] { SetActiveInProfileView(loading.Get(), false); });
}

// Replaces the rows and starts at the top; the overload without rows asks the list to reload what
// it has.
void ProfileView::ReloadView(const RowCollection& rows) {
    if (AsyncScrollListView* list = scrollListView.Get()) list->ReloadAllData(rows, Brivel::AsyncScrollListView::ScrollPos::Top);
}

void ProfileView::ReloadView() {
    if (AsyncScrollListView* list = scrollListView.Get()) list->Reload();
}

void ProfileView::ReloadCell(std::uint64_t id) {
    if (AsyncScrollListView* list = scrollListView.Get()) list->ReloadByDataId(id);
}

void ProfileView::ScrollToIndex(int index) {
    if (AsyncScrollListView* list = scrollListView.Get()) list->ToIndex(index);
}

// Without a list the scope is an empty one, so callers can hold it in either case.
Brivel::AsyncScrollListView::ListScope ProfileView::GetListIgnoreDisplayUpdateScope(bool isAfterReload) {
    AsyncScrollListView* list = scrollListView.Get();
    return list ? list->IgnoreDisplayUpdateScope(isAfterReload) : Brivel::AsyncScrollListView::ListScope();
}

AsyncScrollListView* ProfileView::ScrollListView() const { return scrollListView.Get(); }

// Announces the back step first and leaves the base handling for last. `self` is tested before
// Closed(), because a subscriber may have destroyed the view and its members could then no longer
// be read.
void ProfileView::OnBack(BackReason reason) {
    const Engine::ObjectRef<ProfileView> self(this);
    backSubject.OnNext({});
    // The presenter may have closed or destroyed the screen meanwhile.
    if (!self || Closed()) return;
    AbstractSubLayer::OnBack(reason);
}

// Subscriptions go before the base closing is awaited, so taps during the closing no longer reach
// the subjects. Clear empties the set but leaves it usable for another OnOpen, whereas OnDestroy
// disposes it for good.
Engine::Task<void> ProfileView::OnClose(bool force) {
    disposables.Clear();
    selectSubscription.SetDisposable({});
    auto closing = AbstractSubLayer::OnClose(force);
    co_await closing;
}

void ProfileView::OnDestroy() {
    disposables.Dispose();
    selectSubscription.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::Profile
