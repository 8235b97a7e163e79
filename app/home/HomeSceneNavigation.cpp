/*
 * Opens the screens reached from the home scene: item details, presents, the inventory, fan club
 * lists, the favourite grid and profiles. An opener typically sends an event to openerSubject,
 * then hands over to a Core coroutine that gets the scene pointer plus a copy of the shared alive
 * flag. The coroutine can resume after the scene has gone, so it reads the flag after a wait,
 * before touching self. A presenter used again after a wait is also compared with its cache,
 * because the scene may hold a different one by then.
 */
#include "app/achievement/AchievementPresenter.h"
#include "app/fan/Presenter.h"
#include "app/notification/ActivityModel.h"
#include "app/notification/Presenter.h"
#include "app/present/Presenter.h"
#include "app/profile/ProfilePostModel.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/user/ClientUserModel.h"
#include "app/ui/post/PostView.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeScene.h"
#include "app/inventory/Presenter.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/user/UserModel.h"
#include "app/post/presenter/FavoritePostThumbPresenter.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/ui/post/IPostThumbView.h"
#include "app/stamp/Model.h"
#include "app/system/IServiceProvider.h"
#include "app/ui/popup/PresentSendDisplayInfo.h"
#include "app/ui/post/PostMixListView.h"
#include "app/ui/post/PostThumbListView.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace Tamsine::Home {
namespace {

constexpr const char* GiphyHistoryToast = "Giphyを最近使ったリストへ登録しました";
constexpr const char* MyFanClubTitle = "Myファンクラブ";
constexpr const char* FavoriteListTitle = "コレクション";
constexpr const char* FanListTitle = "参加中のファンクラブ";
constexpr const char* PresentItemTitle = "プレゼント";

}  // namespace

// The event copies the id first, because the same string is moved into the coroutine right after
// it.
void HomeScene::OpenItemDetail(std::string itemId, bool canGotoShop, ItemSelectAction onSelect,
                               std::string footerButtonLabel, bool interactable) {
    openerSubject.OnNext({"ItemDetail", {itemId}});
    OpenItemDetailCore(this, alive, std::move(itemId), canGotoShop, std::move(onSelect), std::move(footerButtonLabel),
                       interactable)
        .Forget();
}

// Awaits the detail view, then gives it a footer button when the caller passed an action. With an
// empty onSelect the pop-up still opens and is closed at unload, but no footer is set up here. If
// there is no service or no view comes back, the request ends quietly.
Engine::Task<void> HomeScene::OpenItemDetailCore(HomeScene* self, std::shared_ptr<bool> alive, std::string itemId,
                                                 bool canGotoShop, ItemSelectAction onSelect,
                                                 std::string footerButtonLabel, bool interactable) {
    ItemDetail::ItemDetailService* detail = self->Provider() ? self->Provider()->ItemDetail() : nullptr;
    if (!detail) co_return;
    UI::ItemDetailView* opened = nullptr;
    {
        Engine::Task<UI::ItemDetailView*> opening = detail->OpenAsync(itemId, canGotoShop, true);
        opened = co_await opening;
    }
    // Kept as a reference object instead of a raw pointer, because the unload handler may run long
    // after the pop-up was destroyed and has to ask whether the view still exists.
    const Engine::ObjectRef<UI::ItemDetailView> view(opened);
    if (!*alive || !view) co_return;
    self->KeepUntilUnload(view);
    if (!onSelect) co_return;
    view->SetupFooter(footerButtonLabel, 0, "", interactable);
    // The subscription ends with the view. The flag is still tested in the handler, as the pop-up
    // could be pressed when the scene behind the action has gone.
    Engine::TakeUntilDestroy(view->FooterButtonObservable(), *view)
        .Subscribe([alive, onSelect, itemId](Engine::Rx::Unit) {
            if (*alive) onSelect(itemId);
        });
}

