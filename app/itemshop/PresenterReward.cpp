/*
 * Hands out one item of the user's choice, paid for either by the spin bonus or by a choice
 * ticket. Both run the same way: a picker opens, the tapped item is confirmed, the model makes the
 * request, a result view shows the item, and the picker closes once that result starts to close.
 * Refusals are shown by the receiving step itself, while the detached coroutines at the top do the
 * closing. The presenter is passed as a plain pointer with a shared flag that is tested after each
 * wait, and each opening keeps its own marker so that only one receipt starts.
 */
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/itemshop/DetailData.h"
#include "app/itemshop/Model.h"
#include "app/itemshop/Presenter.h"
#include "app/itemshop/ShopUserItemData.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/shop/GachaDetailView.h"
#include "app/ui/shop/GachaResultView.h"
#include "app/ui/shop/ShopBonusItemSelectView.h"
#include "app/ui/shop/ShopChoiceTicketItemSelectView.h"
#include "app/user/UserItemData.h"
#include "app/user/UserTicketModel.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TaskBridge.h"
#include "engine/scene/Component.h"
#include "proto/shop.pb.h"

namespace Tamsine::ItemShop {

namespace {

using RewardResult = pb::ReceiveShopSpinGaugeRewardResponse::ResultType;
using PurchaseResult = pb::ShopPurchaseResponse::ResultType;

// Gives an empty string for a null item, an item without a record and a record without a master.
// Both pickers take an empty id as no pick and go on listening.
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
        // On success this ends only when the result view starts to close, so the picker stays open
        // behind the result until then.
        Engine::Task<RewardResult> receiving = self->ReceivePurchaseBonus(detail, itemId);
        result = co_await receiving;
    }
    if (!*live || self->IsDisposed()) co_return;
    // The user may have closed the picker during the receipt, so it is looked up again instead of
    // being taken for granted.
    if (UI::ShopBonusItemSelectView* open = picker.Get(); open && !open->Closed()) open->Close(false);
    // A refused present sends the user back to the list.
    if (result != pb::ReceiveShopSpinGaugeRewardResponse::SUCCESS && self->IsOpenedDetail()) self->CloseDetails(false);
}

// Clears the stage, spends the ticket on the item, then closes the picker and runs onCompleted
// whatever the answer; nothing of that once the presenter has gone.
Engine::Task<void> ReceiveChoiceAndCloseCore(std::shared_ptr<bool> live, Presenter* self,
                                             std::shared_ptr<DetailData> detail,
                                             Engine::ObjectRef<UI::ShopChoiceTicketItemSelectView> picker,
                                             pb::ShopTicketType::Enum ticketType, std::string itemId,
                                             std::function<void()> onCompleted) {
    {
        Engine::Task<void> fading = self->FadeGachaResultViewAsync();
        co_await fading;
    }
    if (!*live || self->IsDisposed()) co_return;
    {
        // The answer is dropped on purpose: the receiving step has already shown a failure dialog
        // or the result, and the steps below are the same for both.
        Engine::Task<PurchaseResult> receiving = self->ReceiveChoiceTicketItem(detail, ticketType, itemId);
        co_await receiving;
    }
    if (!*live || self->IsDisposed()) co_return;
    if (UI::ShopChoiceTicketItemSelectView* open = picker.Get(); open && !open->Closed()) open->Close(false);
    // The presenter is tested again because closing the picker can run other code. An empty
    // std::function would throw when called, hence the last test.
    if (*live && !self->IsDisposed() && onCompleted) onCompleted();
}

// The result view takes groups of items, as a draw produces them; a single present becomes one
// group with one entry.
std::vector<UserItemDataGroup> OneGroupOf(const UserItemChange& item) {
    std::vector<UserItemDataGroup> groups;
    groups.emplace_back(std::vector<UserItemChange>{item});
    return groups;
}

}  // namespace

