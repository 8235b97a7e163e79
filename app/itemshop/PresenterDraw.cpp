/*
 * Runs a shop draw from the confirmation screen through payment by diamonds or tickets to the
 * result screen, and on to the bonus choice when the gauge holds a reward. A tap on the
 * confirmation starts a diamond draw or opens the ticket choice; both ways pay through the model
 * and meet in OpenResultCore, which shows the results or a failure dialog. The presenter keeps
 * references to the open screens, and closing handlers clear them. Since the presenter can go
 * during a wait, coroutines hold a copy of the shared alive flag and read it before touching the
 * presenter again. A shop's detail has to be in the model before its result can open.
 */
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/UserEvent.h"
#include "app/define/WebUrlPage.h"
#include "app/itemshop/Define.h"
#include "app/itemshop/DetailData.h"
#include "app/itemshop/Model.h"
#include "app/itemshop/Presenter.h"
#include "app/itemshop/ShopItemListData.h"
#include "app/itemshop/SpinGaugeBonusData.h"
#include "app/master/WebUrlRepository.h"
#include "app/network/proto/ShopTicketTypeExtension.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/parts/CurrencyHeader.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/ui/popup/PopUpWebView.h"
#include "app/ui/shop/GachaDetailView.h"
#include "app/ui/shop/GachaResultView.h"
#include "app/ui/shop/ShopSpinConfirmView.h"
#include "app/ui/shop/ShopTicketConfirmView.h"
#include "app/user/UserItemData.h"
#include "app/user/UserTicketModel.h"
#include "app/user/UserWalletModel.h"
#include "engine/core/Debug.h"
#include "engine/core/Decimal.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Operators.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::ItemShop {

namespace DrawFlow {

// The screen's closing start, once, for as long as the screen lives.
template <class T>
Engine::Rx::Observable<bool> ClosingBegins(T& screen) {
    // The filter has to stand before Take(1): the other way round, a first value of false would
    // use up the one emission and the real closing start would be missed. If the screen is
    // destroyed first, the stream ends without a value.
    return Engine::TakeUntilDestroy(screen.ClosingObservable().Where([](bool starting) { return starting; }), screen)
        .Take(1);
}

// Accepts a reference that is empty, or whose screen has gone or already closed, and then does
// nothing, so callers need not test first. Closing can run the subscribers of the closing start at
// once, so callers read their live flag again before using the presenter.
template <class T>
void CloseOpen(const Engine::ObjectRef<T>& ref, bool force) {
    if (T* screen = ref.Get(); screen && !screen->Closed()) screen->Close(force);
}

// Picks out the sales that the ticket choice offers; a sale of another type is left out of the
// list passed to its Setup.
constexpr bool IsTicketSale(pb::ShopSaleType::Enum type) {
    return type == pb::ShopSaleType::TICKET || type == pb::ShopSaleType::TICKET_MS ||
           type == pb::ShopSaleType::CHOICE_TICKET;
}

// Merges the rarities of avatar and room rows into one set, so repeats collapse: three avatar rows
// of one rarity and a room row of another give two entries. Two empty lists give an empty set.
std::set<pb::ItemRarity::Enum> RaritiesOf(const DetailData& detail) {
    std::set<pb::ItemRarity::Enum> rarities;
    for (const ShopItemListData& row : detail.avatarDataList) rarities.insert(row.rarity);
    for (const ShopItemListData& row : detail.roomDataList) rarities.insert(row.rarity);
    return rarities;
}

}  // namespace DrawFlow

// These accessors return null while no such screen is referenced. Header, confirmation and ticket
// choice are forgotten when their closing starts, but the result view only when it is destroyed or
// CloseDrawScreens drops it, so a returned result may already be closing.
UI::CurrencyHeader* Presenter::SpinHeader() const { return currencyHeader.Get(); }
UI::ShopSpinConfirmView* Presenter::SpinConfirmView() const { return spinConfirmView.Get(); }
UI::ShopTicketConfirmView* Presenter::TicketConfirmView() const { return ticketConfirmView.Get(); }
UI::GachaResultView* Presenter::ResultView() const { return gachaResultView.Get(); }

// ---- the draw confirmation

Engine::Task<UI::ShopSpinConfirmView*> Presenter::OpenSpinConfirmAsync(std::string shopId) {
    Entry("OpenSpinConfirmAsync", shopId);
    // The flag is passed by value, so the coroutine shares ownership of it and can still read it
    // after the presenter is gone.
    return OpenSpinConfirmCore(alive, this, std::move(shopId));
}

