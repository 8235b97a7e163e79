#include "app/itemshop/Presenter.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/UserEvent.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/itemshop/DetailData.h"
#include "app/itemshop/ItemClosedShopModel.h"
#include "app/itemshop/ListData.h"
#include "app/itemshop/Model.h"
#include "app/itemshop/ShopUserItemData.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/tracking/UserEventTracker.h"
#include "app/tutorial/ShopTutorialModel.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/ui/shop/ClosedShopView.h"
#include "app/ui/shop/ShopListView.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/user/UserTicketModel.h"
#include "app/user/UserWalletModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/IToggleModel.h"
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
    return Engine::TakeUntilDestroy(screen.ClosingObservable().Where([](bool starting) { return starting; }), screen)
        .Take(1);
}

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
    if (layer) {
        UI::ShopListView::RegisterTemplate();
        UI::ClosedShopView::RegisterTemplate();
        TutorialOverlayPopup::RegisterTemplate();
    }
}

Presenter::~Presenter() {
    Dispose();
    *alive = false;
}

bool Presenter::IsOpenedList() const {
    const UI::ShopListView* shown = listView.Get();
    return shown && !shown->Closed();
}

bool Presenter::IsOpenedDetail() const { return !detailShopId.empty(); }

const std::string& Presenter::OpenedDetailShopId() const { return detailShopId; }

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

Engine::Task<UI::ShopListView*> Presenter::OpenListCore(std::shared_ptr<bool> live, Presenter* self) {
    if (self->disposed || !self->layer || self->listOpening) co_return nullptr;
    // A clean slate: the last opening's subscriptions go and its screens close at once.
    self->disposable->Clear();
    self->listView = {};
    self->closedShopView = {};
    self->detailShopId.clear();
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
        self->SyncOpenState();
        co_return nullptr;
    }

    self->TrackOnce(static_cast<int>(UserEvent::ShopList1st), static_cast<int>(UserEvent::ShopList));
    const Engine::ObjectRef<UI::ShopListView> ref(list);
    self->listView = ref;
    Engine::CompositeDisposable& keep = *self->disposable;
    keep.Add(ClosingStart(*list).Subscribe([self, live, ref](bool) {
        if (!*live || self->listView != ref) return;
        self->listView = {};
        self->SyncOpenState();
    }));

    if (Tutorial::ShopTutorialModel* tutorial = self->model.TutorialModel()) {
        if (tutorial->GetShopListViewTutorialInfo().first == 0) self->ShowFirstTutorialPop().Forget();
    }

    Model* shops = &self->model;
    list->Setup(
        [live, shops](int index) -> std::shared_ptr<ListData> {
            if (!*live || index < 0) return nullptr;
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
    keep.Add(Engine::TakeUntilDestroy(Engine::Rx::Observable<Model::Shops>(self->model.ShopList()), *list)
                 .Subscribe([self, live, ref](const Model::Shops& current) {
                     UI::ShopListView* shown = ref.Get();
                     if (!*live || !shown || shown->Closed()) return;
                     shown->EnableClosedShopButton(self->model.ExsistClosedShop());
                     shown->UpdateCount(static_cast<std::int32_t>(current.size()));
                 }));
    self->SetupCurrency(list->CurrencyItem(), keep);
    self->SyncOpenState();
    if (!*live) co_return nullptr;
    co_return ref.Get();
}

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

void Presenter::TrackOnce(int onceEvent, int everyEvent) {
    const auto once = static_cast<UserEvent>(onceEvent);
    if (trackEventCount && trackEventCount->GetCount(once) < 1) {
        UserEventTracker::TrackEvent(once, "");
        trackEventCount->IncrementCount(once);
    }
    UserEventTracker::TrackEvent(static_cast<UserEvent>(everyEvent), "");
}

void Presenter::TrackShopEvent(const std::optional<std::vector<UserItemDataGroup>>& resultItems) {
    if (!resultItems) return;
    if (resultItems->size() == 10)
        TrackOnce(static_cast<int>(UserEvent::ShopGacha101st), static_cast<int>(UserEvent::ShopGacha10));
    else if (resultItems->size() == 1)
        TrackOnce(static_cast<int>(UserEvent::ShopGacha011st), static_cast<int>(UserEvent::ShopGacha01));
}

// ---- the archive of ended shops

Engine::Task<void> Presenter::OpenClosedShopListAsync() { return OpenClosedShopListCore(alive, this); }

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
    keep.Add(ClosingStart(*archive).Subscribe([self, live, ref, loads](bool) {
        loads->Cancel();
        if (*live && self->closedShopView == ref) self->closedShopView = {};
    }));
    const Engine::CancellationToken token = loads->Token();

    ItemClosedShopModel* closed = &self->model.ClosedShopModel();
    archive->Setup(
        [live, closed](int index) -> std::shared_ptr<ListData> {
            if (!*live || index < 0) return nullptr;
            const ItemClosedShopModel::Shops current = closed->ShopList().Value();
            if (static_cast<std::size_t>(index) >= current.size()) return nullptr;
            // The last row asks for the next page; the model starts one only when there is one
            // and none is loading.
            if (static_cast<std::size_t>(index) + 1 == current.size()) closed->MoreLoadListAsync().Forget();
            return current[static_cast<std::size_t>(index)];
        },
        static_cast<int>(closed->ShopList().Value().size()));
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
                     [](std::shared_ptr<bool> live, ItemClosedShopModel* closed, UI::ClosedShopView::SortType sort,
                        Engine::CancellationToken token, Engine::ObjectRef<UI::ClosedShopView> ref) -> Engine::Task<void> {
                         Engine::Task<void> loading = closed->LoadListAsync(sort, token);
                         co_await loading;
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
        Engine::Task<void> loading = closed->LoadListAsync(pb::GetClosedShopListRequest::DESC, token);
        co_await loading;
    }
    if (!*live || token.IsCancellationRequested()) co_return;
    if (UI::ClosedShopView* shown = ref.Get()) shown->SetFirstPageLoading(false);
}

