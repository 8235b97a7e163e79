/*
 * Ties subscriptions to the life of one trade screen and sets up the diamond balance display. A
 * screen that starts closing, a destroyed screen and a disposed owner all lead to the same entry,
 * whose callback disposes the wiring, and the wiring in turn drops the watchers. Callers add their
 * own subscriptions to the returned collection, which may come back already disposed.
 */
#include "app/trade/TradePresenterScreens.h"

#include <functional>
#include <utility>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/user/UserTicketModel.h"
#include "app/user/UserWalletModel.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Operators.h"
#include "engine/scene/Component.h"

namespace Tamsine::Trade {

namespace {

// An entry of `owner` that takes itself out once it has run, so the collection does not grow
// with every screen opened over a long session.
Engine::Disposable AddSelfRemoving(const std::shared_ptr<Engine::CompositeDisposable>& owner,
                                   std::function<void()> onEnd, std::shared_ptr<Engine::Disposable>& handle) {
    handle = std::make_shared<Engine::Disposable>();
    // The callback is stored inside `owner`, so a strong pointer back to the collection would form
    // a cycle and keep both alive.
    const std::weak_ptr<Engine::CompositeDisposable> weakOwner = owner;
    const std::weak_ptr<Engine::Disposable> weakHandle = handle;
    *handle = Engine::Disposable::Create([onEnd = std::move(onEnd), weakOwner, weakHandle] {
        onEnd();
        const auto collection = weakOwner.lock();
        const auto self = weakHandle.lock();
        if (collection && self && !collection->IsDisposed()) collection->Remove(*self);
    });
    owner->Add(*handle);
    return *handle;
}

}  // namespace

std::shared_ptr<Engine::CompositeDisposable> TieToScreen(AbstractSubLayer& screen,
                                                         const std::shared_ptr<Engine::CompositeDisposable>& owner) {
    auto wiring = std::make_shared<Engine::CompositeDisposable>();
    // Without a live owner the caller still gets a collection, never null, and can tell from
    // IsDisposed that the screen is to stay unwired.
    if (!owner || owner->IsDisposed()) {
        wiring->Dispose();
        return wiring;
    }
    std::shared_ptr<Engine::Disposable> handle;
    const Engine::Disposable entry = AddSelfRemoving(owner, [wiring] { wiring->Dispose(); }, handle);
    // The end watchers live outside `wiring`, which they dispose.
    auto ending = std::make_shared<Engine::CompositeDisposable>();
    const auto end = [entry, ending](auto) {
        entry.Dispose();
        ending->Dispose();
    };
    // Where stands before Take(1), so a published false does not use up the single value waited
    // for.
    ending->Add(screen.ClosingObservable().Where([](bool starting) { return starting; }).Take(1).Subscribe(end));
    ending->Add(screen.OnDestroyAsObservable().Subscribe(end));
    // Covers the other direction: when `owner` goes first, the wiring takes the watchers along,
    // which would otherwise stay subscribed to the screen.
    wiring->Add(Engine::Disposable::Create([ending] { ending->Dispose(); }));
    return wiring;
}

void SetupDiamondCurrency(UI::CurrencyItem* currency, const User::IReadOnlyUserWalletModel* wallet,
                          const User::IReadOnlyUserTicketModel* ticket, Engine::CompositeDisposable& lifetime) {
    if (!currency) return;
    // Both models are needed for Setup; with either one null the display still gets its option
    // below, but no values.
    if (wallet && ticket) {
        const Engine::Rx::ReadOnlyReactiveProperty<int> count = ticket->GetTicketCountProperty();
        lifetime.Add(Engine::Disposable::Create([count] { count.Dispose(); }));
        currency->Setup(wallet->TotalPrimaryCoin(), count);
    }
    currency->SetOption(UI::CurrencyItem::Option::PrimaryCoin);
}

}  // namespace Tamsine::Trade
