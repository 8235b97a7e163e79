/*
 * Turns a UI event into the screen it asks for and, for footer tabs, clears away the screens left
 * from before. An event enters through InvokeUiEventCore, which may put a trade question in front,
 * then moves the footer selection, publishes the event, awaits RouteCore and lastly clears. The
 * static coroutines take the scene pointer together with a shared `alive` flag, because the scene
 * can go away while they are suspended. After an await they test the flag first, and only then the
 * registry, the scene id or the presenter's cache slot. Presenters and models come from getters
 * that may give null, and a null skips the step that needed it.
 */
#include <algorithm>
#include <utility>

#include "app/achievement/AchievementPresenter.h"
#include "app/challenge/Presenter.h"
#include "app/define/LayerType.h"
#include "app/define/UserEvent.h"
#include "app/fan/Presenter.h"
#include "app/giftbox/Model.h"
#include "app/giftbox/Presenter.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeScene.h"
#include "app/home/Presenter.h"
#include "app/inventory/Presenter.h"
#include "app/itemshop/Model.h"
#include "app/itemshop/Presenter.h"
#include "app/newpost/Presenter.h"
#include "app/notification/ActivityModel.h"
#include "app/notification/Presenter.h"
#include "app/post/NewArrivalPostModel.h"
#include "app/post/TrendPostModel.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/profile/ProfilePostModel.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/setting/SettingPresenter.h"
#include "app/submenu/Presenter.h"
#include "app/talklist/Presenter.h"
#include "app/tracking/UserEventTracker.h"
#include "app/trade/TradePresenter.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/post/IPostThumbView.h"
#include "app/ui/post/PostMixListView.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/user/IClearable.h"
#include "app/user/UserModel.h"
#include "app/usersearch/UserSearchPresenter.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace Tamsine::Home {
namespace {

constexpr const char* TrendListTitle = "人気のコーデ";
constexpr const char* NewArrivalListTitle = "NEW";

// One list serves two decisions: which events have to pass the trade question and which ones clear
// the main screens after routing. A new entry in FooterValidUiEvents therefore changes both.
bool IsFooterTab(UiEvent uiEvent) {
    const auto& tabs = Presenter::FooterValidUiEvents;
    return std::find(tabs.begin(), tabs.end(), uiEvent) != tabs.end();
}

}  // namespace

// Hands `this` and a copy of `alive` over as arguments. A coroutine keeps its parameters in its
// own frame, so the flag can still be read after the scene is destroyed, which a member read
// through `self` could not offer.
Engine::Task<void> HomeScene::InvokeUiEvent(UiEvent uiEvent, bool shouldCheckTrade) {
    return InvokeUiEventCore(this, alive, uiEvent, shouldCheckTrade);
}

Engine::Task<void> HomeScene::InvokeUiEventCore(HomeScene* self, std::shared_ptr<bool> alive, UiEvent uiEvent,
                                                bool shouldCheckTrade) {
    // Without the frame there is no footer to keep in step: nothing happens at all.
    Home::Presenter* home = self->MyHomePresenter();
    if (!home) co_return;
    // Asked before anything changes: footer selection, subscribers and screens stay as they are
    // until the answer sends the event in again.
    if (self->ShouldAskTradeEnd(uiEvent, shouldCheckTrade)) {
        AskTradeEndCore(self, alive, uiEvent).Forget();
        co_return;
    }
    // Taken before the first await, so that a scene unloaded and loaded again in the meantime
    // shows up as a different id at the end.
    const Engine::Guid loadId = self->SceneId();
    // Must be read before the next line overwrites the selection, or any Home event would count as
    // a repeat. With the footer on Shop, Home gives false; a second Home right after gives true
    // and lets RouteCore reload the main list.
    const bool isRepeatedHome = home->FooterSelected().Value() == UiEvent::Home && uiEvent == UiEvent::Home;
    home->SetFooterSelectedWithoutNotify(uiEvent);
    // Subscribers run inside this call and may destroy the scene, hence the test of the flag
    // directly after it.
    self->routeSubject.OnNext(uiEvent);
    if (!*alive) co_return;
    {
        Engine::Task<void> routing = RouteCore(self, alive, uiEvent, isRepeatedHome);
        co_await routing;
    }
    // Another load's screens are not this event's to clear.
    if (!*alive || !self->RegistryOpen() || self->SceneId() != loadId) co_return;
    // Comes after the routing, so the old screens go only once the awaited part of the new one is
    // done. An event outside the footer list leaves them open.
    if (IsFooterTab(uiEvent)) self->ClearMainScreens(uiEvent);
}

