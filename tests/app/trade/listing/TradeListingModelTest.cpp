/*
 * Covers the listing flow from choosing an item to the server's verdict. The first tests look at
 * the choices, steps, terms and the wallet check. The next ones queue replies to see how the model
 * treats each result, and hold a call to see what a cancel, a second press, a replaced flow or a
 * disposed model does to it. The last two queue no reply and let the server's own rules decide,
 * then compare the client's state with the server's. A listing is sent from Confirm alone, and a
 * refusal leaves the flow there so it can be tried again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeListingViewModel.h"
#include "app/trade/TradeWishItemInfo.h"
#include "app/utility/time/TimeExtension.h"
#include "tests/app/trade/listing/TradeListingFixture.h"

namespace TradeListingTesting {
namespace {

using Tamsine::Trade::TradeListingViewModel;

// Adds nothing to the fixture; it just gives these tests their own suite name.
class TradeListingModelTest : public TradeListingFixture {};

// Each step asks for its own choice alone. One wanted item is enough on the wish step even with no
// item to list, and Confirm asks for nothing because the earlier steps have done so. None and
// Complete refuse even with everything filled in, since nothing follows them.
TEST_F(TradeListingModelTest, NextIsOfferedOnlyWhenTheStepHasWhatItAsksFor) {
    struct Case {
        const char* name;
        ListingStepType step;
        bool item;
        int wishes;
        pb::TradeOpenType::Enum target;
        bool user;
        bool canNext;
    };
    const Case cases[] = {
        {"no item to list", ListingStepType::SelectListingItem, false, 0, pb::TradeOpenType::PUBLIC, false, false},
        {"an item to list", ListingStepType::SelectListingItem, true, 0, pb::TradeOpenType::PUBLIC, false, true},
        {"no wanted item", ListingStepType::SelectWishItems, true, 0, pb::TradeOpenType::PUBLIC, false, false},
        {"one wanted item", ListingStepType::SelectWishItems, false, 1, pb::TradeOpenType::PUBLIC, false, true},
        {"everyone, nobody named", ListingStepType::SelectTargetUser, false, 0, pb::TradeOpenType::PUBLIC, false, true},
        {"followers, nobody named", ListingStepType::SelectTargetUser, false, 0, pb::TradeOpenType::FOLLOWER, false, true},
        {"a named user missing", ListingStepType::SelectTargetUser, true, 1, pb::TradeOpenType::PRIVATE, false, false},
        {"a named user chosen", ListingStepType::SelectTargetUser, false, 0, pb::TradeOpenType::PRIVATE, true, true},
        {"confirm with nothing", ListingStepType::Confirm, false, 0, pb::TradeOpenType::PRIVATE, false, true},
        {"left", ListingStepType::None, true, 1, pb::TradeOpenType::PUBLIC, true, false},
        {"listed", ListingStepType::Complete, true, 1, pb::TradeOpenType::PUBLIC, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TradeListingViewModel viewModel(50, 7, 1);
        // The properties are set directly on a view model of its own, without the model. That
        // allows combinations the flow would hardly reach, such as Confirm with nothing chosen.
        viewModel.listingStep.SetValue(c.step);
        if (c.item) viewModel.listingItem.SetValue(items.GetOrDefault("dress"));
        auto wishes = std::make_shared<std::vector<std::shared_ptr<const Tamsine::Trade::TradeWishItemInfo>>>();
        // The records carry no owned count and nothing worn: for this check it matters how many
        // wanted items there are, not whether the user has them.
        for (int i = 0; i < c.wishes; ++i)
            wishes->push_back(std::make_shared<const Tamsine::Trade::TradeWishItemInfo>(items.GetOrDefault("want_a"),
                                                                                      std::nullopt, 0));
        viewModel.wishItems.SetValue(wishes);
        viewModel.listingTarget.SetValue(c.target);
        // Without this the user stays null, which blocks the step for PRIVATE but not for PUBLIC
        // or FOLLOWER.
        if (c.user) viewModel.selectedUser.SetValue(User("st"));
        EXPECT_EQ(viewModel.CanNextStep(), c.canNext);
    }
}

// No item, wish or user is chosen here, and the steps still advance. IncreaseStepAsync does not
// enforce CanNextStep itself, so whoever offers the button has to ask it first.
TEST_F(TradeListingModelTest, TheStepsRunToConfirmAndBackFromTheFirstLeavesTheFlow) {
    model->Clear(50, 7, 1);
    EXPECT_EQ(Step(), ListingStepType::SelectListingItem);
    EXPECT_EQ(model->ListingViewModel()->ListingTarget().Value(), pb::TradeOpenType::PUBLIC);
    EXPECT_TRUE(model->IsInProgress());
    for (auto expected : {ListingStepType::SelectWishItems, ListingStepType::SelectTargetUser, ListingStepType::Confirm}) {
        Next();
        EXPECT_EQ(Step(), expected);
        EXPECT_TRUE(model->IsInProgress());
    }
    // Three steps back undo the three forward and end at the first step, still in progress. The
    // fourth goes past the beginning and gives None.
    for (int i = 0; i < 3; ++i) model->DecreaseStep();
    EXPECT_EQ(Step(), ListingStepType::SelectListingItem);
    model->DecreaseStep();
    EXPECT_EQ(Step(), ListingStepType::None);
    EXPECT_FALSE(model->IsInProgress());
    // A left flow stays left.
    model->DecreaseStep();
    // Next on a flow that was left neither restarts it nor sends anything; starting again takes a
    // Clear.
    Next();
    EXPECT_EQ(Step(), ListingStepType::None);
    EXPECT_TRUE(Requests().empty());
}

// Every choice is filled in and a step taken before the second Clear, so anything carried over
// into the new flow would be seen.
TEST_F(TradeListingModelTest, ClearStartsAFreshFlowWithTheGivenFeeAndTerms) {
    model->Clear(50, 7, 1);
    model->SelectListingItem("dress");
    model->SelectWishItem("want_a");
    model->SelectListingTarget(pb::TradeOpenType::PRIVATE);
    model->SelectTargetUser(User("st"));
    Next();
    const auto old = model->ListingViewModel();
    int oldStepEnded = 0;
    // The returned handle is dropped on purpose: the subscription lives on without it and still
    // hears the completion when the old flow is disposed.
    old->ListingStep().Subscribe([](ListingStepType) {}, [&] { ++oldStepEnded; });

    // All three numbers differ from the first call. The new flow is open to everyone, so its term
    // must be the 5 days and not the 2 for a named user.
    model->Clear(80, 5, 2);
    const auto fresh = model->ListingViewModel();
    ASSERT_NE(fresh, old);
    EXPECT_EQ(oldStepEnded, 1) << "the old flow is disposed";
    EXPECT_EQ(fresh->ListingStep().Value(), ListingStepType::SelectListingItem);
    EXPECT_EQ(fresh->ListingItem().Value(), nullptr);
    EXPECT_TRUE(fresh->WishItems().Value()->empty());
    EXPECT_EQ(fresh->ListingTarget().Value(), pb::TradeOpenType::PUBLIC);
    EXPECT_EQ(fresh->SelectedUser().Value(), nullptr);
    EXPECT_EQ(fresh->ListingFee(), 80);
    EXPECT_EQ(fresh->ListingTermTimeSpan(), Engine::TimeSpan::FromDays(5));
}

// Choosing looks the id up in the item master and stores the row it finds.
TEST_F(TradeListingModelTest, TheListedItemIsTheMasterRowOfTheIdOrNone) {
    model->Clear(50, 7, 1);
    model->SelectListingItem("dress");
    ASSERT_NE(model->ListingViewModel()->ListingItem().Value(), nullptr);
    EXPECT_EQ(model->ListingViewModel()->ListingItem().Value()->ItemId(), "dress");
    // An unknown id does not keep the earlier choice: the listed item becomes null, just as if it
    // had been unselected.
    model->SelectListingItem("no-such-item");
    EXPECT_EQ(model->ListingViewModel()->ListingItem().Value(), nullptr);
    model->SelectListingItem("dress");
    model->UnselectListingItem();
    EXPECT_EQ(model->ListingViewModel()->ListingItem().Value(), nullptr);
}

// Repeats are allowed and stay in the order chosen, but removal goes by id and takes every copy:
// want_a, want_b, want_a becomes want_b alone.
TEST_F(TradeListingModelTest, AWantedItemChosenTwiceGoesWithOneRemoval) {
    model->Clear(50, 7, 1);
    int published = 0;
    // Subscribing already delivers the empty list, so the count starts at 1 and the three choices
    // bring it to 4.
    model->ListingViewModel()->WishItems().Subscribe([&](const auto&) { ++published; }).AddTo(subscriptions);
    ASSERT_EQ(published, 1);
    model->SelectWishItem("want_a");
    model->SelectWishItem("want_b");
    model->SelectWishItem("want_a");
    EXPECT_EQ(WishIds(), (std::vector<std::string>{"want_a", "want_b", "want_a"}));
    EXPECT_EQ(published, 4) << "each choice publishes a new list";

    // This refers into the list published at this moment. It is read before the next change,
    // because each choice publishes another list.
    const auto& records = *model->ListingViewModel()->WishItems().Value();
    ASSERT_TRUE(records[0]->HaveCount().has_value());
    // want_a comes from the inventory with 2 copies, none of them worn. want_b has a count object
    // as well, but it reads -1: an item that is not owned is neither 0 nor without a count.
    EXPECT_EQ(records[0]->HaveCount()->Value(), 2);
    EXPECT_EQ(records[0]->AvatarInUseCount(), 0);
    EXPECT_EQ(records[1]->AvatarInUseCount(), 1) << "want_b is worn";
    EXPECT_EQ(records[1]->HaveCount()->Value(), -1) << "not owned";

    model->UnselectWishItem("want_a");
    EXPECT_EQ(WishIds(), (std::vector<std::string>{"want_b"}));
    // An id the master does not know would be an empty slot sending no id: it is not added.
    model->SelectWishItem("no-such-item");
    EXPECT_EQ(WishIds(), (std::vector<std::string>{"want_b"}));
}

// The view model works the term out from the current audience, so the same object gives 7 days,
// then 1 day, then 7 again as the audience changes.
TEST_F(TradeListingModelTest, TheTermIsThePrivateOneOnlyForANamedUser) {
    model->Clear(50, 7, 1);
    const auto viewModel = model->ListingViewModel();
    EXPECT_EQ(Tamsine::TimeExtension::ToTerm(viewModel->ListingTermTimeSpan()), "7日間");
    model->SelectListingTarget(pb::TradeOpenType::PRIVATE);
    // Only terms of more than a day read in days.
    EXPECT_EQ(Tamsine::TimeExtension::ToTerm(viewModel->ListingTermTimeSpan()), "24時間");
    // Friends are a restricted audience too, but they get the open term, since only PRIVATE uses
    // the shorter one.
    model->SelectListingTarget(pb::TradeOpenType::FRIEND);
    EXPECT_EQ(viewModel->ListingTermTimeSpan(), Engine::TimeSpan::FromDays(7));

    // Terms the server sends at the int32 extremes still make a span and a text.
    model->Clear(50, INT32_MAX, INT32_MIN);
    // INT32_MAX days are more than a TimeSpan can hold, so the term stops at the largest span
    // instead of overflowing.
    EXPECT_EQ(model->ListingViewModel()->ListingTermTimeSpan().Days(), Engine::TimeSpan::MaxValue.Days());
    EXPECT_NO_THROW(Tamsine::TimeExtension::ToTerm(model->ListingViewModel()->ListingTermTimeSpan()));
    // Switching to a named user selects INT32_MIN as the term. The negative span reads as zero
    // minutes instead of a negative text.
    model->SelectListingTarget(pb::TradeOpenType::PRIVATE);
    EXPECT_EQ(Tamsine::TimeExtension::ToTerm(model->ListingViewModel()->ListingTermTimeSpan()), "0分間");
}

// Paid and free diamonds are added up and compared with the fee, and equality is enough: 30 + 20
// passes for 50, while 0 + 49 fails.
TEST_F(TradeListingModelTest, AWalletOfExactlyTheFeeIsEnough) {
    struct Case {
        const char* paid;
        const char* free;
        bool enough;
    };
    // The pair 49.5 and 0.5 shows that the balances are added as decimals. Cutting each to a whole
    // number first would give 49 and fail.
    const Case cases[] = {{"30", "20", true}, {"0", "49", false}, {"50", "0", true}, {"49.5", "0.5", true}, {"0", "0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paid) + "+" + c.free);
        wallet.UpdateCoin(c.paid, c.free);
        // CheckCoin compares the wallet with the fee of the current flow, so a flow has to exist
        // before it is asked.
        model->Clear(50, 7, 1);
        EXPECT_EQ(model->CheckCoin(), c.enough);
    }
}

// The wallet of the client holds 20 + 29 = 49 against a fee of 50, so the model stops before any
// call. The shortage has its own signal and is not reported as a listing error, and the flow stays
// at Confirm for another try.
TEST_F(TradeListingModelTest, TooFewDiamondsAtConfirmSendNothing) {
    wallet.UpdateCoin("20", "29");
    ReachConfirm(50);
    Next();
    EXPECT_EQ(lackCoins, 1);
    EXPECT_EQ(Step(), ListingStepType::Confirm);
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(errors.empty());
}

// The reply decides what changes on the client: the inventory loses one "dress", from 2 to 1, and
// the wallet takes the balances that came back.
TEST_F(TradeListingModelTest, AnAcceptedListingTakesOneCopyAndTheReplysWallet) {
    wallet.UpdateCoin("30", "20");
    ReachConfirm(50);
    // The reply is queued before the step that sends the request, and it is used for that one
    // call.
    Answer(pb::ListingResponse::SUCCESS, "0", "0");
    Next();
    EXPECT_EQ(Step(), ListingStepType::Complete);
    EXPECT_FALSE(model->IsInProgress());
    EXPECT_EQ(listings, 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Owned("dress"), 1);
    EXPECT_EQ(wallet.GetTotalCoin(), Engine::Decimal(0));
    ASSERT_EQ(Requests().size(), 1u);
}

// Anything but SUCCESS counts as a refusal, NONE included. The code goes to the error subscribers
// exactly once, and the item and the wallet stay as they were.
TEST_F(TradeListingModelTest, ARefusedListingStaysAtConfirmAndChangesNothing) {
    for (auto code : {pb::ListingResponse::UPDATED_FEE_PRICE, pb::ListingResponse::OVER_COUNT,
                      pb::ListingResponse::NOT_OWNED, pb::ListingResponse::CAN_NOT_TRADE_ITEM,
                      pb::ListingResponse::NOT_FOUND_USER, pb::ListingResponse::INVALID_DEVICE,
                      pb::ListingResponse::FAILED, pb::ListingResponse::NONE}) {
        SCOPED_TRACE(pb::ListingResponse::ResultType_Name(code));
        errors.clear();
        wallet.UpdateCoin("100", "0");
        // Starts a new flow for each code, so one refusal cannot influence the next. The wallet is
        // refilled for the same reason.
        ReachConfirm(50);
        // A wallet in a refusal is not taken.
        Answer(code, "1", "1");
        Next();
        EXPECT_EQ(errors, std::vector<pb::ListingResponse::ResultType>{code});
        EXPECT_EQ(Step(), ListingStepType::Confirm);
        EXPECT_EQ(Owned("dress"), 2);
        // The refusal carried balances of 1 and 1. Had the model taken them, the total would be 2
        // and not 100.
        EXPECT_EQ(wallet.GetTotalCoin(), Engine::Decimal(100));
    }
    // Never reset in the loop, so this covers all eight codes at once.
    EXPECT_EQ(listings, 0);
}

// Sends twice from one flow: first to a named user, which is refused, then to followers, which is
// accepted. The first refusal leaves the flow at Confirm, so one step back is enough to change the
// audience and send again.
TEST_F(TradeListingModelTest, TheRequestCarriesTheChoicesTheShownFeeAndANamedUserOnlyForPrivate) {
    wallet.UpdateCoin("100", "0");
    model->Clear(50, 7, 1);
    model->SelectListingItem("dress");
    // want_b is chosen before want_a so that the request shows the order of choosing and not a
    // sorted one.
    model->SelectWishItem("want_b");
    model->SelectWishItem("want_a");
    Next();
    Next();
    model->SelectListingTarget(pb::TradeOpenType::PRIVATE);
    // Between choosing PRIVATE and naming a user the step is incomplete, so Next is not offered.
    EXPECT_FALSE(model->ListingViewModel()->CanNextStep());
    model->SelectTargetUser(User("st"));
    EXPECT_TRUE(model->ListingViewModel()->CanNextStep());
    Next();
    Answer(pb::ListingResponse::UPDATED_FEE_PRICE);
    Next();
    // Back to the audience: the named user stays chosen, but is not sent for followers.
    model->DecreaseStep();
    model->SelectListingTarget(pb::TradeOpenType::FOLLOWER);
    EXPECT_NE(model->ListingViewModel()->SelectedUser().Value(), nullptr);
    Next();
    Answer(pb::ListingResponse::SUCCESS, "50", "0");
    Next();

    // Two Next calls went out from Confirm, and the other steps send nothing. The user is still
    // chosen during the second request, so the missing target_mid there comes from the audience
    // and not from a cleared choice.
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].listing_item_id(), "dress");
    EXPECT_EQ(std::vector<std::string>(requests[0].trade_item_id_list().begin(), requests[0].trade_item_id_list().end()),
              (std::vector<std::string>{"want_b", "want_a"}));
    EXPECT_EQ(requests[0].open_type(), pb::TradeOpenType::PRIVATE);
    EXPECT_EQ(requests[0].target_mid(), "st");
    // The request carries the fee the user was shown, which lets the server notice that it has
    // changed since.
    EXPECT_EQ(requests[0].fee(), 50);
    EXPECT_EQ(requests[1].open_type(), pb::TradeOpenType::FOLLOWER);
    EXPECT_EQ(requests[1].target_mid(), "");
    EXPECT_EQ(Step(), ListingStepType::Complete);
}

// Two ways to end without a reply give the same code. Without a client the model reports NONE and
// sends nothing; with the caller's token cancelled, the call ends early and reports NONE as well.
TEST_F(TradeListingModelTest, ACallThatCannotBeMadeOrEndsCancelledReportsNone) {
    wallet.UpdateCoin("100", "0");
    ReachConfirm(50);
    withClient = false;
    Next();
    EXPECT_EQ(errors, std::vector<pb::ListingResponse::ResultType>{pb::ListingResponse::NONE});
    EXPECT_TRUE(Requests().empty());

    withClient = true;
    errors.clear();
    Engine::CancellationTokenSource screen;
    // The hold has to be in place before the call starts, or the server could answer before the
    // cancel.
    Hold();
    auto task = model->IncreaseStepAsync(screen.Token());
    // Waits until the server has the request in hand, so that the cancel meets a call that is
    // really under way.
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(ListingMethod) > 0; }));
    screen.Cancel();
    ASSERT_TRUE(Settle([&] { return task.IsCompleted(); }));
    EXPECT_EQ(errors, std::vector<pb::ListingResponse::ResultType>{pb::ListingResponse::NONE});
    // Still at Confirm with both copies, so after a cancel the user can simply press Next again.
    EXPECT_EQ(Step(), ListingStepType::Confirm);
    EXPECT_EQ(Owned("dress"), 2);
}

// While the first call is held, IsListing is true and a second Next returns a task that is already
// complete. It neither waits for the first call nor sends another, so two quick presses cannot
// list the item twice.
TEST_F(TradeListingModelTest, NextWhileTheListingIsSentSendsNoSecondListing) {
    wallet.UpdateCoin("100", "0");
    ReachConfirm(50);
    Hold();
    auto first = model->IncreaseStepAsync({});
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(ListingMethod) > 0; }));
    EXPECT_TRUE(model->IsListing());
    auto second = model->IncreaseStepAsync({});
    EXPECT_TRUE(second.IsCompleted());
    // Lets the held call go on. The flag must drop once the first task is done, or the flow could
    // never send again.
    server->rpcScript().Release(ListingMethod);
    ASSERT_TRUE(Settle([&] { return first.IsCompleted(); }));
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_FALSE(model->IsListing());
}

// Clear and Dispose both end the held call: its task completes although the server never releases
// it. Unlike a cancel by the caller's own token, this reports no NONE, because the flow that would
// show the error no longer exists.
TEST_F(TradeListingModelTest, AFlowReplacedOrDisposedWhileItsListingIsSentHearsNothingOfIt) {
    wallet.UpdateCoin("100", "0");
    ReachConfirm(50);
    Hold();
    auto old = model->IncreaseStepAsync({});
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(ListingMethod) > 0; }));
    model->Clear(50, 7, 1);
    // The task of the old flow has to finish before the checks, as an error it reported late would
    // otherwise be missed.
    ASSERT_TRUE(Settle([&] { return old.IsCompleted(); }));
    EXPECT_TRUE(errors.empty()) << "the new screen gets no pop-up for the old flow";
    EXPECT_EQ(Step(), ListingStepType::SelectListingItem);
    EXPECT_FALSE(model->IsListing());
    EXPECT_EQ(Owned("dress"), 2);

    // Clear leaves the model usable, so a second flow can run up to Confirm and be sent. Dispose
    // is tried on this one.
    ReachConfirm(50);
    Hold();
    auto disposed = model->IncreaseStepAsync({});
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(ListingMethod) > 0; }));
    model->Dispose();
    // After Dispose there is no view model left, so helpers such as Step and WishIds, which read
    // through it, must not be called any more.
    EXPECT_EQ(model->ListingViewModel(), nullptr);
    ASSERT_TRUE(Settle([&] { return disposed.IsCompleted(); }));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(listings, 0);
}

// Against the server's own judgement of the listing.
TEST_F(TradeListingModelTest, AListingWithExactlyTheFeeInTheWalletIsHeldByTheServer) {
    // The same 30 and 20 that the server was seeded with, so both sides agree on exactly the fee.
    // No reply is queued, so what comes back is the server's own result.
    wallet.UpdateCoin("30", "20");
    ReachConfirm(50);
    Next();
    ASSERT_EQ(Step(), ListingStepType::Complete) << "errors: " << errors.size();
    EXPECT_EQ(listings, 1);
    EXPECT_EQ(Owned("dress"), 1);
    EXPECT_EQ(wallet.GetTotalCoin(), Engine::Decimal(0)) << "the balances of the reply";
    // The client and the server each count one copy less. Checking both shows that the client did
    // not just change its own number.
    EXPECT_EQ(OwnedOnServer("dress"), 1);
    // The fee of 50 used up both the 30 paid and the 20 free diamonds.
    EXPECT_EQ(WalletOnServer(), "0 0");
    const auto open = OpenListings();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].list_item_id(), "dress");
    EXPECT_EQ(std::vector<std::string>(open[0].trade_item_id_list().begin(), open[0].trade_item_id_list().end()),
              std::vector<std::string>{"want_a"});
    EXPECT_EQ(open[0].open_type(), pb::TradeOpenType::PUBLIC);
}

// Each case breaks one rule of the server while the client's own check passes: its wallet of 100
// covers every fee shown, the highest being 60. The request therefore goes out and the refusal
// comes from the server.
TEST_F(TradeListingModelTest, TheServersRefusalsLeaveTheFlowAtConfirmWithNothingChanged) {
    struct Case {
        const char* name;
        int shownFee;
        int listingLimit;
        std::optional<int> chargedFee;
        const char* listed;
        const char* wanted;
        const char* namedUser;
        pb::ListingResponse::ResultType expected;
    };
    // In the first case the flow shows 40 while the server asks 50. In the last one both say 60,
    // so the fee itself is accepted, but the server's wallet holds just 50 and the listing ends as
    // FAILED.
    const Case cases[] = {
        {"the fee changed since it was shown", 40, 3, std::nullopt, "dress", "want_a", nullptr,
         pb::ListingResponse::UPDATED_FEE_PRICE},
        {"no more listings allowed", 50, 0, std::nullopt, "dress", "want_a", nullptr, pb::ListingResponse::OVER_COUNT},
        {"an item not owned", 50, 3, std::nullopt, "want_b", "want_a", nullptr, pb::ListingResponse::NOT_OWNED},
        {"a wanted item that cannot be traded", 50, 3, std::nullopt, "dress", "want_c", nullptr,
         pb::ListingResponse::CAN_NOT_TRADE_ITEM},
        {"a named user unknown to the server", 50, 3, std::nullopt, "dress", "want_a", "nobody",
         pb::ListingResponse::NOT_FOUND_USER},
        {"fewer diamonds on the server than the wallet shows", 60, 3, 60, "dress", "want_a", nullptr,
         pb::ListingResponse::FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        // The rules are set for each case, so the limit of 0 or the fee of 60 from one case does
        // not reach another.
        Rules(c.listingLimit, c.chargedFee);
        wallet.UpdateCoin("100", "0");
        model->Clear(c.shownFee, 7, 1);
        model->SelectListingItem(c.listed);
        model->SelectWishItem(c.wanted);
        if (c.namedUser) {
            model->SelectListingTarget(pb::TradeOpenType::PRIVATE);
            model->SelectTargetUser(User(c.namedUser));
        }
        // These three steps reach Confirm without contacting the server; the Next after them sends
        // the listing.
        for (int i = 0; i < 3; ++i) Next();
        ASSERT_EQ(Step(), ListingStepType::Confirm);
        Next();
        EXPECT_EQ(errors, std::vector<pb::ListingResponse::ResultType>{c.expected});
        EXPECT_EQ(Step(), ListingStepType::Confirm);
        EXPECT_EQ(Owned("dress"), 2);
        EXPECT_EQ(wallet.GetTotalCoin(), Engine::Decimal(100));
        // The server's copies, balances and open listings are checked after each refusal. As they
        // are untouched, the next case starts from the same seeded account.
        EXPECT_EQ(OwnedOnServer("dress"), 2);
        EXPECT_EQ(WalletOnServer(), "30 20");
        EXPECT_TRUE(OpenListings().empty());
    }
    EXPECT_EQ(listings, 0);
}

}  // namespace
}  // namespace TradeListingTesting