// Loads the shop detail, opens the balance header, then the confirmation, wires both and announces
// them. Returns null when a stage fails or the presenter goes meanwhile; without a header no
// confirmation opens. The pointer it returns is not owning, so a caller that waits must hold an
// ObjectRef instead.
Engine::Task<UI::ShopSpinConfirmView*> Presenter::OpenSpinConfirmCore(std::shared_ptr<bool> live, Presenter* self,
                                                                     std::string shopId) {
    if (self->disposed || !self->layer) co_return nullptr;
    std::shared_ptr<DetailData> detail;
    {
        Engine::Task<std::pair<Model::DetailResult, std::shared_ptr<DetailData>>> loading =
            self->model.LoadGachaDetailAsync(shopId, false);
        // Just the detail is kept; the load's result code is dropped, so a failure shows here as a
        // null detail and ends the opening without a message.
        detail = (co_await loading).second;
    }
    // The order of the tests matters after every wait: live comes first because self may dangle,
    // and the short circuit keeps disposed from being read then.
    if (!*live || self->disposed || !detail) co_return nullptr;

    UI::CurrencyHeader* header = nullptr;
    try {
        UI::CurrencyHeader::RegisterTemplate();
        Engine::Task<UI::CurrencyHeader*> adding = self->layer->AddOverlappingAsync<UI::CurrencyHeader>(
            LayerType::Middle, SubLayerType::CurrencyHeader, {}, self->disposable);
        header = co_await adding;
    } catch (const std::exception& error) {
        // The failure is logged and not passed on; header stays null, and the test below ends the
        // opening.
        Engine::Debug::LogWarning(std::string("The shop's balance header did not open: ") + error.what());
    }
    if (!*live || self->disposed || !header || header->Closed()) co_return nullptr;
    self->currencyHeader = Engine::ObjectRef<UI::CurrencyHeader>(header);
    Engine::ObjectRef<UI::CurrencyHeader> headerRef(header);
    // Compares the references before clearing, so the late closing of an old header does not wipe
    // the reference to a newer one.
    self->disposable->Add(DrawFlow::ClosingBegins(*header).Subscribe([self, live, headerRef](bool) {
        if (*live && self->currencyHeader.Get() == headerRef.Get()) self->currencyHeader = {};
    }));
    // One property feeds both the header and the sale list of the confirmation, so the two show
    // the same ticket count. Without a ticket model a default property takes its place.
    const Engine::Rx::ReadOnlyReactiveProperty<int> ticketCount =
        self->ticket ? self->ticket->GetTicketCountProperty() : Engine::Rx::ReadOnlyReactiveProperty<int>();
    if (self->wallet) {
        header->Setup(self->wallet->TotalPrimaryCoin(), ticketCount,
                      UI::CurrencyItem::Option::PrimaryCoin | UI::CurrencyItem::Option::Ticket |
                          UI::CurrencyItem::Option::OpenTicketDetailButton);
    }
    // Passes the header's tap on to the presenter's own subject, so listeners need not know which
    // header is open. The subscription ends with the header, or earlier with the presenter's
    // disposable.
    self->disposable->Add(Engine::TakeUntilDestroy(header->OpenTicketDetailObservable(), *header)
                              .Subscribe([self, live](Engine::Rx::Unit unit) {
                                  if (*live && !self->disposed) self->openTicketDetailSubject.OnNext(unit);
                              }));

    UI::ShopSpinConfirmView* confirm = nullptr;
    try {
        UI::ShopSpinConfirmView::RegisterTemplate();
        Engine::Task<UI::ShopSpinConfirmView*> adding = self->layer->AddFirstAsync<UI::ShopSpinConfirmView>(
            LayerType::Middle, SubLayerType::ShopSpinConfirmView, self->disposable);
        confirm = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The draw confirmation did not open: ") + error.what());
    }
    if (!*live || self->disposed || !confirm || confirm->Closed()) co_return nullptr;
    // Two openings in one frame both pass the open check and get the same confirmation: wired
    // twice, one tap would draw twice and the refused second draw would show a purchase error.
    if (self->spinConfirmView.Get() == confirm) co_return confirm;
    self->spinConfirmView = Engine::ObjectRef<UI::ShopSpinConfirmView>(confirm);
    // Through the layer's own order, which it restores at every later opening and closing.
    if (!header->Closed()) header->MoveFront();
    Engine::ObjectRef<UI::ShopSpinConfirmView> confirmRef(confirm);
    // The header belongs to the confirmation: when the confirmation starts to close, the header is
    // closed too. It is held by reference here, since it may have closed on its own before.
    self->disposable->Add(DrawFlow::ClosingBegins(*confirm).Subscribe([self, live, confirmRef, headerRef](bool) {
        if (!*live) return;
        if (self->spinConfirmView.Get() == confirmRef.Get()) self->spinConfirmView = {};
        DrawFlow::CloseOpen(headerRef, false);
    }));

    confirm->SetupShopInfo(detail->shopName, detail->spinGaugeBonusData);
    confirm->SetupSaleInfo(detail->saleInfos, ticketCount);

    // The handlers below capture both by copy. The owned count is a property whose value is read
    // when a result is shown, while the total is a number fixed at this opening.
    const OwnedCount owned = detail->allOwnedItemCountRp();
    const std::int32_t total = detail->allItemCount;
    self->disposable->Add(Engine::TakeUntilDestroy(confirm->OpenSctPageObservable(), *confirm)
                              .Subscribe([self, live, confirmRef](Engine::Rx::Unit) {
                                  if (!*live || self->disposed) return;
                                  if (UI::ShopSpinConfirmView* open = confirmRef.Get()) self->OpenLegalPage(*open);
                              }));
    // The sale arrives by reference but the coroutine takes it by value, so it stays valid in the
    // coroutine after the handler has returned.
    self->disposable->Add(Engine::TakeUntilDestroy(confirm->SpinObservable(), *confirm)
                              .Subscribe([self, live, shopId, owned, total](const pb::ShopSale& sale) {
                                  if (!*live || self->disposed) return;
                                  SpinByPrimaryCoinCore(live, self, shopId, owned, total, sale).Forget();
                              }));
    // Passes no onExecute callback, so a selected ticket goes straight on to the draw or the item
    // picker.
    self->disposable->Add(Engine::TakeUntilDestroy(confirm->OpenTicketUseConfirmObservable(), *confirm)
                              .Subscribe([self, live, shopId, owned, total](Engine::Rx::Unit) {
                                  if (!*live || self->disposed) return;
                                  self->OpenTicketUseConfirmAsync(shopId, owned, total, nullptr).Forget();
                              }));

    // Subscribers run inside OnNext and may close the confirmation or end the presenter, so both
    // are tested again before the raw pointer is returned.
    self->openSpinConfirmSubject.OnNext({confirm, header});
    if (!*live || confirmRef.Get() == nullptr) co_return nullptr;
    co_return confirm;
}

