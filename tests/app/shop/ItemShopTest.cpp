#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/itemshop/Model.h"
#include "app/itemshop/Presenter.h"
#include "tests/app/OpenStateChecks.h"

namespace {

using ShopPresenter = Tamsine::ItemShop::Presenter;

class ItemShopTest : public ::testing::Test {
protected:
    std::unique_ptr<ShopPresenter> Make() {
        return std::make_unique<ShopPresenter>(Engine::Guid::NewGuid(), nullptr, nullptr, nullptr, nullptr, nullptr, model,
                                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr);
    }

    std::vector<std::string> messages;
    Tamsine::ItemShop::Model model{{},      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, [this](const std::string& text) {
                                       messages.push_back(text);
                                   }};
    Engine::CompositeDisposable subscriptions;
};

TEST_F(ItemShopTest, TheOpenDetailIsTheShopLastAskedFor) {
    auto presenter = Make();
    auto closed = AppTesting::Record(presenter->ClosedObservable(), subscriptions);
    EXPECT_TRUE(presenter->OpenedDetailShopId().empty());

    auto first = presenter->OpenDetailAsync("shop-1");
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_EQ(presenter->OpenedDetailShopId(), "shop-1");
    EXPECT_TRUE(presenter->IsOpen());
    EXPECT_FALSE(presenter->IsOpenedList()) << "a detail opens over the feed without the list";

    auto second = presenter->OpenDetailAsync("shop-2");
    EXPECT_EQ(presenter->OpenedDetailShopId(), "shop-2");
    EXPECT_TRUE(closed->values.empty()) << "one shop's detail in place of another is no close";

    auto none = presenter->OpenDetailAsync("");
    EXPECT_EQ(presenter->OpenedDetailShopId(), "shop-2") << "an empty id opens nothing";

    presenter->CloseDetails(false);
    EXPECT_TRUE(presenter->OpenedDetailShopId().empty());
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(closed->values.size(), 1u);
    presenter->CloseDetails(true);
    EXPECT_EQ(closed->values.size(), 1u) << "closing nothing fires nothing";
}

TEST_F(ItemShopTest, CloseDetailsLeavesTheListAndClearClosesBoth) {
    auto presenter = Make();
    auto closed = AppTesting::Record(presenter->ClosedObservable(), subscriptions);

    auto list = presenter->OpenListAsync();
    EXPECT_TRUE(list.IsCompleted());
    EXPECT_TRUE(presenter->IsOpenedList());
    EXPECT_TRUE(model.ShopList().Value().empty()) << "the list's reload is the caller's";
    auto again = presenter->OpenListAsync();
    EXPECT_TRUE(presenter->IsOpenedList());

    auto detail = presenter->OpenDetailAsync("shop-3");
    presenter->CloseDetails(true);
    EXPECT_TRUE(presenter->IsOpenedList());
    EXPECT_TRUE(closed->values.empty()) << "the list is still open";

    auto detail2 = presenter->OpenDetailAsync("shop-4");
    presenter->Clear();
    EXPECT_FALSE(presenter->IsOpenedList());
    EXPECT_TRUE(presenter->OpenedDetailShopId().empty());
    EXPECT_EQ(closed->values.size(), 1u);

    auto reopened = presenter->OpenListAsync();
    EXPECT_TRUE(presenter->IsOpenedList());
}

TEST_F(ItemShopTest, DisposeClosesAndEndsEveryStream) {
    auto presenter = Make();
    auto closed = AppTesting::Record(presenter->ClosedObservable(), subscriptions);
    auto items = AppTesting::Record(presenter->OpenItemDetailObservable(), subscriptions);
    auto comments = AppTesting::Record(presenter->OpenCommentObservable(), subscriptions);
    auto tickets = AppTesting::Record(presenter->OpenTicketDetailObservable(), subscriptions);
    auto spins = AppTesting::Record(presenter->OpenSpinConfirmObservable(), subscriptions);
    auto details = AppTesting::Record(presenter->OpenShopDetailViewObservable(), subscriptions);
    auto detail = presenter->OpenDetailAsync("shop-5");

    presenter->Dispose();
    EXPECT_EQ(closed->values.size(), 1u);
    for (bool ended : {closed->completed, items->completed, comments->completed, tickets->completed, spins->completed,
                       details->completed})
        EXPECT_TRUE(ended);

    auto late = presenter->OpenDetailAsync("shop-6");
    auto lateList = presenter->OpenListAsync();
    EXPECT_FALSE(presenter->IsOpen()) << "a disposed presenter opens nothing";
    presenter.reset();
    EXPECT_EQ(closed->values.size(), 1u);
}

TEST_F(ItemShopTest, ModelMessagesGoToTheActionUntilDisposed) {
    model.ShowMessage("いいねに失敗しました");
    auto loading = model.LoadListAsync();
    EXPECT_TRUE(loading.IsCompleted()) << "without a server connection the list ends at once";
    model.Dispose();
    model.ShowMessage("late");
    auto late = model.LoadListAsync();
    EXPECT_TRUE(late.IsCompleted());
    EXPECT_EQ(messages, std::vector<std::string>{"いいねに失敗しました"});
    EXPECT_TRUE(model.ShopList().Value().empty());
}

}  // namespace

namespace {

TEST_F(ItemShopTest, RequestsReachTheSceneOnlyWhileAShopScreenIsOpen) {
    auto presenter = Make();
    auto items = AppTesting::Record(presenter->OpenItemDetailObservable(), subscriptions);
    auto comments = AppTesting::Record(presenter->OpenCommentObservable(), subscriptions);
    auto tickets = AppTesting::Record(presenter->OpenTicketDetailObservable(), subscriptions);
    const auto requestAll = [&](const std::string& tag) {
        presenter->RequestItemDetail("item-" + tag);
        presenter->RequestItemDetail("");
        presenter->RequestComment("post-" + tag, -5);
        presenter->RequestTicketDetail();
    };

    requestAll("closed");
    auto detail = presenter->OpenDetailAsync("shop-1");
    requestAll("detail");
    presenter->CloseDetails(false);
    auto list = presenter->OpenListAsync();
    requestAll("list");
    presenter->Clear();
    requestAll("cleared");

    EXPECT_EQ(items->values, (std::vector<std::string>{"item-detail", "item-list"}));
    ASSERT_EQ(comments->values.size(), 2u);
    EXPECT_EQ(comments->values[0], std::make_pair(std::string("post-detail"), 0)) << "a negative count shows as none";
    EXPECT_EQ(tickets->values.size(), 2u);
}

}  // namespace
