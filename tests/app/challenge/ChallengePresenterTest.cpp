// The challenge presenter against the local server: what the opening loads and selects, the
// reloads of tab switches and rising badges, reward receipts with their vibration and animation,
// the double tap, the failures with their dialogs, the description hint, and closing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChallengePresenterFixture.h"
#include "localserver/ItemDetailStore.h"
#include "app/ui/challenge/ChallengeTab.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "engine/scene/RectTransform.h"
#include "engine/core/Decimal.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ChallengePresenterTesting {
namespace {

using Tamsine::Challenge::ChallengeTabStatusData;
using RewardStatus = pb::Status::Enum;

// Adds what the tests read from the tab bar and the model, and a record of the reward animations
// the presenter announces. ChallengeHintTest builds on it with a changed seed.
class ChallengePresenterTest : public ChallengePresenterFixture {
protected:
    // The badges the tab shows: (clear, new).
    std::pair<bool, bool> Badges(ChallengeTab tab) {
        // Without a screen or a tab item the answer is (false, false), the same as for a tab with
        // no badge. A test that expects no badge should therefore make sure the screen is open as
        // well.
        ChallengeView* view = presenter->ChallengeView();
        auto* item = view ? view->GetChallengeTab(tab) : nullptr;
        if (!item) return {false, false};
        return {item->clearBadge && item->clearBadge->activeSelf(), item->newBadge && item->newBadge->activeSelf()};
    }
    // Whether the tab bar's highlight sits under the tab.
    bool BarUnder(ChallengeTab tab) {
        // Compares the highlight's x with that of the tab's own layout rect and accepts a
        // difference below 1, so rounding in the layout does no harm. A missing part gives false,
        // which is why the opening test expects true for one tab as well as false for the other.
        ChallengeView* view = presenter->ChallengeView();
        auto* badge = view ? view->GetChallengeTab(tab) : nullptr;
        auto* item = badge ? badge->GetComponent<Tamsine::UI::TabItem>() : nullptr;
        Engine::RectTransform* bar = view && view->tabSelector ? view->tabSelector->selector.Get() : nullptr;
        if (!item || !bar) return false;
        return std::abs(bar->anchoredPosition().x - item->LayoutRect()->anchoredPosition().x) < 1;
    }
    RewardStatus StatusOf(const std::string& rewardId) {
        // This is the client model's view, which follows the server only when an answer arrives.
        // An unknown id reads as InProgress, so waiting for Complete cannot succeed on a reward
        // that was not loaded.
        const auto reward = model->FindRewardInfo(rewardId);
        return reward ? reward->Status().Value() : pb::Status::InProgress;
    }
    std::vector<Presenter::RewardAnimation> animations;
    Engine::CompositeDisposable watching;
    void WatchAnimations() {
        // Subscribes to the presenter that exists now. After MakePresenter it has to be called
        // again, and before the tap, or the animation is not recorded.
        watching.Add(presenter->RewardAnimationObservable().Subscribe(
            [this](const Presenter::RewardAnimation& started) { animations.push_back(started); }));
    }
};

TEST_F(ChallengePresenterTest, OpeningOnLoginSelectsItPastTheTabBarsPlacementAndLoadsItOnce) {
    ChallengeView* view = Open(ChallengeTab::Login);
    ASSERT_NE(view, nullptr);
    // Chosen in the opening frame, the tab bar's own placement would put its highlight back
    // under Post.
    clock.AdvanceSeconds(1);
    EXPECT_EQ(view->CurrentTabTypeRp().Value(), ChallengeTab::Login);
    EXPECT_TRUE(BarUnder(ChallengeTab::Login));
    EXPECT_FALSE(BarUnder(ChallengeTab::Post));
    EXPECT_EQ(presenter->CurrentTab(), ChallengeTab::Login);
    EXPECT_TRUE(presenter->IsOpen());
    // Exactly one request, for Login: the Post tab was not loaded on the way, neither as a default
    // nor by the tab bar placing itself.
    EXPECT_EQ(Loads(), std::vector<ChallengeTab>{ChallengeTab::Login});
    EXPECT_TRUE(view->loginRoot->activeSelf());
    EXPECT_FALSE(view->postRoot->activeSelf());
    ASSERT_EQ(view->LoopLoginRewardContents().size(), 1u);
    // Index 2 exists only when D1, D2 and D3 all have a row.
    ASSERT_NE(LoginRow(2), nullptr) << "the three days of the ladder";
    // D1 has the status Reward in the seed, so its receive button has to be there to tap.
    EXPECT_TRUE(LoginRow(0)->receiveButton->gameObject()->activeSelf());
    EXPECT_EQ(layers->LoadingCount(), 0) << "the loading indicator went down";
    // No tab is cleared in the seed's tab infos: no hint.
    EXPECT_TRUE(Hints().empty());
}

TEST_F(ChallengePresenterTest, AnOpeningOnNoTabOpensThePostTab) {
    ChallengeView* view = Open(ChallengeTab::None);
    ASSERT_NE(view, nullptr);
    // None is replaced by Post before the load, so the server is asked for Post and the fallback
    // shows no dialog.
    EXPECT_EQ(view->CurrentTabTypeRp().Value(), ChallengeTab::Post);
    EXPECT_EQ(Loads(), std::vector<ChallengeTab>{ChallengeTab::Post});
    EXPECT_TRUE(DialogBodies().empty());
}

TEST_F(ChallengePresenterTest, EachTabSwitchLoadsThatTabAndTheBadgesFollowEveryReply) {
    ChallengeView* view = Open(ChallengeTab::Post);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Badges(ChallengeTab::Login), std::make_pair(false, false));
    // The server's tab infos change: the next reply, of whichever tab, carries them.
    std::string changed = seed;
    // 16 is the length of {"tab": "LOGIN"}. With another count the replacement would leave part of
    // the old entry behind or eat into the text after it.
    changed.replace(changed.find(R"({"tab": "LOGIN"})"), 16, R"({"tab": "LOGIN", "new_badge": true})");
    Reseed(changed);
    view->SelectTab(ChallengeTab::Login);
    Idle();
    // The pair is (clear, new), so only the new badge came on. It did so through the answer to
    // Login's own load, after Post had been opened with no badges.
    EXPECT_EQ(Badges(ChallengeTab::Login), std::make_pair(false, true));
    EXPECT_TRUE(view->loginRoot->activeSelf());
    ASSERT_NE(LoginRow(0), nullptr);
    view->SelectTab(ChallengeTab::Post);
    Idle();
    // Three requests, one for the opening and one for each switch. The badge that rose on Login
    // while Login was shown came with that tab's own load, and did not cause another one.
    EXPECT_EQ(Loads(), (std::vector<ChallengeTab>{ChallengeTab::Post, ChallengeTab::Login, ChallengeTab::Post}));
    EXPECT_TRUE(view->postRoot->activeSelf());
    ASSERT_NE(LikeRow(1), nullptr) << "the Post page is set up again";
    // Selecting the tab shown already loads nothing.
    view->SelectTab(ChallengeTab::Post);
    Idle();
    EXPECT_EQ(Loads().size(), 3u);
}

