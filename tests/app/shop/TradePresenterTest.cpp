/*
 * Drives a TradePresenter through opening, tab switching, closing, clearing, disposing and
 * destruction, then compares whether the top counts as open, how many light scopes are held and
 * what the streams delivered. Make builds the presenter around a scope function, mostly the one
 * from LightScopes, whose disposables count themselves back down on release. Streams are recorded
 * before the step under test, so what that step sends is caught. Presenters are locals of the test
 * bodies and are therefore destroyed before the fixture's model, counters and subscriptions.
 */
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
    // Both lambdas capture this, so the LightScopes object must stay at its address and outlive
    // the returned function and every disposable made by it. As a fixture member it does: the
    // test's presenter goes first.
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
    // The null collaborators limit these tests to paths that work without them; a test needing one
    // has to supply it here.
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

    // The returned operation is inspected straight away, with nothing pumped or awaited in
    // between, so opening has to finish within the call itself.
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
    // taken only grows while held goes up and down: after open, close and open again they read 2
    // and 1.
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

    // Opened a second time so that destruction meets an open top; the closed stream then goes from
    // one value to two.
    auto again = presenter->OpenTopAsync(Tab::Search);
    // The records are shared with the subscription callbacks and not owned by the presenter, so
    // they can still be read once it is gone.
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
    // A late call must return normally and not throw; taken staying 0 shows that the scope
    // function was not even asked.
    auto opening = presenter->OpenTopAsync(Tab::Search);
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(scopes.taken, 0);
}

TEST_F(TradePresenterTest, AScopeThatCannotBeTakenLeavesTheTopClosed) {
    auto presenter = Make([]() -> Engine::Disposable { throw std::runtime_error("no frame"); });
    // The exception comes out of the call itself, not through the returned operation, and the
    // presenter must not already count as open by then.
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
    // The callback captures presenter by reference and resets it while Clear is still running on
    // that same object. A count of 1 also shows that the destructor, run from inside the closing,
    // does not announce a second one.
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

namespace {

TEST_F(TradePresenterTest, RequestsReachTheSceneOnlyWhileTheTopIsOpen) {
    auto presenter = Make(scopes.Function());
    auto inventories = ShopTesting::Record(presenter->OpenInventoryObservable(), subscriptions);
    auto details = ShopTesting::Record(presenter->OpenItemDetailObservable(), subscriptions);
    auto userLists = ShopTesting::Record(presenter->OpenUserListObservable(), subscriptions);
    auto profiles = ShopTesting::Record(presenter->OpenProfileObservable(), subscriptions);
    auto dms = ShopTesting::Record(presenter->OpenDmObservable(), subscriptions);
    // Sends one of each request, plus a profile request with an empty id. The tag ends up in the
    // payloads, so a recorded value tells which of the three rounds it came from.
    const auto requestAll = [&](const std::string& tag) {
        TradePresenter::OpenInventoryData inventory;
        inventory.isWishList = true;
        inventory.title = tag;
        inventory.excludeIds = {"x-" + tag};
        presenter->RequestInventory(inventory);
        presenter->RequestItemDetail({"item-" + tag, {}, "OK", false});
        presenter->RequestUserList({});
        presenter->RequestProfile("mid-" + tag);
        presenter->RequestProfile("");
        presenter->RequestDm("dm-" + tag);
    };

    requestAll("before");
    auto opening = presenter->OpenTopAsync(Tab::Search);
    requestAll("open");
    presenter->Close();
    requestAll("after");

    // ASSERT rather than EXPECT, since the next lines index element 0 and must not run on an empty
    // record.
    ASSERT_EQ(inventories->values.size(), 1u);
    EXPECT_TRUE(inventories->values[0].isWishList);
    EXPECT_EQ(inventories->values[0].title, "open");
    EXPECT_EQ(inventories->values[0].excludeIds, std::vector<std::string>{"x-open"});
    ASSERT_EQ(details->values.size(), 1u);
    EXPECT_EQ(details->values[0].itemId, "item-open");
    EXPECT_EQ(details->values[0].footerButtonLabel, "OK");
    EXPECT_FALSE(details->values[0].interactable);
    EXPECT_EQ(userLists->values.size(), 1u);
    EXPECT_EQ(profiles->values, std::vector<std::string>{"mid-open"}) << "an empty mid is no request";
    EXPECT_EQ(dms->values, std::vector<std::string>{"dm-open"});
}

}  // namespace