void HomeScene::KeepUntilUnload(Engine::ObjectRef<UI::ItemDetailView> view) {
    // A pop-up still open at unload closes with the scene.
    Disposable().Add(Engine::Disposable::Create([view] {
        if (UI::ItemDetailView* open = view.Get()) open->Close(true);
    }));
}

// The display info is copied into the coroutine's own parameter, so the caller's reference need
// not outlive this call.
void HomeScene::OpenPresentItemDetail(const Present::PresentSendDisplayInfo& displayInfo) {
    openerSubject.OnNext({"PresentItemDetail", {displayInfo.ItemId}});
    OpenPresentItemDetailCore(this, alive, displayInfo).Forget();
}

Engine::Task<void> HomeScene::OpenPresentItemDetailCore(HomeScene* self, std::shared_ptr<bool> alive,
                                                        Present::PresentSendDisplayInfo displayInfo) {
    ItemDetail::ItemDetailService* detail = self->Provider() ? self->Provider()->ItemDetail() : nullptr;
    if (!detail) co_return;
    UI::ItemDetailView* opened = nullptr;
    {
        Engine::Task<UI::ItemDetailView*> opening = detail->OpenAsync(displayInfo.ItemId, true, true);
        opened = co_await opening;
    }
    const Engine::ObjectRef<UI::ItemDetailView> view(opened);
    if (!*alive || !view) co_return;
    // The title is changed in either case. When CanPresent is false, that is the only change, and
    // the view stays a plain item detail.
    view->SetupTitle(PresentItemTitle);
    // Present mode's confirm button feeds the confirm stream the present screen listens to.
    if (displayInfo.CanPresent) detail->SetupPresent(displayInfo);
}

// Without a profile the request is dropped before an event is sent. When presents are not allowed,
// an info dialog takes the place of the present screen.
void HomeScene::OpenPresent(std::shared_ptr<const ClientUser::IReadOnlyProfileBasicModel> profile, bool allowed,
                            bool isDirectBuy) {
    if (!profile) return;
    openerSubject.OnNext({"Present", {profile->Mid()}});
    Present::Presenter* present = PresentPresenter();
    if (!present) return;
    if (!allowed) {
        present->OpenInfoDialog(std::move(profile));
        return;
    }
    OpenPresentCore(this, alive, std::move(profile), isDirectBuy).Forget();
}

// Opens the present screen and then links item picks to its confirm step: an item id arriving on
// the detail service's ConfirmObservable leads to OpenConfirm with the receiver's mid.
// SetupPresent in OpenPresentItemDetailCore prepares the other end of that stream.
Engine::Task<void> HomeScene::OpenPresentCore(HomeScene* self, std::shared_ptr<bool> alive,
                                              std::shared_ptr<const ClientUser::IReadOnlyProfileBasicModel> profile,
                                              bool isDirectBuy) {
    Present::Presenter* present = self->PresentPresenter();
    if (!present) co_return;
    // Taken as a plain string before the wait, because the confirm handler needs it for as long as
    // the present screen stays open.
    const std::string mid = profile->Mid();
    {
        Engine::Task<void> opening = present->Open(mid, profile->Name().Value(), isDirectBuy);
        co_await opening;
    }
    // The order of the tests matters: alive guards self, and Cached guards the read of the cache
    // value. The pointer comparison catches a presenter that was replaced during the wait, and
    // IsOpen catches a screen that has closed again.
    if (!*alive || !self->Cached(self->presentPresenterCache) || self->presentPresenterCache.value != present ||
        !present->IsOpen())
        co_return;
    ItemDetail::ItemDetailService* detail = self->Provider() ? self->Provider()->ItemDetail() : nullptr;
    if (!detail) co_return;
    // Only while this present screen stays open, and only the latest opening's watch: a repeated
    // request must not confirm one pick twice.
    const std::uint64_t opening = ++self->presentOpenings;
    self->Disposable().Add(detail->ConfirmObservable()
                               .TakeUntil(present->ClosedObservable())
                               .TakeWhile([self, alive, opening](const std::string&) {
                                   // Worked case: the first opening takes number 1 and a second
                                   // one takes 2. When an item is confirmed, watch 1 finds that 1
                                   // is not 2 and ends, so watch 2 alone passes the id on and
                                   // OpenConfirm runs once.
                                   return *alive && self->presentOpenings == opening;
                               })
                               .Subscribe([self, alive, present, mid](const std::string& itemId) {
                                   if (!*alive) return;
                                   Present::Presenter* current = self->PresentPresenter();
                                   if (current == present && current->IsOpen()) current->OpenConfirm(mid, itemId);
                               }));
}