// Looks into the cache slot instead of calling TradePresenter(), so that the mere question does
// not build a presenter. NewPost is named beside the footer tabs and asks in the same way.
bool HomeScene::ShouldAskTradeEnd(UiEvent uiEvent, bool shouldCheckTrade) const {
    if (!shouldCheckTrade || !(IsFooterTab(uiEvent) || uiEvent == UiEvent::NewPost)) return false;
    // A trade presenter not built in this load has no screen open.
    return Cached(tradePresenterCache) && tradePresenterCache.value->IsOpen();
}

// Only puts the question up; it does not wait for the answer. The event goes on, if at all, from
// the button subscription, after this coroutine has finished.
Engine::Task<void> HomeScene::AskTradeEndCore(HomeScene* self, std::shared_ptr<bool> alive, UiEvent uiEvent) {
    LayerHandler* layer = self->Layer();
    if (!layer) co_return;
    Engine::Task<UI::DialogLayer*> adding = layer->AddDialog(LayerType::Front);
    // Held as an ObjectRef because the lambda below outlives this coroutine, and the dialog may be
    // gone by the time it runs; Get() then gives null.
    Engine::ObjectRef<UI::DialogLayer> dialog(co_await adding);
    // No dialog: the event is dropped.
    if (!*alive || !dialog) co_return;
    // The scene still exists but was unloaded while the dialog was being added. Nothing would take
    // the dialog down later, so it is closed here.
    if (!self->RegistryOpen()) {
        dialog->Close(true);
        co_return;
    }
    dialog->AddBody(TradeEndDialogBody).SetupTwoButton(TradeEndDialogOk, TradeEndDialogCancel);
    // The question belongs to this load: it goes with its unload, and an answer after a reload
    // routes nothing.
    self->Disposable().Add(Engine::Disposable::Create([dialog] {
        if (UI::DialogLayer* open = dialog.Get()) open->Close(true);
    }));
    // Ends with the dialog; a close without a button (-1) leaves everything as it was.
    dialog->ButtonObs().Subscribe([self, alive, uiEvent, loadId = self->SceneId()](std::int32_t index) {
        // Only index 0 goes on; any other index drops the event. It is sent again with
        // shouldCheckTrade false, because with true a trade screen that is still open would bring
        // up the same question once more.
        if (index == 0 && *alive && self->RegistryOpen() && self->SceneId() == loadId)
            self->InvokeUiEvent(uiEvent, false).Forget();
    });
}