TEST_F(ChallengePresenterTest, ATabAskedForAgainWhileItsLoadRunsLoadsOnceMoreAfterItInsteadOfFailing) {
    ChallengeView* view = Open(ChallengeTab::Post);
    ASSERT_NE(view, nullptr);
    Hold(GetMethod);
    view->SelectTab(ChallengeTab::Login);
    // Login's request has to be waiting at the server before the tab changes. Otherwise the switch
    // back could happen before anything was sent, and there would be no running load to meet.
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(GetMethod) == 1; }));
    view->SelectTab(ChallengeTab::Post);
    Idle();
    // Back to Login while its first load still waits: the connection would refuse an equal
    // request as a duplicate, and the screen would close over a failure.
    view->SelectTab(ChallengeTab::Login);
    Idle();
    server->rpcScript().Release(GetMethod);
    // The four are the opening's Post, the held Login, the Post of the switch back, and the Login
    // that follows once the first Login load has ended. A refused duplicate would leave three and
    // a dialog.
    ASSERT_TRUE(Settle([&] { return Loads().size() == 4; }));
    Idle();
    EXPECT_EQ(Loads(), (std::vector<ChallengeTab>{ChallengeTab::Post, ChallengeTab::Login, ChallengeTab::Post,
                                                  ChallengeTab::Login}));
    EXPECT_TRUE(DialogBodies().empty());
    EXPECT_TRUE(presenter->IsOpen());
    EXPECT_TRUE(view->loginRoot->activeSelf());
    EXPECT_NE(LoginRow(0), nullptr);
}

