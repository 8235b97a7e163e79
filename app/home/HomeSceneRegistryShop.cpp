#include "app/giftbox/Model.h"
#include "app/giftbox/Presenter.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeScene.h"
#include "app/home/Presenter.h"
#include "app/inventory/Model.h"
#include "app/inventory/Presenter.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/itemshop/Model.h"
#include "app/itemshop/Presenter.h"
#include "app/master/MasterHandler.h"
#include "app/present/Model.h"
#include "app/present/Presenter.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/system/IServiceProvider.h"
#include "app/ticket/Presenter.h"
#include "app/trade/TradeModel.h"
#include "app/trade/TradePresenter.h"
#include "app/tutorial/InventoryTutorialModel.h"
#include "app/user/UserModel.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace Tamsine::Home {

ItemShop::Presenter* HomeScene::ItemShopPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(itemShopPresenterCache)) return itemShopPresenterCache.value;
    // The shared entries first.
    PostSharing::Presenter* sharing = PostSharingPresenter();
    Coord::CoordAvatarSelectPresenter* chooser = CoordAvatarSelectPresenter();
    Tamsine::ThumbTextureFactory* factory = ThumbFactory();
    IServiceProvider* provider = Provider();
    MasterHandler* master = provider->Master();
    User::UserModel* user = UserModel();
    SaveData::LocalDbAccessor* db = LocalDbAccessor();
    auto presenter = std::make_unique<ItemShop::Presenter>(
        SceneId(), Layer(), Scene(), &user->WalletEntity, &user->TicketEntity,
        model->ItemShopModel(), &user->WishEntity, factory, &master->WebUrl(), &db->TrackEventCountAccessor(),
        provider->ItemDetail(), db, &master->TagCampaign(), chooser, sharing);
    return Keep<ItemShop::Presenter>(
        itemShopPresenterCache, "ItemShopPresenter", std::move(presenter),
        [this](ItemShop::Presenter& shop) {
            Disposable().Add(shop.OpenItemDetailObservable().Subscribe([this, alive = alive](const std::string& itemId) {
                if (*alive) OpenItemDetail(itemId, false, {}, "OK", true);
            }));
            if (ItemDetail::ItemDetailService* detail = Provider()->ItemDetail()) {
                Disposable().Add(detail->GotoShopObservable().Subscribe([this, alive = alive](const std::string& shopId) {
                    if (!*alive) return;
                    if (ItemShop::Presenter* current = ItemShopPresenter()) current->OpenDetailAsync(shopId).Forget();
                }));
            }
        },
        false);
}

Inventory::Presenter* HomeScene::InventoryPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(inventoryPresenterCache)) return inventoryPresenterCache.value;
    Tutorial::InventoryTutorialModel& tutorial =
        Own(std::make_unique<Tutorial::InventoryTutorialModel>(LocalDbAccessor()->TutorialDataAccessor()));
    auto presenter = std::make_unique<Inventory::Presenter>(SceneId(), Layer(), model->InventoryModel(), &tutorial,
                                                            &Provider()->Master()->Item());
    return Keep<Inventory::Presenter>(inventoryPresenterCache, "InventoryPresenter", std::move(presenter), {}, false);
}

Ticket::Presenter* HomeScene::TicketPresenter() {
    if (!RegistryOpen()) return nullptr;
    if (Cached(ticketPresenterCache)) return ticketPresenterCache.value;
    auto presenter = std::make_unique<Ticket::Presenter>(SceneId(), Layer(), &UserModel()->TicketEntity,
                                                         &Provider()->Master()->Item());
    return Keep<Ticket::Presenter>(ticketPresenterCache, "TicketPresenter", std::move(presenter), {}, false);
}

GiftBox::Presenter* HomeScene::GiftBoxPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(giftBoxPresenterCache)) return giftBoxPresenterCache.value;
    User::UserModel* user = UserModel();
    auto presenter = std::make_unique<GiftBox::Presenter>(SceneId(), Layer(), Provider()->ItemDetail(),
                                                          model->GiftBoxModel(), &user->WalletEntity,
                                                          &user->TicketEntity);
    return Keep<GiftBox::Presenter>(giftBoxPresenterCache, "GiftBoxPresenter", std::move(presenter), {}, false);
}

Present::Presenter* HomeScene::PresentPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(presentPresenterCache)) return presentPresenterCache.value;
    auto presenter = std::make_unique<Present::Presenter>(SceneId(), Layer(), model->PresentModel(),
                                                          &Provider()->Master()->WebUrl());
    return Keep<Present::Presenter>(
        presentPresenterCache, "PresentPresenter", std::move(presenter),
        [this](Present::Presenter& present) {
            Disposable().Add(present.SelectObs().Subscribe([this, alive = alive](const Present::PresentSendDisplayInfo& info) {
                if (*alive) OpenPresentItemDetail(info);
            }));
            Disposable().Add(present.FanJoinObs().Subscribe([this, alive = alive](const Present::Presenter::Profile& profile) {
                if (*alive) OpenFanJoinDialog(profile);
            }));
            Disposable().Add(present.CloseObs().Subscribe([this, alive = alive](Engine::Rx::Unit) {
                if (!*alive) return;
                if (ItemDetail::ItemDetailService* detail = Provider()->ItemDetail()) detail->Close();
            }));
        },
        false);
}

Trade::TradePresenter* HomeScene::TradePresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(tradePresenterCache)) return tradePresenterCache.value;
    User::UserModel* user = UserModel();
    // The light colours of the header current now, even after it is rebuilt.
    Trade::TradePresenter::UiLightScope lightScope;
    if (Home::Presenter* home = MyHomePresenter()) lightScope = [home] { return home->UiLightScope(); };
    auto presenter = std::make_unique<Trade::TradePresenter>(
        SceneId(), Layer(), model->TradeModel(), &Provider()->Master()->Setting(), &user->WalletEntity,
        &user->TicketEntity, &user->WishEntity, std::move(lightScope));
    return Keep<Trade::TradePresenter>(
        tradePresenterCache, "TradePresenter", std::move(presenter),
        [this](Trade::TradePresenter& trade) {
            Disposable().Add(trade.OpenInventoryObservable().Subscribe(
                [this, alive = alive](const Trade::TradePresenter::OpenInventoryData& data) {
                    if (*alive)
                        OpenInventorySelectMode(data.isWishList, data.onSelect, data.excludeIds, data.buttonLabel,
                                                data.title, data.subTitle, data.isShowAvatarInUseLabel,
                                                data.avatarInUseButtonText);
                }));
            Disposable().Add(trade.OpenItemDetailObservable().Subscribe(
                [this, alive = alive](const Trade::TradePresenter::OpenItemDetailData& data) {
                    if (*alive) OpenItemDetail(data.itemId, true, data.onSelect, data.footerButtonLabel, data.interactable);
                }));
            Disposable().Add(trade.OpenUserListObservable().Subscribe(
                [this, alive = alive](const Trade::TradePresenter::OnSelectUser& action) {
                    if (*alive) OpenSelectAccount(action);
                }));
            Disposable().Add(trade.OpenProfileObservable().Subscribe([this, alive = alive](const std::string& mid) {
                if (*alive) OpenProfileAsync(mid).Forget();
            }));
            Disposable().Add(trade.OpenDmObservable().Subscribe([this, alive = alive](const std::string& mid) {
                if (*alive) OpenDirectMessage(mid);
            }));
        },
        true);
}

}  // namespace Tamsine::Home