// Opens the legal page over the confirmation and ties its lifetime to it. A missing repository,
// layer, table entry or address ends it quietly.
void Presenter::OpenLegalPage(UI::ShopSpinConfirmView& confirm) {
    if (!webUrl || !layer) return;
    std::string url;
    if (!webUrl->TryGet(WebUrlPage::SpecifiedCommercialTransactions, url) || url.empty()) return;
    // Only a secure page of the table opens in the in-app browser.
    if (url.rfind("https://", 0) != 0) {
        Engine::Debug::LogWarning("[WebView]The legal page's address is not https; not opened");
        return;
    }
    Engine::Debug::Log("[WebView]WebUrlTypeSpecifiedCommercialTransactions, URL" + url);
    const std::string title = Master::WebUrlRepository::GetTitle(WebUrlPage::SpecifiedCommercialTransactions);
    // The page is added under a disposable of its own and not the presenter's, so it can end with
    // the confirmation. Take(1) sends its value and then completes, so both handlers below run and
    // Dispose has to bear a second call; the completion handler also covers a confirmation
    // destroyed without a closing start.
    const auto tie = std::make_shared<Engine::CompositeDisposable>();
    disposable->Add(Engine::TakeUntilDestroy(confirm.ClosingObservable().Where([](bool starting) { return starting; }),
                                             confirm)
                        .Take(1)
                        .Subscribe([tie](bool) { tie->Dispose(); }, [tie] { tie->Dispose(); }));
    const auto live = alive;
    // The captures live in the lambda object and not in the coroutine frame, so Create has to keep
    // the lambda until the task ends. Title and address are captured by copy because this method
    // returns first.
    Engine::Tasks::Create([live, this, tie, title, url]() -> Engine::Task<void> {
        UI::PopUpWebView* web = nullptr;
        try {
            UI::PopUpWebView::RegisterTemplate();
            Engine::Task<UI::PopUpWebView*> adding =
                layer->AddAsync<UI::PopUpWebView>(LayerType::Middle, SubLayerType::PopUpWebView, {}, tie);
            web = co_await adding;
        } catch (const std::exception& error) {
            Engine::Debug::LogWarning(std::string("The legal page did not open: ") + error.what());
        }
        if (!*live || !web || web->Closed()) co_return;
        web->Setup(title, url);
    }).Forget();
}

// ---- drawing with diamonds