// Shop, NewPost, Notice and OpenSelfProfile are awaited, so the clearing in InvokeUiEventCore
// waits for them. The other cases start their work and return, and for them the clearing can run
// while the screen is still opening. Turning a Forget() into an await, or the reverse, shifts that
// order.
Engine::Task<void> HomeScene::RouteCore(HomeScene* self, std::shared_ptr<bool> alive, UiEvent uiEvent,
                                        bool isRepeatedHome) {
    // There is no default label, so a compiler that warns about incomplete switches can point to a
    // new UiEvent without a case.
    switch (uiEvent) {
        case UiEvent::Home:
            // The first Home needs nothing here: the selection has already moved. Only a repeated
            // one asks the main list to reload.
            if (!isRepeatedHome) break;
            if (Post::PostThumbPresenter* main = self->MainPostPresenter())
                main->ReloadIfTopAsync(false, self->CancellationToken()).Forget();
            break;
        case UiEvent::Shop: {
            Engine::Task<void> opening = OpenShopListCore(self, alive);
            co_await opening;
            break;
        }
        case UiEvent::NewPost: {
            Engine::Task<void> asking = NewPostCore(self, alive);
            co_await asking;
            break;
        }
        case UiEvent::Notice:
            if (Notification::Presenter* notices = self->NotificationPresenter()) {
                Engine::Task<void> opening =
                    notices->OpenAsync(self->LightScopeFactory(), Notification::Presenter::TabType::Activity);
                co_await opening;
            }
            break;
        case UiEvent::DirectMessage:
            if (TalkList::Presenter* talks = self->TalkListPresenter()) {
                // Read before Open, since afterwards an old list and a new one look the same.
                // Without it, pressing the entry twice would put two watches on one list and
                // refresh the activity list twice on closing.
                const bool wasOpen = talks->IsOpen();
                talks->Open(self->LightScopeFactory()).Forget();
                // An open list keeps the watch it was opened with.
                if (!wasOpen && talks->IsOpen()) self->RefreshActivityListOnClosing(talks->ClosedObservable());
            }
            break;
        case UiEvent::MeetUp:
            if (UserSearch::UserSearchPresenter* search = self->UserSearchPresenter())
                search->OpenAsync(UserSearch::UserSearchPresenter::TabType::HashTag).Forget();
            break;
        case UiEvent::OpenSelfProfile: {
            Engine::Task<void> opening = OpenSelfProfileCore(self, alive);
            co_await opening;
            break;
        }
        case UiEvent::OpenAchievement:
            if (Achievement::AchievementPresenter* achievements = self->AchievementAchievementPresenter())
                achievements->OpenProgress().Forget();
            break;
        case UiEvent::OpenAchievementHistory:
            if (Achievement::AchievementPresenter* achievements = self->AchievementAchievementPresenter())
                achievements->OpenHistory(self->OwnMid()).Forget();
            break;
        case UiEvent::Inventory:
            if (Inventory::Presenter* inventory = self->InventoryPresenter()) {
                inventory->OpenInventory(
                    [self, alive](const std::string& itemId) {
                        // The tap can come long after this event, even after the scene is gone;
                        // the captured copy of the flag is what makes that visible.
                        if (*alive) self->OpenItemDetail(itemId, true, {}, "OK", true);
                    },
                    false, false, "", "", {}, false);
            }
            break;
        case UiEvent::OpenMenu:
            if (SubMenu::Presenter* menu = self->SubMenuPresenter()) menu->Open().Forget();
            break;
        case UiEvent::OpenFavoritePost:
            self->OpenFavoriteListAsync().Forget();
            break;
        case UiEvent::OpenChallenge:
            if (Challenge::Presenter* challenges = self->ChallengePresenter())
                challenges->OpenChallenge(Challenge::ChallengeTab::Post).Forget();
            break;
        case UiEvent::OpenTrend:
            OpenPostListCore(self, alive, uiEvent, TrendListTitle).Forget();
            break;
        case UiEvent::OpenNewArrivalList:
            OpenPostListCore(self, alive, uiEvent, NewArrivalListTitle).Forget();
            break;
        case UiEvent::OpenWishList:
            if (Inventory::Presenter* inventory = self->InventoryPresenter()) {
                inventory
                    ->OpenWishListAsync(
                        self->OwnMid(),
                        [self, alive](const std::string& itemId) {
                            if (*alive) self->OpenItemDetail(itemId, true, {}, "OK", true);
                        },
                        false, {}, {})
                    .Forget();
                // Every opening replaces the list before, whose watch went with it.
                if (inventory->IsOpen() && inventory->Opened().kind == Inventory::Presenter::ListKind::WishList)
                    self->RefreshActivityListOnClosing(inventory->ClosedObservable());
            }
            break;
        case UiEvent::OpenRecommend:
            // The string stays empty because VisitCore reads it only for a hashtag visit.
            self->InvokeVisit({VisitType::Recommend, ""});
            break;
        case UiEvent::OpenGiftBox:
            if (GiftBox::Presenter* gifts = self->GiftBoxPresenter()) {
                const bool wasOpen = gifts->IsOpen();
                // Cleared before the list opens, so the opening does not start from entries of an
                // earlier one. This also happens when the list is already open.
                if (HomeModel* bundle = self->Model()) bundle->GiftBoxModel().Clear();
                gifts->OpenListAsync().Forget();
                if (!wasOpen && gifts->IsOpen()) self->RefreshActivityListOnClosing(gifts->ClosedObservable());
            }
            break;
        case UiEvent::OpenMyFanMember:
        case UiEvent::OpenMyFanRequest:
            self->OpenMyFanClub(uiEvent);
            break;
        case UiEvent::OpenFanList:
            self->OpenFanList();
            break;
        case UiEvent::Setting:
            if (Setting::Presenter* settings = self->SettingPresenter()) settings->OpenSettingView(false).Forget();
            break;
        case UiEvent::OpenTrade:
            if (Trade::TradePresenter* trade = self->TradePresenter())
                trade->OpenTopAsync(UI::TradeTopView::TabType::Search).Forget();
            break;
        case UiEvent::OpenTradeHistory:
            if (Trade::TradePresenter* trade = self->TradePresenter())
                trade->OpenTopAsync(UI::TradeTopView::TabType::History).Forget();
            break;
        // No screen belongs to these events here, yet the steps around the switch still apply to
        // them: the footer selection is set and routeSubject publishes them.
        case UiEvent::Unknown:
        case UiEvent::Share:
        case UiEvent::OpenFollowingList:
        case UiEvent::OpenFollowerList:
        case UiEvent::OpenMeetUpFilter:
        case UiEvent::OpenPresent:
            break;
    }
}

