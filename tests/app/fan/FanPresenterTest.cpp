// The fan club screens against a scripted fan club server on loopback: the own club's tabs with
// their empty texts and the request explanation, the sort switch, the joined list, the accept and
// reject toasts, the row menu with the leave confirmation, the join dialog with its result toasts
// and its follow, and the presenter's life while its work runs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/app/fan/FanPresenterFixture.h"

namespace FanTesting {
namespace {

using SocialTesting::StreamLog;
using JoinResult = pb::RequestJoinFanclubResponse;

using FanPresenterTest = FanFixture;

// Nothing is seeded, so both tabs are empty and the text depends on the loading state alone. A
// loading scope taken by hand stands for a running load, without any call to the server.
TEST_F(FanPresenterTest, EachTabSaysItIsEmptyOnlyOnceNothingLoads) {
    UserListView* view = OpenMyFanClub(TabStatus::Fan);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(presenter->Title(), "Myファンクラブ");
    EXPECT_EQ(NoneText(view), Presenter::FanEmptyText);
    EXPECT_EQ(view->noneObjectText->alignment(), Engine::TextAnchor::MiddleCenter);
    EXPECT_TRUE(view->IsNoneObjectShown());
    {
        // A load on its way: the list may still fill, so it claims nothing.
        Engine::Disposable loading = model->GetLoadingScope();
        EXPECT_FALSE(view->IsNoneObjectShown());
        loading.Dispose();
    }
    // No frame runs between the end of the scope and this check, so the view has to react to the
    // loading state at once.
    EXPECT_TRUE(view->IsNoneObjectShown());

    TapTab(view, 1);
    EXPECT_EQ(model->CurrentTab(), TabStatus::Request);
    EXPECT_EQ(NoneText(view), Presenter::RequestEmptyText);
    EXPECT_TRUE(view->IsNoneObjectShown());
    // The explanation needs rows as well as the requests tab, so an empty tab shows the empty text
    // alone.
    EXPECT_FALSE(DescriptionShown(view));
    Engine::Disposable loading = model->GetLoadingScope();
    EXPECT_FALSE(view->IsNoneObjectShown());
    loading.Dispose();
    EXPECT_TRUE(view->IsNoneObjectShown());
}

TEST_F(FanPresenterTest, TheEmptyTextStaysHiddenWhileTheFirstPagesAreOnTheirWay) {
    service.Hold(true);
    // The scope factory, the selection and the close action are all left empty, so the opening
    // must also work without them.
    auto opening = presenter->OpenMyFanClub("Myファンクラブ", TabStatus::Request, {}, {}, {});
    // Waits until the call has arrived at the held service. The check that follows then falls
    // inside the load and not before its start.
    ASSERT_TRUE(Settle([&] { return presenter->View() && !service.AskedLists().empty(); }));
    clock.AdvanceFrames(5);
    EXPECT_FALSE(presenter->View()->IsNoneObjectShown());
    service.Hold(false);
    UserListView* view = Wait(std::move(opening));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsNoneObjectShown());
    EXPECT_EQ(NoneText(view), Presenter::RequestEmptyText);
}

TEST_F(FanPresenterTest, TheOpeningEventPicksTheTabAndTheExplanationShowsOnlyOnARequestTabWithRows) {
    // One opening: the tab asked for, the number of seeded requests, and whether the explanation
    // must show.
    struct Case {
        TabStatus tab;
        int requests;
        bool description;
    };
    // Two requests on the members tab show no explanation, two on the requests tab show it, and
    // none on the requests tab leaves it off. Tab and rows are thus both shown to matter.
    for (const Case c : {Case{TabStatus::Fan, 2, false}, Case{TabStatus::Request, 2, true},
                         Case{TabStatus::Request, 0, false}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.tab)) + " with " + std::to_string(c.requests));
        // Three members are there in all the cases, so the last one also proves that the empty
        // text looks at the list of the open tab and not at both.
        service.members = FanService::Seed("m", 3);
        service.requests = FanService::Seed("r", c.requests, 3 * 24 * 60 * Minute);
        UserListView* view = OpenMyFanClub(c.tab);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(presenter->CurrentTab(), c.tab);
        EXPECT_EQ(model->CurrentTab(), c.tab);
        EXPECT_EQ(DescriptionShown(view), c.description);
        const auto& shown = c.tab == TabStatus::Fan ? model->MemberList() : model->RequestList();
        EXPECT_EQ(view->ScrollListView()->DataCount(), shown.Count());
        EXPECT_EQ(view->IsNoneObjectShown(), shown.Count() == 0);
        // Newest first at the start.
        if (c.tab == TabStatus::Fan) {
            EXPECT_EQ(Mids(model->MemberList()), (std::vector<std::string>{"m3", "m2", "m1"}));
        }
        // Closes before the next round, so each case starts from a closed screen and the close
        // action runs once per opening.
        presenter->Close();
        clock.AdvanceFrames(30);
    }
    // Each opening took its own scope and gave it back.
    EXPECT_EQ(scopes.handedOut, 3);
    EXPECT_EQ(scopes.held, 0);
    EXPECT_EQ(closes, 3);
}