UI::ShopBonusItemSelectView* Presenter::BonusSelectView() const { return bonusSelectView.Get(); }
UI::ShopChoiceTicketItemSelectView* Presenter::ChoiceSelectView() const { return choiceSelectView.Get(); }

void Presenter::CloseChoiceSelect(bool force) {
    // The field is emptied before the view is closed, so code that runs during the close already
    // finds no picker, and a second call does nothing.
    const Engine::ObjectRef<UI::ShopChoiceTicketItemSelectView> picker = std::exchange(choiceSelectView, {});
    if (UI::ShopChoiceTicketItemSelectView* open = picker.Get(); open && !open->Closed()) open->Close(force);
}

void Presenter::CloseBonusSelect(bool force) {
    // Emptied first for the same reason as in CloseChoiceSelect.
    const Engine::ObjectRef<UI::ShopBonusItemSelectView> picker = std::exchange(bonusSelectView, {});
    if (UI::ShopBonusItemSelectView* open = picker.Get(); open && !open->Closed()) open->Close(force);
}

Engine::Task<UI::ShopBonusItemSelectView*> Presenter::OpenPurchaseBonusSelectView(std::shared_ptr<DetailData> detailData) {
    // The shop id is read here because the next line moves the detail away. A null detail gets as
    // far as the coroutine, which answers with null.
    Entry("OpenPurchaseBonusSelectView", detailData ? detailData->shopId : std::string());
    return OpenPurchaseBonusSelectCore(alive, this, std::move(detailData));
}

// Opens the bonus picker and returns it, or null when it could not be shown. The task ends as soon
// as the picker is wired; the receipt itself runs later, from the confirmation.
Engine::Task<UI::ShopBonusItemSelectView*> Presenter::OpenPurchaseBonusSelectCore(std::shared_ptr<bool> live,
                                                                                  Presenter* self,
                                                                                  std::shared_ptr<DetailData> detail) {
    if (!detail || self->disposed || !self->layer) co_return nullptr;
    UI::ShopBonusItemSelectView* view = nullptr;
    // An exception while opening is logged and leaves view null, so callers see the same null as
    // for a picker that did not open.
    try {
        UI::ShopBonusItemSelectView::RegisterTemplate();
        // An open picker is reused.
        Engine::Task<UI::ShopBonusItemSelectView*> adding = self->layer->AddAsync<UI::ShopBonusItemSelectView>(
            LayerType::Middle, SubLayerType::ShopBonusItemSelectView, {}, self->disposable);
        view = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The spin-bonus picker did not open: ") + error.what());
    }
    // The flag comes first: when the presenter has gone, neither the view nor the presenter is
    // looked at.
    if (!*live || !view || view->Closed() || self->disposed) co_return nullptr;
    // Kept as a reference so that CloseBonusSelect and BonusSelectView can reach the picker
    // without owning it.
    self->bonusSelectView = Engine::ObjectRef<UI::ShopBonusItemSelectView>(view);
    view->Setup(*detail);
    const Engine::ObjectRef<UI::ShopBonusItemSelectView> ref(view);
    // One receipt per picker: it closes when that receipt ends, so a second pick meanwhile is ignored.
    const auto receiving = std::make_shared<bool>(false);
    self->disposable->Add(
        Engine::TakeUntilDestroy(view->SelectItemItemObservable(), *view)
            .Subscribe([live, self, detail, ref, receiving](const std::shared_ptr<ShopUserItemData>& item) {
                // Runs on each tap. A tap does not set the marker, so a user who backs out of the
                // confirmation can still pick another item.
                if (!*live || self->disposed || *receiving) return;
                const std::string itemId = ItemIdOf(item);
                if (itemId.empty()) return;
                self->OpenItemConfirmView(item, [live, self, detail, ref, itemId, receiving] {
                        // Time passes between the tap and the confirmation, so everything is
                        // tested again. If two confirmations are pending, the first one accepted
                        // sets the marker and the second returns here.
                        if (!*live || self->IsDisposed() || *receiving) return;
                        *receiving = true;
                        // Detached, since the confirmation callback has nothing to wait for. The
                        // marker is not lowered afterwards, because the picker closes when the
                        // receipt ends.
                        ReceiveBonusAndCloseCore(live, self, detail, ref, itemId).Forget();
                    })
                    .Forget();
            }));
    co_return view;
}