// An open list ends this at once. Going on would load the items again and take a second light
// scope for the same list.
Engine::Task<void> HomeScene::OpenShopListCore(HomeScene* self, std::shared_ptr<bool> alive) {
    ItemShop::Presenter* shop = self->ItemShopPresenter();
    if (!shop || shop->IsOpenedList()) co_return;
    // Not awaited: the view opens while the items are still loading.
    if (HomeModel* bundle = self->Model()) bundle->ItemShopModel().LoadListAsync().Forget();
    {
        Engine::Task<UI::ShopListView*> opening = shop->OpenListAsync();
        co_await opening;
    }
    // The presenter may have gone with an unload meanwhile.
    if (!*alive || !self->Cached(self->itemShopPresenterCache) || self->itemShopPresenterCache.value != shop) co_return;
    // Asked again because the list may have been closed during its own opening. That closing is
    // past, so a scope taken now would stay held until a later closing or the end of the stream.
    if (shop->IsOpenedList()) self->HoldLightScopeUntil(shop->ClosedObservable());
}

// Both ways of showing the profile, moving it to the front or opening it, end in
// BindSelfProfileFallback, so the footer leaves the profile tab when the profile closes.
Engine::Task<void> HomeScene::OpenSelfProfileCore(HomeScene* self, std::shared_ptr<bool> alive) {
    Profile::ProfilePostThumbPresenter* profile = self->ProfilePresenter();
    if (!profile) {
        // No profile to show: the tab does not stay selected over nothing.
        self->FallBackFromSelfProfile();
        co_return;
    }
    // Both tests are needed: the view may be showing another user, and the model may still hold
    // the own user after the view is gone.
    if (profile->ProfileModel().IsSelf() && profile->HasProfileView()) {
        profile->MoveFrontProfile();
    } else {
        Engine::Task<void> opening = self->OpenProfileAsync(self->OwnMid());
        co_await opening;
        if (!*alive || !self->RegistryOpen()) co_return;
    }
    self->BindSelfProfileFallback();
}