// The cases share the wallet and the tickets, so their order is part of the expected values. L20
// takes the coins from 10 to 60 with no tickets; D1 then starts at 60 coins and adds 2 tickets.
// Swapped, D1 would end at 10 coins and L20 at 2 tickets.
TEST_F(ChallengePresenterTest, AReceiptVibratesOnceAndCountsTheNotedTotalsUpToTheNewOnes) {
    struct Case {
        ChallengeTab tab;
        std::string rewardId;
        Engine::Decimal toCoin;
        int toTicket;
        std::string itemId;
    };
    const std::vector<Case> cases = {
        // 3 paid and 7 free on the server, 50 more free.
        {ChallengeTab::Post, "L20", Engine::Decimal(60), 0, "coin"},
        {ChallengeTab::Login, "D1", Engine::Decimal(60), 2, "ticket-n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewardId);
        // Clears what the case before recorded, so the single vibration and the single animation
        // below belong to this receipt.
        Engine::Platform::Vibrator::Instance().Reset();
        animations.clear();
        presenter = MakePresenter();
        WatchAnimations();
        ASSERT_NE(Open(c.tab), nullptr);
        // Noted just before the tap, because the receipt changes both balances. The animation has
        // to start from these values and not from the ones already updated.
        const Engine::Decimal noteCoin = wallet.TotalPrimaryCoin().Value();
        const int noteTicket = tickets->GetTotalTicketCount();
        if (c.tab == ChallengeTab::Post) {
            TapLikeReceive();
        } else {
            ASSERT_NE(LoginRow(0), nullptr);
            Tap(LoginRow(0)->receiveButton.Get());
        }
        ASSERT_TRUE(Settle([&] { return !animations.empty(); }));
        EXPECT_EQ(Engine::Platform::Vibrator::Instance().Durations(), std::vector<std::int64_t>{16});
        ASSERT_EQ(animations.size(), 1u);
        const auto& started = animations[0];
        EXPECT_EQ(started.fromPrimaryCoin, noteCoin);
        EXPECT_EQ(started.fromTicket, noteTicket);
        EXPECT_EQ(started.toPrimaryCoin, c.toCoin);
        EXPECT_EQ(started.toTicket, c.toTicket);
        ASSERT_EQ(started.items.size(), 1u);
        ASSERT_NE(started.items[0], nullptr);
        // The item in the animation carries its master row, so the id sent by the server was
        // looked up among the client's items.
        ASSERT_NE(started.items[0]->Master, nullptr);
        EXPECT_EQ(started.items[0]->Master->ItemId(), c.itemId);
        // The layer itself starts from the noted balance and ends at the new one.
        auto rewardLayers = OpenOf<Tamsine::UI::RewardEarnAnimationLayer>(Tamsine::LayerType::Front,
                                                                          Tamsine::SubLayerType::RewardEarnAnimationLayer);
        ASSERT_EQ(rewardLayers.size(), 1u);
        // The layer destroys itself when it is done, and the reference then turns false. That is
        // what the wait below looks for; the plain pointer could not tell.
        Engine::ObjectRef<Tamsine::UI::RewardEarnAnimationLayer> reward(rewardLayers[0]);
        // The final counts are copied inside the callback, since the layer no longer exists when
        // they are compared. An empty optional afterwards means that counting never reached its
        // end.
        std::optional<std::pair<Engine::Decimal, int>> counted;
        watching.Add(reward->CountedObservable().Subscribe([&](Engine::Rx::Unit) {
            counted = {reward->PrimaryCoinCount().Value(), reward->TicketCount().Value()};
        }));
        // Read before any further frame is run, as the count would move away from its starting
        // value.
        EXPECT_EQ(reward->PrimaryCoinCount().Value(), Engine::Decimal(noteCoin.ToInt64()));
        EXPECT_TRUE(Settle([&] { return !reward; }, 30)) << "the animation closes itself";
        ASSERT_TRUE(counted.has_value());
        EXPECT_EQ(counted->first, c.toCoin);
        EXPECT_EQ(counted->second, c.toTicket);
        EXPECT_EQ(StatusOf(c.rewardId), pb::Status::Complete);
        EXPECT_TRUE(tutorial->IsOpenChallengeView());
        EXPECT_TRUE(DialogBodies().empty());
        // The screen is closed and the frames run out before the next case replaces the presenter,
        // so that case opens on layers without an old screen.
        presenter->Close();
        Idle();
    }
}

TEST_F(ChallengePresenterTest, ARisingBadgeReloadsTheCurrentTabOnceAndOnlyMarksTheOther) {
    ASSERT_NE(Open(ChallengeTab::Post), nullptr);
    EXPECT_EQ(Badges(ChallengeTab::Post), std::make_pair(false, false));
    EXPECT_EQ(Badges(ChallengeTab::Login), std::make_pair(false, false));
    // The receipt's tab infos turn both clear badges on: P1 and D1 still wait for their rewards.
    TapLikeReceive();
    // Waits for the reload as well as the receipt: the second load is caused by the receipt's
    // answer and so comes after it.
    ASSERT_TRUE(Settle([&] { return Receipts().size() == 1 && Loads().size() == 2; }));
    Idle();
    EXPECT_EQ(Loads(), (std::vector<ChallengeTab>{ChallengeTab::Post, ChallengeTab::Post}));
    EXPECT_EQ(Badges(ChallengeTab::Post), std::make_pair(true, false));
    // Login's clear badge rises in the same answer, yet Loads() above has no Login entry. A tab
    // that is not shown gets its mark only, and loads when it is selected.
    EXPECT_EQ(Badges(ChallengeTab::Login), std::make_pair(true, false));
    EXPECT_TRUE(presenter->ChallengeView()->postRoot->activeSelf());
    ASSERT_NE(LikeRow(1), nullptr) << "the reloaded page is set up again";
    EXPECT_EQ(StatusOf("L20"), pb::Status::Complete) << "as the server has it now";
    // A second receipt that changes no badge reloads nothing.
    auto* post = presenter->ChallengeView()->postRewardContent->RewardItems()[0].Get();
    ASSERT_NE(post, nullptr);
    Tap(post->receiveButton.Get());
    ASSERT_TRUE(Settle([&] { return Receipts().size() == 2; }));
    Idle();
    // Taking P1 turns Post's clear badge off, from (true, false) to (false, false). A badge going
    // out does not load the tab again; one coming on does.
    EXPECT_EQ(Loads().size(), 2u);
    EXPECT_EQ(Badges(ChallengeTab::Post), std::make_pair(false, false)) << "nothing left to receive";
}

TEST_F(ChallengePresenterTest, AFailedReceiptShowsItsDialogAndReloadsTheTabWithoutAnimation) {
    struct Case {
        std::string name;
        std::function<void()> fail;
    };
    const std::vector<Case> cases = {
        // Taken elsewhere meanwhile: the server refuses the step.
        {"FAILED", [&] { ASSERT_TRUE(server->challenges().Receive("test-user", "L20", [](const pb::ItemIdAndAmount&) {}).has_value()); }},
        {"server error", [&] { server->rpcScript().Enqueue(ReceiveMethod, {.code = grpc::StatusCode::INTERNAL}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves L20 taken on the server, so the seed is applied again to make it
        // receivable. The script is reset as well, so that each case starts without leftover
        // answers and expects the same two loads.
        Reseed(seed);
        server->rpcScript().Reset();
        Engine::Platform::Vibrator::Instance().Reset();
        animations.clear();
        presenter = MakePresenter();
        WatchAnimations();
        ASSERT_NE(Open(ChallengeTab::Post), nullptr);
        const Engine::Decimal noteCoin = wallet.TotalPrimaryCoin().Value();
        // The failure is set up after the opening. Done earlier, the first case would load L20 as
        // already complete, and there would be no reward to tap for.
        c.fail();
        TapLikeReceive();
        ASSERT_TRUE(Settle([&] { return Loads().size() == 2; })) << "the tab loads again";
        Idle();
        EXPECT_EQ(DialogBodies(), std::vector<std::string>{Presenter::ReceiveFailedMessage});
        EXPECT_TRUE(animations.empty());
        EXPECT_TRUE(OpenOf<Tamsine::UI::RewardEarnAnimationLayer>(Tamsine::LayerType::Front,
                                                                  Tamsine::SubLayerType::RewardEarnAnimationLayer)
                        .empty());
        EXPECT_TRUE(Engine::Platform::Vibrator::Instance().Durations().empty());
        // Neither the balance nor the tutorial record may change on a failure; both are updated by
        // a successful receipt only.
        EXPECT_EQ(wallet.TotalPrimaryCoin().Value(), noteCoin);
        EXPECT_FALSE(tutorial->IsOpenChallengeView());
        EXPECT_TRUE(presenter->IsOpen()) << "the screen stays";
        // Open dialogs would stay on the shared layers and show up in the next case's
        // DialogBodies().
        for (const auto& open : Tamsine::DialogTrace::OpenDialogs(*layers)) open.dialog->Close(true);
        presenter->Close();
        Idle();
    }
}

TEST_F(ChallengePresenterTest, ASecondTapWhileTheReceiptRunsSendsNothingAndShowsNoFailure) {
    ASSERT_NE(Open(ChallengeTab::Post), nullptr);
    Hold(ReceiveMethod);
    TapLikeReceive();
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(ReceiveMethod) == 1; }));
    // The first tap already waited out the buttons' shared lock, so this one is not stopped there.
    // What keeps it from sending is the receipt still on its way.
    TapLikeReceive();
    Idle();
    EXPECT_EQ(Receipts(), std::vector<std::string>{"L20"});
    EXPECT_TRUE(DialogBodies().empty()) << "the second tap is no failure";
    EXPECT_EQ(Loads().size(), 1u) << "nor does it reload";
    EXPECT_EQ(StatusOf("L20"), pb::Status::Reward) << "the row waits for the answer";
    server->rpcScript().Release(ReceiveMethod);
    ASSERT_TRUE(Settle([&] { return StatusOf("L20") == pb::Status::Complete; }));
    Idle();
    EXPECT_EQ(Engine::Platform::Vibrator::Instance().Durations().size(), 1u);
    EXPECT_TRUE(DialogBodies().empty());
}

TEST_F(ChallengePresenterTest, OpeningAgainBringsTheScreenForwardAndSwitchesTabWithoutASecondWiring) {
    ChallengeView* view = Open(ChallengeTab::Post);
    ASSERT_NE(view, nullptr);
    // The task ends with the pointer of the screen that is already up, and asking for the tab it
    // shows sends no request.
    EXPECT_EQ(Finish(presenter->OpenChallenge(ChallengeTab::Post)), view);
    Idle();
    EXPECT_EQ(Loads().size(), 1u) << "the tab shown is not loaded again";
    EXPECT_EQ(Finish(presenter->OpenChallenge(ChallengeTab::Login)), view);
    Idle();
    EXPECT_EQ(Loads(), (std::vector<ChallengeTab>{ChallengeTab::Post, ChallengeTab::Login}));
    EXPECT_EQ(view->CurrentTabTypeRp().Value(), ChallengeTab::Login);
    EXPECT_EQ(OpenScreens(), 1u);
    // Wired once: one tap is one receipt with one vibration.
    ASSERT_NE(LoginRow(0), nullptr);
    Tap(LoginRow(0)->receiveButton.Get());
    ASSERT_TRUE(Settle([&] { return StatusOf("D1") == pb::Status::Complete; }));
    Idle();
    EXPECT_EQ(Receipts().size(), 1u);
    EXPECT_EQ(Engine::Platform::Vibrator::Instance().Durations().size(), 1u);
}

TEST_F(ChallengePresenterTest, AnOpeningAskedForAgainWhileItRunsOpensOneScreenOnTheLatestTab) {
    auto first = presenter->OpenChallenge(ChallengeTab::Post);
    // Both calls are made before any frame runs, so the first opening is still under way. The
    // second only changes its target: both tasks end with the same screen, and Post is never
    // requested.
    auto second = presenter->OpenChallenge(ChallengeTab::Login);
    ChallengeView* view = Finish(std::move(first));
    EXPECT_EQ(Finish(std::move(second)), view);
    Idle();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(OpenScreens(), 1u);
    EXPECT_EQ(view->CurrentTabTypeRp().Value(), ChallengeTab::Login);
    EXPECT_EQ(Loads(), std::vector<ChallengeTab>{ChallengeTab::Login});
}

TEST_F(ChallengePresenterTest, AFailedOpeningLoadLeavesNoScreenAndOneDialogWithItsText) {
    std::optional<ScreenText::NativeTextPictures> pictures;
    // Without the text reader only the picture check at the end is left out; the rest of this test
    // still runs.
    if (ScreenText::Available()) pictures.emplace();
    server->rpcScript().Enqueue(GetMethod, {.code = grpc::StatusCode::INTERNAL});
    int closed = 0;
    watching.Add(presenter->ClosedObservable().Subscribe([&](Engine::Rx::Unit) { ++closed; }));
    EXPECT_EQ(Finish(presenter->OpenChallenge(ChallengeTab::Post)), nullptr);
    Idle();
    clock.AdvanceSeconds(1);
    EXPECT_EQ(OpenScreens(), 0u);
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(presenter->CurrentTab(), ChallengeTab::None);
    // An opening that fails still reports its close, and does so once, just like a screen closed
    // by the user.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(DialogBodies(), std::vector<std::string>{Presenter::LoadFailedMessage});
    EXPECT_EQ(layers->LoadingCount(), 0);
    if (pictures) {
        clock.AdvanceFrames(60);
        const auto shot = ScreenText::NativeTextPictures::Shot("challenge_presenter_load_failed");
        ASSERT_FALSE(shot.empty());
        EXPECT_TRUE(ScreenText::Shows(shot, {"チャレンジの読み込みに失敗しました", "OK"}));
    }
    // The next opening is a new screen that loads again.
    ASSERT_NE(Open(ChallengeTab::Post), nullptr);
    // The failed request counts too, so this is one failed load and one good one. The error was
    // queued for a single call, which is why the second opening gets a real answer.
    EXPECT_EQ(Loads().size(), 2u);
}

TEST_F(ChallengePresenterTest, ClosingWhileTheOpeningLoadsEndsQuietlyAndAReopenStartsAgain) {
    Hold(GetMethod);
    auto opening = presenter->OpenChallenge(ChallengeTab::Post);
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(GetMethod) == 1; }));
    ASSERT_TRUE(presenter->IsOpen());
    presenter->Close();
    // The server still holds the request here, so the opening ends because of Close and does not
    // wait for the answer. The answer released below arrives late, and must neither bring the
    // screen back nor show a dialog.
    EXPECT_EQ(Finish(std::move(opening)), nullptr);
    Idle();
    server->rpcScript().Release(GetMethod);
    Idle();
    EXPECT_TRUE(DialogBodies().empty()) << "the user left; nothing failed";
    EXPECT_EQ(OpenScreens(), 0u);
    EXPECT_EQ(layers->LoadingCount(), 0);
    ASSERT_NE(Open(ChallengeTab::Login), nullptr);
    EXPECT_EQ(presenter->CurrentTab(), ChallengeTab::Login);
}