Engine::Task<void> Presenter::SpinByPrimaryCoinCore(std::shared_ptr<bool> live, Presenter* self, std::string shopId,
                                                    OwnedCount owned, std::int32_t total, pb::ShopSale sale) {
    // Checked locally before a request is made. With a discount price of 300, a balance of 250
    // opens the short popup, while exactly 300 goes on to the draw. A missing wallet counts as 0,
    // so then only a sale whose price is not above 0 can pass.
    const Engine::Decimal balance = self->wallet ? self->wallet->TotalPrimaryCoin().Value() : Engine::Decimal(0);
    if (balance < Engine::Decimal(sale.discount_price())) {
        self->OpenShortPopup().Forget();
        co_return;
    }
    {
        // Awaited before the draw because it also disables the spin button, and it hides a result
        // still showing from the previous draw.
        Engine::Task<void> fading = self->FadeGachaResultViewAsync();
        co_await fading;
    }
    if (!*live || self->disposed) co_return;
    Engine::Task<void> drawing = self->OpenSpinByPrimaryCoinResultAsync(shopId, owned, total, sale.sale_id(),
                                                                        sale.discount_price());
    co_await drawing;
}

Engine::Task<void> Presenter::OpenSpinByPrimaryCoinResultAsync(std::string shopId, OwnedCount allOwnedItemCountRp,
                                                               std::int32_t totalItemCount, std::string saleId,
                                                               std::int32_t price) {
    // Copied into the coroutine's frame, because the member alive goes with the presenter while
    // this waits for the model.
    const auto live = alive;
    Presenter* self = this;
    if (self->disposed) co_return;
    Model::Draw draw;
    {
        Engine::Task<Model::Draw> spinning = self->model.SpinGachaByPrimaryCoin(shopId, saleId, price);
        draw = co_await spinning;
    }
    // A presenter gone meanwhile shows nothing: the model has applied what the server said.
    if (!*live || self->disposed) co_return;
    // Has to run before the items are moved out of draw below. The result code is not looked at,
    // so this is reached for a refused draw too.
    self->TrackShopEvent(draw.first);
    Engine::Task<UI::GachaResultView*> showing = self->OpenGachaResultAsync(
        shopId, allOwnedItemCountRp, totalItemCount, std::move(draw.first), draw.second, false);
    co_await showing;
}

// ---- drawing with tickets

Engine::Task<void> Presenter::OpenTicketUseConfirmAsync(std::string shopId, OwnedCount allOwnedItemCountRp,
                                                        std::int32_t totalItemCount, std::function<void()> onExecute) {
    return TicketUseConfirmCore(alive, this, std::move(shopId), std::move(allOwnedItemCountRp), totalItemCount,
                                std::move(onExecute));
}