// The watch sits in the single slot selfProfileFallback, where a new one takes the place of the
// last. Pressing the tab repeatedly therefore leaves one watch, not several.
void HomeScene::BindSelfProfileFallback() {
    Profile::ProfilePostThumbPresenter* profile = ProfilePresenter();
    // The opening can finish without a view. No closing would follow to move the footer, so it
    // falls back immediately.
    if (!profile || !profile->HasProfileView()) {
        selfProfileFallback.SetDisposable({});
        FallBackFromSelfProfile();
        return;
    }
    selfProfileFallback.SetDisposable(profile->ClosedObservable().Take(1).Subscribe([this, alive = alive](Engine::Rx::Unit) {
        if (*alive) FallBackFromSelfProfile();
    }));
}

// Acts only while the footer is still on the own profile. When the user presses Shop, the footer
// is on Shop before ClearMainScreens closes the profile; that closing arrives here, finds Shop
// selected and leaves it alone.
void HomeScene::FallBackFromSelfProfile() {
    Home::Presenter* home = MyHomePresenter();
    if (home && home->FooterSelected().Value() == UiEvent::OpenSelfProfile)
        home->SetFooterSelectedWithoutNotify(UiEvent::Home);
}

// Tracks the press, settles an interrupted draft, opens the menu and then starts its tutorial.
// Each await is followed by a test that the scene, and where one is used the presenter, is still
// the one it began with.
Engine::Task<void> HomeScene::NewPostCore(HomeScene* self, std::shared_ptr<bool> alive) {
    self->TrackPostButton();
    bool resume = false;
    // The copy keeps the callable and its captures alive while its task is suspended, even if the
    // scene's own is replaced meanwhile. An empty function asks nothing and leaves `resume` false.
    if (const std::function<Engine::Task<bool>()> draftCheck = self->DraftCheck()) {
        Engine::Task<bool> asking = draftCheck();
        resume = co_await asking;
        if (!*alive || !self->RegistryOpen()) co_return;
    }
    // Resuming the interrupted draft goes on in the outfit scene; the menu stays shut. A picture
    // series resumes from its start.
    if (resume) {
        if (HomeModel* bundle = self->Model()) {
            const UI::NewPostType kind = bundle->GetDraftPostType();
            self->InvokeNewPost(
                {kind, kind == UI::NewPostType::Multi ? Coord::EditMode::AvatarOrRoom : bundle->GetEditMode()});
        }
        co_return;
    }
    NewPost::Presenter* menu = self->NewPostPresenter();
    if (!menu) co_return;
    bool opened = false;
    {
        Engine::Task<UI::NewPostView*> opening = menu->Open();
        // co_await binds tighter than !=, so this compares the view it yields with null.
        opened = co_await opening != nullptr;
    }
    // `menu` may dangle after the await. It is only compared with the slot here, and not used
    // until the two match.
    if (!*alive || !self->Cached(self->newPostPresenterCache) || self->newPostPresenterCache.value != menu) co_return;
    if (!opened || !menu->IsOpen()) co_return;
    PostCreateMenuTutorialCore(self, alive).Forget();
}

// PostBtnCreate is sent on each press, with or without the local database. The first-press event
// depends on the stored count: 0 is below 1, so it is sent and the count rises to 1, which fails
// the test from then on.
void HomeScene::TrackPostButton() {
    if (SaveData::LocalDbAccessor* db = LocalDbAccessor()) {
        SaveData::TrackEventCountAccessor& counts = db->TrackEventCountAccessor();
        if (counts.GetCount(UserEvent::PostBtnCreate1st) < 1) {
            UserEventTracker::TrackEvent(UserEvent::PostBtnCreate1st, "");
            counts.IncrementCount(UserEvent::PostBtnCreate1st);
        }
    }
    UserEventTracker::TrackEvent(UserEvent::PostBtnCreate, "");
}

