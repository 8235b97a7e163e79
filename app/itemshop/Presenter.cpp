/*
 * Opens the item shop's screens, wires them to the model and takes them down again: the shop list,
 * the archive of ended shops, the first-visit hint, the item confirmation and the shop detail. The
 * opening methods start coroutines that get the alive flag and the presenter as arguments, wait
 * for the screen, and then test the flag and the screen again before going on. Screens are kept as
 * object references, and their subscriptions gather in one disposable that each list opening
 * clears. SyncOpenState makes openState follow whether the list or the detail is showing. Taps on
 * the detail either start a further flow or leave through subjects for others to act on.
 */
#include "app/itemshop/Presenter.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/UserEvent.h"
#include "app/avatar/ThumbTextureFactory.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/avatar/ThumbnailRigParameters.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/itemshop/DetailData.h"
#include "app/itemshop/ItemClosedShopModel.h"
#include "app/itemshop/ListData.h"
#include "app/itemshop/Model.h"
#include "app/itemshop/ShopItemListData.h"
#include "app/itemshop/ShopUserItemData.h"
#include "app/itemshop/ShopUserItemGroupData.h"
#include "app/post/PostAtelier.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/UiEvent.h"
#include "app/postsharing/Presenter.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/tracking/UserEventTracker.h"
#include "app/tutorial/ShopTutorialModel.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/ui/shop/ClosedShopView.h"
#include "app/ui/shop/GachaDetailView.h"
#include "app/ui/shop/ShopListView.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/user/UserTicketModel.h"
#include "app/user/UserWalletModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/IToggleModel.h"
#include "app/utility/device/Vibration.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Debug.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/Component.h"