// Opens the ticket choice for a shop, keeps it in step with the ticket count and turns a selection
// into a draw. onExecute may be empty; when set, it runs once a matching sale is found and before
// the draw or the item picker starts.
Engine::Task<void> Presenter::TicketUseConfirmCore(std::shared_ptr<bool> live, Presenter* self, std::string shopId,
                                                   OwnedCount owned, std::int32_t total,
                                                   std::function<void()> onExecute) {
    if (self->disposed || !self->layer) co_return;
    std::shared_ptr<DetailData> detail;
    {
        Engine::Task<std::pair<Model::DetailResult, std::shared_ptr<DetailData>>> loading =
            self->model.LoadGachaDetailAsync(shopId, false);
        detail = (co_await loading).second;
    }
    if (!*live || self->disposed || !detail) co_return;
    UI::ShopTicketConfirmView* confirm = nullptr;
    try {
        UI::ShopTicketConfirmView::RegisterTemplate();
        Engine::Task<UI::ShopTicketConfirmView*> adding = self->layer->AddFirstAsync<UI::ShopTicketConfirmView>(
            LayerType::Middle, SubLayerType::ShopTicketConfirmView, self->disposable);
        confirm = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The ticket choice did not open: ") + error.what());
    }
    if (!*live || self->disposed || !confirm || confirm->Closed()) co_return;
    // Two openings in one frame get the same choice: it is wired once, as the confirmation is.
    if (self->ticketConfirmView.Get() == confirm) co_return;
    self->ticketConfirmView = Engine::ObjectRef<UI::ShopTicketConfirmView>(confirm);
    Engine::ObjectRef<UI::ShopTicketConfirmView> confirmRef(confirm);
    self->disposable->Add(DrawFlow::ClosingBegins(*confirm).Subscribe([self, live, confirmRef](bool) {
        if (*live && self->ticketConfirmView.Get() == confirmRef.Get()) self->ticketConfirmView = {};
    }));

    std::vector<pb::ShopSale> ticketSales;
    for (const pb::ShopSale& sale : detail->saleInfos)
        if (DrawFlow::IsTicketSale(sale.sale_type())) ticketSales.push_back(sale);
    const std::set<pb::ItemRarity::Enum> rarities = DrawFlow::RaritiesOf(*detail);
    if (self->ticket) {
        // The count property recounts at every change of the book and at the hour; each change
        // sets the choice up again from the valid tickets of the moment.
        const Engine::Rx::ReadOnlyReactiveProperty<int> count = self->ticket->GetTicketCountProperty();
        // The value sent is ignored and the map is read afresh from the ticket model. This branch
        // makes no other Setup call, so the first filling relies on the property sending its
        // current value at subscription.
        self->disposable->Add(Engine::TakeUntilDestroy(Engine::Rx::Observable<int>(count), *confirm)
                                  .Subscribe([self, live, confirmRef, rarities, ticketSales, count](int) {
                                      if (!*live) return;
                                      if (UI::ShopTicketConfirmView* open = confirmRef.Get(); open && !open->Closed())
                                          open->Setup(self->ticket->GetTicketCountMap(), rarities, ticketSales);
                                  }));
    } else {
        // Without a ticket model the choice is still set up, with an empty count map, and is not
        // refreshed later.
        confirm->Setup({}, rarities, ticketSales);
    }

    self->disposable->Add(
        Engine::TakeUntilDestroy(confirm->OnSelectObservable(), *confirm)
            .Subscribe([self, live, confirmRef, detail, shopId, owned, total, onExecute](pb::ShopTicketType::Enum type) {
                if (!*live || self->disposed) return;
                const pb::ShopSaleType::Enum saleType = ShopTicketTypeExtension::ToShopSaleType(type);
                // Searches the whole sale list and not the filtered copy; if two sales share the
                // type, the first one is used.
                const auto found = std::find_if(detail->saleInfos.begin(), detail->saleInfos.end(),
                                                [saleType](const pb::ShopSale& sale) { return sale.sale_type() == saleType; });
                // The shop has no sale for this kind of ticket: the choice closes, nothing is paid
                // and onExecute is not called.
                if (found == detail->saleInfos.end()) {
                    DrawFlow::CloseOpen(confirmRef, false);
                    return;
                }
                // Copied out of the shared detail so that the draw coroutine below carries its own
                // sale and does not depend on an iterator into the list.
                const pb::ShopSale sale = *found;
                if (onExecute) onExecute();
                // The callback is the caller's code and may have ended the presenter.
                if (!*live || self->disposed) return;
                if (saleType == pb::ShopSaleType::CHOICE_TICKET) {
                    // The ticket choice stays under the item picker until the picked item's draw ends.
                    self->OpenChoiceTicketSelectView(detail, type, [confirmRef] { DrawFlow::CloseOpen(confirmRef, false); })
                        .Forget();
                    return;
                }
                // For the other tickets the choice closes first and the draw follows, so it is not
                // lying over the result screen when that opens.
                DrawFlow::CloseOpen(confirmRef, false);
                Engine::Tasks::Create([self, live, shopId, owned, total, sale, type]() -> Engine::Task<void> {
                    {
                        Engine::Task<void> fading = self->FadeGachaResultViewAsync();
                        co_await fading;
                    }
                    if (!*live || self->disposed) co_return;
                    Engine::Task<void> drawing = self->OpenSpinByTicketResultAsync(shopId, owned, total, sale.sale_id(),
                                                                                   type, sale.discount_price());
                    co_await drawing;
                }).Forget();
            }));
}

Engine::Task<void> Presenter::OpenSpinByTicketResultAsync(std::string shopId, OwnedCount allOwnedItemCountRp,
                                                          std::int32_t totalItemCount, std::string saleId,
                                                          pb::ShopTicketType::Enum ticketType, std::int32_t price) {
    return SpinByTicketCore(alive, this, std::move(shopId), std::move(allOwnedItemCountRp), totalItemCount,
                            std::move(saleId), ticketType, price);
}