TEST_F(FanPresenterTest, TheExplanationFollowsTheRequestsAtEachTabChange) {
    // Only a request is seeded, which leaves the members tab empty. Going there and back changes
    // the explanation and the empty text in opposite directions.
    service.requests = FanService::Seed("r", 1, 3 * 24 * 60 * Minute);
    UserListView* view = OpenMyFanClub(TabStatus::Fan);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(DescriptionShown(view));
    TapTab(view, 1);
    EXPECT_TRUE(DescriptionShown(view));
    EXPECT_FALSE(view->IsNoneObjectShown());
    TapTab(view, 0);
    EXPECT_FALSE(DescriptionShown(view));
    EXPECT_EQ(NoneText(view), Presenter::FanEmptyText);
    EXPECT_TRUE(view->IsNoneObjectShown());
    // Reopened on the same screen, the explanation is there once.
    ASSERT_NE(OpenMyFanClub(TabStatus::Request), nullptr);
    EXPECT_EQ(view->descriptionRoot->transform()->childCount(), 1);
}

TEST_F(FanPresenterTest, SortingReloadsBothListsInTheNewOrderButTheOrderInUseAsksNothing) {
    service.members = FanService::Seed("m", 3);
    service.requests = FanService::Seed("r", 2, 3 * 24 * 60 * Minute);
    UserListView* view = OpenMyFanClub(TabStatus::Request);
    ASSERT_NE(view, nullptr);
    // One call brought both lists, so the counts below go up by one for a reload of the two of
    // them.
    ASSERT_EQ(service.AskedLists().size(), 1u);
    EXPECT_EQ(model->CurrentOrder, pb::GetMyFanclubInfoRequest::DESC);

    // Descending is the order already in use and None names no order; neither may cause a call.
    for (const auto sort : {Presenter::Sort::Desc, Presenter::Sort::None}) Wait(presenter->OnSort(sort));
    EXPECT_EQ(service.AskedLists().size(), 1u);

    Wait(presenter->OnSort(Presenter::Sort::Asc));
    ASSERT_EQ(service.AskedLists().size(), 2u);
    const FanService::Asked asked = service.AskedLists().back();
    // The requests tab is open, yet the reload asks for both types, so the members tab cannot keep
    // rows in the old order.
    EXPECT_EQ(asked.findType, pb::GetMyFanclubInfoRequest::BOTH);
    EXPECT_EQ(asked.order, pb::GetMyFanclubInfoRequest::ASC);
    // r1 was requested one minute before r2, so ascending order puts it first; the members turn
    // round in the same way.
    EXPECT_EQ(Mids(model->RequestList()), (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(Mids(model->MemberList()), (std::vector<std::string>{"m1", "m2", "m3"}));
    // The tab stays and shows its reloaded rows with the explanation.
    EXPECT_EQ(model->CurrentTab(), TabStatus::Request);
    EXPECT_EQ(view->ScrollListView()->DataCount(), 2);
    EXPECT_TRUE(DescriptionShown(view));
    // Ascending is now the order in use, so asking for it again leaves the count at 2.
    Wait(presenter->OnSort(Presenter::Sort::Asc));
    EXPECT_EQ(service.AskedLists().size(), 2u);

    // Without an open screen the switch does nothing.
    presenter->Close();
    Wait(presenter->OnSort(Presenter::Sort::Desc));
    EXPECT_EQ(service.AskedLists().size(), 2u);
    // The order also stays as it was; a closed screen does not store the new choice for later.
    EXPECT_EQ(model->CurrentOrder, pb::GetMyFanclubInfoRequest::ASC);
}

TEST_F(FanPresenterTest, TheJoinedListShowsItsClubsOrItsEmptyTextAndPicksAnOwner) {
    UserListView* view = OpenFanList();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(presenter->OpenScreen(), Presenter::Screen::FanList);
    EXPECT_EQ(NoneText(view), Presenter::FanListEmptyText);
    EXPECT_TRUE(view->IsNoneObjectShown());
    EXPECT_FALSE(DescriptionShown(view));
    presenter->Close();
    clock.AdvanceFrames(30);

    service.joined = FanService::Seed("o", 2);
    view = OpenFanList();
    ASSERT_NE(view, nullptr);
    // The service notes -1 for a joined clubs call, which shows that this screen did not ask for
    // the own club's lists.
    EXPECT_EQ(service.AskedLists().back().findType, -1);
    EXPECT_EQ(Mids(model->FanList()), (std::vector<std::string>{"o2", "o1"}));
    EXPECT_EQ(view->ScrollListView()->DataCount(), 2);
    EXPECT_FALSE(view->IsNoneObjectShown());
    auto row = std::dynamic_pointer_cast<MemberRow>(model->FanList()[0]);
    ASSERT_NE(row, nullptr);
    // This flag decides about the row's menu: false leads to leaving the club, true to removing
    // the member.
    EXPECT_FALSE(row->IsMyFanClub);
    ASSERT_TRUE(row->OnSelect);
    // Row 0 is o2, the club joined last. Its callback is run directly and must hand the mid on to
    // the action given at the opening.
    row->OnSelect(row->Mid);
    EXPECT_EQ(selected, std::vector<std::string>{"o2"});
}

TEST_F(FanPresenterTest, AnAcceptOrRejectTheServerTookShowsItsToastAndAFailedOneNothing) {
    // One answer to a request: accept or reject, whether the service refuses the call, and the
    // toasts expected afterwards.
    struct Case {
        bool accept;
        bool fails;
        std::vector<std::string> toasts;
    };
    for (const Case& c : {Case{true, false, {"ファンリクエストを承認しました"}},
                          Case{false, false, {"ファンリクエストを拒否しました"}}, Case{true, true, {}},
                          Case{false, true, {}}}) {
        SCOPED_TRACE(std::string(c.accept ? "accept" : "reject") + (c.fails ? " failing" : ""));
        service.requests = FanService::Seed("r", 2, 3 * 24 * 60 * Minute);
        service.failAnswers = c.fails;
        ASSERT_NE(OpenMyFanClub(TabStatus::Request), nullptr);
        auto row = std::dynamic_pointer_cast<RequestRow>(model->RequestList()[0]);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->OnAction);
        // The service keeps its calls over all four rounds, so the new ones are counted from here.
        const std::size_t before = service.Calls().size();
        // The callback takes the mid and the choice: true accepts, false rejects.
        row->OnAction({row->Mid, c.accept});
        if (c.fails) {
            // A refused answer leaves nothing to wait on; a second tap reaches the server only once
            // the first answer has been taken in.
            ASSERT_TRUE(Settle([&] {
                if (service.Calls().size() == before + 1) row->OnAction({row->Mid, c.accept});
                return service.Calls().size() >= before + 2;
            }));
        } else {
            // Waits for both effects, the removed row and the toast, as either may come first.
            ASSERT_TRUE(Settle([&] { return Mids(model->RequestList()).size() == 1 && !Toasts().empty(); }));
        }
        // Row 0 of the descending list is r2, the later of the two requests.
        EXPECT_EQ(service.Calls().back(), std::string(c.accept ? "accept " : "reject ") + "r2");
        EXPECT_EQ(Toasts(), c.toasts);
        if (auto* toast = layers->GetFirst<Tamsine::UI::TopToastLayer>(Tamsine::LayerType::Front,
                                                                       Tamsine::SubLayerType::TopToast)) {
            EXPECT_FLOAT_EQ(toast->CloseSeconds(), 1.5f);
        }
        // A refused answer must leave both requests in the list, so the user can try again.
        EXPECT_EQ(Mids(model->RequestList()).size(), c.fails ? 2u : 1u);
        // Three seconds outlast the 1.5 seconds of the toast. Without this wait the next round
        // could take the old toast for its own.
        clock.AdvanceSeconds(3);
        EXPECT_TRUE(Toasts().empty());
        presenter->Close();
        clock.AdvanceFrames(30);
    }
}

TEST_F(FanPresenterTest, TheMenuOfAMemberRemovesItAndThatOfAJoinedClubAsksBeforeLeaving) {
    service.members = FanService::Seed("m", 2);
    ASSERT_NE(OpenMyFanClub(TabStatus::Fan), nullptr);
    // The newest member comes first, so this is m2, the mid expected in the kick below.
    auto member = std::dynamic_pointer_cast<MemberRow>(model->MemberList()[0]);
    ASSERT_NE(member, nullptr);
    ASSERT_TRUE(member->IsMyFanClub);
    member->OnOption({member->Mid, member->IsMyFanClub});
    ASSERT_TRUE(Settle([&] { return OptionDialog() != nullptr; }));
    Tamsine::UI::FanOptionDialog* options = OptionDialog();
    clock.AdvanceFrames(10);
    // The same dialog serves both screens and shows one of its two buttons, chosen by the flag
    // passed with the row.
    EXPECT_TRUE(options->deleteBtn->gameObject()->activeSelf());
    EXPECT_FALSE(options->withdrawBtn->gameObject()->activeSelf());
    Tap(options->deleteBtn.Get());
    // A second tap while the removal runs sends nothing more.
    Tap(options->deleteBtn.Get());
    ASSERT_TRUE(Settle([&] { return OptionDialog() == nullptr; }));
    EXPECT_EQ(service.Calls(), std::vector<std::string>{"kick m2"});
    EXPECT_EQ(Mids(model->MemberList()), std::vector<std::string>{"m1"});
    presenter->Close();
    clock.AdvanceFrames(30);

    service.joined = FanService::Seed("o", 2);
    ASSERT_NE(OpenFanList(), nullptr);
    struct Case {
        int button;
        std::vector<std::string> calls;
    };
    // キャンセル first: nothing; then OK leaves.
    for (const Case& c : {Case{1, {"kick m2"}}, Case{0, {"kick m2", "leave o2"}}}) {
        SCOPED_TRACE(c.button);
        // Read again in each round; after the cancelled one, o2 must still be the first row.
        auto club = std::dynamic_pointer_cast<MemberRow>(model->FanList()[0]);
        ASSERT_NE(club, nullptr);
        club->OnOption({club->Mid, club->IsMyFanClub});
        ASSERT_TRUE(Settle([&] { return OptionDialog() != nullptr; }));
        clock.AdvanceFrames(10);
        options = OptionDialog();
        EXPECT_FALSE(options->deleteBtn->gameObject()->activeSelf());
        EXPECT_TRUE(options->withdrawBtn->gameObject()->activeSelf());
        Tap(options->withdrawBtn.Get());
        // The confirmation has to be there and the menu gone, so the two are not left standing
        // over each other.
        ASSERT_TRUE(Settle([&] { return LeaveDialog() != nullptr && OptionDialog() == nullptr; }));
        clock.AdvanceFrames(10);
        Tamsine::UI::DialogLayer* leave = LeaveDialog();
        EXPECT_EQ(leave->title->text(), Presenter::LeaveTitle);
        EXPECT_EQ(leave->message->text(), Presenter::LeaveBody);
        PressDialogButton(c.button);
        // After a cancel the call count is already right, and the wait is for the dialog alone.
        // After OK both have to happen, and the streamed values tell which one was missing.
        ASSERT_TRUE(Settle([&] { return LeaveDialog() == nullptr && service.Calls().size() == c.calls.size(); }))
            << (LeaveDialog() != nullptr) << " " << service.Calls().size();
        clock.AdvanceFrames(10);
        EXPECT_EQ(service.Calls(), c.calls);
    }
    // The row goes once the server's answer is in.
    Settle([&] { return Mids(model->FanList()).size() == 1; });
    EXPECT_EQ(Mids(model->FanList()), std::vector<std::string>{"o1"});
}

TEST_F(FanPresenterTest, EveryJoinResultHasItsToast) {
    // A scripted answer and its toast. The -1 makes the call itself fail and must show the same
    // text as the result NONE.
    struct Case {
        int answer;
        std::string toast;
    };
    const std::vector<Case> cases{
        {JoinResult::SUCCESS, "ファンリクエストを送りました"},
        {JoinResult::ALREADY_JOINED, "ファンクラブに加入済みです"},
        {JoinResult::PENDING, "ファンクラブにリクエスト中です"},
        {JoinResult::NOT_FOUND, "ユーザーが見つかりませんでした"},
        {JoinResult::NOT_FOLLOWED, "相手をフォローしていません"},
        {JoinResult::FOLLOWING_OVER_SELF, "フォロー上限に達しています"},
        {JoinResult::FOLLOWER_OVER_TARGET, "フォロワー上限に達しています"},
        {JoinResult::FOLLOW_OVER_DAILY, "1日のフォロー回数上限に達したためフォローできませんでした"},
        {JoinResult::NONE, "ファンリクエストに失敗しました"},
        {-1, "ファンリクエストに失敗しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        service.joinAnswer = c.answer;
        // Joins add up over the rounds, so the check is for one more than before: one tap, one
        // request.
        const std::size_t before = service.Joins().size();
        presenter->OpenFanJoinDialog(Profile("host"), false);
        ASSERT_TRUE(Settle([&] { return JoinDialog() != nullptr; }));
        clock.AdvanceFrames(10);
        Tap(JoinDialog()->joinBtn.Get());
        ASSERT_TRUE(Settle([&] { return !Toasts().empty(); }));
        EXPECT_EQ(Toasts(), std::vector<std::string>{c.toast});
        EXPECT_EQ(service.Joins().size(), before + 1);
        // By the time the toast is up, the dialog has closed and the presenter has forgotten its
        // target, so the next round starts clean.
        EXPECT_EQ(JoinDialog(), nullptr);
        EXPECT_EQ(presenter->JoinTarget(), nullptr);
        // Lets the toast run out; otherwise the wait for a toast in the next round would end at
        // once on this one.
        clock.AdvanceSeconds(3);
    }
}

// The follow travels as a flag in the join request. On success the client only marks its own
// toggle, and a separate follow call would follow the user twice.
TEST_F(FanPresenterTest, AJoinWithFollowFollowsWithinTheRequestAndOnlyMarksTheToggle) {
    struct Case {
        std::string name;
        pb::FollowRelation::Enum relation;
        int answer;
        std::string label;
        std::string sent;
        bool markedOn;
    };
    const std::vector<Case> cases{
        {"not yet followed", pb::FollowRelation::NO_RELATION, JoinResult::SUCCESS, "フォロー＆参加リクエストを送る",
         "a follow", true},
        {"refused", pb::FollowRelation::NO_RELATION, JoinResult::FOLLOWING_OVER_SELF, "フォロー＆参加リクエストを送る",
         "b follow", false},
        {"already followed", pb::FollowRelation::FOLLOWING, JoinResult::SUCCESS, "参加リクエストを送る", "c", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first letter of the expected entry is the mid, "a" from "a follow". A different user
        // per case keeps the follow state of one round out of the next.
        const std::string mid = c.sent.substr(0, 1);
        service.joinAnswer = c.answer;
        // Tells the follow model the relation before the dialog opens, as the button text depends
        // on it. The toggle returned is the one checked after the join.
        std::shared_ptr<Tamsine::IToggleModel> toggle = followModel->AddFollowingInfo(mid, c.relation);
        presenter->OpenFanJoinDialog(Profile(mid), true);
        ASSERT_TRUE(Settle([&] { return JoinDialog() != nullptr; }));
        clock.AdvanceFrames(10);
        // Following was asked for in all three cases, but for a user already followed the button
        // offers the plain request, and the flag is not sent either.
        EXPECT_EQ(JoinDialog()->joinBtnLabel->text(), c.label);
        Tap(JoinDialog()->joinBtn.Get());
        ASSERT_TRUE(Settle([&] { return !Toasts().empty(); }));
        clock.AdvanceFrames(30);
        EXPECT_EQ(service.Joins().back(), c.sent);
        // The refused join must leave the toggle off. In the last case it was on from the start
        // and has to stay so.
        EXPECT_EQ(toggle->IsOn().Value(), c.markedOn);
        clock.AdvanceSeconds(3);
    }
    EXPECT_TRUE(followService.Follows().empty());
}

TEST_F(FanPresenterTest, ADialogOpenedAgainActsOnceForItsLatestOpening) {
    // Both openings happen before a frame runs, so the second arrives while the first is still
    // under way.
    presenter->OpenFanJoinDialog(Profile("first"), false);
    presenter->OpenFanJoinDialog(Profile("second"), false);
    ASSERT_TRUE(Settle([&] { return JoinDialog() != nullptr; }));
    clock.AdvanceFrames(10);
    EXPECT_EQ(presenter->JoinTarget()->Mid(), "second");
    Tap(JoinDialog()->joinBtn.Get());
    ASSERT_TRUE(Settle([&] { return !Toasts().empty(); }));
    // Further frames after the toast give a second request time to show up, if the first opening
    // were still listening.
    clock.AdvanceFrames(30);
    EXPECT_EQ(service.Joins(), std::vector<std::string>{"second"});

    service.members = FanService::Seed("m", 2);
    ASSERT_NE(OpenMyFanClub(TabStatus::Fan), nullptr);
    // The menu is asked for m2 and then for m1 without a frame in between, so the latest opening
    // belongs to m1 and only m1 may be kicked.
    for (const auto& row : model->MemberList()) {
        auto member = std::dynamic_pointer_cast<MemberRow>(row);
        ASSERT_NE(member, nullptr);
        member->OnOption({member->Mid, true});
    }
    ASSERT_TRUE(Settle([&] { return OptionDialog() != nullptr; }));
    clock.AdvanceFrames(10);
    Tap(OptionDialog()->deleteBtn.Get());
    ASSERT_TRUE(Settle([&] { return OptionDialog() == nullptr && !service.Calls().empty(); }));
    clock.AdvanceFrames(30);
    EXPECT_EQ(service.Calls(), std::vector<std::string>{"kick m1"});
}

TEST_F(FanPresenterTest, ClosingTheListWhileTheFirstPagesLoadShowsNothingAndTheCloseActionHasRun) {
    service.members = FanService::Seed("m", 2);
    service.Hold(true);
    // Subscribed before the screen opens, so the log holds all that is sent about its closing.
    StreamLog<Engine::Rx::Unit> closed(presenter->ClosedObservable());
    auto opening = presenter->OpenMyFanClub("Myファンクラブ", TabStatus::Fan, scopes.Factory(), {}, [this] { ++closes; });
    ASSERT_TRUE(Settle([&] { return presenter->View() && !service.AskedLists().empty(); }));
    UserListView* view = presenter->View();
    // Closes the view itself and not through the presenter, which has to notice it and clean up
    // while its load is still held.
    view->Close(false);
    clock.AdvanceFrames(5);
    // The close action, the closed event and the return of the scope are all due now, without
    // waiting for the server's answer.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(closed.values.size(), 1u);
    EXPECT_EQ(scopes.held, 0);
    EXPECT_FALSE(presenter->IsOpen());
    service.Hold(false);
    // The opening still completes once the pages arrive, but with null, as there is no longer a
    // screen to return.
    EXPECT_EQ(Wait(std::move(opening)), nullptr);
    // The pages went into the model all the same.
    EXPECT_EQ(Mids(model->MemberList()), (std::vector<std::string>{"m2", "m1"}));
    EXPECT_EQ(presenter->View(), nullptr);
    // The late end of the load must not run the close action a second time.
    EXPECT_EQ(closes, 1);
}

TEST_F(FanPresenterTest, DisposeOrDestructionWhileALoadRunsLeavesNothingBehind) {
    // The first round disposes the presenter and keeps the object; the second destroys it. Both
    // must clean up alike.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disposed");
        service.Hold(true);
        presenter->OpenFanList("参加中のファンクラブ", scopes.Factory(), {}, [this] { ++closes; });
        // The held service keeps the load running, so the presenter ends in the middle of it.
        ASSERT_TRUE(Settle([&] { return presenter->View() && model->IsLoading().Value(); }));
        // A second piece of work under way: the join dialog must not appear after its presenter
        // has ended.
        presenter->OpenFanJoinDialog(Profile("host"), false);
        if (destroy) presenter.reset();
        else presenter->Dispose();
        service.Hold(false);
        // The model belongs to the fixture and outlives the presenter, so its load runs to the end
        // without anyone to show it.
        ASSERT_TRUE(Settle([&] { return !model->IsLoading().Value(); }));
        clock.AdvanceFrames(30);
        EXPECT_EQ(layers->GetFirst<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView), nullptr);
        EXPECT_EQ(JoinDialog(), nullptr);
        EXPECT_EQ(scopes.held, 0);
        // True in the disposed round only. A disposed presenter must ignore a new opening.
        if (presenter) {
            presenter->OpenFanList("again", scopes.Factory(), {}, {});
            EXPECT_FALSE(presenter->IsOpen());
        }
        // The next round, like the tear-down, needs the fixture in its usual state, with a new
        // presenter over the same models.
        presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, *followModel, *model);
    }
    // One for each round: disposal and destruction both run the close action, and the ignored
    // opening had none to add.
    EXPECT_EQ(closes, 2);
}