Engine::Task<RewardResult> Presenter::ReceivePurchaseBonus(std::shared_ptr<DetailData> detailData, std::string itemId) {
    return ReceivePurchaseBonusCore(alive, this, std::move(detailData), std::move(itemId));
}

// Requests the present and shows the outcome. The returned code tells the caller whether to close
// the detail as well, so it has to be right even when no view could be shown.
Engine::Task<RewardResult> Presenter::ReceivePurchaseBonusCore(std::shared_ptr<bool> live, Presenter* self,
                                                               std::shared_ptr<DetailData> detail, std::string itemId) {
    // NONE here means that no request was made.
    if (!detail || self->disposed) co_return pb::ReceiveShopSpinGaugeRewardResponse::NONE;
    Model::Reward reward;
    {
        Engine::Task<Model::Reward> receiving = self->model.ReceiveShopSpinBonus(detail->shopId, itemId);
        reward = co_await receiving;
    }
    // The request has been answered but there is no presenter to show it, so the code is passed on
    // without any view.
    if (!*live || self->disposed) co_return reward.second;
    if (reward.second != pb::ReceiveShopSpinGaugeRewardResponse::SUCCESS || !reward.first) {
        // A success that carries no item counts as a failure: (no item, SUCCESS) becomes FAILED
        // with the general text, while (no item, CLOSED) stays CLOSED with its own text.
        const RewardResult code = reward.second == pb::ReceiveShopSpinGaugeRewardResponse::SUCCESS
                                      ? pb::ReceiveShopSpinGaugeRewardResponse::FAILED
                                      : reward.second;
        // The dialog is not waited for, so the caller can close the picker and the detail while
        // the message is still up.
        if (self->layer)
            self->layer
                ->ShowSimpleDialog(code == pb::ReceiveShopSpinGaugeRewardResponse::CLOSED ? BonusClosedText
                                                                                          : BonusFailedText)
                .Forget();
        co_return code;
    }
    // The present is in the inventory now; the user sees it on a result with only its return button.
    UI::GachaResultView* result = nullptr;
    {
        Engine::Task<UI::GachaResultView*> showing =
            self->OpenGachaResultAsync(detail->shopId, detail->allOwnedItemCountRp(), detail->allItemCount,
                                       OneGroupOf(*reward.first), pb::ShopPurchaseResponse::SUCCESS, true);
        result = co_await showing;
    }
    // Without a result view there is nothing to wait for, but the item has been received, so the
    // code stays SUCCESS.
    if (!*live || self->disposed || !result) co_return reward.second;
    {
        // The bool is not needed, because only the code is returned after this and the presenter
        // is not touched again.
        Engine::Task<bool> closing = WaitResultClosingCore(live, self, Engine::ObjectRef<UI::GachaResultView>(result));
        co_await closing;
    }
    co_return reward.second;
}

// ---- the choice ticket

Engine::Task<UI::ShopChoiceTicketItemSelectView*> Presenter::OpenChoiceTicketSelectView(
    std::shared_ptr<DetailData> shopDetail, pb::ShopTicketType::Enum ticketType, std::function<void()> onCompleted) {
    // Read before the detail is moved into the coroutine on the next line.
    Entry("OpenChoiceTicketSelectView", shopDetail ? shopDetail->shopId : std::string());
    return OpenChoiceTicketSelectCore(alive, this, std::move(shopDetail), ticketType, std::move(onCompleted));
}