// The ticket counterpart of OpenSpinByPrimaryCoinResultAsync: the model spends the ticket and
// returns items with a result code, and OpenResultCore decides what to show. Fading the old result
// is left to the caller.
Engine::Task<void> Presenter::SpinByTicketCore(std::shared_ptr<bool> live, Presenter* self, std::string shopId,
                                               OwnedCount owned, std::int32_t total, std::string saleId,
                                               pb::ShopTicketType::Enum ticketType, std::int32_t price) {
    if (self->disposed) co_return;
    Model::Draw draw;
    {
        Engine::Task<Model::Draw> spinning = self->model.SpinGachaByTicket(shopId, saleId, ticketType, price);
        draw = co_await spinning;
    }
    if (!*live || self->disposed) co_return;
    // Sends the event a single time per stored count: at 0 it is tracked and the count is raised,
    // and from 1 on it is skipped. Without the counter nothing is tracked.
    if (self->trackEventCount && self->trackEventCount->GetCount(UserEvent::ShopTicket1st) < 1) {
        UserEventTracker::TrackEvent(UserEvent::ShopTicket1st, "");
        self->trackEventCount->IncrementCount(UserEvent::ShopTicket1st);
    }
    Engine::Task<UI::GachaResultView*> showing =
        self->OpenGachaResultAsync(shopId, owned, total, std::move(draw.first), draw.second, false);
    co_await showing;
}

// ---- dialogs

Engine::Task<void> Presenter::OpenShortPopup() { return ShortPopupCore(alive, this); }

// Tells the player that the diamonds do not cover the price. The dialog arrives empty and gets its
// text and button after the wait, so it is tested for having closed meanwhile.
Engine::Task<void> Presenter::ShortPopupCore(std::shared_ptr<bool> live, Presenter* self) {
    if (self->disposed || !self->layer) co_return;
    UI::DialogLayer* dialog = nullptr;
    {
        Engine::Task<UI::DialogLayer*> adding = self->layer->AddDialog(LayerType::Front, self->disposable);
        dialog = co_await adding;
    }
    if (!*live || !dialog || dialog->Closed() || self->disposed) co_return;
    dialog->AddBody(ShortOfDiamondsText).AddPositiveButton("OK");
}

Engine::Task<void> Presenter::OpenGachaFailedDialogAsync(PurchaseResult resultType) {
    return FailedDialogCore(alive, this, resultType);
}

// Shows why a purchase failed, taking the text of the given result, then that of NONE, then an
// empty string. Once the player closes the dialog, the shop details close as well.
Engine::Task<void> Presenter::FailedDialogCore(std::shared_ptr<bool> live, Presenter* self, PurchaseResult resultType) {
    if (self->disposed || !self->layer) co_return;
    // A refusal without a text of its own still says the purchase failed.
    const std::string message = Define::GachaPurchaseFailedMessage(resultType)
                                    .value_or(Define::GachaPurchaseFailedMessage(pb::ShopPurchaseResponse::NONE)
                                                  .value_or(std::string()));
    UI::DialogLayer* dialog = nullptr;
    {
        Engine::Task<UI::DialogLayer*> showing = self->layer->ShowSimpleDialog(message);
        dialog = co_await showing;
    }
    if (!*live || !dialog || dialog->Closed()) co_return;
    // ShowSimpleDialog is not given the presenter's disposable, unlike AddDialog above, so a
    // presenter disposed during the wait has to close the dialog by hand.
    if (self->disposed) {
        dialog->Close(true);
        co_return;
    }
    const Engine::ObjectRef<UI::DialogLayer> dialogRef(dialog);
    // Ties the open dialog to the presenter from here on: disposing the presenter forces it shut.
    // The reference makes this harmless when the player has closed it already.
    self->disposable->Add(Engine::Disposable::Create([dialogRef] { DrawFlow::CloseOpen(dialogRef, true); }));
    // The disposed test keeps a dialog that is shut by the presenter's own end from closing the
    // details again.
    self->disposable->Add(DrawFlow::ClosingBegins(*dialog).Subscribe([self, live](bool) {
        if (*live && !self->disposed) self->CloseDetails(false);
    }));
}

// ---- the results

Engine::Task<void> Presenter::FadeGachaResultViewAsync() { return FadeResultCore(alive, this); }

// Disables the spin button of an open confirmation, then waits until an open result has faded out.
// Without a result it completes at once.
Engine::Task<void> Presenter::FadeResultCore(std::shared_ptr<bool> live, Presenter* self) {
    if (UI::ShopSpinConfirmView* confirm = self->spinConfirmView.Get(); confirm && !confirm->Closed())
        confirm->DisableSpinButton();
    UI::GachaResultView* result = self->gachaResultView.Get();
    if (!result || result->Closed()) co_return;
    try {
        // Nothing after this wait touches the presenter, so live is not read here; the callers
        // test it themselves before they draw.
        Engine::Task<void> hiding = result->HideAsync();
        co_await hiding;
    } catch (const Engine::OperationCanceledException&) {
        // The screen went during its fade.
    }
    (void)live;
}