// ---- the first-visit hint

Engine::Task<void> Presenter::ShowFirstTutorialPop() { return ShowFirstTutorialPopCore(alive, this); }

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
    if (!list || list->Closed() || self->disposed) {
        overlay->Close(false);
        co_return;
    }
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    Engine::CompositeDisposable& keep = *self->disposable;
    keep.Add(Engine::TakeUntilDestroy(ClosingStart(*list), *overlay).Subscribe([ref](bool) { CloseIfOpen(ref, false); }));
    overlay->SetupToastPop(FirstTutorialText);
    // The timer goes with the overlay and with the presenter's registrations.
    keep.Add(Engine::TakeUntilDestroy(Engine::Rx::Timer(FirstTutorialSeconds), *overlay)
                 .Subscribe([ref](std::int64_t) { CloseIfOpen(ref, false); }));
}

// ---- wishes and the item confirmation

void Presenter::OnWish(const std::string& itemId, bool isOn) {
    if (!wish) return;
    if (const std::shared_ptr<IToggleModel> toggle = wish->GetWishInfoModel(itemId)) toggle->SetIsOn(isOn);
}

bool Presenter::IsWishItem(const std::string& itemId) const {
    if (!wish) return false;
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> flag;
    if (!wish->TryGetWishInfo(itemId, flag) || !flag) return false;
    return flag->Value();
}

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
    if (self->disposed) {
        view->Dispose();
        co_return;
    }
    const Engine::ObjectRef<UI::ItemDetailView> ref(view);
    Engine::CompositeDisposable& keep = *self->disposable;
    keep.Add(Engine::Disposable::Create([ref] {
        if (UI::ItemDetailView* shown = ref.Get(); shown && !shown->Closed()) shown->Dispose();
    }));
    view->SetupFooter(ItemConfirmButtonText, 0, ItemConfirmNote, true);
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

Engine::Task<void> Presenter::OpenDetailCore(std::shared_ptr<bool> live, Presenter* self, std::string shopId) {
    if (self->disposed || shopId.empty()) co_return;
    // The detail on screen keeps the record it shows: a fresh load would replace it under the
    // screen, and later draws would change a record nobody sees.
    if (self->detailShopId == shopId) co_return;
    std::pair<Model::DetailResult, std::shared_ptr<DetailData>> loaded;
    {
        Engine::Task<std::pair<Model::DetailResult, std::shared_ptr<DetailData>>> loading =
            self->model.LoadGachaDetailAsync(shopId, true);
        loaded = co_await loading;
    }
    if (!*live || self->disposed) co_return;
    if (loaded.first != pb::GetShopDetailResponse::SUCCESS) self->ShowDetailFailedCore(live, self).Forget();
    if (!loaded.second || !self->layer) co_return;
    // A detail screen is open: the cache is fresh, nothing more opens.
    if (self->IsOpenedDetail()) co_return;
}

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
    Engine::Debug::Log("ItemShop." + name + "(" + argument + ")");
    if (!disposed) entrySubject.OnNext({name, argument});
}

Engine::Task<void> Presenter::OpenSpinConfirmAsync(std::string shopId) {
    Entry("OpenSpinConfirmAsync", shopId);
    return Engine::Tasks::CompletedTask();
}

void Presenter::OpenRentalPostDraftConfirm(const std::string& shopId) { Entry("OpenRentalPostDraftConfirm", shopId); }

Engine::Task<void> Presenter::OpenPurchaseBonusSelectView(std::shared_ptr<DetailData> detailData) {
    Entry("OpenPurchaseBonusSelectView", detailData ? detailData->shopId : std::string());
    return Engine::Tasks::CompletedTask();
}

// ---- closing

void Presenter::CloseDetails(bool force) {
    // The confirm and result screens come with the draw flows; the detail is the last to go.
    (void)force;
}

void Presenter::Clear() {
    const auto live = alive;
    CloseDetails(false);
    if (!*live) return;
    const Engine::ObjectRef<UI::ShopListView> list = listView;
    CloseIfOpen(list, false);
}

void Presenter::Dispose() {
    if (disposed) return;
    disposed = true;
    const auto live = alive;
    disposable->Dispose();
    if (!*live) return;
    cts.Cancel();
    listView = {};
    closedShopView = {};
    detailShopId.clear();
    countUpdateSubject.OnCompleted();
    openState.DisposeWith(false, openCommentSubject, openTicketDetailSubject, openItemDetailSubject,
                          openSpinConfirmSubject, openShopDetailViewSubject, entrySubject);
}

}  // namespace Tamsine::ItemShop