namespace Tamsine::ItemShop {

namespace {

using UI::Tutorial::TutorialOverlayPopup;

// A screen's closing start, for as long as the screen lives.
template <class T>
Engine::Rx::Observable<bool> ClosingStart(T& screen) {
    // Only the change to true passes, and Take(1) ends the stream there, so a closing handler runs
    // at most once per screen.
    return Engine::TakeUntilDestroy(screen.ClosingObservable().Where([](bool starting) { return starting; }), screen)
        .Take(1);
}

// The reference gives null once the screen is destroyed, so a late callback has nothing to close,
// and a closed screen is not closed again.
template <class T>
void CloseIfOpen(const Engine::ObjectRef<T>& ref, bool force) {
    if (T* screen = ref.Get(); screen && !screen->Closed()) screen->Close(force);
}

}  // namespace

Presenter::Presenter(Engine::Guid id, LayerHandler* layer, ISceneHandler* scene,
                     const User::IReadOnlyUserWalletModel* wallet, const User::IReadOnlyUserTicketModel* ticket,
                     Model& model, UserWishModel* wish, ThumbTextureFactory* thumbFactory,
                     const Master::WebUrlRepository* webUrl, SaveData::TrackEventCountAccessor* trackEventCount,
                     ItemDetail::ItemDetailService* itemDetail, SaveData::ICoordDraftAccessor* draftStore,
                     const Master::ITagCampaignMaster* tagCampaign, Coord::CoordAvatarSelectPresenter* avatarSelect,
                     PostSharing::Presenter* postSharing)
    : id(id),
      layer(layer),
      scene(scene),
      wallet(wallet),
      ticket(ticket),
      model(model),
      wish(wish),
      thumbFactory(thumbFactory),
      webUrl(webUrl),
      trackEventCount(trackEventCount),
      itemDetail(itemDetail),
      draftStore(draftStore),
      tagCampaign(tagCampaign),
      avatarSelect(avatarSelect),
      postSharing(postSharing) {
    // Without a layer the list, the archive, the hint and the detail are not opened at all, so
    // their templates are not needed.
    if (layer) {
        UI::ShopListView::RegisterTemplate();
        UI::ClosedShopView::RegisterTemplate();
        TutorialOverlayPopup::RegisterTemplate();
        UI::GachaDetailView::RegisterTemplate();
    }
}

// Dispose runs while the flag is still true and the members exist. Once the flag falls, a
// coroutine or handler that comes later stops before it touches the presenter.
Presenter::~Presenter() {
    Dispose();
    *alive = false;
}

bool Presenter::IsOpenedList() const {
    const UI::ShopListView* shown = listView.Get();
    return shown && !shown->Closed();
}

bool Presenter::IsOpenedDetail() const {
    const UI::GachaDetailView* shown = gachaDetailView.Get();
    return shown && !shown->Closed();
}

// Refers to the member, which is cleared when the detail closes; a caller that needs the id for
// longer has to copy it.
const std::string& Presenter::OpenedDetailShopId() const { return detailShopId; }
UI::ShopListView* Presenter::ListView() const { return listView.Get(); }
UI::ClosedShopView* Presenter::ClosedShopListView() const { return closedShopView.Get(); }
UI::GachaDetailView* Presenter::DetailView() const { return gachaDetailView.Get(); }

// Compares first, so Open and Close go out only on a real change: a detail closing over an open
// list changes nothing. Handlers of openState may end the presenter, which is why callers that go
// on afterwards test the alive flag again.
void Presenter::SyncOpenState() {
    if (disposed) return;
    const bool shown = IsOpenedList() || IsOpenedDetail();
    if (shown && !openState.IsOpen())
        openState.Open();
    else if (!shown && openState.IsOpen())
        openState.Close();
}

// ---- the shop list

Engine::Task<UI::ShopListView*> Presenter::OpenListAsync() { return OpenListCore(alive, this); }

// Refused while an earlier call is still adding its screen, so two list screens cannot be built
// side by side.
Engine::Task<UI::ShopListView*> Presenter::OpenListCore(std::shared_ptr<bool> live, Presenter* self) {
    if (self->disposed || !self->layer || self->listOpening) co_return nullptr;
    // A clean slate: the last opening's subscriptions go and its screens close at once.
    self->disposable->Clear();
    // Clearing closes screens and may run outside handlers that destroy the presenter, so the flag
    // is tested before the next member is touched.
    if (!*live) co_return nullptr;
    // The closing handlers that would reset these may have gone with the clear, so they are
    // emptied by hand.
    self->listView = {};
    self->closedShopView = {};
    self->closedShopSource = nullptr;
    self->gachaDetailView = {};
    self->detailShopId.clear();
    self->DisposeAtelier();
    // The catch below keeps a failed opening from leaving this mark set, which would refuse the
    // openings after it.
    self->listOpening = true;
    UI::ShopListView* list = nullptr;
    try {
        Engine::Task<UI::ShopListView*> adding = self->layer->AddFirstAsync<UI::ShopListView>(
            LayerType::Back, SubLayerType::ShopThumbListView, self->disposable);
        list = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The shop list did not open: ") + error.what());
    }
    if (!*live) co_return nullptr;
    self->listOpening = false;
    if (!list || list->Closed() || self->disposed) {
        // The earlier screens are gone by now, so even a failed opening has to bring openState up
        // to date.
        self->SyncOpenState();
        co_return nullptr;
    }

    self->TrackOnce(static_cast<int>(UserEvent::ShopList1st), static_cast<int>(UserEvent::ShopList));
    const Engine::ObjectRef<UI::ShopListView> ref(list);
    self->listView = ref;
    Engine::CompositeDisposable& keep = *self->disposable;
    // A list that closes after a newer one took its place must not wipe the newer reference, hence
    // the comparison with ref.
    keep.Add(ClosingStart(*list).Subscribe([self, live, ref](bool) {
        if (!*live || self->listView != ref) return;
        self->listView = {};
        self->SyncOpenState();
    }));

    // The first value is the spin count, so the hint appears at each list opening until the user
    // has drawn once. It is not awaited, so the list is set up meanwhile. listView has to be set
    // before this point, because the hint closes itself when it finds no open list.
    if (Tutorial::ShopTutorialModel* tutorial = self->model.TutorialModel()) {
        if (tutorial->GetShopListViewTutorialInfo().first == 0) self->ShowFirstTutorialPop().Forget();
    }

    Model* shops = &self->model;
    list->Setup(
        [live, shops](int index) -> std::shared_ptr<ListData> {
            if (!*live || index < 0) return nullptr;
            // Rows are fetched from the model's current list by index. After the list shrinks to 5
            // entries, index 4 gives the last one and index 5 gives null instead of reading past
            // the end.
            const Model::Shops current = shops->ShopList().Value();
            if (static_cast<std::size_t>(index) >= current.size()) return nullptr;
            return current[static_cast<std::size_t>(index)];
        },
        static_cast<std::int32_t>(self->model.ShopList().Value().size()));
    keep.Add(Engine::TakeUntilDestroy(list->SelectObservable(), *list).Subscribe([self, live](const std::string& shopId) {
        if (*live) self->OpenDetailAsync(shopId).Forget();
    }));
    keep.Add(Engine::TakeUntilDestroy(list->ClosedShopButtonObservable(), *list).Subscribe([self, live](Engine::Rx::Unit) {
        if (*live) self->OpenClosedShopListAsync().Forget();
    }));
    // Each published list updates the archive button and the row count together. The model sets
    // its ended-shops mark before it publishes, so the button gets the value that belongs to this
    // list.
    keep.Add(Engine::TakeUntilDestroy(Engine::Rx::Observable<Model::Shops>(self->model.ShopList()), *list)
                 .Subscribe([self, live, ref](const Model::Shops& current) {
                     UI::ShopListView* shown = ref.Get();
                     if (!*live || !shown || shown->Closed()) return;
                     shown->EnableClosedShopButton(self->model.ExsistClosedShop());
                     shown->UpdateCount(static_cast<std::int32_t>(current.size()));
                 }));
    self->SetupCurrency(list->CurrencyItem(), keep);
    self->SyncOpenState();
    // Announcing the open state may have closed the list or ended the presenter. The result is
    // therefore read through ref, which is null if the screen was destroyed.
    if (!*live) co_return nullptr;
    co_return ref.Get();
}

// The amounts need both the wallet and the ticket model. If either is null the header still gets
// its options and its ticket button, just no amounts. Everything registered here ends with
// lifetime.
void Presenter::SetupCurrency(UI::CurrencyItem* currency, Engine::CompositeDisposable& lifetime) {
    if (!currency) return;
    if (wallet && ticket) {
        // A count made for this screen: it leaves the ticket model's streams with the screen.
        const Engine::Rx::ReadOnlyReactiveProperty<int> count = ticket->GetTicketCountProperty();
        lifetime.Add(Engine::Disposable::Create([count] { count.Dispose(); }));
        currency->Setup(wallet->TotalPrimaryCoin(), count);
    }
    currency->SetOption(UI::CurrencyItem::Option::PrimaryCoin | UI::CurrencyItem::Option::Ticket |
                        UI::CurrencyItem::Option::OpenTicketDetailButton);
    const auto live = alive;
    lifetime.Add(Engine::TakeUntilDestroy(currency->TicketDetailButtonObservable(), *currency)
                     .Subscribe([this, live](Engine::Rx::Unit) {
                         if (*live && !disposed) openTicketDetailSubject.OnNext(Engine::Rx::Unit{});
                     }));
}

// Both arguments carry UserEvent values. The first call for an event finds a stored count of 0,
// sends the first-time event, raises the count and then sends the regular one; a second call sends
// only the regular one. Without the count store the first-time event is never sent.
void Presenter::TrackOnce(int onceEvent, int everyEvent) {
    const auto once = static_cast<UserEvent>(onceEvent);
    if (trackEventCount && trackEventCount->GetCount(once) < 1) {
        UserEventTracker::TrackEvent(once, "");
        trackEventCount->IncrementCount(once);
    }
    UserEventTracker::TrackEvent(static_cast<UserEvent>(everyEvent), "");
}

// The number of groups, one per slot, tells the kind of draw: 10 and 1 each have their own pair of
// events, and another size, such as 5, is not tracked. A draw that did not happen has no groups
// and returns at once.
void Presenter::TrackShopEvent(const std::optional<std::vector<UserItemDataGroup>>& resultItems) {
    if (!resultItems) return;
    if (resultItems->size() == 10)
        TrackOnce(static_cast<int>(UserEvent::ShopGacha101st), static_cast<int>(UserEvent::ShopGacha10));
    else if (resultItems->size() == 1)
        TrackOnce(static_cast<int>(UserEvent::ShopGacha011st), static_cast<int>(UserEvent::ShopGacha01));
}

// ---- the archive of ended shops

Engine::Task<void> Presenter::OpenClosedShopListAsync() { return OpenClosedShopListCore(alive, this); }

// Opens the archive over the list, hooks its life to the list and to one cancellation source for
// its loads, and then loads the first page. The subscriptions are made before that load, so its
// result reaches the screen.
Engine::Task<void> Presenter::OpenClosedShopListCore(std::shared_ptr<bool> live, Presenter* self) {
    if (self->disposed || !self->layer) co_return;
    UI::ClosedShopView* archive = nullptr;
    try {
        Engine::Task<UI::ClosedShopView*> adding = self->layer->AddFirstAsync<UI::ClosedShopView>(
            LayerType::Back, SubLayerType::ClosedShopThumbListView, self->disposable);
        archive = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The closed shops did not open: ") + error.what());
    }
    if (!*live || !archive || archive->Closed() || self->disposed) co_return;
    const Engine::ObjectRef<UI::ClosedShopView> ref(archive);
    // It lives no longer than the list under it.
    UI::ShopListView* list = self->listView.Get();
    // The list may have been closed while the archive was being added. The archive is then closed
    // at once, before anything is wired to it.
    if (!list || list->Closed()) {
        archive->Close(false);
        co_return;
    }
    self->closedShopView = ref;
    Engine::CompositeDisposable& keep = *self->disposable;
    keep.Add(ClosingStart(*list).Subscribe([ref](bool) { CloseIfOpen(ref, false); }));
    // The archive's loads stop when the archive goes, and with the presenter.
    auto loads = std::make_shared<Engine::CancellationTokenSource>();
    keep.Add(Engine::Disposable::Create([loads] { loads->Cancel(); }));
    keep.Add(archive->OnDestroyAsObservable().Subscribe([loads](Engine::Rx::Unit) { loads->Cancel(); }));
    // Loads stop when closing starts and not only at destruction, so a page that arrives while the
    // screen is going away is ignored. The cancel needs no presenter and so comes before the alive
    // test; the comparison with ref protects the references of a newer archive.
    keep.Add(ClosingStart(*archive).Subscribe([self, live, ref, loads](bool) {
        loads->Cancel();
        if (!*live || self->closedShopView != ref) return;
        self->closedShopView = {};
        self->closedShopSource = nullptr;
    }));
    const Engine::CancellationToken token = loads->Token();

    ItemClosedShopModel* closed = &self->model.ClosedShopModel();
    // The screen and ClosedShopRowAt share this source. It gives null for an index out of range
    // and for any row once the archive's loads are cancelled. With 20 entries, asking for index 19
    // (19 + 1 == 20) also requests the next page, while index 18 does not.
    self->closedShopSource = [live, closed, token](int index) -> std::shared_ptr<ListData> {
        if (!*live || index < 0 || token.IsCancellationRequested()) return nullptr;
        const ItemClosedShopModel::Shops current = closed->ShopList().Value();
        if (static_cast<std::size_t>(index) >= current.size()) return nullptr;
        // The last row asks for the next page; the model starts one only when there is one and
        // none is loading.
        if (static_cast<std::size_t>(index) + 1 == current.size()) closed->MoreLoadListAsync().Forget();
        // Taken from the local copy, so a page load that changes the model's list meanwhile does
        // not affect this row.
        return current[static_cast<std::size_t>(index)];
    };
    archive->Setup(self->closedShopSource, static_cast<int>(closed->ShopList().Value().size()));
    keep.Add(Engine::TakeUntilDestroy(archive->SelectObservable(), *archive)
                 .Subscribe([self, live](const std::string& shopId) {
                     if (*live) self->OpenDetailAsync(shopId).Forget();
                 }));
    // The order chosen at opening went out before this subscription: the first page is loaded
    // below, once.
    keep.Add(Engine::TakeUntilDestroy(archive->SortTypeObs(), *archive)
                 .Subscribe([live, closed, ref, token](UI::ClosedShopView::SortType sort) {
                     if (!*live || token.IsCancellationRequested()) return;
                     if (UI::ClosedShopView* shown = ref.Get()) shown->SetFirstPageLoading(true);
                     // This lambda captures nothing and gets everything as arguments. Arguments
                     // are copied into the coroutine's frame, while captures would stay in the
                     // temporary lambda object, which is gone before a suspended load resumes.
                     [](std::shared_ptr<bool> live, ItemClosedShopModel* closed, UI::ClosedShopView::SortType sort,
                        Engine::CancellationToken token, Engine::ObjectRef<UI::ClosedShopView> ref) -> Engine::Task<void> {
                         Engine::Task<void> loading = closed->LoadListAsync(sort, token);
                         co_await loading;
                         // After a cancel the archive is closing or gone, so the loading mark is
                         // left alone.
                         if (!*live || token.IsCancellationRequested()) co_return;
                         if (UI::ClosedShopView* shown = ref.Get()) shown->SetFirstPageLoading(false);
                     }(live, closed, sort, token, ref)
                         .Forget();
                 }));
    keep.Add(Engine::TakeUntilDestroy(Engine::Rx::Observable<ItemClosedShopModel::Shops>(closed->ShopList()), *archive)
                 .Subscribe([ref](const ItemClosedShopModel::Shops& current) {
                     if (UI::ClosedShopView* shown = ref.Get(); shown && !shown->Closed())
                         shown->UpdateCount(static_cast<int>(current.size()));
                 }));
    archive->SetFirstPageLoading(true);
    {
        // The closed shops start in descending order. The task is awaited here, so the loading
        // mark set above is taken back only when the first page has been dealt with.
        Engine::Task<void> loading = closed->LoadListAsync(pb::GetClosedShopListRequest::DESC, token);
        co_await loading;
    }
    if (!*live || token.IsCancellationRequested()) co_return;
    if (UI::ClosedShopView* shown = ref.Get()) shown->SetFirstPageLoading(false);
}

// Uses the same source as the screen, so asking for the last row here starts the next page load as
// well. Without an archive on screen the answer is null.
std::shared_ptr<ListData> Presenter::ClosedShopRowAt(int index) const {
    return closedShopView.Get() && closedShopSource ? closedShopSource(index) : nullptr;
}

// ---- the first-visit hint

Engine::Task<void> Presenter::ShowFirstTutorialPop() { return ShowFirstTutorialPopCore(alive, this); }

// Adds the overlay, then checks that there is still a list beneath it before showing the text. The
// overlay closes by itself after FirstTutorialSeconds, or earlier with the list.
Engine::Task<void> Presenter::ShowFirstTutorialPopCore(std::shared_ptr<bool> live, Presenter* self) {
    if (self->disposed || !self->layer) co_return;
    TutorialOverlayPopup* overlay = nullptr;
    try {
        Engine::Task<TutorialOverlayPopup*> adding = self->layer->AddOverlappingAsync<TutorialOverlayPopup>(
            LayerType::Middle, SubLayerType::TutorialOverlayPopup, Engine::Color{}, self->disposable);
        overlay = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The shop hint did not open: ") + error.what());
    }
    if (!*live || !overlay || overlay->Closed()) co_return;
    UI::ShopListView* list = self->listView.Get();
    // The list may have closed during the wait. A hint left without its list would stay on screen,
    // as the hooks that close it are only made below.
    if (!list || list->Closed() || self->disposed) {
        overlay->Close(false);
        co_return;
    }
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    Engine::CompositeDisposable& keep = *self->disposable;
    // Tied to both screens: the list's closing takes the overlay along, and the subscription ends
    // when the overlay is destroyed first.
    keep.Add(Engine::TakeUntilDestroy(ClosingStart(*list), *overlay).Subscribe([ref](bool) { CloseIfOpen(ref, false); }));
    overlay->SetupToastPop(FirstTutorialText);
    // The timer goes with the overlay and with the presenter's registrations.
    keep.Add(Engine::TakeUntilDestroy(Engine::Rx::Timer(FirstTutorialSeconds), *overlay)
                 .Subscribe([ref](std::int64_t) { CloseIfOpen(ref, false); }));
}

// ---- wishes and the item confirmation

void Presenter::OnWish(const std::string& itemId, bool isOn) {
    // Nothing happens without a wish model or when it gives no toggle for the item.
    if (!wish) return;
    if (const std::shared_ptr<IToggleModel> toggle = wish->GetWishInfoModel(itemId)) toggle->SetIsOn(isOn);
}

bool Presenter::IsWishItem(const std::string& itemId) const {
    if (!wish) return false;
    // The flag is optional because an item may be unknown to the wish list; such an item reads as
    // not wished.
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> flag;
    if (!wish->TryGetWishInfo(itemId, flag) || !flag) return false;
    return flag->Value();
}

// The id is read here, before the coroutine starts, so the coroutine carries only a string and no
// item data. An item without a record or master leaves the id empty, which OpenItemConfirmCore
// refuses.
Engine::Task<void> Presenter::OpenItemConfirmView(std::shared_ptr<ShopUserItemData> itemData,
                                                  std::function<void()> onSelect) {
    std::string itemId;
    if (itemData) {
        const ShopUserItemData::ItemRecord record = itemData->UserItemData().Value();
        if (record && record->Master) itemId = record->Master->ItemId();
    }
    return OpenItemConfirmCore(alive, this, std::move(itemId), std::move(onSelect));
}

Engine::Task<void> Presenter::OpenItemConfirmCore(std::shared_ptr<bool> live, Presenter* self, std::string itemId,
                                                  std::function<void()> onSelect) {
    if (self->disposed || !self->itemDetail || itemId.empty()) co_return;
    UI::ItemDetailView* view = nullptr;
    {
        Engine::Task<UI::ItemDetailView*> opening = self->itemDetail->OpenAsync(itemId, false, true);
        view = co_await opening;
    }
    if (!*live || !view || view->Closed()) co_return;
    // The presenter's registrations have already been disposed, so none of them could take this
    // view down later; it is disposed on the spot.
    if (self->disposed) {
        view->Dispose();
        co_return;
    }
    const Engine::ObjectRef<UI::ItemDetailView> ref(view);
    Engine::CompositeDisposable& keep = *self->disposable;
    // The item detail service opens the view without being given the presenter's disposable, so
    // this entry is what takes the view down together with the other screens.
    keep.Add(Engine::Disposable::Create([ref] {
        if (UI::ItemDetailView* shown = ref.Get(); shown && !shown->Closed()) shown->Dispose();
    }));
    view->SetupFooter(ItemConfirmButtonText, 0, ItemConfirmNote, true);
    // Take(1) lets the choice count once, however often the button is tapped.
    keep.Add(Engine::TakeUntilDestroy(view->FooterButtonObservable(), *view)
                 .Take(1)
                 .Subscribe([live, ref, onSelect = std::move(onSelect)](Engine::Rx::Unit) {
                     if (!*live) return;
                     if (onSelect) onSelect();
                     CloseIfOpen(ref, false);
                 }));
}

// ---- the shop detail

Engine::Task<void> Presenter::OpenDetailAsync(std::string shopId) { return OpenDetailCore(alive, this, std::move(shopId)); }

// Always loads afresh, then opens the screen. Two marks guard the way there: loadingShopIds covers
// the load, and openingShopId covers the time from adding the screen until its rig is made. If
// shop A is tapped and then shop B while A loads, both load, and the first to arrive opens; the
// other finds openingShopId or an open detail and stops.
Engine::Task<void> Presenter::OpenDetailCore(std::shared_ptr<bool> live, Presenter* self, std::string shopId) {
    if (self->disposed || shopId.empty()) co_return;
    // The detail on screen (or on its way) keeps the record it shows: a fresh load would replace
    // it in the cache under the screen, and later draws would change a record nobody sees.
    // A second request while one for the same shop loads would replace the record it brings.
    if ((self->IsOpenedDetail() && self->detailShopId == shopId) || self->openingShopId == shopId ||
        self->loadingShopIds.contains(shopId))
        co_return;
    self->loadingShopIds.insert(shopId);
    std::pair<Model::DetailResult, std::shared_ptr<DetailData>> loaded;
    {
        Engine::Task<std::pair<Model::DetailResult, std::shared_ptr<DetailData>>> loading =
            self->model.LoadGachaDetailAsync(shopId, true);
        loaded = co_await loading;
    }
    if (!*live) co_return;
    // Removed as soon as the load is over, whatever it brought, so that the shop can be requested
    // again.
    self->loadingShopIds.erase(shopId);
    if (self->disposed) co_return;
    // The dialog runs on its own. Whether the flow goes on depends on the detail being there and
    // not on the result code.
    if (loaded.first != pb::GetShopDetailResponse::SUCCESS) self->ShowDetailFailedCore(live, self).Forget();
    if (!loaded.second || !self->layer) co_return;
    // One detail at a time: another shop's load only refreshed the cache.
    if (self->IsOpenedDetail() || !self->openingShopId.empty()) co_return;
    // Set before the wait below, because gachaDetailView is still empty until WireDetailCore fills
    // it and IsOpenedDetail would let a second detail through.
    self->openingShopId = shopId;
    UI::GachaDetailView* view = nullptr;
    try {
        Engine::Task<UI::GachaDetailView*> adding = self->layer->AddFirstAsync<UI::GachaDetailView>(
            LayerType::Middle, SubLayerType::GachaDetailView, self->disposable);
        view = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The shop detail did not open: ") + error.what());
    }
    if (!*live) co_return;
    if (!view || view->Closed() || self->disposed) {
        // A failed opening has to release the mark, or no other detail could open afterwards. On
        // success WireDetailCore releases it.
        self->openingShopId.clear();
        co_return;
    }
    Engine::Task<void> wiring = WireDetailCore(live, self, view, shopId, loaded.second);
    co_await wiring;
}

// Gives each model post of a shop its own texture id: name "Spring", id "s12" and index 0 make
// "Spring_s12_avatar0".
std::string Presenter::ThumbnailId(const std::string& shopName, const std::string& shopId, std::size_t index) {
    return shopName + "_" + shopId + "_avatar" + std::to_string(index);
}

// Marks the items worn in the model post at index and unmarks all others, so the marks of the post
// shown before disappear. If the post wears "a" and "c", item "b" is set to false. An index out of
// range, or a post without item ids, leaves worn null and unmarks everything. detail is const, but
// the items behind its pointers do change.
void Presenter::MarkEquipped(const DetailData& detail, std::int32_t index) {
    const std::vector<std::string>* worn = nullptr;
    if (index >= 0 && static_cast<std::size_t>(index) < detail.modelList.size()) {
        const auto& ids = detail.modelList[static_cast<std::size_t>(index)].itemIds;
        // Points into the detail itself, so it is used only within this call.
        if (ids) worn = &*ids;
    }
    const auto mark = [worn](const std::vector<ShopItemListData>& rows) {
        for (const ShopItemListData& row : rows)
            for (const ShopUserItemGroupData& group : row.itemGroupData) {
                for (const auto& item : group.UserItemData()) {
                    if (!item) continue;
                    const ShopUserItemData::ItemRecord record = item->UserItemData().Value();
                    const bool on = worn && record && record->Master &&
                                    std::find(worn->begin(), worn->end(), record->Master->ItemId()) != worn->end();
                    item->isEquipped.SetValue(on);
                }
            }
    };
    mark(detail.avatarDataList);
    mark(detail.roomDataList);
}

namespace {

std::vector<Post::PostAtelier::AvatarParameter> RigAvatarsOfShop(const Post::PostThumbInfo& picture) {
    std::vector<ThumbnailCreator::CreateParameter> avatars;
    // Null avatars are skipped, so the rig may get fewer avatars than the picture lists.
    for (const auto* avatar : picture.GetAvatarParams())
        if (avatar) avatars.emplace_back(avatar->fashionItems, avatar->clientAvatarPosition);
    return ToRigAvatars(avatars);
}

// Dresses the rig with the picture; a cancelled update ends quietly, a failed one leaves the rig
// as it was.
Engine::Task<void> UpdateRigOfShop(std::shared_ptr<Post::PostAtelier> rig, std::shared_ptr<Post::PostThumbInfo> picture,
                                   Engine::CancellationToken token) {
    // rig and picture are shared pointers taken by value, so both stay alive until the update
    // ends, even if the presenter drops the rig in between.
    try {
        Engine::Task<void> dressing = rig->UpdateItemsAsync(RigAvatarsOfShop(*picture), picture->GetRoomParam(), token);
        Engine::Task<void> decorating = rig->UpdateDecoItemsAsync(picture->decoItems, token);
        co_await dressing;
        co_await decorating;
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("A shop model picture could not be built: ") + error.what());
    }
}

}  // namespace