TEST_F(FanPresenterTest, ASelectActionMayEndThePresenter) {
    service.joined = FanService::Seed("o", 1);
    // The selection destroys the presenter that passes it on, so nothing after the callback may
    // touch the presenter any more.
    presenter->OpenFanList("参加中のファンクラブ", {}, [this](const std::string& mid) {
        selected.push_back(mid);
        presenter.reset();
    }, {});
    ASSERT_TRUE(Settle([&] { return model->FanList().Count() == 1 && !model->IsLoading().Value(); }));
    // This shared pointer keeps the row alive through its own callback, even when the presenter's
    // end clears the screen.
    auto row = std::dynamic_pointer_cast<MemberRow>(model->FanList()[0]);
    ASSERT_NE(row, nullptr);
    row->OnSelect(row->Mid);
    EXPECT_EQ(presenter, nullptr);
    EXPECT_EQ(selected, std::vector<std::string>{"o1"});
    clock.AdvanceFrames(30);
    EXPECT_EQ(layers->GetFirst<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView), nullptr);
}

TEST_F(FanPresenterTest, OpeningTheOwnClubOverTheJoinedListEndsThatOpeningAndReusesTheScreen) {
    service.joined = FanService::Seed("o", 1);
    UserListView* list = OpenFanList();
    ASSERT_NE(list, nullptr);
    // Opened without closing the joined list first, so the presenter has to end the earlier
    // opening itself.
    UserListView* club = OpenMyFanClub(TabStatus::Request);
    EXPECT_EQ(club, list);
    EXPECT_EQ(presenter->OpenScreen(), Presenter::Screen::MyFanClub);
    // The joined list's close action has run although its view stays on screen and now belongs to
    // the new opening.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(scopes.handedOut, 2);
    // Two scopes were handed out and one is still held: the first was given back, the second lives
    // with the open screen.
    EXPECT_EQ(scopes.held, 1);
    EXPECT_EQ(NoneText(club), Presenter::RequestEmptyText);
}

}  // namespace
}  // namespace FanTesting
