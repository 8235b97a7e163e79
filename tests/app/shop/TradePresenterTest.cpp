#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "app/trade/TradeModel.h"
#include "app/trade/TradePresenter.h"
#include "engine/rx/Disposable.h"
#include "tests/app/shop/StreamRecord.h"

namespace {

using Tamsine::Trade::TradePresenter;
using Tab = Tamsine::UI::TradeTopView::TabType;

// Hands out light-colour scopes and counts the ones not yet released, as the frame does.
struct LightScopes {
    int taken = 0;
    int held = 0;
    TradePresenter::UiLightScope Function() {
        return [this] {
            ++taken;
            ++held;
            return Engine::Disposable::Create([this] { --held; });
        };
    }
};

class TradePresenterTest : public ::testing::Test {
protected:
    std::unique_ptr<TradePresenter> Make(TradePresenter::UiLightScope scope) {
        return std::make_unique<TradePresenter>(Engine::Guid::NewGuid(), nullptr, model, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, std::move(scope));
    }

    Tamsine::Trade::TradeModel model{nullptr, {}, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    LightScopes scopes;
    Engine::CompositeDisposable subscriptions;
};

TEST_F(TradePresenterTest, HoldsOneLightScopeExactlyWhileTheTopIsOpen) {
    auto presenter = Make(scopes.Function());
    auto closed = ShopTesting::Record(presenter->ClosedObservable(), subscriptions);
    EXPECT_EQ(scopes.held, 0) << "nothing is taken before the top opens";

    auto opening = presenter->OpenTopAsync(Tab::Listing);
    EXPECT_TRUE(opening.IsCompleted());
    EXPECT_TRUE(presenter->IsOpen());
    EXPECT_EQ(presenter->OpenedTab(), Tab::Listing);
    EXPECT_EQ(scopes.held, 1);

    // Another tab of the open top is no second opening.
    auto switching = presenter->OpenTopAsync(Tab::History);
    EXPECT_EQ(presenter->OpenedTab(), Tab::History);
    EXPECT_EQ(scopes.taken, 1);
    EXPECT_EQ(scopes.held, 1);

    presenter->Close();
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(scopes.held, 0);
    EXPECT_EQ(closed->values.size(), 1u);

    // A close of a closed top changes nothing.
    presenter->Close();
    presenter->Clear();
    EXPECT_EQ(closed->values.size(), 1u);

    auto reopening = presenter->OpenTopAsync(Tab::Search);
    EXPECT_EQ(scopes.taken, 2) << "each opening takes its own scope";
    EXPECT_EQ(scopes.held, 1);
}

TEST_F(TradePresenterTest, ClearAndDisposeReleaseTheScopeAndEndTheStreams) {
    auto presenter = Make(scopes.Function());
    auto closed = ShopTesting::Record(presenter->ClosedObservable(), subscriptions);
    auto profiles = ShopTesting::Record(presenter->OpenProfileObservable(), subscriptions);
    auto dms = ShopTesting::Record(presenter->OpenDmObservable(), subscriptions);

    auto opening = presenter->OpenTopAsync(Tab::Search);
    presenter->Clear();
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(scopes.held, 0);
    EXPECT_EQ(closed->values.size(), 1u);

    auto again = presenter->OpenTopAsync(Tab::Search);
    presenter.reset();
    EXPECT_EQ(scopes.held, 0) << "destroying the presenter lets go of the scope";
    EXPECT_EQ(closed->values.size(), 2u) << "the open top closed with the presenter";
    EXPECT_TRUE(closed->completed);
    EXPECT_TRUE(profiles->completed);
    EXPECT_TRUE(dms->completed);
}

TEST_F(TradePresenterTest, AfterDisposeTheTopNoLongerOpens) {
    auto presenter = Make(scopes.Function());
    presenter->Dispose();
    auto opening = presenter->OpenTopAsync(Tab::Search);
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(scopes.taken, 0);
}

TEST_F(TradePresenterTest, AScopeThatCannotBeTakenLeavesTheTopClosed) {
    auto presenter = Make([]() -> Engine::Disposable { throw std::runtime_error("no frame"); });
    EXPECT_THROW(presenter->OpenTopAsync(Tab::Search), std::runtime_error);
    EXPECT_FALSE(presenter->IsOpen());

    // Without a scope function the top opens all the same.
    auto plain = Make({});
    auto opening = plain->OpenTopAsync(Tab::History);
    EXPECT_TRUE(plain->IsOpen());
    plain->Clear();
    EXPECT_FALSE(plain->IsOpen());
}

TEST_F(TradePresenterTest, DestroyedInsideItsClosingCallback) {
    auto presenter = Make(scopes.Function());
    auto opening = presenter->OpenTopAsync(Tab::Search);
    int calls = 0;
    presenter->ClosedObservable()
        .Subscribe([&](const Engine::Rx::Unit&) {
            ++calls;
            presenter.reset();
        })
        .AddTo(subscriptions);
    // A destroy in the callback must not touch the presenter afterwards (ASan watches).
    presenter->Clear();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(presenter, nullptr);
    EXPECT_EQ(scopes.held, 0);
}

}  // namespace