// The marks are updated even when there is no rig or no picture to show. An index out of range
// clears the marks and leaves the rig as it is. The rig update is not awaited, so the token is
// what stops it when the screen goes.
void Presenter::SelectModelPost(const DetailData& detail, std::int32_t index, Engine::CancellationToken token) {
    MarkEquipped(detail, index);
    if (!postAtelier || index < 0 || static_cast<std::size_t>(index) >= detail.modelList.size()) return;
    const std::shared_ptr<Post::PostThumbInfo> picture = detail.modelList[static_cast<std::size_t>(index)].thumbInfo;
    if (!picture) return;
    UpdateRigOfShop(postAtelier, picture, token).Forget();
}

void Presenter::DisposeAtelier() {
    // The member is emptied before Dispose runs, so a second call, or code reached from Dispose,
    // finds no rig.
    if (const std::shared_ptr<Post::PostAtelier> rig = std::exchange(postAtelier, nullptr)) rig->Dispose();
}

// Makes the picture rig, takes the screen over as the open detail, announces it, hands it its data
// and finally subscribes to its taps. It starts with openingShopId still set by OpenDetailCore,
// and that mark must stay until the rig is there.
Engine::Task<void> Presenter::WireDetailCore(std::shared_ptr<bool> live, Presenter* self, UI::GachaDetailView* view,
                                             std::string shopId, std::shared_ptr<DetailData> detail) {
    const Engine::ObjectRef<UI::GachaDetailView> ref(view);
    Engine::CompositeDisposable& keep = *self->disposable;
    // The screen's own work (the rig and its updates) stops when the screen goes.
    auto screenCts = std::make_shared<Engine::CancellationTokenSource>();
    keep.Add(Engine::Disposable::Create([screenCts] { screenCts->Cancel(); }));
    keep.Add(view->OnDestroyAsObservable().Subscribe([screenCts](Engine::Rx::Unit) { screenCts->Cancel(); }));
    const Engine::CancellationToken screenToken = screenCts->Token();

    self->DisposeAtelier();
    std::shared_ptr<Post::PostAtelier> rig;
    try {
        // A failure here is only logged: rig stays null and the detail opens without it, so later
        // uses of postAtelier have to allow for null.
        Engine::Task<std::unique_ptr<Post::PostAtelier>> creating = Post::PostAtelierCreator::CreateSetAsync(false, screenToken);
        rig = co_await creating;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The shop detail has no picture rig: ") + error.what());
    }
    // Until it is stored in postAtelier the rig belongs to this coroutine alone, so each early way
    // out has to dispose it.
    if (!*live) {
        if (rig) rig->Dispose();
        co_return;
    }
    // Nothing waits between here and the setting of gachaDetailView, so the guard passes from
    // openingShopId to IsOpenedDetail without a gap in which another detail could start.
    self->openingShopId.clear();
    UI::GachaDetailView* shown = ref.Get();
    if (!shown || shown->Closed() || self->disposed || screenToken.IsCancellationRequested()) {
        if (rig) rig->Dispose();
        co_return;
    }
    self->postAtelier = rig;
    self->gachaDetailView = ref;
    self->detailShopId = shopId;
    // A detail that closes after another took its place must not dispose the newer one's rig or
    // clear its shop id, hence the comparison with ref.
    keep.Add(ClosingStart(*shown).Subscribe([self, live, ref](bool) {
        if (!*live || self->gachaDetailView != ref) return;
        self->DisposeAtelier();
        self->gachaDetailView = {};
        self->detailShopId.clear();
        self->SyncOpenState();
    }));
    self->SyncOpenState();
    if (!*live) co_return;
    self->openShopDetailViewSubject.OnNext(shown);
    // The open state and the announcement both run outside handlers, which may close the screen or
    // end the presenter. shown is read again because the old pointer may no longer be valid.
    if (!*live || !(shown = ref.Get()) || shown->Closed() || self->disposed) co_return;

    // Every model post's thumbnail, rendered until the presenter goes.
    if (self->thumbFactory) {
        // A post without a picture is skipped but keeps its index, so the ids go on matching the
        // positions in modelList.
        for (std::size_t i = 0; i < detail->modelList.size(); ++i)
            if (const auto& picture = detail->modelList[i].thumbInfo)
                self->thumbFactory->CreateTexture(ThumbnailId(detail->shopName, detail->shopId, i), picture, true,
                                                  self->cts.Token());
    }
    UI::GachaDetailView::ThumbList thumbs;
    // Null pictures are added too, so that entry i of thumbs stays model post i.
    for (const DetailModelData& post : detail->modelList) thumbs.push_back(post.thumbInfo);
    // Without a wish model a fresh subject that nobody fires stands in, so the screen gets a
    // stream to listen to in either case.
    Engine::Rx::Observable<std::string> wishFailures =
        self->wish ? self->wish->OnWishFailedObs() : Engine::Rx::Observable<std::string>(Engine::Rx::Subject<std::string>());
    shown->Setup(
        detail, std::move(thumbs), self->countUpdateSubject,
        [self, live](const std::string& itemId, bool isOn) {
            if (*live) self->OnWish(itemId, isOn);
        },
        wishFailures);
    // Sent after Setup has handed the subject to the screen, because a subject does not repeat
    // earlier values to a listener that comes later.
    self->countUpdateSubject.OnNext(detail->allOwnedItemCountRp().Value());
    if (!*live || !(shown = ref.Get()) || shown->Closed()) co_return;

    // Ends a subscription with the screen, while keep ends it with the next list opening or with
    // the presenter, whichever comes first.
    const auto bound = [&shown](auto source) { return Engine::TakeUntilDestroy(source, *shown); };
    keep.Add(bound(shown->OnBackObservable()).Subscribe([ref](Engine::Rx::Unit) { CloseIfOpen(ref, false); }));
    keep.Add(bound(shown->SpinObservable()).Subscribe([self, live, shopId](Engine::Rx::Unit) {
        if (*live) self->OpenSpinConfirmAsync(shopId).Forget();
    }));
    keep.Add(bound(shown->RentalObservable()).Subscribe([self, live, shopId](Engine::Rx::Unit) {
        if (*live) self->OpenRentalPostDraftConfirm(shopId);
    }));
    keep.Add(bound(shown->AllRentedObservable()).Subscribe([self, live](Engine::Rx::Unit) {
        if (*live && self->layer) self->layer->AddTopToast(AllRentedText, AllRentedSeconds).Forget();
    }));
    keep.Add(bound(shown->OnSelectItemObservable()).Subscribe([self, live](const std::string& itemId) {
        if (*live && !self->disposed) self->openItemDetailSubject.OnNext(itemId);
    }));
    // The handler holds the detail, so the record outlives a replacement in the cache. The count
    // given to the comment thread is a pointer to a member that shares ownership of the whole
    // detail, and so it stays valid for as long as the thread keeps it.
    keep.Add(bound(shown->PostUiEventObservable()).Subscribe([self, live, detail](Post::UiEvent event) {
        if (!*live || self->disposed) return;
        if (event == Post::UiEvent::Like) {
            Vibration::Do(VibrationType::Tap);
            // Sets the opposite of the current state, so one tap likes the post and the next takes
            // the like back.
            if (detail->likeModel) detail->likeModel->SetIsOn(!detail->likeModel->IsOn().Value());
        } else if (event == Post::UiEvent::Comment) {
            // The thread keeps the detail's own count current.
            self->openCommentSubject.OnNext(
                {detail->postId, std::shared_ptr<Engine::Rx::ReactiveProperty<std::int64_t>>(detail, &detail->commentCount)});
        }
    }));
    // Each change of the shown thumbnail moves the equipped marks and redresses the rig;
    // screenToken stops that work when the screen goes.
    keep.Add(bound(Engine::Rx::Observable<std::int32_t>(shown->ThumbIndex()))
                 .Subscribe([self, live, detail, screenToken](std::int32_t index) {
                     if (*live && !self->disposed) self->SelectModelPost(*detail, index, screenToken);
                 }));
    keep.Add(bound(shown->OpenShopModelThumbObservable()).Subscribe([self, live, detail, ref](Engine::Rx::Unit) {
        UI::GachaDetailView* open = ref.Get();
        if (!*live || self->disposed || !open) return;
        // The index is read at the time of the tap, so the picture opened is the one on screen
        // then. Without a rig the texture passed on is null.
        const std::int32_t index = open->ThumbIndex().Value();
        if (index < 0 || static_cast<std::size_t>(index) >= detail->modelList.size()) return;
        const std::shared_ptr<Post::PostThumbInfo> picture = detail->modelList[static_cast<std::size_t>(index)].thumbInfo;
        self->Entry("OpenShopModelThumb", detail->postId);
        if (self->postSharing)
            self->postSharing->OpenShopModelThumb(detail->postId, picture,
                                                  self->postAtelier ? self->postAtelier->RenderTex() : nullptr);
    }));
    self->SetupCurrency(shown->CurrencyItem(), keep);
    // The screen may also be destroyed by the presenter's own teardown, and that must not start a
    // load, hence the tests on both disposed states.
    keep.Add(shown->OnDestroyAsObservable().Subscribe([self, live](Engine::Rx::Unit) {
        // Leaving a detail opened from the list brings the list up to date.
        if (*live && !self->disposed && !self->disposable->IsDisposed() && self->IsOpenedList())
            self->model.LoadListAsync().Forget();
    }));

    // A reward already waiting is offered right after opening. This comes last, so the detail's
    // handlers are all in place beneath the picker.
    if (detail->spinGaugeBonusData.hasRewardRp().Value()) {
        Engine::Task<UI::ShopBonusItemSelectView*> selecting = self->OpenPurchaseBonusSelectView(detail);
        co_await selecting;
    }
}