TEST_F(ChallengePresenterTest, TheBackButtonClosesTheScreenAndTheNextOpeningIsANewOne) {
    ChallengeView* view = Open(ChallengeTab::Post);
    ASSERT_NE(view, nullptr);
    // The old screen may be destroyed before the comparison below, and the reference then gives
    // null where a plain pointer would dangle.
    const Engine::ObjectRef<ChallengeView> first(view);
    int closed = 0;
    watching.Add(presenter->ClosedObservable().Subscribe([&](Engine::Rx::Unit) { ++closed; }));
    Tap(view->backButton.Get());
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(closed, 1);
    Idle();
    ChallengeView* next = Open(ChallengeTab::Post);
    ASSERT_NE(next, nullptr);
    // Passes when the two screens differ, or when the same object was closed in between. As next
    // is not null, a destroyed first compares unequal and Closed() is not called on it.
    EXPECT_FALSE(first.Get() == next && !first->Closed());
    EXPECT_EQ(Loads().size(), 2u);
    // The new screen is wired: one tap, one receipt.
    TapLikeReceive();
    ASSERT_TRUE(Settle([&] { return StatusOf("L20") == pb::Status::Complete; }));
    EXPECT_EQ(Receipts().size(), 1u);
}

TEST_F(ChallengePresenterTest, DisposingClosesWhatItOpenedAndPendingWorkEndsQuietly) {
    ASSERT_NE(Open(ChallengeTab::Post), nullptr);
    Hold(ReceiveMethod);
    TapLikeReceive();
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(ReceiveMethod) == 1; }));
    int closed = 0;
    bool completed = false;
    // The second callback is for completion: Dispose has to end the stream after the last close,
    // so that subscribers know nothing more will come.
    watching.Add(presenter->ClosedObservable().Subscribe([&](Engine::Rx::Unit) { ++closed; },
                                                         [&] { completed = true; }));
    presenter->Dispose();
    // No frame runs between Dispose and these checks, so the close, the completion and the removal
    // of the screen all have to happen within the call.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(OpenScreens(), 0u);
    EXPECT_EQ(Finish(presenter->OpenChallenge(ChallengeTab::Post)), nullptr) << "nothing opens after";
    server->rpcScript().Release(ReceiveMethod);
    Idle();
    presenter.reset();
    Idle();
    EXPECT_TRUE(DialogBodies().empty());
    // The receipt was answered only after Dispose, so its result must not reach the user: no
    // vibration and no dialog.
    EXPECT_TRUE(Engine::Platform::Vibrator::Instance().Durations().empty());
    EXPECT_EQ(layers->LoadingCount(), 0);
}