// The toast tells the user that the sticker was recorded, so it comes after the save. Without a
// model neither happens.
void HomeScene::OnSelectGiphy(std::string url) {
    HomeModel* bundle = Model();
    if (!bundle) return;
    bundle->StampModel().SaveStickerHistory(url);
    if (LayerHandler* layer = Layer()) layer->AddTopToast(GiphyHistoryToast, 1.5f).Forget();
}

// Opens a list from which the user picks an item. A tap on a row opens the item's detail, and the
// button there runs footer. The two lists differ in that button: the wish list uses buttonLabel
// and keeps it enabled, while the inventory first checks whether the item is being worn.
void HomeScene::OpenInventorySelectMode(bool isWishList, ItemSelectAction onSelect, std::vector<std::string> excludeIds,
                                        std::string buttonLabel, std::string title, std::string subTitle,
                                        bool isShowAvatarInUseLabel, std::string avatarInUseButtonText) {
    Inventory::Presenter* inventory = InventoryPresenter();
    if (!inventory) return;
    openerSubject.OnNext({"Inventory", {isWishList ? "wish" : "inventory", title}});
    // The footer button runs the caller's action, then closes the list.
    ItemSelectAction footer = [this, alive = alive, onSelect](const std::string& itemId) {
        if (!*alive) return;
        if (onSelect) onSelect(itemId);
        // Tested a second time because onSelect is the caller's code and may have ended the scene.
        // The presenter is fetched anew for the same reason.
        if (*alive)
            if (Inventory::Presenter* current = InventoryPresenter()) current->Clear();
    };
    if (isWishList) {
        auto openDetail = [this, alive = alive, footer, buttonLabel](const std::string& itemId) {
            if (*alive) OpenItemDetail(itemId, true, footer, buttonLabel, true);
        };
        inventory->OpenWishListAsync(OwnMid(), openDetail, true, std::move(excludeIds), {}).Forget();
        return;
    }
    auto openDetail = [this, alive = alive, footer, buttonLabel, isShowAvatarInUseLabel,
                       avatarInUseButtonText](const std::string& itemId) {
        if (!*alive) return;
        HomeModel* bundle = Model();
        // Worked out at the tap, not when the list opens. For example, a worn item with
        // isShowAvatarInUseLabel set gets avatarInUseButtonText on a disabled button; with the
        // flag off the same item gets buttonLabel on an enabled one. Without a model the item
        // counts as not worn.
        const bool worn = isShowAvatarInUseLabel && bundle && bundle->InventoryModel().IsAvatarInUse(itemId);
        OpenItemDetail(itemId, true, footer, worn ? avatarInUseButtonText : buttonLabel, !worn);
    };
    inventory->OpenInventory(openDetail, true, true, std::move(title), std::move(subTitle), {}, isShowAvatarInUseLabel);
}

// An event other than OpenMyFanMember leads to the Request tab. The coroutine repeats this test to
// choose the tab, so the two must stay in step or the event would name the wrong one.
void HomeScene::OpenMyFanClub(UiEvent uiEvent) {
    openerSubject.OnNext({"MyFanClub", {uiEvent == UiEvent::OpenMyFanMember ? "Fan" : "Request"}});
    OpenMyFanClubCore(this, alive, uiEvent).Forget();
}

