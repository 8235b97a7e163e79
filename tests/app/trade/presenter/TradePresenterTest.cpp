/*
 * Checks the presenter's own behaviour: its pop-ups, the reward animations and the ways it can be
 * cleared, closed, disposed or destroyed. The reward cases pass in a ready-made action through
 * Granting, so no real trade is needed. The lifetime cases hold GetTradeInfo on the server to act
 * exactly between request and answer, then look for a leftover top, dialog or light-colour scope.
 * The last case follows requests from the presenter to the recorded home scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/trade/TradeDefine.h"
#include "app/ui/popup/GachaOneResultAnimation.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Tasks.h"
#include "tests/app/OpenStateChecks.h"
#include "tests/app/trade/presenter/TradePresenterFixture.h"

namespace TradePresenterTesting {
namespace {

using Items = TradePresenter::Items;
using Strings = std::vector<std::string>;

class TradePresenterTest : public TradePresenterFixture {
protected:
    // Takes the item row from the fixture's table, and accepts zero and negative counts because
    // the reward cases need them.
    Tamsine::UserItemChange Change(const std::string& id, int count) {
        Tamsine::UserItemChange change;
        change.Master = items.GetOrDefault(id);
        change.Count = count;
        return change;
    }
    std::vector<Tamsine::UI::RewardEarnAnimationLayer*> Rewards() {
        return OpenOf<Tamsine::UI::RewardEarnAnimationLayer>(Tamsine::LayerType::Front,
                                                            Tamsine::SubLayerType::RewardEarnAnimationLayer);
    }
    std::vector<Tamsine::UI::ItemGetAnimationLayer*> ItemGets() {
        return OpenOf<Tamsine::UI::ItemGetAnimationLayer>(Tamsine::LayerType::Middle,
                                                         Tamsine::SubLayerType::ItemGetAnimLayer);
    }
    // A server action that answers `granted` at once, after the wallet took `freeAfter`.
    TradePresenter::GetItemsTask Granting(Items granted, std::string freeAfter = "") {
        // The wallet changes when the presenter runs the action, not when Granting is called. That
        // delay lets a test tell the balance before the action from the one after it. An empty
        // `freeAfter` leaves the wallet alone.
        return [this, granted, freeAfter] {
            if (!freeAfter.empty()) wallet.UpdateCoin("0", freeAfter);
            return Engine::Tasks::FromResult(granted);
        };
    }
};

TEST_F(TradePresenterTest, PopUpsShowTheirTextsAndButtons) {
    struct Case {
        const char* name;
        std::function<Engine::Task<Tamsine::UI::DialogLayer*>()> open;
        std::string line;
    };
    // The openers run later, inside the loop, so each case starts after the pop-up of the one
    // before has been cleared. The refused trade takes its text from ToLabel itself and so checks
    // which label is used, not its wording.
    const std::vector<Case> cases{
        {"confirm without a title", [&] { return presenter->OpenConfirmPopup("", "トレードを終了します", {}); },
         "-|トレードを終了します|OK,キャンセル"},
        {"confirm with a title",
         [&] { return presenter->OpenConfirmPopup("出品をキャンセルします", "出品の復元はできません", {}); },
         "出品をキャンセルします|出品の復元はできません|OK,キャンセル"},
        {"error", [&] { return presenter->OpenErrorPopup("だめでした"); }, "エラー|だめでした|OK"},
        {"too few diamonds", [&] { return presenter->OpenShortPopup(); }, "-|ダイヤが足りません|OK"},
        {"refused receipt",
         [&] { return presenter->OpenHistoryErrorPopup(pb::ReceiveTradeItemResponse::FAILED); },
         "エラー|アイテムの受け取りに失敗しました\nしばらく経ってから再度お試しください\n改善しない場合「お問い合わせ」よりご連絡ください|OK"},
        {"refused cancel", [&] { return presenter->OpenCancelErrorPopup(pb::CancelTradeResponse::NOT_FOUND_TRADE); },
         "エラー|出品したトレードのキャンセルに失敗しました|OK"},
        {"refused listing", [&] { return presenter->OpenListingErrorPopup(pb::ListingResponse::NOT_OWNED); },
         "エラー|出品に失敗しました\nアイテムの所持数が不足しています|OK"},
        {"refused trade", [&] { return presenter->OpenTradingErrorPopup(pb::TradeResponse::NONE); },
         "エラー|" + Tamsine::Trade::TradeDefine::ToLabel(pb::TradeResponse::NONE) + "|OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tamsine::UI::DialogLayer* dialog = Finish(c.open());
        ASSERT_NE(dialog, nullptr);
        // Compares the full list of open dialogs, so a pop-up left over from an earlier case would
        // fail here as well.
        EXPECT_EQ(DialogLines(), Strings{c.line});
        presenter->Clear();
        Frames();
        EXPECT_TRUE(Dialogs().empty()) << "Clear closes the pop-ups";
    }
}

TEST_F(TradePresenterTest, OnlyOkRunsTheConfirmation) {
    int confirmed = 0;
    // Every confirmation raises the same counter, so the expected values are running totals: 0
    // after キャンセル, 0 after Clear, 1 after OK.
    const auto ask = [&] { return Finish(presenter->OpenConfirmPopup("", "トレードします", [&] { ++confirmed; })); };

    ASSERT_NE(ask(), nullptr);
    PressDialog(1);
    EXPECT_EQ(confirmed, 0) << "キャンセル changes nothing";
    EXPECT_TRUE(Dialogs().empty());

    ASSERT_NE(ask(), nullptr);
    presenter->Clear();
    Frames();
    EXPECT_EQ(confirmed, 0) << "a dialog closed without a button confirms nothing";

    ASSERT_NE(ask(), nullptr);
    PressDialog(0);
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(TradePresenterTest, RewardsOfferTheItemGetOnlyForAPositiveCount) {
    struct Case {
        const char* name;
        Items granted;
        bool getAnim;
        std::string expectedGet;  // empty: no item-get animation
        bool expectedReward;
    };
    // An empty grant opens no layer at all, while a grant without any positive count still opens
    // the reward layer. In the third case gift has 0 and is passed over, hat has 1 and is shown,
    // and dress is not reached although it has 2.
    const std::vector<Case> cases{
        {"nothing granted", {}, true, "", false},
        {"counts of zero or below", {Change("gift", 0), Change("hat", -1)}, true, "", true},
        {"the first positive count", {Change("gift", 0), Change("hat", 1), Change("dress", 2)}, true, "hat", true},
        {"item-get off", {Change("hat", 1)}, false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strings played;
        bool rewardSeen = false;
        auto playing = presenter->PlayRewardAnim(Granting(c.granted), c.getAnim);
        // The layers open and close by themselves while the task runs, so they have to be watched
        // on every pump. Looking only at the end would find nothing.
        EXPECT_TRUE(Settle([&] {
            for (auto* layer : ItemGets())
                if (const auto& shown = layer->gachaOneResultAnimation->ItemData(); shown && shown->Master)
                    if (played.empty() || played.back() != shown->Master->ItemId()) played.push_back(shown->Master->ItemId());
            // Latches, because the reward layer is gone again by the time the task completes.
            rewardSeen = rewardSeen || !Rewards().empty();
            return playing.IsCompleted();
        }));
        EXPECT_EQ(played, c.expectedGet.empty() ? Strings{} : Strings{c.expectedGet});
        EXPECT_EQ(rewardSeen, c.expectedReward);
        EXPECT_TRUE(ItemGets().empty());
        EXPECT_TRUE(Rewards().empty()) << "the layers close themselves";
    }
}

TEST_F(TradePresenterTest, TheRewardLayerCountsFromTheBalancesBeforeTheAction) {
    tickets.count.SetValue(3);
    Tamsine::UI::RewardEarnAnimationLayer* reward = nullptr;
    auto playing = presenter->PlayRewardAnim(Granting({Change("gift", 1)}, "25"), false);
    ASSERT_TRUE(Settle([&] {
        auto open = Rewards();
        // The layer is read again after its task has ended, so the pointer goes through Keep.
        if (!open.empty()) reward = Keep(open.front());
        return reward != nullptr;
    }));
    // The layer opens with the granted items, so the action has already set the wallet to 25 at
    // this point. Showing 10 proves that the balance was taken earlier.
    EXPECT_EQ(reward->PrimaryCoinCount().Value().ToString(), "10") << "noted before the action";
    EXPECT_EQ(reward->TicketCount().Value(), 3);
    EXPECT_EQ(reward->RewardEarnItems().size(), 1u);
    // Finish takes the task by value, so a task held in a variable has to be moved in.
    Finish(std::move(playing));
    EXPECT_EQ(reward->PrimaryCoinCount().Value().ToString(), "25") << "counted up to the balance after it";
}

TEST_F(TradePresenterTest, ASecondItemGetIsSkippedAndTheRewardGoesOn) {
    // Its item-get layer has to be open before the second request is made, or there would be
    // nothing for that request to collide with.
    auto first = presenter->PlayItemGetAnim(Change("hat", 1));
    ASSERT_TRUE(Settle([&] { return ItemGets().size() == 1; }));
    auto second = presenter->PlayRewardAnim(Granting({Change("dress", 1)}), true);
    Frames(3);
    ASSERT_EQ(ItemGets().size(), 1u) << "no second item-get layer";
    ASSERT_TRUE(ItemGets().front()->gachaOneResultAnimation->ItemData().has_value());
    EXPECT_EQ(ItemGets().front()->gachaOneResultAnimation->ItemData()->Master->ItemId(), "hat");
    // Also stops if the second task ends without a reward layer. The expectation after it then
    // fails straight away instead of after the full wait.
    EXPECT_TRUE(Settle([&] { return !Rewards().empty() || second.IsCompleted(); }))
        << "the reward layer of the second still opens";
    EXPECT_FALSE(Rewards().empty());
    Finish(std::move(second));
    // Both tasks are run to their end, so neither is still playing when TearDown removes the
    // presenter.
    Finish(std::move(first));
}

TEST_F(TradePresenterTest, WithoutALayerFacadeTheActionStillRunsAndNothingOpens) {
    // The null argument stands where the layer facade goes; everything else matches the fixture's
    // own presenter.
    auto bare = std::make_unique<TradePresenter>(Engine::Guid::NewGuid(), nullptr, *bundle, &setting, &wallet, &tickets,
                                                 &wish, scopes.Factory());
    int ran = 0;
    auto playing = bare->PlayRewardAnim(
        [&] {
            ++ran;
            return Engine::Tasks::FromResult(Items{Change("hat", 1)});
        },
        true);
    Finish(std::move(playing));
    // The action is where a caller does its server work, so it must run once even when its result
    // cannot be shown.
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Finish(bare->OpenTopAsync(Tab::Search)), nullptr);
    EXPECT_EQ(Finish(bare->OpenShortPopup()), nullptr);
    // Without layers the top gives up before asking the server for anything.
    EXPECT_EQ(Calls(InfoMethod), 0u);
    EXPECT_TRUE(Rewards().empty());
    EXPECT_TRUE(ItemGets().empty());
}

TEST_F(TradePresenterTest, ClearClosesEverythingAndTheNextRequestOpensAFreshTop) {
    auto closed = AppTesting::Record(presenter->ClosedObservable(), recorded);
    Tamsine::UI::TradeTopView* first = Keep(OpenTop(Tab::Search));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(presenter->IsOpen());
    EXPECT_EQ(scopes.held, 1) << "the top holds the light colours";
    // A dialog on the front layer and a filter on the middle layer are added, so Clear has to
    // reach screens beyond the top's own layer.
    ASSERT_NE(Finish(presenter->OpenConfirmPopup("", "トレードを終了します", {})), nullptr);
    ASSERT_NE(Finish(presenter->OpenSearchFilterView()), nullptr);

    presenter->Clear();
    Frames();
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(presenter->TopView(), nullptr);
    EXPECT_TRUE(first->Closed());
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_TRUE((OpenOf<Tamsine::UI::TradeFilterView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::TradeFilterView)
                     .empty()));
    EXPECT_EQ(scopes.held, 0);
    // Three screens were open, yet only one closed event is sent: it stands for the top.
    EXPECT_EQ(closed->values.size(), 1u);

    Tamsine::UI::TradeTopView* second = OpenTop(Tab::History);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(Calls(InfoMethod), 2u) << "a fresh top loads the information again";
    // The new top opens on the tab of the new request, not on the Search tab of the cleared one.
    EXPECT_EQ(presenter->OpenedTab(), Tab::History);
    EXPECT_EQ(scopes.held, 1);
}

TEST_F(TradePresenterTest, DisposeEndsTheStreamsAndNothingOpensAfterIt) {
    auto closed = AppTesting::Record(presenter->ClosedObservable(), recorded);
    auto profiles = AppTesting::Record(presenter->OpenProfileObservable(), recorded);
    ASSERT_NE(OpenTop(Tab::Search), nullptr);
    presenter->Dispose();
    Frames();
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(OpenTops(), 0u);
    EXPECT_EQ(scopes.held, 0);
    EXPECT_EQ(closed->values.size(), 1u);
    // Dispose completes the streams after the closed event has been delivered. The value count
    // above shows that the event was not lost.
    EXPECT_TRUE(closed->completed);
    EXPECT_TRUE(profiles->completed);

    EXPECT_EQ(Finish(presenter->OpenTopAsync(Tab::Search)), nullptr);
    EXPECT_EQ(Finish(presenter->OpenErrorPopup("x")), nullptr);
    // Still the one call of the first top: a disposed presenter returns before it loads.
    EXPECT_EQ(Calls(InfoMethod), 1u);
    EXPECT_EQ(OpenTops(), 0u);
}

TEST_F(TradePresenterTest, DisposedWhileTheInformationLoadsOpensNothing) {
    Hold(InfoMethod);
    auto opening = presenter->OpenTopAsync(Tab::Search);
    // A held count of 1 means the request has reached the server and its answer is waiting, so the
    // presenter is now in the middle of opening.
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(InfoMethod) == 1; }));
    presenter.reset();
    server->rpcScript().Release(InfoMethod);
    // The task outlives its presenter and must still complete. Its value is not looked at, only
    // that it ends.
    Finish(std::move(opening));
    Frames();
    EXPECT_EQ(OpenTops(), 0u);
    // `handedOut` shows that no scope was ever taken. A `held` of 0 would also fit one that was
    // taken and given back.
    EXPECT_EQ(scopes.handedOut, 0);
}

TEST_F(TradePresenterTest, ClearedWhileTheInformationLoadsOpensNothing) {
    Hold(InfoMethod);
    auto opening = presenter->OpenTopAsync(Tab::Search);
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(InfoMethod) == 1; }));
    // Unlike destruction, Clear drops only the pending request. The same presenter can open again,
    // as the last line shows.
    presenter->Clear();
    server->rpcScript().Release(InfoMethod);
    EXPECT_EQ(Finish(std::move(opening)), nullptr);
    Frames();
    EXPECT_EQ(OpenTops(), 0u) << "the user has moved on to another screen";
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_NE(OpenTop(Tab::Search), nullptr) << "a later request opens";
}

TEST_F(TradePresenterTest, DestroyedInsideItsClosingCallback) {
    for (const bool byDispose : {false, true}) {
        SCOPED_TRACE(byDispose ? "Dispose" : "Clear");
        // The callback destroyed the presenter in the first pass, so the second pass builds and
        // records a new one.
        if (!presenter) {
            presenter = MakePresenter();
            Record(*presenter);
        }
        ASSERT_NE(OpenTop(Tab::Search), nullptr);
        int calls = 0;
        // Local to the pass, because the subscription captures `calls`, which ends with the pass
        // too.
        Engine::CompositeDisposable watching;
        presenter->ClosedObservable()
            .Subscribe([&](const Engine::Rx::Unit&) {
                ++calls;
                // Runs while Clear or Dispose is still on the stack, so the object goes away in
                // the middle of its own method.
                presenter.reset();
            })
            .AddTo(watching);
        // A destroy in the callback must not touch the presenter afterwards (ASan watches).
        if (byDispose) {
            presenter->Dispose();
        } else {
            presenter->Clear();
        }
        Frames();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(presenter, nullptr);
        EXPECT_EQ(scopes.held, 0);
        EXPECT_EQ(OpenTops(), 0u);
    }
}

TEST_F(TradePresenterTest, AScopeThatCannotBeTakenLeavesTheTopClosed) {
    auto failing = std::make_unique<TradePresenter>(Engine::Guid::NewGuid(), layers.get(), *bundle, &setting, &wallet,
                                                    &tickets, &wish,
                                                    []() -> Engine::Disposable { throw std::runtime_error("no frame"); });
    auto opening = failing->OpenTopAsync(Tab::Search);
    // Uses Settle and not Finish: the task is expected to fail, and Finish would let the exception
    // out before EXPECT_THROW could see it.
    ASSERT_TRUE(Settle([&] { return opening.IsCompleted(); }));
    EXPECT_THROW(opening.Result(), std::runtime_error);
    Frames();
    EXPECT_FALSE(failing->IsOpen());
    EXPECT_EQ(OpenTops(), 0u);

    // Without a scope getter the top opens all the same.
    auto plain = std::make_unique<TradePresenter>(Engine::Guid::NewGuid(), layers.get(), *bundle, &setting, &wallet,
                                                  &tickets, &wish, TradePresenter::UiLightScope{});
    EXPECT_NE(Finish(plain->OpenTopAsync(Tab::History)), nullptr);
    EXPECT_TRUE(plain->IsOpen());
    plain->Clear();
    EXPECT_FALSE(plain->IsOpen());
}

TEST_F(TradePresenterTest, RequestsReachTheSceneOnlyWhileTheTopIsOpen) {
    // The tag marks each text with the phase it was sent in, so a line in `asked` shows when its
    // request was made.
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
        presenter->RequestDm("");
    };

    requestAll("before");
    ASSERT_NE(OpenTop(Tab::History), nullptr);
    asked.clear();
    requestAll("open");
    presenter->Close();
    Frames();
    requestAll("after");

    // Seven requests were sent while the top was open and five lines remain, since the two empty
    // mids drop out. The full comparison also fails if a request sent after Close adds a line.
    EXPECT_EQ(asked, (Strings{"inventory wish=true exclude=x-open title=open button= worn=",
                              "detail item-open label=OK interactable=false", "userlist", "profile mid-open",
                              "dm dm-open"}))
        << "empty mids ask nothing";
}

}  // namespace
}  // namespace TradePresenterTesting