Engine::Task<UI::GachaResultView*> Presenter::OpenGachaResultAsync(
    std::string shopId, OwnedCount allOwnedItemCountRp, std::int32_t totalItemCount,
    std::optional<std::vector<UserItemDataGroup>> resultItems, PurchaseResult resultType, bool isConfirmOnly) {
    return OpenResultCore(alive, this, std::move(shopId), std::move(allOwnedItemCountRp), totalItemCount,
                          std::move(resultItems), resultType, isConfirmOnly);
}

// Common end of both kinds of draw. It shows the failure dialog, or lets the balance finish
// counting, closes the confirmation and fills the result view. Returns null whenever no result
// view is shown.
Engine::Task<UI::GachaResultView*> Presenter::OpenResultCore(std::shared_ptr<bool> live, Presenter* self,
                                                             std::string shopId, OwnedCount owned, std::int32_t total,
                                                             std::optional<std::vector<UserItemDataGroup>> items,
                                                             PurchaseResult resultType, bool isConfirmOnly) {
    if (self->disposed) co_return nullptr;
    // Success needs both the items and the SUCCESS code; a success code without items is handled
    // as a failure.
    if (!items || resultType != pb::ShopPurchaseResponse::SUCCESS) {
        Engine::Task<void> failing = self->OpenGachaFailedDialogAsync(resultType);
        co_await failing;
        co_return nullptr;
    }
    if (UI::ShopSpinConfirmView* confirm = self->spinConfirmView.Get(); confirm && !confirm->Closed()) {
        const Engine::ObjectRef<UI::ShopSpinConfirmView> confirmRef(confirm);
        // Holds off input on the confirmation while the header counts to the new balance, so it
        // cannot be used between payment and result.
        Engine::Disposable block = confirm->BlockLayerScope();
        UI::CurrencyHeader* header = self->currencyHeader.Get();
        // With a count effect of 1.5 seconds the wait is 1.5 plus CountUpMarginSeconds; without a
        // header it is the margin alone.
        const double wait = (header ? static_cast<double>(header->CountEffectTime()) : 0.0) + CountUpMarginSeconds;
        try {
            Engine::Task<void> waiting = Engine::Tasks::Delay(wait, self->cts.Token());
            co_await waiting;
        } catch (const Engine::OperationCanceledException&) {
            // The presenter went; nothing more opens.
        }
        if (!*live) co_return nullptr;
        // The block is lifted before the close. A cancelled wait also comes through here, so the
        // confirmation is still closed and the cancellation test after it then stops the result
        // from opening.
        block.Dispose();
        DrawFlow::CloseOpen(confirmRef, false);
        if (!*live || self->disposed || self->cts.IsCancellationRequested()) co_return nullptr;
    }
    // Read from the model and not loaded again, so a shop whose detail is not held there opens no
    // result, even though the draw has been made.
    const std::shared_ptr<DetailData> detail = self->model.GetShopDetail(shopId);
    if (!detail || !self->layer) co_return nullptr;

    UI::GachaResultView* view = nullptr;
    try {
        UI::GachaResultView::RegisterTemplate();
        Engine::Task<UI::GachaResultView*> adding = self->layer->AddAsync<UI::GachaResultView>(
            LayerType::Middle, SubLayerType::GachaResult, {}, self->disposable);
        view = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The draw result did not open: ") + error.what());
    }
    if (!*live || self->disposed || !view || view->Closed()) co_return nullptr;
    // The layer can hand back the view that is already referenced; the destroy handler is then not
    // added a second time, while the setup below runs for each draw.
    if (self->gachaResultView.Get() != view) {
        self->gachaResultView = Engine::ObjectRef<UI::GachaResultView>(view);
        const Engine::ObjectRef<UI::GachaResultView> viewRef(view);
        self->disposable->Add(view->OnDestroyAsObservable().Subscribe([self, live, viewRef](Engine::Rx::Unit) {
            if (*live && self->gachaResultView.Get() == viewRef.Get()) self->gachaResultView = {};
        }));
    }

    // A copy that the retry and close handlers capture in turn, since items ends with this
    // coroutine.
    const std::vector<UserItemDataGroup> groups = *items;
    // The owned count is read now, at the moment of showing. The view keeps the wish test and may
    // call it later, so the test answers false once the presenter is gone.
    view->Init(groups, owned.Value(), total, [self, live](const std::string& itemId) {
        return *live && self->IsWishItem(itemId);
    }, isConfirmOnly, detail->isGachaW);
    if (detail->spinGaugeBonusData.isEnable() && !isConfirmOnly) view->SetupBonusGauge(detail->spinGaugeBonusData);

    const Engine::ObjectRef<UI::GachaResultView> viewRef(view);
    // These subscriptions go to the view's own disposable and not the presenter's, because the
    // same view can be filled again for the next draw. Handlers left over from an earlier filling
    // would answer one tap twice.
    Engine::CompositeDisposable& hide = view->HideDisposable();
    // Retry opens the confirmation over the result and leaves the result in place; the next draw
    // fades it. The opening may run some way before it returns, hence the second look at live
    // before the badges are marked.
    hide.Add(view->RetryObservable().Subscribe([self, live, shopId, groups](Engine::Rx::Unit) {
        if (!*live || self->disposed) return;
        self->OpenSpinConfirmAsync(shopId).Forget();
        if (*live) self->MarkGot(groups);
    }));
    hide.Add(view->CloseObservable().Subscribe([self, live, viewRef, groups](Engine::Rx::Unit) {
        if (!*live || self->disposed) return;
        DrawFlow::CloseOpen(viewRef, false);
        if (*live) self->MarkGot(groups);
    }));
    // The new owned count is published when the animation has ended, not when the draw returns.
    // The reward flag is read at that moment too, and if it is set the screen moves on to the
    // bonus choice by itself.
    hide.Add(view->AnimationEndObservable().Subscribe([self, live, owned, shopId, detail](Engine::Rx::Unit) {
        if (!*live || self->disposed) return;
        self->countUpdateSubject.OnNext(owned.Value());
        if (*live && !self->disposed && detail->spinGaugeBonusData.hasRewardRp().Value())
            HandOverToRewardCore(live, self, shopId).Forget();
    }));
    // An item without master data has no id to open and is ignored.
    hide.Add(view->OnSelectItem().Subscribe([self, live](const UserItemChange& item) {
        if (*live && !self->disposed && item.Master) self->openItemDetailSubject.OnNext(item.Master->ItemId());
    }));
    co_return view;
}

