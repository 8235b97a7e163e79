/*
 * Opens the item pop-up, fills it and turns its taps into the service's own streams. An open by id
 * loads the detail first, then takes the same path as an open with data: add the layer, fill it,
 * replace the previous filling's forwards, start the wish hint. The opening steps are static
 * coroutines given the alive flag and a raw self, since the service may be destroyed while they
 * are suspended; after a wait they test the flag before touching self. Dispose ends the forwards,
 * then closes the pop-ups and cancels the loads.
 */
#include "app/itemdetail/ItemDetailService.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/itemdetail/ItemTutorialModel.h"
#include "app/itemdetail/ItemTutorialPresenter.h"
#include "app/master/IItemMaster.h"
#include "app/master/IThemeMaster.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/network/proto/ThemeMasterRow.h"
#include "app/savedata/TutorialDataAccessor.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/popup/PresentSendDisplayInfo.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWishModel.h"
#include "engine/core/Guid.h"
#include "engine/input/GUIUtility.h"
#include "engine/tasks/Tasks.h"
#include "framework/core/R7Debug.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "engine/scene/Component.h"
#include "framework/net/UserItemServiceRpcClient.h"

namespace Tamsine::ItemDetail {

ItemDetailService::ItemDetailService(ClientGetter getClient, LayerHandler& layerHandler,
                                     Master::IItemMaster& itemMaster, Master::IThemeMaster& themeMaster,
                                     UserWishModel& userWishModel, UserInventoryModel& userInventoryModel,
                                     SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor)
    : getClient_(std::move(getClient)), layerHandler_(layerHandler), itemMaster_(itemMaster), themeMaster_(themeMaster),
      userWishModel_(userWishModel), userInventoryModel_(userInventoryModel),
      tutorialDataAccessor_(tutorialDataAccessor),
      itemTutorialPresenter(std::make_unique<Tutorial::ItemTutorialPresenter>(
          Engine::Guid::NewGuid(), std::make_unique<Tutorial::ItemTutorialModel>(tutorialDataAccessor),
          layerHandler)) {}

// The flag drops before Dispose so that callbacks fired by closing dialogs, and coroutines resumed
// later, leave the members alone. Otherwise a dialog destroyed during Dispose could call Remove on
// the collection being disposed.
ItemDetailService::~ItemDetailService() {
    *alive_ = false;
    Dispose();
}

UI::ItemDetailView* ItemDetailService::Layer() const { return layer.Get(); }

Engine::Task<UI::ItemDetailView*> ItemDetailService::OpenAsync(std::string itemId, bool canGotoShop,
                                                               bool showWishTutorial) {
    if (openStandIn_ && !disposed_) {
        openStandIn_(itemId);
        return Engine::Tasks::FromResult(static_cast<UI::ItemDetailView*>(nullptr));
    }
    return OpenByIdAsync(alive_, this, std::move(itemId), canGotoShop, showWishTutorial);
}

Engine::Task<UI::ItemDetailView*> ItemDetailService::OpenAsync(ItemDetailData data, bool canGotoShop,
                                                               bool showWishTutorial) {
    return OpenWithDataAsync(alive_, this, std::move(data), canGotoShop, showWishTutorial);
}

Engine::Task<std::optional<ItemDetailService::ItemDetailData>> ItemDetailService::LoadAsync(
    std::shared_ptr<bool> alive, ItemDetailService* self, std::string itemId) {
    // The getter is asked anew for each load, and an empty getter counts as no client. Holding the
    // shared pointer keeps the client alive through the wait below.
    std::shared_ptr<Brivel::Net::GrpcClient> client = self->getClient_ ? self->getClient_() : nullptr;
    if (!client || self->cts.IsCancellationRequested()) co_return std::nullopt;
    // The pop-up needs the item's row; a caller's id the master lacks opens nothing.
    std::shared_ptr<const Proto::IItemMasterData> master = self->itemMaster_.GetOrDefault(itemId);
    if (!master) {
        Brivel::R7Debug::LogWarning("[ItemDetailService] no item master row for " + itemId);
        co_return std::nullopt;
    }
    pb::GetItemDetailRequest request;
    request.set_item_id(itemId);
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(self->cts.Token());
    Engine::Task<Brivel::Net::RpcResult<pb::GetItemDetailResponse>> call =
        client->UserItemService().GetItemDetailAsync(request, args);
    Brivel::Net::RpcResult<pb::GetItemDetailResponse> result = co_await call;
    // The flag comes first: once it is false, self may no longer be read. A cancelled load is
    // dropped even if the call succeeded.
    if (!*alive || result.HasError() || self->cts.IsCancellationRequested()) co_return std::nullopt;

    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> isWish;
    // An item the wish model has no entry for gets one that starts as not wished, so the pop-up
    // still has a property to follow.
    if (!self->userWishModel_.TryGetWishInfo(itemId, isWish) || !isWish)
        isWish = self->userWishModel_.AddWishInfoReturnReactiveProperty(itemId, false);
    ItemDetailData data;
    data.masterData = std::move(master);
    if (result.Result->has_detail()) data.detail = result.Result->detail();
    data.isWish = std::move(isWish);
    co_return data;
}

Engine::Task<UI::ItemDetailView*> ItemDetailService::OpenByIdAsync(std::shared_ptr<bool> alive,
                                                                   ItemDetailService* self, std::string itemId,
                                                                   bool canGotoShop, bool showWishTutorial) {
    Engine::Task<std::optional<ItemDetailData>> loading = LoadAsync(alive, self, itemId);
    std::optional<ItemDetailData> data = co_await loading;
    if (!*alive || !data) co_return nullptr;
    // Read now, because data is moved into the next call and its row cannot be reached afterwards.
    const pb::ItemCategory category = data->masterData->Category();
    Engine::Task<UI::ItemDetailView*> opening =
        OpenWithDataAsync(alive, self, std::move(*data), canGotoShop, showWishTutorial);
    UI::ItemDetailView* view = co_await opening;
    if (!*alive || !view) co_return view;
    // Coins and tickets get no owned count here, nor do items the user has no entry for. An entry
    // without a master row still shows its count: the inner test excludes only a row that says
    // IsInitItem.
    if (category != pb::COIN && category != pb::TICKET) {
        std::shared_ptr<UserItemData> entry = self->userInventoryModel_.GetOrDefault(itemId);
        if (entry && !(entry->Master && entry->Master->IsInitItem())) view->SetupHasItemCount(entry->Count.Value());
    }
    co_return view;
}

Engine::Task<UI::ItemDetailView*> ItemDetailService::OpenWithDataAsync(std::shared_ptr<bool> alive,
                                                                       ItemDetailService* self, ItemDetailData data,
                                                                       bool canGotoShop, bool showWishTutorial) {
    // Data passed in by a caller may lack the row, and the pop-up cannot be filled without it.
    // Only that case is logged; a disposed service with a row returns null silently.
    if (self->disposed_ || !data.masterData) {
        if (!data.masterData) Brivel::R7Debug::LogWarning("[ItemDetailService] no item master row to show");
        co_return nullptr;
    }
    Engine::Task<UI::ItemDetailView*> adding = self->layerHandler_.AddAsync<UI::ItemDetailView>(
        LayerType::Front, SubLayerType::ItemDetail, Engine::Color{}, self->disposables);
    UI::ItemDetailView* view = co_await adding;
    // Disposed while the template loaded: nothing opens, and the one-time hint stays unshown.
    if (!*alive || self->disposed_) co_return nullptr;
    // Stored before the null test, so a failed open also clears the reference to the earlier
    // pop-up: Layer returns null, and Close and SetupPresent then do nothing.
    self->layer = view;
    if (!view) co_return nullptr;

    view->SetupCommon(*data.masterData, data.isWish, self->userWishModel_.OnWishFailedObs());
    self->SetupInformation(*view, data, canGotoShop);

    // A reused pop-up is forwarded once: the earlier filling's forwards end here.
    Engine::CompositeDisposable& forwards = self->viewSubscriptions;
    forwards.Clear();
    // The earlier present form's confirmations end as well; they come back only when SetupPresent
    // is called for this filling.
    self->presentForward.Dispose();
    // These handlers use self without the flag because the collection is a member that Dispose
    // ends. The profile handler below carries the flag too, as the coroutine it starts can outlive
    // the service.
    forwards.Add(Engine::TakeUntilDestroy(view->GotoShopObservable(), *view)
                     .Subscribe([self](const std::string& shopId) { self->gotoShopSubject.OnNext(shopId); }));
    forwards.Add(Engine::TakeUntilDestroy(view->WishObservable(), *view)
                     .Subscribe([self](const UI::ItemDetailView::WishChange& change) {
                         self->OnWish(change.first, change.second);
                     }));
    forwards.Add(Engine::TakeUntilDestroy(view->TextCopyObservable(), *view)
                     .Subscribe([self](const std::string& text) { self->OnTextCopy(text); }));
    Engine::ObjectRef<UI::ItemDetailView> viewRef(view);
    forwards.Add(Engine::TakeUntilDestroy(view->OpenGiftSenderProfileObservable(), *view)
                     .Subscribe([alive, self, viewRef](const std::string& mid) {
                         Engine::Task<void> confirming = ConfirmOpenProfileAsync(alive, self, viewRef, mid);
                         confirming.Forget();
                     }));

    if (showWishTutorial) {
        Engine::Task<void> tutorial = self->itemTutorialPresenter->ShowWishTutorial(view);
        tutorial.Forget();
    }
    co_return view;
}

// At most one source fills the information area, in the order shop, extra text, themes. An item
// with both a shop and an extra text shows the shop; an empty extra text counts as none and leads
// on to the themes.
void ItemDetailService::SetupInformation(UI::ItemDetailView& view, const ItemDetailData& data, bool canGotoShop) {
    if (data.detail && data.detail->has_shop()) {
        const pb::ItemShopInfo& shop = data.detail->shop();
        view.SetupShop(shop.theme_name(), shop.start_time(), shop.end_time(), canGotoShop, shop.shop_id(),
                       shop.is_show_end_sale());
        return;
    }
    if (data.detail && data.detail->has_extra() && !data.detail->extra().desc().empty()) {
        view.SetupLabel(data.detail->extra().desc());
        return;
    }
    std::vector<std::string> names;
    const auto& themeInfos = data.masterData->ThemeInfos();
    // Names come out in the theme master's order, not the item's. With item themes 7 and 3 and a
    // master listing 3, 5, 7, the result is the names of 3 and 7; an id missing from the master
    // adds nothing.
    for (const auto& theme : themeMaster_.All()) {
        const bool listed = std::any_of(themeInfos.begin(), themeInfos.end(),
                                        [&](const auto& info) { return info.theme_id() == theme->ThemeId(); });
        if (listed) names.push_back(theme->Name());
    }
    if (!names.empty()) view.SetupTheme(names);
}

void ItemDetailService::OnWish(const std::string& itemId, bool isOn) {
    if (auto toggle = userWishModel_.GetWishInfoModel(itemId)) toggle->SetIsOn(isOn);
}

void ItemDetailService::OnTextCopy(const std::string& text) {
    Engine::GUIUtility::SetSystemCopyBuffer(text);
    Engine::Task<UI::BottomToastLayer*> toast = layerHandler_.AddBottomToast(CopiedToast, 1.5f);
    toast.Forget();
}

// Runs detached from the tap that started it, so it takes what it needs by value. Pop-up, dialog
// and service can each go first, which is why the later callbacks test the references and the flag
// again.
Engine::Task<void> ItemDetailService::ConfirmOpenProfileAsync(std::shared_ptr<bool> alive, ItemDetailService* self,
                                                              Engine::ObjectRef<UI::ItemDetailView> view,
                                                              std::string mid) {
    Engine::Task<UI::DialogLayer*> adding = self->layerHandler_.AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await adding;
    if (!*alive || !dialog) co_return;
    Engine::ObjectRef<UI::DialogLayer> dialogRef(dialog);
    // Disposed while the dialog loaded: it forwards nothing any more.
    if (self->disposed_) {
        dialog->Dispose();
        co_return;
    }
    if (!view) {
        dialog->Dispose();
        co_return;
    }
    // The dialog goes with the pop-up, and with the service's collection.
    Engine::Disposable closeDialog = Engine::Disposable::Create([dialogRef] {
        if (dialogRef && !dialogRef->Closed()) dialogRef->Close(true);
    });
    self->disposables->Add(closeDialog);
    view->OnDestroyAsObservable().TakeUntil(dialog->OnDestroyAsObservable()).Subscribe(
        [dialogRef](const Engine::Rx::Unit&) {
            if (dialogRef && !dialogRef->Closed()) dialogRef->Close(true);
        });
    dialog->AddBody(OpenProfileBody).SetupTwoButton("OK", "キャンセル");
    // Only the first press counts. Index 0 goes on to the profile: the id is published before the
    // pop-up closes. Another index leaves the pop-up open.
    dialog->ButtonObs().Take(1).Subscribe([alive, self, view, mid](std::int32_t index) {
        if (!*alive || self->disposed_ || index != 0) return;
        self->openProfileSubject.OnNext(mid);
        if (view && !view->Closed()) view->Close(false);
    });
    // A dialog that is gone takes its closer out of the collection, which would otherwise grow by
    // one entry per dialog until the service is disposed.
    dialog->OnDestroyAsObservable().Subscribe([alive, self, closeDialog](const Engine::Rx::Unit&) {
        if (*alive) self->disposables->Remove(closeDialog);
    });
}

void ItemDetailService::SetupPresent(const Present::PresentSendDisplayInfo& displayInfo) {
    // Disposed, the pop-up is on its way out and nothing may forward to this service any more.
    if (!layer || disposed_) return;
    layer->SetPresentUI(displayInfo);
    // Set up again, a tap still confirms once.
    presentForward.Dispose();
    presentForward = Engine::TakeUntilDestroy(layer->ConfirmObservable(), *layer.Get())
                         .Subscribe([this](const std::string& itemId) { confirmSubject.OnNext(itemId); });
}

void ItemDetailService::Close() {
    if (layer && !layer->Closed()) layer->Close(false);
}

// The order matters. disposed_ is set first, so a second call returns at once and handlers that
// run during the closing see it. The forwards end before the pop-ups are closed, so a closing view
// sends nothing through them. The hint's presenter is disposed separately because it keeps its own
// collection.
void ItemDetailService::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    viewSubscriptions.Dispose();
    presentForward.Dispose();
    disposables->Dispose();
    itemTutorialPresenter->Dispose();
    if (!cts.IsCancellationRequested()) cts.Cancel();
}

}  // namespace Tamsine::ItemDetail
