/*
 * Checks how the present, gift box and ticket presenters open, close and end when nearly all their
 * collaborators are null, so that no server or view takes part. A test subscribes a record to a
 * presenter's streams, drives the presenter through its public calls and then reads the recorded
 * values. The shared rule is that each opening gives at most one closed event, whether it ends by
 * Close, by another user's screen or by the presenter's destruction. Destruction also completes
 * the streams, and the records outlive the presenter so that this can be seen. The present
 * screen's requests pass only between opening and closing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <string>

#include "app/giftbox/Model.h"
#include "app/giftbox/Presenter.h"
#include "app/present/Model.h"
#include "app/present/Presenter.h"
#include "app/ticket/Presenter.h"
#include "app/user/ProfileBasicModel.h"
#include "tests/app/shop/StreamRecord.h"

namespace {

// A user's basic profile, as the dialogs hold it.
std::shared_ptr<Tamsine::ClientUser::ProfileBasicModel> SomeProfile() {
    // Only the mid is filled in. The tests compare the shared pointer, so the content matters just
    // as far as building the model needs it.
    pb::UserProfile profile;
    profile.set_mid("mid-7");
    return std::make_shared<Tamsine::ClientUser::ProfileBasicModel>(profile, std::vector<pb::EquippedItem>{}, nullptr,
                                                                   false);
}

class PresentPresenterTest : public ::testing::Test {
protected:
    // Members are destroyed from the last to the first: the subscriptions end before the
    // presenter, and the presenter before the model it was given.
    Tamsine::Present::Model model{{}, nullptr, nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<Tamsine::Present::Presenter> presenter =
        std::make_unique<Tamsine::Present::Presenter>(Engine::Guid::NewGuid(), nullptr, model, nullptr);
    Engine::CompositeDisposable subscriptions;
};

// The closed count tells replacing from keeping: 0 after the same user again, 1 when mid-2 takes
// over from mid-1, still mid-2 after the empty mid, and 2 after Close.
TEST_F(PresentPresenterTest, OpensForOneUserAtATime) {
    auto closed = ShopTesting::Record(presenter->ClosedObservable(), subscriptions);
    auto opening = presenter->Open("mid-1", "Aoi", true);
    // With no services behind the presenter nothing is waited for, so the opening is complete on
    // return.
    EXPECT_TRUE(opening.IsCompleted());
    ASSERT_TRUE(presenter->IsOpen());
    EXPECT_EQ(presenter->Opened()->mid, "mid-1");
    EXPECT_EQ(presenter->Opened()->userName, "Aoi");
    EXPECT_TRUE(presenter->Opened()->isDirectBuy);
    presenter->OpenConfirm("mid-1", "item-9");
    EXPECT_EQ(presenter->OpenedConfirm(), std::make_pair(std::string("mid-1"), std::string("item-9")));

    // The same user again keeps the screen; another user's screen replaces it.
    auto same = presenter->Open("mid-1", "Aoi", false);
    EXPECT_TRUE(closed->values.empty());
    auto other = presenter->Open("mid-2", "Ren", false);
    EXPECT_EQ(presenter->Opened()->mid, "mid-2");
    EXPECT_FALSE(presenter->OpenedConfirm()) << "the confirmation belonged to the screen before";
    EXPECT_EQ(closed->values.size(), 1u);

    auto empty = presenter->Open("", "nobody", false);
    EXPECT_EQ(presenter->Opened()->mid, "mid-2") << "an empty mid opens nothing";

    presenter->Close();
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(closed->values.size(), 2u);
}

// Null is refused without a trace, and the dialog's profile stays null. A real one is kept as the
// same object, not as a copy.
TEST_F(PresentPresenterTest, TheInfoDialogNeedsAProfile) {
    presenter->OpenInfoDialog(nullptr);
    EXPECT_EQ(presenter->InfoDialogProfile(), nullptr);
    auto profile = SomeProfile();
    presenter->OpenInfoDialog(profile);
    EXPECT_EQ(presenter->InfoDialogProfile(), profile);
}

TEST_F(PresentPresenterTest, DisposeEndsEveryStream) {
    auto closed = ShopTesting::Record(presenter->ClosedObservable(), subscriptions);
    auto selected = ShopTesting::Record(presenter->SelectObs(), subscriptions);
    auto fanJoin = ShopTesting::Record(presenter->FanJoinObs(), subscriptions);
    auto close = ShopTesting::Record(presenter->CloseObs(), subscriptions);
    auto opening = presenter->Open("mid-1", "Aoi", false);
    // Destroying the presenter with its screen open counts as closing it: one closed value comes
    // first, then all four streams complete.
    presenter.reset();
    EXPECT_EQ(closed->values.size(), 1u);
    for (bool ended : {closed->completed, selected->completed, fanJoin->completed, close->completed})
        EXPECT_TRUE(ended);
}

TEST(GiftBoxTest, ClearStartsTheListsAgainAndThePresenterKeepsItsOpenState) {
    Tamsine::GiftBox::Model model{{}, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    // Cleared without a load before it, so this also covers clearing empty lists. Afterwards the
    // paging equals a default one: no next id, but hasNext true, which lets the first load start.
    model.Clear();
    EXPECT_TRUE(model.ReceivableGiftIds().empty());
    EXPECT_TRUE(model.ReceivedGiftIds().empty());
    EXPECT_EQ(model.ReceivablePaging(), Tamsine::GiftBox::Model::Paging{});
    EXPECT_TRUE(model.ReceivablePaging().hasNext) << "a fresh list has its first page to load";
    EXPECT_TRUE(model.ReceivedPaging().nextId.empty());

    auto presenter = std::make_unique<Tamsine::GiftBox::Presenter>(Engine::Guid::NewGuid(), nullptr, nullptr, model,
                                                                   nullptr, nullptr);
    Engine::CompositeDisposable subscriptions;
    auto closed = ShopTesting::Record(presenter->ClosedObservable(), subscriptions);

    auto opening = presenter->OpenListAsync();
    EXPECT_TRUE(opening.IsCompleted());
    EXPECT_TRUE(presenter->IsOpen());
    // Opening while open and closing while closed both change nothing. Two opens and two closes
    // therefore give one closed value, and the count reaches 2 only through the new opening that
    // the destruction ends.
    auto twice = presenter->OpenListAsync();
    presenter->Close();
    presenter->Close();
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(closed->values.size(), 1u) << "one opening, one close";

    auto again = presenter->OpenListAsync();
    presenter.reset();
    EXPECT_EQ(closed->values.size(), 2u);
    EXPECT_TRUE(closed->completed);
}

// Same pattern as the gift box, with an opening that returns no task: two opens and one Close give
// 1, and reopening before the reset gives 2.
TEST(TicketPresenterTest, TheOwnedListOpensOnceAndClosesWithThePresenter) {
    auto presenter = std::make_unique<Tamsine::Ticket::Presenter>(Engine::Guid::NewGuid(), nullptr, nullptr, nullptr);
    Engine::CompositeDisposable subscriptions;
    auto closed = ShopTesting::Record(presenter->ClosedObservable(), subscriptions);
    presenter->OpenTicketOwnedListView();
    presenter->OpenTicketOwnedListView();
    EXPECT_TRUE(presenter->IsOpen());
    presenter->Close();
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(closed->values.size(), 1u);
    presenter->OpenTicketOwnedListView();
    presenter.reset();
    EXPECT_EQ(closed->values.size(), 2u);
    EXPECT_TRUE(closed->completed);
}

// One id goes to three presenters, so a presenter that made its own would be noticed. Each is a
// temporary that ends with its statement, while the models live until the end of the test.
TEST(ShopPresenterIdTest, EveryPresenterKeepsTheIdItWasBuiltFor) {
    const Engine::Guid id = Engine::Guid::NewGuid();
    Tamsine::Present::Model presentModel{{}, nullptr, nullptr, nullptr, nullptr, nullptr};
    Tamsine::GiftBox::Model giftModel{{}, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(Tamsine::Present::Presenter(id, nullptr, presentModel, nullptr).Id(), id);
    EXPECT_EQ(Tamsine::GiftBox::Presenter(id, nullptr, nullptr, giftModel, nullptr, nullptr).Id(), id);
    EXPECT_EQ(Tamsine::Ticket::Presenter(id, nullptr, nullptr, nullptr).Id(), id);
}

}  // namespace

namespace {

TEST_F(PresentPresenterTest, RequestsReachTheSceneOnlyWhileTheScreenIsOpen) {
    auto selected = ShopTesting::Record(presenter->SelectObs(), subscriptions);
    auto fanJoin = ShopTesting::Record(presenter->FanJoinObs(), subscriptions);
    auto close = ShopTesting::Record(presenter->CloseObs(), subscriptions);
    auto profile = SomeProfile();
    // One round of every request. The item id names the round, so the value that gets through also
    // tells when it was sent.
    const auto requestAll = [&](const std::string& itemId) {
        Tamsine::Present::PresentSendDisplayInfo info;
        info.ItemId = itemId;
        info.CanPresent = true;
        presenter->RequestSelect(info);
        presenter->RequestFanJoin(profile);
        presenter->RequestFanJoin(nullptr);
        presenter->RequestCloseItemDetail();
    };

    requestAll("before");
    auto opening = presenter->Open("mid-1", "Aoi", false);
    requestAll("open");
    presenter->Close();
    requestAll("after");

    // Three rounds were sent and only "open" may arrive. For the fan join that is one of six
    // calls: two rounds fall outside the open screen, and the null profile in the middle round is
    // dropped. The size is asserted first because the next lines index the first value.
    ASSERT_EQ(selected->values.size(), 1u);
    EXPECT_EQ(selected->values[0].ItemId, "open");
    EXPECT_TRUE(selected->values[0].CanPresent);
    ASSERT_EQ(fanJoin->values.size(), 1u) << "a missing profile is no request";
    EXPECT_EQ(fanJoin->values[0], profile);
    EXPECT_EQ(close->values.size(), 1u);
}

}  // namespace