// Like the bonus picker, but the listeners are replaced on each opening, as a reused picker may
// come with another detail, ticket type or callback. The callback runs only after a confirmed pick
// has been processed; closing the picker without one does not call it.
Engine::Task<UI::ShopChoiceTicketItemSelectView*> Presenter::OpenChoiceTicketSelectCore(
    std::shared_ptr<bool> live, Presenter* self, std::shared_ptr<DetailData> detail, pb::ShopTicketType::Enum ticketType,
    std::function<void()> onCompleted) {
    if (!detail || self->disposed || !self->layer) co_return nullptr;
    UI::ShopChoiceTicketItemSelectView* view = nullptr;
    try {
        UI::ShopChoiceTicketItemSelectView::RegisterTemplate();
        Engine::Task<UI::ShopChoiceTicketItemSelectView*> adding =
            self->layer->AddAsync<UI::ShopChoiceTicketItemSelectView>(
                LayerType::Middle, SubLayerType::ShopChoiceTicketItemSelectView, {}, self->disposable);
        view = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The choice-ticket picker did not open: ") + error.what());
    }
    // Same order of tests as for the bonus picker: the flag before anything that belongs to the
    // presenter.
    if (!*live || !view || view->Closed() || self->disposed) co_return nullptr;
    self->choiceSelectView = Engine::ObjectRef<UI::ShopChoiceTicketItemSelectView>(view);

    // The ticket shown is the one spent: the valid ticket of the type that ends first.
    std::optional<pb::ShopTicket> shown;
    if (self->ticket) {
        // The first ticket of the type wins, so the choice rests on the order GetAllTickets
        // returns: with matches at positions 1 and 3, the one at 1 is shown. The list ends with
        // this block, which is why the match is copied out.
        const std::vector<pb::ShopTicket> all = self->ticket->GetAllTickets();
        const auto found = std::find_if(all.begin(), all.end(),
                                        [ticketType](const pb::ShopTicket& t) { return t.ticket_type() == ticketType; });
        if (found != all.end()) shown = *found;
    }
    // A null ticket tells the view that none of this type was found. Otherwise the pointer aims at
    // a local that ends with this coroutine.
    view->Setup(*detail, shown ? &*shown : nullptr);

    // A reused picker answers only its latest opening.
    if (self->choiceWiring) self->choiceWiring->Dispose();
    // A fresh group for this opening, made after the old one was disposed. If both stayed active,
    // one tap would be handled twice, once with the earlier detail and callback.
    self->choiceWiring = std::make_shared<Engine::CompositeDisposable>();
    // The presenter's registrations end the listeners too. The callback holds its own group, not
    // the field, so it still disposes the right one after a later opening has replaced the field.
    self->disposable->Add(Engine::Disposable::Create([wiring = self->choiceWiring] { wiring->Dispose(); }));
    const Engine::ObjectRef<UI::ShopChoiceTicketItemSelectView> ref(view);
    // One ticket per picker: a second pick while the first is being spent is ignored.
    const auto receiving = std::make_shared<bool>(false);
    // Added to the group and not directly to the presenter's registrations, so that the next
    // opening can end it alone.
    self->choiceWiring->Add(
        Engine::TakeUntilDestroy(view->SelectItemItemObservable(), *view)
            .Subscribe([live, self, detail, ref, ticketType, onCompleted,
                        receiving](const std::shared_ptr<ShopUserItemData>& item) {
                if (!*live || self->disposed || *receiving) return;
                const std::string itemId = ItemIdOf(item);
                if (itemId.empty()) return;
                self->OpenItemConfirmView(item, [live, self, detail, ref, ticketType, onCompleted, itemId, receiving] {
                        // Tested again at the confirmation, as for the bonus; of two pending
                        // confirmations only the first spends a ticket.
                        if (!*live || self->IsDisposed() || *receiving) return;
                        *receiving = true;
                        ReceiveChoiceAndCloseCore(live, self, detail, ref, ticketType, itemId, onCompleted).Forget();
                    })
                    .Forget();
            }));
    co_return view;
}

Engine::Task<PurchaseResult> Presenter::ReceiveChoiceTicketItem(std::shared_ptr<DetailData> detailData,
                                                                pb::ShopTicketType::Enum ticketType, std::string itemId) {
    return ReceiveChoiceTicketCore(alive, this, std::move(detailData), ticketType, std::move(itemId));
}