Engine::Task<void> HomeScene::OpenMyFanClubCore(HomeScene* self, std::shared_ptr<bool> alive, UiEvent uiEvent) {
    Fan::Presenter* fans = self->FanPresenter();
    if (!fans) co_return;
    const Fan::Presenter::TabStatus tab =
        uiEvent == UiEvent::OpenMyFanMember ? Fan::Presenter::TabStatus::Fan : Fan::Presenter::TabStatus::Request;
    {
        Engine::Task<UI::UserListView*> opening = fans->OpenMyFanClub(
            MyFanClubTitle, tab, self->LightScopeFactory(),
            [self, alive](const std::string& mid) {
                // Rows can be tapped long after this coroutine has ended, so the lambda holds its
                // own copy of the flag.
                if (*alive) self->OpenProfileAsync(mid).Forget();
            },
            {});
        co_await opening;
    }
    // A presenter replaced during the wait must not be watched. The screen test that follows is
    // needed as well, since the same presenter may have moved on to another fan screen in the
    // meantime.
    if (!*alive || !self->Cached(self->fanPresenterCache) || self->fanPresenterCache.value != fans) co_return;
    // Every opening renews the screen: the watch of the one before went with it.
    if (fans->OpenScreen() == Fan::Presenter::Screen::MyFanClub)
        self->RefreshActivityListOnClosing(fans->ClosedObservable());
}

void HomeScene::OpenFanList() {
    Fan::Presenter* fans = FanPresenter();
    if (!fans) return;
    openerSubject.OnNext({"FanList", {}});
    fans->OpenFanList(FanListTitle, LightScopeFactory(),
                      [this, alive = alive](const std::string& mid) {
                          if (*alive) OpenProfileAsync(mid).Forget();
                      },
                      {});
}

// An ordinary function, not a coroutine: the event goes out during the call and alive is copied
// here, whether the caller awaits the returned task or forgets it.
Engine::Task<void> HomeScene::OpenFavoriteListAsync() {
    openerSubject.OnNext({"FavoriteList", {}});
    return OpenFavoriteListCore(this, alive);
}

// Works in a fixed order: change the view, open the grid, then fill in its header. The run stops
// as soon as the presenter is no longer the cached one.
Engine::Task<void> HomeScene::OpenFavoriteListCore(HomeScene* self, std::shared_ptr<bool> alive) {
    Post::FavoritePostThumbPresenter* favorites = self->FavoritePostPresenter();
    if (!favorites) co_return;
    {
        Engine::Task<void> changing = favorites->ChangeView();
        co_await changing;
    }
    // Capturing alive by reference is fine here because the lambda stays inside this coroutine,
    // whose frame holds the parameter. Callbacks handed to others capture the shared pointer by
    // value.
    auto stands = [self, &alive, favorites] {
        return *alive && self->Cached(self->favoritePostPresenterCache) &&
               self->favoritePostPresenterCache.value == favorites;
    };
    if (!stands()) co_return;
    {
        // The grid stays in front of the viewer it opens.
        Engine::Task<void> opening = favorites->OpenListAsync(false, false, [favorites](UI::PostView*) {
            if (UI::IPostThumbView* grid = favorites->ThumbListView()) grid->MoveFront();
        });
        co_await opening;
    }
    if (!stands()) co_return;
    favorites->SetupHeader(false, FavoriteListTitle, "", std::nullopt, {});
}

}  // namespace Tamsine::Home

