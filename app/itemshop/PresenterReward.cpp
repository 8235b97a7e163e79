#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/itemshop/DetailData.h"
#include "app/itemshop/Model.h"
#include "app/itemshop/Presenter.h"
#include "app/itemshop/ShopUserItemData.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/shop/GachaDetailView.h"
#include "app/ui/shop/ShopBonusItemSelectView.h"
#include "app/user/UserItemData.h"
#include "engine/core/Debug.h"
#include "engine/rx/Operators.h"
#include "engine/scene/Component.h"
#include "proto/shop.pb.h"

namespace Tamsine::ItemShop {

namespace {

using RewardResult = pb::ReceiveShopSpinGaugeRewardResponse::ResultType;

std::string ItemIdOf(const std::shared_ptr<ShopUserItemData>& item) {
    if (!item) return {};
    const ShopUserItemData::ItemRecord record = item->UserItemData().Value();
    return record && record->Master ? record->Master->ItemId() : std::string();
}

// Receives the present, then closes the picker whatever the answer, and after a refusal the detail.
Engine::Task<void> ReceiveBonusAndCloseCore(std::shared_ptr<bool> live, Presenter* self,
                                            std::shared_ptr<DetailData> detail,
                                            Engine::ObjectRef<UI::ShopBonusItemSelectView> picker, std::string itemId) {
    RewardResult result = pb::ReceiveShopSpinGaugeRewardResponse::NONE;
    {
        Engine::Task<RewardResult> receiving = self->ReceivePurchaseBonus(detail, itemId);
        result = co_await receiving;
    }
    if (!*live || self->IsDisposed()) co_return;
    if (UI::ShopBonusItemSelectView* open = picker.Get(); open && !open->Closed()) open->Close(false);
    // A refused present sends the user back to the list.
    if (result != pb::ReceiveShopSpinGaugeRewardResponse::SUCCESS && self->IsOpenedDetail()) self->CloseDetails(false);
}

}  // namespace

UI::ShopBonusItemSelectView* Presenter::BonusSelectView() const { return bonusSelectView.Get(); }

void Presenter::CloseBonusSelect(bool force) {
    const Engine::ObjectRef<UI::ShopBonusItemSelectView> picker = std::exchange(bonusSelectView, {});
    if (UI::ShopBonusItemSelectView* open = picker.Get(); open && !open->Closed()) open->Close(force);
}

Engine::Task<UI::ShopBonusItemSelectView*> Presenter::OpenPurchaseBonusSelectView(std::shared_ptr<DetailData> detailData) {
    Entry("OpenPurchaseBonusSelectView", detailData ? detailData->shopId : std::string());
    return OpenPurchaseBonusSelectCore(alive, this, std::move(detailData));
}

Engine::Task<UI::ShopBonusItemSelectView*> Presenter::OpenPurchaseBonusSelectCore(std::shared_ptr<bool> live,
                                                                                  Presenter* self,
                                                                                  std::shared_ptr<DetailData> detail) {
    if (!detail || self->disposed || !self->layer) co_return nullptr;
    UI::ShopBonusItemSelectView* view = nullptr;
    try {
        UI::ShopBonusItemSelectView::RegisterTemplate();
        // An open picker is reused.
        Engine::Task<UI::ShopBonusItemSelectView*> adding = self->layer->AddAsync<UI::ShopBonusItemSelectView>(
            LayerType::Middle, SubLayerType::ShopBonusItemSelectView, {}, self->disposable);
        view = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The spin-bonus picker did not open: ") + error.what());
    }
    if (!*live || !view || view->Closed() || self->disposed) co_return nullptr;
    self->bonusSelectView = Engine::ObjectRef<UI::ShopBonusItemSelectView>(view);
    view->Setup(*detail);
    const Engine::ObjectRef<UI::ShopBonusItemSelectView> ref(view);
    self->disposable->Add(Engine::TakeUntilDestroy(view->SelectItemItemObservable(), *view)
                              .Subscribe([live, self, detail, ref](const std::shared_ptr<ShopUserItemData>& item) {
                                  if (!*live || self->disposed) return;
                                  const std::string itemId = ItemIdOf(item);
                                  if (itemId.empty()) return;
                                  self->OpenItemConfirmView(item, [live, self, detail, ref, itemId] {
                                          if (*live && !self->IsDisposed())
                                              ReceiveBonusAndCloseCore(live, self, detail, ref, itemId).Forget();
                                      })
                                      .Forget();
                              }));
    co_return view;
}

Engine::Task<RewardResult> Presenter::ReceivePurchaseBonus(std::shared_ptr<DetailData> detailData, std::string itemId) {
    return ReceivePurchaseBonusCore(alive, this, std::move(detailData), std::move(itemId));
}

Engine::Task<RewardResult> Presenter::ReceivePurchaseBonusCore(std::shared_ptr<bool> live, Presenter* self,
                                                               std::shared_ptr<DetailData> detail, std::string itemId) {
    if (!detail || self->disposed) co_return pb::ReceiveShopSpinGaugeRewardResponse::NONE;
    Model::Reward reward;
    {
        Engine::Task<Model::Reward> receiving = self->model.ReceiveShopSpinBonus(detail->shopId, itemId);
        reward = co_await receiving;
    }
    if (!*live || self->disposed) co_return reward.second;
    if (reward.second != pb::ReceiveShopSpinGaugeRewardResponse::SUCCESS) {
        if (self->layer)
            self->layer
                ->ShowSimpleDialog(reward.second == pb::ReceiveShopSpinGaugeRewardResponse::CLOSED ? BonusClosedText
                                                                                                  : BonusFailedText)
                .Forget();
        co_return reward.second;
    }
    // The present is in the inventory now; its confirm-only result screen comes with the draw
    // results.
    co_return reward.second;
}

}  // namespace Tamsine::ItemShop