// Leaves the result on screen for RewardHandOverSeconds, then closes it and opens the bonus choice
// for the same shop.
Engine::Task<void> Presenter::HandOverToRewardCore(std::shared_ptr<bool> live, Presenter* self, std::string shopId) {
    // Taken before the wait, so the view closed afterwards is the one whose animation ended and
    // not one opened in the meantime.
    const Engine::ObjectRef<UI::GachaResultView> viewRef = self->gachaResultView;
    try {
        Engine::Task<void> waiting = Engine::Tasks::Delay(RewardHandOverSeconds, self->cts.Token());
        co_await waiting;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    if (!*live || self->disposed) co_return;
    DrawFlow::CloseOpen(viewRef, false);
    if (!*live || self->disposed) co_return;
    // Looked up again after the wait, so the bonus choice works from the detail the model holds
    // now and not from the one captured at the draw.
    const std::shared_ptr<DetailData> detail = self->model.GetShopDetail(shopId);
    if (!detail) co_return;
    Engine::Task<UI::ShopBonusItemSelectView*> selecting = self->OpenPurchaseBonusSelectView(detail);
    co_await selecting;
}

// Passes the drawn items to the detail view under the draw screens, if one is open, so that it can
// update its badges.
void Presenter::MarkGot(const std::vector<UserItemDataGroup>& groups) {
    UI::GachaDetailView* detail = gachaDetailView.Get();
    if (!detail || detail->Closed()) return;
    // Flattens the groups into one list in draw order and keeps repeats: groups of 10 and 1 items
    // give 11 entries.
    std::vector<std::shared_ptr<UserItemData>> got;
    for (const UserItemDataGroup& group : groups)
        for (const UserItemChange& item : group.Items())
            got.push_back(
                std::make_shared<UserItemData>(item.Master, item.Count, item.AcquisitionTime, item.LastUseTime, item.IsNew));
    detail->UpdateGetBadge(got);
}

// Closes the ticket choice, the confirmation and the result, in that order. The header is not
// named because the confirmation's closing handler takes it down, without force even when force is
// true here.
void Presenter::CloseDrawScreens(bool force) {
    // Each is forgotten as it is asked to close, as its closing start would have it.
    const auto live = alive;
    // The reference is moved to a local first, so closing does not depend on the member if a
    // closing handler ends the presenter. For the same reason live is read again before the next
    // member is touched.
    const Engine::ObjectRef<UI::ShopTicketConfirmView> tickets = std::exchange(ticketConfirmView, {});
    DrawFlow::CloseOpen(tickets, force);
    if (!*live) return;
    const Engine::ObjectRef<UI::ShopSpinConfirmView> confirm = std::exchange(spinConfirmView, {});
    DrawFlow::CloseOpen(confirm, force);
    if (!*live) return;
    const Engine::ObjectRef<UI::GachaResultView> result = std::exchange(gachaResultView, {});
    DrawFlow::CloseOpen(result, force);
}

}  // namespace Tamsine::ItemShop
