/*
 * Runs the profile screen from opening to teardown: it adds the view, has ProfilePostModel load
 * the profile and its posts, and turns taps into model calls, small sheets or events for outside
 * listeners. An opening goes from OpenProfile through OpenThumbListCore to LoadFirstPageCore, with
 * WireScreen before the load and WireLoadedScreen after it. The work that waits sits in Core
 * coroutines that carry a shared alive flag and a raw self pointer; after a co_await the flag has
 * to be read before self is touched. Views are kept as references that can go empty and are looked
 * up again after a wait. However a profile closes, OnScreenClosing resets the state that belongs
 * to that one screen.
 */
#include "app/profile/ProfilePostThumbPresenter.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "app/avatar/AvatarInfo.h"
#include "app/avatar/AvatarInfoService.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/profile/ProfilePostModel.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/OptionDialogView.h"
#include "app/ui/layer/OverlayMenu.h"
#include "app/ui/post/PostView.h"
#include "app/ui/profile/ProfileContentListItem.h"
#include "app/ui/profile/ProfileEditView.h"
#include "app/ui/profile/ProfileLinkBottomLayer.h"
#include "app/ui/profile/ProfileRows.h"
#include "app/ui/profile/ProfileView.h"
#include "app/user/ProfileBasicModel.h"
#include "app/user/UserFollowModel.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Tasks.h"
#include "app/ui/layer/LayerHandler.h"  // after the views: its inline camera getter needs the full type