// Shows the failure dialog; confirming it reloads the shop list once. The handler captures the
// model and not the presenter, and the alive flag guards that too.
Engine::Task<void> Presenter::ShowDetailFailedCore(std::shared_ptr<bool> live, Presenter* self) {
    if (!self->layer) co_return;
    UI::DialogLayer* dialog = nullptr;
    {
        Engine::Task<UI::DialogLayer*> adding = self->layer->AddDialog(LayerType::Front, self->disposable);
        dialog = co_await adding;
    }
    if (!*live || !dialog || dialog->Closed() || self->disposed) co_return;
    dialog->AddBody(DetailFailedText).AddPositiveButton("OK");
    Model* shops = &self->model;
    self->disposable->Add(Engine::TakeUntilDestroy(dialog->ButtonObs(), *dialog).Take(1).Subscribe([live, shops](std::int32_t) {
        if (*live) shops->LoadListAsync().Forget();
    }));
}

// ---- the flows over the detail screen

void Presenter::Entry(const std::string& name, const std::string& argument) {
    // The call is logged even after Dispose, but the event is not published then, as Dispose ends
    // the subject.
    Engine::Debug::Log("ItemShop." + name + "(" + argument + ")");
    if (!disposed) entrySubject.OnNext({name, argument});
}

// ---- closing