namespace Tamsine::Home {

void HomeScene::OpenProfile(std::string mid, ProfileSelectAction onSelect) {
    OpenProfileAsync(std::move(mid), std::move(onSelect)).Forget();
}

Engine::Task<void> HomeScene::OpenProfileAsync(std::string mid, ProfileSelectAction onSelect) {
    openerSubject.OnNext({"Profile", {mid}});
    return OpenProfileCore(this, alive, std::move(mid), std::move(onSelect));
}

// Opens the profile view first and its post grid second, then binds the header to the viewer. A
// presenter that was replaced during a wait is left alone. One that is still current but has lost
// its profile view is cleared, so that no grid is left without its profile.
Engine::Task<void> HomeScene::OpenProfileCore(HomeScene* self, std::shared_ptr<bool> alive, std::string mid,
                                              ProfileSelectAction onSelect) {
    Profile::ProfilePostThumbPresenter* profile = self->ProfilePresenter();
    if (!profile) co_return;
    auto stands = [self, &alive, profile] {
        return *alive && self->Cached(self->profilePresenterCache) && self->profilePresenterCache.value == profile;
    };
    // A profile in front is replaced; one kept behind the swipe viewer stays below the new one.
    if (profile->HasProfileView() && !profile->IsProfileViewHidden()) profile->Clear();
    // Read after the possible Clear and before the new profile opens. True means an earlier view
    // was kept, whose achievement subscription may still be running, so the negated value is
    // passed on at the end to avoid following the stream twice.
    const bool hadProfileView = profile->HasProfileView();
    {
        Engine::Task<void> opening = profile->OpenProfile(std::move(mid), std::move(onSelect));
        co_await opening;
    }
    if (!stands()) co_return;
    if (!profile->HasProfileView()) {
        profile->Clear();
        co_return;
    }
    // Held back until the profile view exists, so a failed opening leaves the news pop-up as it
    // was.
    if (Notification::Presenter* notices = self->NotificationPresenter()) notices->CloseNewsPopUp();
    if (profile->ProfileModel().IsSelf()) self->openSelfProfileSubject.OnNext(Engine::Rx::Unit{});
    // Subscribers to openSelfProfileSubject can run inside OnNext and change the scene, hence
    // another check although nothing was awaited.
    if (!stands()) co_return;
    {
        // The grid comes back in front each time its viewer opens.
        Engine::Task<void> opening = profile->OpenListAsync(false, false, [profile](UI::PostView*) {
            if (UI::IPostThumbView* grid = profile->ThumbListView()) grid->MoveFront();
        });
        co_await opening;
    }
    if (!stands()) co_return;
    if (!profile->HasProfileView()) {
        profile->Clear();
        co_return;
    }
    UI::PostView* viewer = profile->PostView();
    if (!viewer) co_return;
    self->BindProfileHeader(*profile, *viewer, !hadProfileView);
}

// Makes the grid's header follow the profile's name and holds the light scope, both until ended
// fires. The viewer and the presenter are passed by reference, so this has to be called while both
// still exist.
void HomeScene::BindProfileHeader(Profile::ProfilePostThumbPresenter& profile, UI::PostView& viewer,
                                  bool followAchievements) {
    // The viewer outlives a closed profile view here, so the profile's close ends the binding too.
    const Engine::Rx::Observable<Engine::Rx::Unit> ended =
        viewer.OnDestroyAsObservable().Merge(profile.ClosedObservable()).Take(1);
    // The first call returns the factory and the second one opens the scope.
    const Engine::Disposable scope = LightScopeFactory()();
    // Take(1) sends its value and then completes, so Dispose can be called twice. The completion
    // handler is there for streams that finish without a value, which would otherwise leave the
    // scope open.
    ended.Subscribe([scope](Engine::Rx::Unit) { scope.Dispose(); }, [scope] { scope.Dispose(); });
    // With no current profile model the header is not set up, while the light scope and the
    // achievement subscription still apply.
    if (const ClientUser::IReadOnlyProfileBasicModel* shown = profile.ProfileModel().CurrentProfileModel()) {
        Engine::Rx::Observable<std::string>(shown->Name())
            .TakeUntil(ended)
            .Subscribe([alive = alive, grid = &profile](const std::string& name) {
                if (*alive) grid->SetupHeader(true, name, "", std::nullopt, {});
            });
    }
    if (!followAchievements) return;
    profile.OpenAchievementObs().TakeUntil(ended).Subscribe([this, alive = alive](const std::string& mid) {
        if (!*alive || mid.empty()) return;
        if (Achievement::AchievementPresenter* achievement = AchievementAchievementPresenter())
            achievement->OpenHistory(mid).Forget();
    });
}

}  // namespace Tamsine::Home