// Ties the tutorial's pop-up to two ends, whichever comes first: the scene's unload and the
// closing of the menu it explains.
Engine::Task<void> HomeScene::PostCreateMenuTutorialCore(HomeScene* self, std::shared_ptr<bool> alive) {
    Tutorial::PostCreateTutorialPresenter* tutorial = self->PostCreateTutorialPresenter();
    if (!tutorial) co_return;
    tutorial->OnOpenPostCreateMenu();
    Engine::Task<AbstractSubLayer*> setting = tutorial->SetupPostCreateMenuTutorial();
    Engine::ObjectRef<AbstractSubLayer> popUp(co_await setting);
    if (!*alive || !popUp || !self->RegistryOpen()) co_return;
    // Registered before the menu is looked up, so the unload can reach the pop-up whichever way
    // the rest goes.
    self->Disposable().Add(Engine::Disposable::Create([popUp] {
        if (AbstractSubLayer* open = popUp.Get()) open->Close(true);
    }));
    // The menu may have closed while the pop-up was being set up. Its closing would then not be
    // seen by the subscription below, so the pop-up is closed directly.
    NewPost::Presenter* menu = self->NewPostPresenter();
    if (!menu || !menu->IsOpen()) {
        popUp->Close(false);
        co_return;
    }
    menu->ClosedObservable().Take(1).Subscribe([popUp](Engine::Rx::Unit) {
        if (AbstractSubLayer* open = popUp.Get()) open->Close(false);
    });
}

// `title` is taken by value because it is used again after two awaits and has to live in the
// coroutine's own frame.
Engine::Task<void> HomeScene::OpenPostListCore(HomeScene* self, std::shared_ptr<bool> alive, UiEvent uiEvent,
                                               std::string title) {
    HomeModel* bundle = self->Model();
    const bool isTrend = uiEvent == UiEvent::OpenTrend;
    Post::PostThumbPresenter* list = isTrend ? self->TrendPostPresenter() : self->NewArrivalPostPresenter();
    if (!bundle || !list) co_return;
    // A reference into the scene itself, so the tests below read *alive first and stop there when
    // the scene is gone.
    const auto& slot = isTrend ? self->trendPostPresenterCache : self->newArrivalPostPresenterCache;
    const Engine::CancellationToken token = self->CancellationToken();
    if (isTrend) {
        // Emptied before loading, so posts from an earlier opening do not stand in the list until
        // the new ones arrive. The load is not awaited.
        bundle->TrendPostModel().Clear();
        bundle->TrendPostModel().LoadAsync(true, token).Forget();
    } else {
        bundle->NewArrivalPostModel().Clear();
        bundle->NewArrivalPostModel().LoadAsync(true, token).Forget();
    }
    list->SetupHeader(false, title, "", std::nullopt, {});
    {
        Engine::Task<void> changing = list->ChangeView();
        co_await changing;
    }
    if (!*alive || !self->Cached(slot) || slot.value != list) co_return;
    {
        // The grid stays in front of the viewer it opens.
        Engine::Task<void> opening = list->OpenListAsync(false, false, [list](UI::PostView*) {
            if (UI::IPostThumbView* grid = list->ThumbListView()) grid->MoveFront();
        });
        co_await opening;
    }
    if (!*alive || !self->Cached(slot) || slot.value != list) co_return;
    // ChangeView and OpenListAsync ran since the first call; repeating it makes sure the list ends
    // up with this title whatever they did to the header.
    list->SetupHeader(false, title, "", std::nullopt, {});
}