void Presenter::CloseDetails(bool force) {
    // The draw screens and the reward picker go first; the detail is the last to go. A screen
    // asked to close is forgotten at once, as its closing start would have it.
    const auto live = alive;
    // Closing a screen may run handlers that destroy the presenter, so the local copy of the flag
    // is tested after each step.
    CloseDrawScreens(force);
    if (!*live) return;
    CloseChoiceSelect(force);
    if (!*live) return;
    CloseBonusSelect(force);
    if (!*live) return;
    // Emptying the member first makes the closing handler from WireDetailCore see a different
    // reference and return, so the cleanup is done once, here, together with the SyncOpenState at
    // the end.
    const Engine::ObjectRef<UI::GachaDetailView> detail = std::exchange(gachaDetailView, {});
    if (!detail.Get()) return;
    detailShopId.clear();
    DisposeAtelier();
    CloseIfOpen(detail, force);
    if (*live) SyncOpenState();
}

// With both screens open, the sync at the end of CloseDetails still finds the list and leaves
// openState open; only the one after the list has closed turns it off. The archive follows by
// itself, through its hook on the list's closing start.
void Presenter::Clear() {
    const auto live = alive;
    CloseDetails(false);
    if (!*live) return;
    const Engine::ObjectRef<UI::ShopListView> list = std::exchange(listView, {});
    if (!list.Get()) return;
    CloseIfOpen(list, false);
    if (*live) SyncOpenState();
}