namespace Tamsine::Profile {

namespace {

using UI::Profile::ProfileEditView;
using UI::Profile::ProfileView;
using OptionType = Comment::OptionDialogView::OptionType;

// Ends a loading scope however the opening leaves.
class ScopeEnd {
public:
    explicit ScopeEnd(Engine::Disposable scope) : scope(std::move(scope)) {}
    ~ScopeEnd() { scope.Dispose(); }
    // Not copyable: the first copy to go would end the scope while the other still relies on it.
    ScopeEnd(const ScopeEnd&) = delete;
    ScopeEnd& operator=(const ScopeEnd&) = delete;

private:
    Engine::Disposable scope;
};

// An empty optional, meaning no state was found for the user, counts as off.
bool IsOn(const std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& state) { return state && state->Value(); }

// A load that ends with the screen: its cancellation is no error.
Engine::Task<void> IgnoreCanceled(Engine::Task<void> task) {
    // Only cancellation is swallowed; any other exception still goes on to whoever awaits this
    // task.
    try {
        co_await task;
    } catch (const Engine::OperationCanceledException&) {
    }
}

}  // namespace

// The base gets the same object that profileModel refers to, so the post list used through model
// and the profile calls made through profileModel share one state.
ProfilePostThumbPresenter::ProfilePostThumbPresenter(
    Engine::Guid id, LayerHandler& layerHandler, const IMasterHandler* masterHandler, ProfilePostModel& model,
    ThumbTextureFactory& thumbnailFactory, ISceneHandler* sceneHandler, Audio::AudioPlayer* audioPlayer,
    const IReadOnlyFollowModel& followModel, Coord::CoordAvatarSelectPresenter* avatarSelectPresenter,
    CheckContinueDraft checkContinueDraft, AvatarInfoService& avatarInfoService,
    MyAvatarProfileEditModel& myAvatarProfileEditModel)
    : PostThumbPresenter(id, model, sceneHandler, layerHandler, masterHandler, audioPlayer, followModel,
                         thumbnailFactory, avatarSelectPresenter, std::move(checkContinueDraft), false),
      profileModel(model),
      avatarInfoService(avatarInfoService),
      myAvatarProfileEditModel(myAvatarProfileEditModel) {
    ProfileView::RegisterTemplates();
}

// The base's destructor ends the viewer. The model may be gone by now, so it is left alone.
ProfilePostThumbPresenter::~ProfilePostThumbPresenter() {
    *profileAlive = false;
    // The flag above goes down first, so a callback set off by these disposals returns at its
    // alive check and does not use a half-destroyed presenter.
    screenDisposable.Dispose();
    viewerCountSubscription.Dispose();
    SetThumbView(nullptr);
    profileDisposable->Dispose();
}

// ---- the profile screen's state

ProfileView* ProfilePostThumbPresenter::CurrentProfileView() const {
    // A view that is closing can still be reachable through the reference, so it is counted as no
    // screen. Code that asks whether a given view is still the presenter's own compares
    // profileView.Get() directly.
    ProfileView* view = profileView.Get();
    return view && !view->Closed() ? view : nullptr;
}

ProfileEditView* ProfilePostThumbPresenter::CurrentEditView() const {
    ProfileEditView* view = profileEditView.Get();
    return view && !view->Closed() ? view : nullptr;
}

// False when no profile is open, so a caller cannot tell "absent" from "shown" by this alone.
bool ProfilePostThumbPresenter::IsProfileViewHidden() const {
    const ProfileView* view = CurrentProfileView();
    return view && view->IsHidden();
}

void ProfilePostThumbPresenter::MoveFrontProfile() {
    if (ProfileView* view = CurrentProfileView()) view->MoveFront();
}

// ---- opening

Engine::Task<void> ProfilePostThumbPresenter::OpenProfile(std::string mid, SelectAction onSelect) {
    // The coroutine takes its own share of the flag. The flag therefore outlives the presenter,
    // and the coroutine can learn after a wait that self is gone without reading through self.
    return OpenProfileCore(profileAlive, this, std::move(mid), std::move(onSelect));
}

Engine::Task<void> ProfilePostThumbPresenter::OpenProfileCore(std::shared_ptr<bool> alive,
                                                              ProfilePostThumbPresenter* self, std::string mid,
                                                              SelectAction onSelect) {
    if (self->IsDisposed() || mid.empty()) co_return;
    // Stored before the opening starts, because OpenThumbList takes no argument and reads the
    // field. An opening already under way notices the new value too and loads it in its own loop.
    self->currentMid = std::move(mid);
    {
        Engine::Task<void> opening = self->OpenThumbList();
        co_await opening;
    }
    if (!*alive) co_return;
    ProfileView* view = self->CurrentProfileView();
    if (!view) co_return;
    // Stored only after the opening: closing the previous profile's screen runs OnScreenClosing,
    // which would wipe an action stored earlier.
    self->selectAction = std::move(onSelect);
    if (!self->selectAction) {
        // A screen that came back as it was left may still have the button of an earlier opening,
        // so the button is set up again with no action.
        view->SetupSelectButton({});
        co_return;
    }
    view->SetupSelectButton([self, alive] {
        if (!*alive) return;
        // Held: the action may open another profile, which replaces the field.
        const SelectAction action = self->selectAction;
        if (action) action();
        // The flag is read a second time because the action itself may have ended the presenter.
        if (*alive) self->Clear();
    });
}

Engine::Task<void> ProfilePostThumbPresenter::OpenThumbList() { return OpenThumbListCore(profileAlive, this); }

Engine::Task<void> ProfilePostThumbPresenter::OpenThumbListCore(std::shared_ptr<bool> alive,
                                                                ProfilePostThumbPresenter* self) {
    if (self->currentMid.empty() || self->IsDisposed()) co_return;
    // The opening under way takes the newest mid when its profile comes in.
    if (self->profileOpening) co_return;
    // The edit menu belongs to the visit before this one, so it goes even when the same profile is
    // about to come back.
    self->CloseEditMenu();
    if (ProfileView* open = self->CurrentProfileView()) {
        if (open->TemporaryShow()) {
            self->currentViewMode.SetValue(ViewMode::List);
            if (self->IsViewOpen()) self->postView.Get()->MoveBack();
        }
        // The same profile comes back as it was left: its list, tab and scroll position.
        if (self->currentMid == self->previousMid) co_return;
        // The closing stream may already have run OnScreenClosing from inside Close. The second
        // call then finds profileView empty and returns.
        const ViewRef closing(open);
        open->Close(true);
        self->OnScreenClosing(closing);
    }

    // Taken after the early returns above, so a profile that merely comes back shows no loading
    // state. The guard ends the scope on every way out, exceptions included.
    const ScopeEnd globalLoading(self->layerHandler.LoadingScope());
    self->profileOpening = true;
    // Without this guard an early return or an exception would leave profileOpening set, and every
    // later OpenThumbList would return at once.
    const ScopeEnd openingEnd(Engine::Disposable::Create([self, alive] {
        if (*alive) self->profileOpening = false;
    }));
    // The view is kept as a reference rather than a bare pointer, as the screen can be destroyed
    // during any of the waits that follow.
    ViewRef viewRef;
    {
        Engine::Task<ProfileView*> adding = self->layerHandler.AddFirstAsync<ProfileView>(
            LayerType::Back, SubLayerType::ProfileView, self->profileDisposable);
        ProfileView* arrived = co_await adding;
        viewRef = ViewRef(arrived);
    }
    if (!*alive) {
        // The presenter ended while the screen was being added. Nothing else here refers to that
        // screen, so it is closed through the local reference and self is left alone.
        if (ProfileView* orphan = viewRef.Get(); orphan && !orphan->Closed()) orphan->Close(true);
        co_return;
    }
    ProfileView* view = viewRef.Get();
    if (!view || view->Closed()) co_return;
    if (self->IsDisposed() || self->disposable->IsDisposed()) {
        view->Close(true);
        co_return;
    }
    // A screen from an earlier opening that got here first stays; this one is not needed.
    if (self->profileView.Get() && self->profileView.Get() != view) {
        view->Close(true);
        co_return;
    }
    self->profileView = viewRef;
    self->SetThumbView(view);
    // Wired before the profile is loaded, so that going back and closing already work while the
    // request is running.
    self->WireScreen(*view);

    // Destroying the screen cancels this token, and with it the profile, avatar and post loads
    // started for the screen.
    const Engine::CancellationToken token = view->GetCancellationTokenOnDestroy();
    const ScopeEnd screenLoading(view->LoadingScope());
    // Empty at first, while currentMid is not, so the loop runs at least once. If "b" is asked for
    // while "a" loads, the round ends with mid "a" and currentMid "b", and a second round loads
    // "b"; loaded then holds the answer for "b" only.
    std::string mid;
    bool loaded = false;
    // A newer mid asked for meanwhile is loaded on this screen in turn.
    while (mid != self->currentMid) {
        mid = self->currentMid;
        Engine::Task<bool> loading = self->profileModel.LoadProfile(mid, token);
        try {
            loaded = co_await loading;
        } catch (const Engine::OperationCanceledException&) {
            // A cancelled load is treated like a failed one; if the screen itself is gone, the
            // check below leaves before any message is shown.
            loaded = false;
        }
        // The result is of no use if the presenter ended, another screen took the field or this
        // one closed. The flag has to come first, since the other two tests read self.
        if (!*alive || self->profileView.Get() != viewRef.Get() || !self->CurrentProfileView()) co_return;
    }
    if (!loaded || !self->profileModel.CurrentProfileModel()) {
        // The dialog is not entered in screenSheets, so OnScreenClosing does not take it down
        // together with the screen closed here.
        self->ShowSimpleDialog(LoadFailedText);
        view->Close(false);
        self->OnScreenClosing(viewRef);
        co_return;
    }
    // Used only up to the next co_await: another load or a Clear during that wait may replace the
    // model this refers to.
    const ClientUser::ProfileBasicModel& shown = *self->profileModel.CurrentProfileModel();
    view->SetupAchievementButton(!self->profileModel.IsSelf());
    view->SetupOption(!shown.IsSelf());

    AvatarInfoService::Records avatars;
    {
        AvatarInfoService::AvatarList wanted;
        for (const auto& avatar : shown.Avatar().Avatars()) wanted.push_back(avatar);
        Engine::Task<AvatarInfoService::Records> rendering =
            self->avatarInfoService.LoadAvatarInfos(std::move(wanted), token);
        try {
            avatars = co_await rendering;
        } catch (const Engine::OperationCanceledException&) {
        } catch (const std::exception& error) {
            // The profile stands without its avatar row.
            Engine::Debug::LogWarning(std::string("The profile's avatars could not be drawn: ") + error.what());
        }
    }
    if (!*alive || self->profileView.Get() != viewRef.Get() || !self->CurrentProfileView()) {
        // The disposable that would free these records with the screen is not in place yet, so
        // they have to be freed here.
        for (const auto& record : avatars)
            if (record) record->Dispose();
        co_return;
    }
    // The records are ours: they go with the screen.
    self->screenDisposable.Add(Engine::Disposable::Create([avatars] {
        // Runs when OnScreenClosing clears screenDisposable. The lambda's copy of the list keeps
        // the records reachable until then, including those that are not shown.
        for (const auto& record : avatars)
            if (record) record->Dispose();
    }));
    // Missing records and empty sprites are left out of the row but not out of the clean-up above.
    // Of five records with one null and one empty sprite, three are shown and four are disposed.
    std::vector<std::shared_ptr<AvatarInfo>> shownAvatars;
    for (const auto& record : avatars)
        if (record && !record->isEmptySprite) shownAvatars.push_back(record);
    view->SetupAvatarInfo(std::move(shownAvatars));

    // Reset before the tab subscription exists, since that subscription is what starts the filter
    // changes being counted for this screen.
    self->filterChangesRunning = 0;
    // Comes before the first page, so a tab chosen while that page loads is not missed and
    // LoadFirstPageCore can see it in filterChangesRunning.
    self->WireLoadedScreen(*view, token);
    {
        Engine::Task<void> firstPage = LoadFirstPageCore(alive, self, viewRef, token);
        co_await firstPage;
    }
    if (!*alive || self->profileView.Get() != viewRef.Get() || !self->CurrentProfileView()) co_return;
    self->currentViewMode.SetValue(ViewMode::List);
    // Takes mid and not currentMid, because currentMid may have changed during the later waits
    // while mid names the profile this screen really loaded. The next opening compares against it
    // to decide whether the screen can come back as it was left.
    self->previousMid = mid;
}

Engine::Task<void> ProfilePostThumbPresenter::LoadFirstPageCore(std::shared_ptr<bool> alive,
                                                                ProfilePostThumbPresenter* self, ViewRef viewRef,
                                                                Engine::CancellationToken token) {
    {
        Engine::Task<void> loading = IgnoreCanceled(self->profileModel.InitLoadPostList(pb::GetPostListRequest::ALL, token));
        co_await loading;
    }
    if (!*alive) co_return;
    ProfileView* view = viewRef.Get();
    if (!view || view->Closed() || self->filterChangesRunning > 0) co_return;
    view->ReloadView(self->profileModel.DisplayListData());
    // A page of PostListLimit posts, 12, makes only four rows at three to a row, which may leave
    // little to scroll. A further page is therefore requested here without waiting for the list to
    // ask; header rows do not count.
    if (self->profileModel.GroupRowCount() <= FirstPageFollowUpRows)
        IgnoreCanceled(self->profileModel.MoreLoadAsync(token)).Forget();
    // Subscribed only once the first page is in, so the list cannot ask for a further page before
    // there is one to follow.
    self->screenDisposable.Add(Engine::TakeUntilDestroy(view->MoreLoadObs(), *view)
                                   .Subscribe([self, alive, token](Engine::Rx::Unit) {
                                       if (*alive) IgnoreCanceled(self->profileModel.MoreLoadAsync(token)).Forget();
                                   }));
}

// ---- wiring

void ProfilePostThumbPresenter::WireScreen(ProfileView& view) {
    const ViewRef viewRef(&view);
    const std::shared_ptr<bool> alive = profileAlive;
    Engine::CompositeDisposable& keep = screenDisposable;
    // Ends a stream with the view; screenDisposable cuts it as well when the profile closes, which
    // may come before the view is destroyed. The lambda holds the view by reference and so must
    // not leave this method.
    auto untilGone = [&view](auto observable) { return Engine::TakeUntilDestroy(observable, view); };

    keep.Add(untilGone(model.PostRemovedObservable()).Subscribe([this, alive](const PostInfoPtr&) {
        if (!*alive) return;
        // In list mode nothing happens here, as the removal handler in WireLoadedScreen rebuilds
        // the rows. In the other modes an empty post list leaves nothing to look at, so the view
        // is changed.
        if (currentViewMode.Value() != ViewMode::List && model.PostInfos().Count() == 0) ChangeView().Forget();
    }));
    ReapplyCachedHeader();
    keep.Add(untilGone(view.OnAchievementObs()).Subscribe([this, alive](Engine::Rx::Unit) {
        if (*alive) openAchievementSubject.OnNext(currentMid);
    }));
    keep.Add(untilGone(view.OnOptionObs()).Subscribe([this, alive](Engine::Rx::Unit) {
        if (*alive) OpenOptionCore(alive, this).Forget();
    }));
    keep.Add(untilGone(view.BackObservable()).Subscribe([this, alive, viewRef](Engine::Rx::Unit) {
        if (!*alive) return;
        ForgetCachedHeader();
        if (UI::PostView* viewer = postView.Get(); viewer && !viewer->Closed()) viewer->Close(false);
        // The header's back arrow reaches here too, not only the back key the screen closes on.
        if (ProfileView* open = viewRef.Get(); open && !open->Closed()) open->Close(false);
    }));
    // Catches closes that the view begins by itself. Closes made by this presenter call
    // OnScreenClosing directly as well, and whichever call comes second does nothing.
    keep.Add(untilGone(view.ClosingObservable())
                 .Where([](bool closing) { return closing; })
                 .Take(1)
                 .Subscribe([this, alive, viewRef](bool) {
                     if (*alive) OnScreenClosing(viewRef);
                 }));
    keep.Add(untilGone(view.OnLinkDetailObs()).Subscribe([this, alive](Engine::Rx::Unit) {
        if (*alive) OpenLinkSheetCore(alive, this).Forget();
    }));
    keep.Add(untilGone(view.OnEditObs()).Subscribe([this, alive](Engine::Rx::Unit) {
        if (*alive) OpenEditMenuCore(alive, this).Forget();
    }));
    keep.Add(untilGone(view.OnOpenDownloadThumbnailsObs()).Subscribe([this, alive](Engine::Rx::Unit) {
        if (*alive) openDlThumbSubject.OnNext({});
    }));
    keep.Add(untilGone(view.OnOpenPresentObs()).Subscribe([this, alive](Engine::Rx::Unit) {
        if (*alive) PublishPresent();
    }));
    keep.Add(untilGone(view.OnOpenMessageObs()).Subscribe([this, alive](Engine::Rx::Unit) {
        // The mid is read at the tap and not at the wiring, because one screen may load a newer
        // mid while it is open.
        if (*alive) openMessageSubject.OnNext(currentMid);
    }));
    keep.Add(untilGone(view.OnFollowObs()).Subscribe([this, alive](Engine::Rx::Unit) {
        if (*alive) profileModel.OnFollow(true);
    }));
    // Unlike following, this tap changes nothing yet: it opens a menu at the tapped element, and
    // the fan status decides what the menu does.
    keep.Add(untilGone(view.OnUnfollowObs()).Subscribe([this, alive](const Engine::ObjectRef<Engine::RectTransform>& anchor) {
        if (*alive) OpenFollowMenuCore(alive, this, anchor).Forget();
    }));
    keep.Add(untilGone(view.OnFanJoinObs()).Subscribe([this, alive](Engine::Rx::Unit) {
        if (!*alive) return;
        // Nothing is published when no profile is loaded, because the copy is then null.
        if (BasicProfile shown = ShownProfileCopy()) openFanJoinSubject.OnNext(std::move(shown));
    }));
    keep.Add(untilGone(view.OnSelectPostObs()).Subscribe([this, alive](const std::string& postId) {
        if (*alive) OnSelectPost(postId);
    }));
    keep.Add(untilGone(view.OnFollowerListObs()).Subscribe([this, alive](const std::string& name) {
        // The last field tells the two lists apart: true here for the followers, false below for
        // the followed users.
        if (*alive) openFollowSubject.OnNext({currentMid, name, true});
    }));
    keep.Add(untilGone(view.OnFollowingListObs()).Subscribe([this, alive](const std::string& name) {
        if (*alive) openFollowSubject.OnNext({currentMid, name, false});
    }));
}

void ProfilePostThumbPresenter::WireLoadedScreen(ProfileView& view, Engine::CancellationToken token) {
    const ViewRef viewRef(&view);
    const std::shared_ptr<bool> alive = profileAlive;
    // A reactive property gives its current value on subscribing. Skip(1) drops it; otherwise the
    // wiring itself would start a filter change next to the first page load.
    screenDisposable.Add(Engine::TakeUntilDestroy(view.TabTypeRp().AsObservable().Skip(1), view)
                             .Subscribe([this, alive, viewRef, token](FilterType filter) {
                                 if (*alive) ChangeFilterCore(alive, this, viewRef, filter, token).Forget();
                             }));
    // Needs no alive check, because the callback touches only the view reference and nothing of
    // the presenter.
    screenDisposable.Add(Engine::TakeUntilDestroy(profileModel.UpdateCellObs(), view)
                             .Subscribe([viewRef](std::uint64_t id) {
                                 if (ProfileView* open = viewRef.Get()) open->ReloadCell(id);
                             }));
    screenDisposable.Add(Engine::TakeUntilDestroy(model.PostInfos().ObserveRemove(), view)
                             .Subscribe([this, alive, viewRef, token](const Engine::Rx::CollectionRemoveEvent<PostInfoPtr>& removed) {
                                 if (!*alive || !removed.Value) return;
                                 // The post must leave the cached pages before the reload:
                                 // InitLoadPostList shows pages it already has without a request,
                                 // so the removed post would otherwise come back.
                                 profileModel.RemovePostLogicData(removed.Value->postId);
                                 ReloadAfterRemovalCore(alive, this, viewRef, token).Forget();
                             }));
}

Engine::Task<void> ProfilePostThumbPresenter::ReloadAfterRemovalCore(std::shared_ptr<bool> alive,
                                                                     ProfilePostThumbPresenter* self, ViewRef viewRef,
                                                                     Engine::CancellationToken token) {
    ProfileView* view = viewRef.Get();
    if (!view) co_return;
    {
        // Rebuilds only the tab shown now. The other filters have already lost the post from their
        // pages and are built again when their tab is chosen.
        Engine::Task<void> loading = IgnoreCanceled(self->profileModel.InitLoadPostList(view->TabTypeRp().Value(), token));
        co_await loading;
    }
    if (!*alive) co_return;
    if (ProfileView* open = viewRef.Get(); open && !open->Closed()) open->ReloadView(self->profileModel.DisplayListData());
}

Engine::Task<void> ProfilePostThumbPresenter::ChangeFilterCore(std::shared_ptr<bool> alive,
                                                               ProfilePostThumbPresenter* self, ViewRef viewRef,
                                                               FilterType filter, Engine::CancellationToken token) {
    ProfileView* view = viewRef.Get();
    if (!view) co_return;
    // While this is above zero, LoadFirstPageCore leaves the list to the filter change and does
    // not reload it with its own result.
    ++self->filterChangesRunning;
    // The list keeps showing the old rows until the new filter's first page is in.
    Brivel::AsyncScrollListView::ListScope ignoreUpdates = view->GetListIgnoreDisplayUpdateScope(false);
    {
        Engine::Task<void> loading = self->profileModel.InitLoadPostList(filter, token);
        // Failures stop here, since the steps below have to run either way: they let the list
        // update again and lower the counter.
        try {
            co_await loading;
        } catch (const std::exception&) {
        }
    }
    if (!*alive) {
        // The list's update block is ended even though the presenter is gone, as the view may
        // outlive it and would stay frozen.
        ignoreUpdates.Dispose();
        co_return;
    }
    {
        Engine::Task<void> waiting = IgnoreCanceled(Engine::Tasks::NextFrame(token));
        co_await waiting;
    }
    if (!*alive) {
        ignoreUpdates.Dispose();
        co_return;
    }
    ignoreUpdates.Dispose();
    if (ProfileView* open = viewRef.Get(); open && !open->Closed()) {
        open->ReloadView();
        const auto& rows = self->profileModel.DisplayListData();
        // The tab row is searched for and not addressed by a fixed index, because the number of
        // header rows above it varies; the fan rows, for one, can be removed.
        for (int i = 0; i < rows.Count(); ++i) {
            if (!dynamic_cast<const UI::Profile::ProfilePostTabListItemData*>(rows[i].get())) continue;
            // Twice: the first lands before the rows above the tab have their final heights.
            open->ScrollToIndex(i);
            open->ScrollToIndex(i);
            break;
        }
    }
    // Closing the screen sets the counter to 0 while a change may still be waiting. That change
    // then computes max(0, 0 - 1) = 0; a stored -1 would make the next change count as 0 and go
    // unnoticed.
    self->filterChangesRunning = std::max(0, self->filterChangesRunning - 1);
}

void ProfilePostThumbPresenter::OnScreenClosing(const ViewRef& view) {
    // Makes the reset run once per screen. A late call for an older screen does not match the
    // current one and cannot tear it down.
    if (!profileView.Get() || profileView.Get() != view.Get()) return;
    // Closing during a single post's view falls back to List; from any other mode it goes to Full.
    currentViewMode.SetValue(currentViewMode.Value() == ViewMode::Post ? ViewMode::List : ViewMode::Full);
    // Emptied before the sheets are closed and the event is sent, so whatever those steps set off
    // already finds no profile open.
    profileView = {};
    SetThumbView(nullptr);
    selectAction = nullptr;
    filterChangesRunning = 0;
    // Makes the number held by an open follow menu stale, so a tap that still arrives from it is
    // ignored.
    ++followMenuShown;
    CloseEditMenu();
    // The list is swapped out before the walk, so a close that leads back into this class cannot
    // change the vector being iterated.
    for (const auto& sheet : std::exchange(screenSheets, {}))
        if (AbstractSubLayer* open = sheet.Get(); open && !open->Closed()) open->Close(false);
    // Clear and not Dispose: the container has to accept the subscriptions of the next screen.
    // This also frees the avatar records.
    screenDisposable.Clear();
    // Sent last, so a listener finds the presenter's state already reset.
    closedSubject.OnNext({});
}

void ProfilePostThumbPresenter::OnSelectPost(const std::string& postId) {
    if (!IsViewOpen()) return;
    // The viewer moves to the chosen post before it comes to the front, so the post it showed
    // earlier is not what appears.
    MoveViewerTo(model.IndexOf(postId));
    ShowViewerInFront();
}

// ---- the viewer

Engine::Task<void> ProfilePostThumbPresenter::OpenInternalAsync(bool isBackKeyThrough,
                                                                PostViewOpenAction postViewOpenAction) {
    // Has to be read before the base call, which may open the viewer. A viewer that was already
    // open keeps the subscription it has.
    const bool wasAbsent = !IsViewOpen();
    Engine::Task<void> opening = PostThumbPresenter::OpenInternalAsync(isBackKeyThrough, std::move(postViewOpenAction));
    if (!wasAbsent) return opening;
    // The lambda captures nothing and gets everything as parameters. Parameters are moved into the
    // coroutine frame, while captures would live in the temporary lambda object and be gone after
    // the first suspension.
    return [](std::shared_ptr<bool> alive, ProfilePostThumbPresenter* self, Engine::Task<void> base) -> Engine::Task<void> {
        co_await base;
        if (!*alive) co_return;
        UI::PostView* viewer = self->postView.Get();
        if (!viewer || viewer->Closed()) co_return;
        // A viewer whose last post went brings the grid back, unless the profile screen is up.
        self->viewerCountSubscription.SetDisposable(
            Engine::TakeUntilDestroy(self->model.PostGroupInfosCountRp().AsObservable().Skip(1), *viewer)
                .Subscribe([self, alive](std::int32_t count) {
                    if (*alive && count == 0 && self->IsViewOpen() && !self->HasProfileView())
                        self->ChangeView().Forget();
                }));
    }(profileAlive, this, std::move(opening));
}

// ---- the small screens

Engine::Task<void> ProfilePostThumbPresenter::OpenOptionCore(std::shared_ptr<bool> alive,
                                                             ProfilePostThumbPresenter* self) {
    Engine::ObjectRef<Comment::OptionDialogView> dialogRef;
    {
        Engine::Task<Comment::OptionDialogView*> adding = self->layerHandler.AddFirstAsync<Comment::OptionDialogView>(
            LayerType::Middle, SubLayerType::OptionDialog, self->profileDisposable);
        dialogRef = Engine::ObjectRef<Comment::OptionDialogView>(co_await adding);
    }
    if (!*alive) co_return;
    Comment::OptionDialogView* dialog = dialogRef.Get();
    if (!dialog || dialog->Closed()) co_return;
    // The profile closed while it opened.
    if (!self->CurrentProfileView()) {
        dialog->Close(true);
        co_return;
    }
    const ClientUser::ProfileBasicModel* shown = self->profileModel.CurrentProfileModel();
    // Reporting and blocking are offered only for another user; the own profile, or no loaded
    // profile, gets neither.
    const bool other = shown && !shown->IsSelf();
    // Entered here so that OnScreenClosing closes the dialog along with the profile.
    self->screenSheets.emplace_back(dialog);
    dialog->SetupButtonActive(other ? OptionType::Report | OptionType::Block : OptionType::None);
    Engine::TakeUntilDestroy(dialog->ButtonClickObs(), *dialog).Subscribe([self, alive, dialogRef](OptionType type) {
        if (!*alive) return;
        if (type != OptionType::Report && type != OptionType::Block) return;
        const UserTarget user = self->ShownUser();
        // ShownUser gives an empty mid when no profile is loaded any more, and then the tap has no
        // target.
        if (user.first.empty()) return;
        (type == OptionType::Report ? self->openReportSubject : self->openBlockSubject).OnNext(user);
        if (Comment::OptionDialogView* open = dialogRef.Get(); open && !open->Closed()) open->Close(false);
    });
}

// NONE stands for three cases: no profile shown, no status known, and a known status of NONE.
// Callers handle them alike.
pb::FanclubJoinStatus::Enum ProfilePostThumbPresenter::FanStatusOfShown() const {
    const ClientUser::ProfileBasicModel* shown = profileModel.CurrentProfileModel();
    if (!shown) return pb::FanclubJoinStatus::NONE;
    const auto status = shown->FanOfTargetStatus();
    return status ? status->Value() : pb::FanclubJoinStatus::NONE;
}

Engine::Task<void> ProfilePostThumbPresenter::OpenFollowMenuCore(std::shared_ptr<bool> alive,
                                                                 ProfilePostThumbPresenter* self,
                                                                 Engine::ObjectRef<Engine::RectTransform> anchor) {
    Engine::ObjectRef<UI::OverlayMenu> menuRef;
    {
        Engine::Task<UI::OverlayMenu*> adding = self->layerHandler.AddAsync<UI::OverlayMenu>(
            LayerType::Front, SubLayerType::OverlayMenu, Engine::Color{}, self->profileDisposable);
        menuRef = Engine::ObjectRef<UI::OverlayMenu>(co_await adding);
    }
    if (!*alive) co_return;
    UI::OverlayMenu* menu = menuRef.Get();
    if (!menu || menu->Closed()) co_return;
    // The profile closed while it opened.
    if (!self->CurrentProfileView()) {
        menu->Close(true);
        co_return;
    }
    self->screenSheets.emplace_back(menu);
    // The default covers NONE and any status the switch does not list.
    UI::OverlayMenuType type = UI::OverlayMenuType::UnFollow;
    switch (self->FanStatusOfShown()) {
        case pb::FanclubJoinStatus::PENDING: type = UI::OverlayMenuType::Pending; break;
        case pb::FanclubJoinStatus::JOINED: type = UI::OverlayMenuType::JoiningFanClub; break;
        default: break;
    }
    // Each menu shown takes a new number, and its callback runs only while that number is current.
    // A menu shown as 4 acts once: RunFollowMenuAction raises the number to 5, so a second tap on
    // it is dropped.
    const std::uint64_t shownAs = ++self->followMenuShown;
    menu->Show(type, UI::OverlayDirection::BottomLeft, anchor.Get(), [self, alive, menuRef, shownAs] {
        if (!*alive || self->followMenuShown != shownAs) return;
        if (UI::OverlayMenu* open = menuRef.Get(); open && !open->Closed()) open->Close(false);
        self->RunFollowMenuAction();
    });
}

void ProfilePostThumbPresenter::RunFollowMenuAction() {
    ++followMenuShown;
    // Read again: the status may have changed while the menu was open.
    switch (FanStatusOfShown()) {
        // Only here does the menu unfollow. A pending request leaves everything as it is, and a
        // joined fan is sent to the fan list instead of being unfollowed.
        case pb::FanclubJoinStatus::NONE: profileModel.OnFollow(false); break;
        case pb::FanclubJoinStatus::PENDING: break;
        case pb::FanclubJoinStatus::JOINED: openFanListSubject.OnNext({}); break;
        default: break;
    }
}

Engine::Task<void> ProfilePostThumbPresenter::OpenLinkSheetCore(std::shared_ptr<bool> alive,
                                                                ProfilePostThumbPresenter* self) {
    Engine::ObjectRef<UI::Profile::ProfileLinkBottomLayer> sheetRef;
    {
        Engine::Task<UI::Profile::ProfileLinkBottomLayer*> adding =
            self->layerHandler.AddFirstAsync<UI::Profile::ProfileLinkBottomLayer>(
                LayerType::Front, SubLayerType::ProfileLinkDialog, self->profileDisposable);
        sheetRef = Engine::ObjectRef<UI::Profile::ProfileLinkBottomLayer>(co_await adding);
    }
    if (!*alive) co_return;
    UI::Profile::ProfileLinkBottomLayer* sheet = sheetRef.Get();
    if (!sheet || sheet->Closed()) co_return;
    // The profile closed while it opened.
    if (!self->CurrentProfileView()) {
        sheet->Close(true);
        co_return;
    }
    self->screenSheets.emplace_back(sheet);
    // Titles and addresses are copied as they are now, so later edits of the links do not reach an
    // open sheet. With no links or no profile the sheet is still set up, with an empty list.
    std::vector<UI::Profile::ProfileLinkBottomLayer::LinkItem> items;
    if (const ClientUser::ProfileBasicModel* shown = self->profileModel.CurrentProfileModel())
        for (const auto& link : shown->Links())
            if (link) items.push_back({link->Title.Value(), link->Url.Value()});
    sheet->Setup(items);
}

void ProfilePostThumbPresenter::CloseEditMenu() {
    if (ProfileEditView* edit = CurrentEditView()) edit->Close(false);
    profileEditView = {};
}

Engine::Task<void> ProfilePostThumbPresenter::OpenEditMenuCore(std::shared_ptr<bool> alive,
                                                               ProfilePostThumbPresenter* self) {
    // Asked again after the menu has been added, because another profile may be shown by then.
    if (!self->profileModel.IsSelf()) co_return;
    Engine::ObjectRef<ProfileEditView> editRef;
    {
        Engine::Task<ProfileEditView*> adding = self->layerHandler.AddFirstAsync<ProfileEditView>(
            LayerType::Front, SubLayerType::ProfileEditView, self->profileDisposable);
        editRef = Engine::ObjectRef<ProfileEditView>(co_await adding);
    }
    if (!*alive) co_return;
    ProfileEditView* edit = editRef.Get();
    if (!edit || edit->Closed()) co_return;
    const ClientUser::ProfileBasicModel* shown = self->profileModel.CurrentProfileModel();
    if (!self->CurrentProfileView() || !shown || !shown->IsSelf()) {
        edit->Close(true);
        co_return;
    }
    // Set before the avatars load, so CloseEditMenu can already close the menu during that wait.
    self->profileEditView = editRef;
    // The count stream reports changes only, so the property is given the present count to start
    // from: with 2 links it begins at 2 and goes to 3 when one is added.
    const auto linkCount = shown->Links()
                               .ObserveCountChanged()
                               .Select([](int count) { return static_cast<std::int32_t>(count); })
                               .ToReadOnlyReactiveProperty(static_cast<std::int32_t>(shown->Links().Count()));
    Engine::TakeUntilDestroy(edit->ClosingObservable(), *edit).Where([](bool closing) { return !closing; }).Take(1)
        .Subscribe([linkCount](bool) { linkCount.Dispose(); });
    Engine::TakeUntilDestroy(edit->ClosingObservable(), *edit).Where([](bool closing) { return closing; }).Take(1)
        .Subscribe([self, alive, editRef](bool) {
            // Clears the field only if it still names this menu; a newer one may have taken its
            // place.
            if (*alive && self->profileEditView == editRef) self->profileEditView = {};
        });
    // The own avatars come from the service's cache, drawn on first use.
    std::vector<std::shared_ptr<AvatarInfo>> avatars;
    {
        Engine::Task<AvatarInfoService::Records> loading =
            self->avatarInfoService.LoadMyAvatarInfos(edit->GetCancellationTokenOnDestroy());
        try {
            avatars = co_await loading;
        } catch (const Engine::OperationCanceledException&) {
            // The token belongs to the edit menu, so cancellation means the menu is gone and there
            // is nothing left to set up.
            co_return;
        } catch (const std::exception& error) {
            // The menu still opens after such a failure; the list stays empty and the avatar count
            // passed below is 0.
            Engine::Debug::LogWarning(std::string("The own avatars could not be drawn: ") + error.what());
        }
    }
    if (!*alive) co_return;
    {
        Engine::Task<void> waiting = Engine::Tasks::NextFrame();
        co_await waiting;
    }
    if (!*alive) co_return;
    // Both pointers are fetched again, because the menu may have been destroyed and the profile
    // replaced during the two waits.
    edit = editRef.Get();
    shown = self->profileModel.CurrentProfileModel();
    if (!edit || edit->Closed() || !shown) co_return;
    // The getter below holds its own copy of the list, so the records stay reachable for as long
    // as the menu keeps it. With 3 avatars, indexes 0 to 2 give a record, while -1 and 3 give
    // null.
    const auto count = static_cast<std::int32_t>(avatars.size());
    edit->Setup(shown->ThumbUrl(), shown->Name(), shown->Id(), shown->IdEditableDate(), shown->Comment(), linkCount,
                [avatars](int index) -> std::shared_ptr<AvatarInfo> {
                    return index >= 0 && index < static_cast<int>(avatars.size()) ? avatars[index] : nullptr;
                },
                count);
    self->WireEditMenu(*edit);
}

void ProfilePostThumbPresenter::ShowSimpleDialog(std::string message) {
    ShowSimpleDialogCore(profileAlive, this, std::move(message)).Forget();
}

// The message is taken by value so that it lives in the coroutine frame while the dialog is being
// added.
Engine::Task<void> ProfilePostThumbPresenter::ShowSimpleDialogCore(std::shared_ptr<bool> alive,
                                                                   ProfilePostThumbPresenter* self,
                                                                   std::string message) {
    Engine::ObjectRef<UI::DialogLayer> dialogRef;
    {
        Engine::Task<UI::DialogLayer*> adding = self->layerHandler.AddDialog(LayerType::Front, self->profileDisposable);
        dialogRef = Engine::ObjectRef<UI::DialogLayer>(co_await adding);
    }
    if (!*alive) co_return;
    if (UI::DialogLayer* dialog = dialogRef.Get(); dialog && !dialog->Closed())
        dialog->AddBody(message).AddPositiveButton("OK");
}

// ---- the streams' payloads

ProfilePostThumbPresenter::BasicProfile ProfilePostThumbPresenter::ShownProfileCopy() const {
    const ClientUser::ProfileBasicModel* shown = profileModel.CurrentProfileModel();
    if (!shown) return nullptr;
    // Listeners get a detached copy, built from a fresh message, because the shown model can be
    // replaced or cleared while they still hold it. The copy has only the fields set here and an
    // empty list of equipped items, and it does not follow later changes.
    pb::UserProfile wire;
    wire.set_mid(shown->Mid());
    wire.set_name(shown->Name().Value());
    wire.set_player_code(shown->Id().Value());
    wire.set_thumb_url(shown->ThumbUrl().Value().first);
    wire.set_intro(shown->Comment().Value());
    wire.set_fan_of_self(shown->FanOfSelf());
    return std::make_shared<const ClientUser::ProfileBasicModel>(wire, std::vector<pb::EquippedItem>{}, nullptr,
                                                                 shown->IsSelf());
}

ProfilePostThumbPresenter::UserTarget ProfilePostThumbPresenter::ShownUser() const {
    const ClientUser::ProfileBasicModel* shown = profileModel.CurrentProfileModel();
    if (!shown) return {};
    return {shown->Mid(), shown->Name().Value()};
}

void ProfilePostThumbPresenter::PublishPresent() {
    BasicProfile shown = ShownProfileCopy();
    // Nothing is published for the own profile or when none is loaded.
    if (!shown || shown->IsSelf()) return;
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> following;
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> followed;
    // Both directions have to be known and on; following without being followed back is not
    // mutual.
    const bool mutual = followModel.TryGetFollowingInfo(currentMid, following) && IsOn(following) &&
                        followModel.TryGetFollowedInfo(currentMid, followed) && IsOn(followed);
    const bool joined = FanStatusOfShown() == pb::FanclubJoinStatus::JOINED;
    // A joined fan counts even without a mutual follow: mutual false and joined true send true,
    // true. A mutual follow without membership sends true, false.
    openProfilePresentSubject.OnNext({std::move(shown), mutual || joined, joined});
}

// ---- closing

void ProfilePostThumbPresenter::Close() {
    // Closes only the profile screen and keeps the viewer and the model's posts, unlike Clear.
    // Calling OnScreenClosing here makes sure the state is reset by the time this returns.
    if (ProfileView* view = CurrentProfileView()) {
        const ViewRef closing(view);
        view->Close(false);
        OnScreenClosing(closing);
    }
}

void ProfilePostThumbPresenter::Clear() {
    // The lists empty below: that is no last post leaving the viewer.
    viewerCountSubscription.SetDisposable({});
    CloseEditMenu();
    // At once: a profile opened right after must not find this one still closing.
    if (ProfileView* view = CurrentProfileView()) {
        const ViewRef closing(view);
        view->Close(true);
        OnScreenClosing(closing);
    }
    if (UI::PostView* viewer = postView.Get(); viewer && !viewer->Closed()) viewer->Close(false);
    // The model is emptied below, so no profile may still count as one that can come back as it
    // was left.
    previousMid.clear();
    PostThumbPresenter::Clear();
    profileModel.Clear();
}

void ProfilePostThumbPresenter::Dispose() {
    if (!IsDisposed()) {
        // The screen closes before the subjects complete, because OnScreenClosing sends its closed
        // event and a completed subject would no longer deliver it.
        if (ProfileView* view = CurrentProfileView()) {
            const ViewRef closing(view);
            view->Close(true);
            OnScreenClosing(closing);
        }
        profileDisposable->Dispose();
        openProfilePresentSubject.OnCompleted();
        openMessageSubject.OnCompleted();
        openFollowSubject.OnCompleted();
        openFanJoinSubject.OnCompleted();
        openFanListSubject.OnCompleted();
        openDlThumbSubject.OnCompleted();
        openAchievementSubject.OnCompleted();
        openReportSubject.OnCompleted();
        openBlockSubject.OnCompleted();
        closedSubject.OnCompleted();
    }
    // Called on a repeated Dispose too. The alive flag stays up until the destructor, since the
    // object still exists, so code that must stop after Dispose has to test IsDisposed as
    // OpenThumbListCore does.
    PostThumbPresenter::Dispose();
}

}  // namespace Tamsine::Profile