// A tab spares its own screen: Shop keeps the shop list, OpenSelfProfile the profile and Notice
// the notifications. The talk list and the registered clearables are cleared for any event. For
// Shop that means talk list, profile, notifications, then clearables.
void HomeScene::ClearMainScreens(UiEvent uiEvent) {
    // A local copy of the pointer, since the member itself is gone once a callback has destroyed
    // the scene. The lambda tests it first and so does not reach RegistryOpen() on a dead scene.
    const std::shared_ptr<bool> stands = alive;
    // Each Clear runs closing callbacks, which may unload the scene.
    auto open = [this, &stands] { return *stands && RegistryOpen(); };
    if (TalkList::Presenter* talks = TalkListPresenter()) {
        talks->Clear();
        if (!open()) return;
        clearSubject.OnNext("TalkList.Presenter");
    }
    // Not a repeat of the test above: the subscribers of clearSubject ran in between and can
    // unload the scene just as a Clear can.
    if (!open()) return;
    if (uiEvent != UiEvent::Shop) {
        if (ItemShop::Presenter* shop = ItemShopPresenter()) {
            shop->Clear();
            if (!open()) return;
            clearSubject.OnNext("ItemShop.Presenter");
        }
    }
    if (!open()) return;
    if (uiEvent != UiEvent::OpenSelfProfile) {
        if (Profile::ProfilePostThumbPresenter* profile = ProfilePresenter()) {
            profile->Clear();
            if (!open()) return;
            clearSubject.OnNext("Profile.ProfilePostThumbPresenter");
        }
    }
    if (!open()) return;
    if (uiEvent != UiEvent::Notice) {
        if (Notification::Presenter* notices = NotificationPresenter()) {
            notices->Clear();
            if (!open()) return;
            clearSubject.OnNext("Notification.Presenter");
        }
    }
    // A Clear may build entries, which join the list: walk the ones there now.
    const std::vector<User::IClearable*> clearables = clearableList;
    for (User::IClearable* clearable : clearables) {
        // The copied vector holds bare pointers, which may not outlast an unload, so the test
        // precedes each of them.
        if (!open()) return;
        clearable->Clear();
    }
}

// Builds the activity list anew under the filter that is selected now, so the user's choice
// survives the refresh.
void HomeScene::RefreshActivityList() {
    HomeModel* bundle = Model();
    Notification::Presenter* notices = NotificationPresenter();
    if (!bundle || !notices) return;
    notices->InitActivityList(bundle->ActivityModel().CurrentFilterType()).Forget();
}

// Sets one watch per call, so callers must call it once per opening; the talk list and the gift
// box make sure of that with `wasOpen`.
void HomeScene::RefreshActivityListOnClosing(Engine::Rx::Observable<Engine::Rx::Unit> closed) {
    // Ends with the screen's first closing, or with its presenter.
    closed.Take(1).Subscribe([this, alive = alive](Engine::Rx::Unit) {
        if (*alive) RefreshActivityList();
    });
}

void HomeScene::HoldLightScopeUntil(Engine::Rx::Observable<Engine::Rx::Unit> closed) {
    // The first pair of parentheses fetches the factory, the second calls it, so the scope is in
    // force from this line on.
    const Engine::Disposable scope = LightScopeFactory()();
    // With no scope there is nothing to release. Otherwise a normal closing reaches both handlers
    // below, since Take(1) completes after its value, so the scope has to bear a second Dispose.
    if (scope.IsEmpty()) return;
    // Released by the closing or, should the presenter go first, by the stream's end.
    closed.Take(1).Subscribe([scope](Engine::Rx::Unit) { scope.Dispose(); }, [scope] { scope.Dispose(); });
}

// Gives an empty string when there is no user model; the callers here pass that on without
// checking it.
std::string HomeScene::OwnMid() const {
    User::UserModel* user = UserModel();
    return user ? user->AccountEntity.Mid() : std::string();
}

}  // namespace Tamsine::Home