TEST_F(ChallengePresenterTest, ARewardIconOpensTheItemDetailWhichClosesWithThePresenter) {
    ASSERT_NE(Open(ChallengeTab::Post), nullptr);
    // Gives the server an item detail to answer with for coin, the item of the L20 row, before the
    // icon asks for it.
    server->itemDetails().PutEmpty("coin");
    ASSERT_NE(LikeRow(1), nullptr);
    Tap(LikeRow(1)->iconButton.Get());
    // Looks the views up anew on each call, so the same check serves for the opening and for the
    // close.
    const auto details = [&] {
        return OpenOf<Tamsine::UI::ItemDetailView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::ItemDetail);
    };
    ASSERT_TRUE(Settle([&] { return details().size() == 1; }));
    EXPECT_EQ(Requests<pb::GetItemDetailRequest>("/pb.UserItemService/GetItemDetail").back().item_id(), "coin");
    EXPECT_EQ(Receipts().size(), 0u) << "the icon is no receive button";
    // The item detail service is shared and lives on, so it is the presenter that has to close the
    // view it opened through it.
    presenter->Dispose();
    Idle();
    EXPECT_TRUE(details().empty());
    EXPECT_EQ(OpenScreens(), 0u);
}

// The seed with the Post tab's clear badge on, as a first reward waiting makes the server say.
class ChallengeHintTest : public ChallengePresenterTest {
protected:
    void SetUp() override {
        // Changed before the base SetUp, which applies the text to the server. 15 is the length of
        // {"tab": "POST"}, one less than for LOGIN.
        seed.replace(seed.find(R"({"tab": "POST"})"), 15, R"({"tab": "POST", "clear_badge": true})");
        ChallengePresenterTest::SetUp();
    }
    std::string HintText() {
        auto hints = Hints();
        // An empty string means there is not exactly one hint, or it lacks its toast or label;
        // "(hidden)" means the toast exists but is switched off. A failed comparison thus shows
        // which of these happened.
        if (hints.size() != 1 || !hints[0]->toastPop) return {};
        return hints[0]->toastPop->gameObject()->activeSelf() ? (hints[0]->toastPop->Text() ? hints[0]->toastPop->Text()->text() : std::string()) : "(hidden)";
    }
};

