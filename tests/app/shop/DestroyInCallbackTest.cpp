#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/giftbox/Model.h"
#include "app/giftbox/Presenter.h"
#include "app/inventory/Model.h"
#include "app/inventory/Presenter.h"
#include "app/present/Model.h"
#include "app/present/Presenter.h"
#include "app/ticket/Presenter.h"

namespace {

// Opens a presenter, has its closing callback destroy it, and disposes it: nothing may touch the
// presenter once the callback ran (ASan watches), and the callback runs once.
template <class P>
void DestroyedWhileDisposing(std::unique_ptr<P> presenter, const std::function<void(P&)>& open) {
    open(*presenter);
    int calls = 0;
    Engine::CompositeDisposable subscriptions;
    presenter->ClosedObservable()
        .Subscribe([&](const Engine::Rx::Unit&) {
            ++calls;
            presenter.reset();
        })
        .AddTo(subscriptions);
    presenter->Dispose();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(presenter, nullptr);
}

TEST(DestroyInCallbackTest, EveryPresenterSurvivesBeingDestroyedByItsClosingCallback) {
    const Engine::Guid id = Engine::Guid::NewGuid();
    // The item shop, inventory and trade presenters open only over a layer facade: their cases are
    // with their own tests.

    Tamsine::Present::Model presentModel{{}, nullptr, nullptr, nullptr, nullptr, nullptr};
    DestroyedWhileDisposing<Tamsine::Present::Presenter>(
        std::make_unique<Tamsine::Present::Presenter>(id, nullptr, presentModel, nullptr),
        [](auto& p) { auto opening = p.Open("mid", "name", false); });

    Tamsine::GiftBox::Model giftModel{{}, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    DestroyedWhileDisposing<Tamsine::GiftBox::Presenter>(
        std::make_unique<Tamsine::GiftBox::Presenter>(id, nullptr, nullptr, giftModel, nullptr, nullptr),
        [](auto& p) { auto opening = p.OpenListAsync(); });

    DestroyedWhileDisposing<Tamsine::Ticket::Presenter>(
        std::make_unique<Tamsine::Ticket::Presenter>(id, nullptr, nullptr, nullptr),
        [](auto& p) { p.OpenTicketOwnedListView(); });
}

}  // namespace