void Presenter::Dispose() {
    if (disposed) return;
    // Set before anything is torn down, so handlers that run during the teardown are refused and a
    // nested call to Dispose returns at once.
    disposed = true;
    const auto live = alive;
    // Takes the screens and subscriptions down and may thereby run outside handlers, so the flag
    // is tested before the members below are touched.
    disposable->Dispose();
    if (!*live) return;
    // Stops the thumbnail rendering, which is tied to the presenter and not to a single screen.
    cts.Cancel();
    DisposeAtelier();
    // The closing handlers that empty these may have been dropped with the disposable, so they are
    // reset by hand.
    listView = {};
    closedShopView = {};
    closedShopSource = nullptr;
    gachaDetailView = {};
    currencyHeader = {};
    spinConfirmView = {};
    ticketConfirmView = {};
    gachaResultView = {};
    bonusSelectView = {};
    choiceSelectView = {};
    detailShopId.clear();
    // The subjects end last, after the screens that feed them or listen to them have been taken
    // down.
    countUpdateSubject.OnCompleted();
    openState.DisposeWith(false, openCommentSubject, openTicketDetailSubject, openItemDetailSubject,
                          openSpinConfirmSubject, openShopDetailViewSubject, entrySubject);
}

}  // namespace Tamsine::ItemShop