TEST_F(ChallengeHintTest, TheHintShowsOnEveryOpeningUntilTheFirstRewardAndClosesAfterFiveSeconds) {
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_NE(Open(ChallengeTab::Post), nullptr);
        EXPECT_EQ(HintText(), Presenter::DescriptionTutorialText);
        EXPECT_NE(presenter->DescriptionTutorialPop(), nullptr);
        // 4.5 and 1 seconds lie on either side of the limit. The half second to spare takes in the
        // frames that Open has already run since the hint came up.
        clock.AdvanceSeconds(4.5);
        EXPECT_EQ(Hints().size(), 1u) << "still up before five seconds";
        clock.AdvanceSeconds(1);
        Idle();
        EXPECT_TRUE(Hints().empty());
        EXPECT_EQ(presenter->DescriptionTutorialPop(), nullptr);
        // Seeing it does not count as done.
        EXPECT_FALSE(tutorial->IsOpenChallengeView());
        presenter->Close();
        Idle();
    }
}

TEST_F(ChallengeHintTest, AReceiptsEndClosesTheHintAndASuccessfulOneEndsItForGood) {
    ASSERT_NE(Open(ChallengeTab::Post), nullptr);
    ASSERT_EQ(Hints().size(), 1u);
    // A failed receipt closes it too, but does not end it.
    server->rpcScript().Enqueue(ReceiveMethod, {.code = grpc::StatusCode::INTERNAL});
    TapLikeReceive();
    // The dialog marks the end of the failed receipt, and the hint must have gone by then.
    ASSERT_TRUE(Settle([&] { return !DialogBodies().empty(); }));
    Idle();
    EXPECT_TRUE(Hints().empty());
    EXPECT_FALSE(tutorial->IsOpenChallengeView());
    for (const auto& open : Tamsine::DialogTrace::OpenDialogs(*layers)) open.dialog->Close(true);
    presenter->Close();
    Idle();

    ASSERT_NE(Open(ChallengeTab::Post), nullptr);
    // The hint is back on the second opening, which proves that the failure was not stored as the
    // end of the tutorial.
    ASSERT_EQ(Hints().size(), 1u);
    TapLikeReceive();
    ASSERT_TRUE(Settle([&] { return StatusOf("L20") == pb::Status::Complete; }));
    Idle();
    EXPECT_TRUE(Hints().empty()) << "closed at once, well before five seconds";
    EXPECT_TRUE(tutorial->IsOpenChallengeView());
    presenter->Close();
    // Lets the five seconds of the hint closed early run out with no screen open, so that anything
    // still waiting on them would show its effect here.
    clock.AdvanceSeconds(5);
    Idle();
    // Never again, also for a presenter built anew over the stored record.
    presenter = MakePresenter();
    ASSERT_NE(Open(ChallengeTab::Post), nullptr);
    // A challenge is still marked as cleared, so the condition for the hint holds. Its absence
    // therefore comes from the stored record and not from missing badges.
    EXPECT_TRUE(model->HasAnyClearedChallenge());
    EXPECT_TRUE(Hints().empty());
}