// Finds the sale that takes choice tickets, spends one on the item and shows the result. Each
// failure opens its own dialog here, so callers need not report it.
Engine::Task<PurchaseResult> Presenter::ReceiveChoiceTicketCore(std::shared_ptr<bool> live, Presenter* self,
                                                                std::shared_ptr<DetailData> detail,
                                                                pb::ShopTicketType::Enum ticketType, std::string itemId) {
    if (!detail || self->disposed) co_return pb::ShopPurchaseResponse::NONE;
    const auto sale = std::find_if(detail->saleInfos.begin(), detail->saleInfos.end(), [](const pb::ShopSale& s) {
        return s.sale_type() == pb::ShopSaleType::CHOICE_TICKET;
    });
    // The iterator may only be read once this test has passed. With no choice-ticket sale in the
    // detail, the user sees the failure dialog and no request is made.
    if (sale == detail->saleInfos.end()) {
        self->OpenGachaFailedDialogAsync(pb::ShopPurchaseResponse::NONE).Forget();
        co_return pb::ShopPurchaseResponse::NONE;
    }
    // A copy, so nothing after the wait depends on the iterator into the detail's list.
    const std::string saleId = sale->sale_id();
    Model::Draw draw;
    {
        // One ticket for one chosen item, whatever the sale's own price says.
        Engine::Task<Model::Draw> using_ = self->model.UseChoiceTicket(detail->shopId, saleId, ticketType, itemId, 1);
        draw = co_await using_;
    }
    if (!*live || self->disposed) co_return draw.second;
    if (draw.second != pb::ShopPurchaseResponse::SUCCESS) {
        // The dialog is detached, so the caller gets the code at once and can close the picker.
        self->OpenGachaFailedDialogAsync(draw.second).Forget();
        co_return draw.second;
    }
    UI::GachaResultView* result = nullptr;
    {
        // Only the items are moved out of the draw; its second half, the code, is still read
        // below.
        Engine::Task<UI::GachaResultView*> showing =
            self->OpenGachaResultAsync(detail->shopId, detail->allOwnedItemCountRp(), detail->allItemCount,
                                       std::move(draw.first), pb::ShopPurchaseResponse::SUCCESS, true);
        result = co_await showing;
    }
    if (!*live || self->disposed || !result) co_return draw.second;
    {
        Engine::Task<bool> closing = WaitResultClosingCore(live, self, Engine::ObjectRef<UI::GachaResultView>(result));
        co_await closing;
    }
    co_return draw.second;
}

// Waits until the result view begins to close. A view that is null or already closed counts as
// finished and is not waited for. The presenter must be alive on entry, because its cancellation
// token is read here; callers test that just before. True means that the presenter can still be
// used afterwards.
Engine::Task<bool> Presenter::WaitResultClosingCore(std::shared_ptr<bool> live, Presenter* self,
                                                    Engine::ObjectRef<UI::GachaResultView> result) {
    UI::GachaResultView* view = result.Get();
    if (view && !view->Closed()) {
        try {
            // Values of false are filtered out, so only the start of a closing ends the wait. The
            // watch also stops when the view is destroyed, which keeps the wait from hanging on a
            // view that never announced a closing.
            Engine::Task<bool> closing =
                Engine::TakeUntilDestroy(view->ClosingObservable().Where([](bool starting) { return starting; }), *view)
                    .ToTask(self->cts.Token(), true);
            co_await closing;
        } catch (const Engine::OperationCanceledException&) {
            // Cancelled through the token: answers false without reading the presenter again.
            co_return false;
        } catch (const std::exception&) {
            // Destroyed without a closing step: gone all the same.
        }
    }
    // The flag is read first, so the presenter's own field is reached only while the presenter
    // exists.
    co_return *live && !self->disposed;
}

}  // namespace Tamsine::ItemShop