TEST_F(ChallengeHintTest, TheHintOverTheScreenAndTheReceiptFailureAreDrawnWithTheirTexts) {
    // This test consists of picture checks, so without the reader it is skipped as a whole.
    if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    ScreenText::NativeTextPictures pictures;
    ASSERT_NE(Open(ChallengeTab::Post), nullptr);
    clock.AdvanceFrames(30);
    const auto hint = ScreenText::NativeTextPictures::Shot("challenge_presenter_hint");
    ASSERT_FALSE(hint.empty());
    EXPECT_TRUE(ScreenText::Shows(hint, {"みんなのコーデをいいねしたり", "plumettaにログインすることで",
                                         "チャレンジを達成できます", "コーデ", "ログイン"}));
    server->rpcScript().Enqueue(ReceiveMethod, {.code = grpc::StatusCode::INTERNAL});
    TapLikeReceive();
    ASSERT_TRUE(Settle([&] { return !DialogBodies().empty(); }));
    Idle();
    clock.AdvanceFrames(60);
    const auto failure = ScreenText::NativeTextPictures::Shot("challenge_presenter_receipt_failed");
    ASSERT_FALSE(failure.empty());
    EXPECT_TRUE(ScreenText::Shows(failure, {"報酬受け取りに失敗しました", "OK"}));
}

TEST_F(ChallengeHintTest, TheHintClosesAsTheScreenBeginsToClose) {
    ChallengeView* view = Open(ChallengeTab::Post);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Hints().size(), 1u);
    Tap(view->backButton.Get());
    // Checked without Idle, only 0.35 seconds after the tap, so the hint went away because the
    // screen began to close and not because its five seconds were over.
    EXPECT_TRUE(Hints().empty());
    EXPECT_EQ(presenter->DescriptionTutorialPop(), nullptr);
}

}  // namespace
}  // namespace ChallengePresenterTesting
