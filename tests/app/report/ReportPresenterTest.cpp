/*
 * Drives the report presenter against a local server and checks what the user sees and what the
 * server receives. A test seeds accounts, people, posts and limits, opens a view through the
 * presenter, taps its buttons and then pumps the clock. Settle and Run call Note along the way,
 * which collects toast and dialog texts for later comparison, while the server's RPC script counts
 * calls and can hold or fail a reply. Seed has to come before the presenter is used, and a test
 * that loops over cases calls Restart between them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/report/Presenter.h"
#include "app/ui/block/UserBlockDialog.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/report/ContentReportToggle.h"
#include "app/ui/report/ContentReportView.h"
#include "app/user/UserFollowModel.h"
#include "app/user/UserReportModel.h"
#include "app/userblock/UserBlockModel.h"
#include "app/utility/IToggleModel.h"
#include "framework/ui/NativeText.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "proto/report.pb.h"
#include "tests/app/SocialServerFixture.h"

namespace ReportTesting {

using Json = nlohmann::json;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Report::Presenter;
using Tamsine::UI::ContentReportToggle;
using Tamsine::UI::ContentReportView;
using Tamsine::UI::Block::UserBlockDialog;
using Texts = std::vector<std::string>;

constexpr const char* TokenOfReports = "reports-fixture-token";
constexpr const char* SelfOfReports = "test-user";
constexpr const char* ReportMethod = "/pb.ReportService/report";
constexpr const char* BlockMethod = "/pb.UserService/BlockUser";

class ReportFixture : public SocialTesting::SocialServerFixture {
protected:
    void SetUp() override { StartServer(TokenOfReports); }
    void TearDown() override {
        // The presenter was built on references to both models, so it goes first; the server stops
        // last, after everything that talks to it is gone.
        presenter.reset();
        blocks.reset();
        reports.reset();
        StopServer();
    }

    // "u1" あかね and "u2" みどり exist, with post p1 of u1; the caller follows u1 and u1 follows
    // back. `blocked` are blocked by the caller already.
    void Seed(int reportDaily = 10, int blockLimit = 0, Json blocked = Json::array()) {
        Json self = {{"uid", SelfOfReports},
                     {"signin", {{"profile", {{"mid", SelfOfReports}, {"name", "Self"}, {"playerCode", "self01"}}}}},
                     {"following", {"u1"}}};
        // The key is written for a non-empty list only, so the default seed carries no blocked
        // entry at all. The block limit below follows the same pattern: 0 leaves it out of the
        // limits.
        if (!blocked.empty()) self["blocked"] = std::move(blocked);
        Json limits = {{"report_daily", reportDaily}};
        if (blockLimit > 0) limits["block"] = blockLimit;
        const Json seed = {
            {"accounts", Json::array({self})},
            {"people",
             {{{"mid", "u1"}, {"name", "あかね"}, {"thumb", ""}, {"online", "OTHER"}, {"follows", {SelfOfReports}}},
              {{"mid", "u2"}, {"name", "みどり"}, {"thumb", ""}, {"online", "OTHER"}, {"follows", Json::array()}}}},
            {"posts", {"p1"}},
            {"limits", limits}};
        LocalServer::ApplySeedText(*server, seed.dump());
        // The lambda reads core on each call instead of storing its present value, so the model
        // follows whatever core the fixture holds at that time.
        reports = std::make_unique<Tamsine::User::UserReportModel>([this] { return core; });
        blocks = std::make_unique<Tamsine::UserBlock::UserBlockModel>([this] { return core; });
        // The presenter receives the two models by reference, so they must exist before it and
        // must not be replaced under it. Seed is therefore called again only after Restart has
        // emptied all three pointers.
        presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, serverFollows, *reports, *blocks);
    }

    // A new server for the next case of a table: a seeded account cannot be seeded again.
    void Restart() {
        // The last case's toasts leave the screen first.
        Run(2);
        presenter.reset();
        blocks.reset();
        reports.reset();
        StopServer();
        // This model is a plain member that survives the restart, so the follow marks of the last
        // case are cleared by hand.
        serverFollows.Clear();
        StartServer(TokenOfReports);
        // The recorded ids and texts go as well; a toast left over from the last case would end
        // the next wait for a non-empty list at once.
        seen.clear();
        toasts.clear();
        dialogs.clear();
    }

    // Replies drained, frames of 50 ms between; notes what was shown.
    bool Settle(const std::function<bool()>& done) {
        // Note runs before each check because many conditions read toasts or dialogs, which
        // nothing else fills. The condition is checked again after the frame, so a change made by
        // that frame is seen without another round. The result is false when the limit of 30 runs
        // out first.
        return clock.PumpUntil([&] {
            Note();
            if (done()) return true;
            clock.Advance(0.05);
            Note();
            return done();
        }, 30);
    }
    // Game time in frames of 50 ms, replies drained between them.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            // The condition is true from the start and the limit is zero, so this does not wait
            // for a reply that is still on its way. A test that depends on a reply uses Settle
            // instead.
            clock.PumpUntil([] { return true; }, 0);
            clock.Advance(0.05);
            Note();
        }
    }
    template <class T>
    T* Open(Engine::Task<T*> task) {
        // A null result has two meanings: the presenter opened nothing, or the task did not finish
        // in time. The second also records a failure here, so a test may expect nullptr for a
        // refused opening.
        EXPECT_TRUE(Settle([&] { return task.IsCompleted(); }));
        return task.IsCompleted() ? task.Result() : nullptr;
    }

    ContentReportView* ReportView() { return OpenOf<ContentReportView>(SubLayerType::ReportDialog); }
    UserBlockDialog* BlockDialog() { return OpenOf<UserBlockDialog>(SubLayerType::BlockDialog); }
    template <class T>
    T* OpenOf(SubLayerType kind) {
        T* open = layers->GetFirst<T>(LayerType::Middle, kind);
        // A layer that was found but is already closed counts as not open, so tests can wait for a
        // null result to see a dialog go.
        return open && !open->Closed() ? open : nullptr;
    }

    // Rows with an empty reference are skipped, and a reason without a toggle gives nullptr, which
    // the callers here dereference without a check.
    static ContentReportToggle* ToggleOf(ContentReportView* view, pb::ReportReason reason) {
        for (const auto& row : view->toggles)
            if (ContentReportToggle* toggle = row.Get(); toggle && toggle->Reason() == reason) return toggle;
        return nullptr;
    }
    // Names come in the order of the view's toggles, and all checked rows are listed. Comparing
    // with a single name therefore also proves that no second row is checked.
    static Texts Checked(ContentReportView* view) {
        Texts names;
        for (const auto& row : view->toggles)
            if (ContentReportToggle* toggle = row.Get(); toggle && toggle->IsChecked())
                names.push_back(pb::ReportReason_Name(toggle->Reason()));
        return names;
    }
    // A row counts by its toggle object's own active flag, so one hidden for the current report
    // type drops out while the order of the others is kept.
    static Texts Shown(ContentReportView* view) {
        Texts names;
        for (const auto& row : view->toggles)
            if (ContentReportToggle* toggle = row.Get(); toggle && toggle->gameObject()->activeSelf())
                names.push_back(pb::ReportReason_Name(toggle->Reason()));
        return names;
    }
    // A tap after the buttons' shared guard time, so that repeats reach the presenter.
    static void Tap(Engine::Button* button) {
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(button);
    }
    void Send(ContentReportView* view) {
        // A failed ASSERT returns from this helper alone. The calling test records the failure and
        // goes on with its next line.
        ASSERT_NE(view, nullptr);
        Tap(view->reportButton.Get());
    }
    void PressBlock() {
        UserBlockDialog* dialog = BlockDialog();
        ASSERT_NE(dialog, nullptr);
        Tap(dialog->blockButton.Get());
    }

    // Every top toast and dialog body that appeared, once each, in order.
    void Note() {
        // The id is inserted only once the text component exists, so a toast without one is looked
        // at again on the next call. The insert succeeds once per id, which keeps a toast that
        // stays for many frames from being listed twice. Toasts and dialogs share the one set of
        // ids.
        for (auto* toast : canvasRoot->GetComponentsInChildren<Tamsine::UI::TopToastLayer>())
            if (toast->messageText && seen.insert(toast->GetId()).second) toasts.push_back(toast->messageText->text());
        for (auto* dialog : canvasRoot->GetComponentsInChildren<Tamsine::UI::DialogLayer>())
            if (dialog->message && seen.insert(dialog->GetId()).second) dialogs.push_back(dialog->message->text());
    }
    // Waits out the toasts queued behind each other.
    void SettleToasts() { Run(4); }

    std::size_t Calls(const char* method) const { return server->rpcScript().CallsOf(method).size(); }
    std::shared_ptr<const pb::ReportRequest> LastReport() const {
        // The cast relies on ReportMethod taking a ReportRequest; calls of another method must not
        // be read this way. Null means that no report has arrived yet, which tests use as their
        // wait condition.
        const auto calls = server->rpcScript().CallsOf(ReportMethod);
        return calls.empty() ? nullptr : std::static_pointer_cast<const pb::ReportRequest>(calls.back().request);
    }

    // The presenter takes this by reference. Members are destroyed in reverse order of
    // declaration, so standing above the presenter keeps it alive longer.
    Tamsine::UserFollowModel serverFollows{[this] { return core; }, nullptr};
    std::unique_ptr<Tamsine::User::UserReportModel> reports;
    std::unique_ptr<Tamsine::UserBlock::UserBlockModel> blocks;
    std::unique_ptr<Presenter> presenter;
    std::set<std::int32_t> seen;
    Texts toasts;
    Texts dialogs;
};

// ---- the reason picker

TEST_F(ReportFixture, SpamIsCheckedAtOpeningAndTheStampReasonShowsForPostsOnly) {
    Seed();
    struct Case {
        const char* name;
        // The opening is stored as a function and not as a task, so each view is opened inside its
        // own round of the loop, after the previous one has closed.
        std::function<Engine::Task<ContentReportView*>(Presenter&)> open;
        bool stamp;
    };
    const Case cases[] = {
        {"user", [](Presenter& p) { return p.OpenUserReportView("u1", "あかね", {}); }, false},
        {"post", [](Presenter& p) { return p.OpenPostReportView("p1", "u1"); }, true},
        {"comment", [](Presenter& p) { return p.OpenCommentReportView("c1", "u1", "あかね", {}); }, false},
        {"message", [](Presenter& p) { return p.OpenMessageReportView("m1", "u1", "あかね", {}); }, false},
    };
    const Texts wireOrder{"SPAM", "ABUSE", "FRAUD", "PRIVACY", "DATING", "HARASSMENT", "VIOLENCE"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentReportView* view = Open(c.open(*presenter));
        ASSERT_NE(view, nullptr);
        Texts expected = wireOrder;
        // A post expects eight names, the seven common ones followed by STAMP_ABUSE; the other
        // three types expect exactly seven.
        if (c.stamp) expected.push_back("STAMP_ABUSE");
        EXPECT_EQ(Shown(view), expected);
        EXPECT_EQ(Checked(view), Texts{"SPAM"});
        // An open report dialog makes the next opening return nullptr, so the view is closed and
        // given a few frames before the next case.
        view->Close(true);
        Run(0.2);
    }
}

TEST_F(ReportFixture, ATapMovesTheSingleCheckAndTheReportCarriesThatReasonAndTheTarget) {
    Seed();
    ContentReportView* view = Open(presenter->OpenPostReportView("p1", "u1"));
    ASSERT_NE(view, nullptr);
    std::vector<pb::ReportReason> selected;
    // The subscription starts once the view is open, with SPAM already checked. The list compared
    // below holds the two taps and no entry for that first check.
    auto watching = view->ToggleObs().Subscribe([&](ContentReportToggle* t) { selected.push_back(t->Reason()); });
    Tap(ToggleOf(view, pb::FRAUD)->button.Get());
    Tap(ToggleOf(view, pb::STAMP_ABUSE)->button.Get());
    EXPECT_EQ(Checked(view), Texts{"STAMP_ABUSE"});
    EXPECT_EQ(selected, (std::vector<pb::ReportReason>{pb::FRAUD, pb::STAMP_ABUSE}));
    // The last tapped reason is the one sent: FRAUD was selected on the way, yet the request must
    // carry STAMP_ABUSE together with the post id and its owner.
    Send(view);
    ASSERT_TRUE(Settle([&] { return LastReport() != nullptr; }));
    const auto sent = LastReport();
    EXPECT_EQ(sent->reason(), pb::STAMP_ABUSE);
    ASSERT_TRUE(sent->has_post());
    EXPECT_EQ(sent->post().postid(), "p1");
    EXPECT_EQ(sent->post().userid(), "u1");
    watching.Dispose();
}

// ---- outcomes per report type

enum class Kind { User, Post, Comment, Message };
// Each answer is brought about differently: Success needs nothing special, NotFound uses ids that
// are not seeded, OverLimit uses up a daily limit of 1 beforehand, and Failed queues an
// UNAVAILABLE status for the report call.
enum class Answer { Success, NotFound, OverLimit, Failed };

// The expectations are exact. An empty toasts list demands that no toast appeared, and a false
// flag demands that the dialog, the offer or the open view is absent.
struct OutcomeCase {
    const char* name;
    Kind kind;
    Answer answer;
    Texts toasts;
    bool limitDialog;
    bool blockOffer;
    bool viewStays;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of a dump of
// the struct's bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class ReportOutcomeTest : public ReportFixture, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ReportOutcomeTest, TheResultShowsItsMessageAndOffersTheBlockOnlyAfterReportingSomeone) {
    const OutcomeCase& c = GetParam();
    Seed(c.answer == Answer::OverLimit ? 1 : 10);
    if (c.answer == Answer::OverLimit) {
        // This report goes straight through the model and not the presenter, so it leaves no toast
        // or dialog behind. With a daily limit of 1 it succeeds and uses up the day; the report
        // sent through the view is then the second and is refused.
        auto using_up = reports->ReportUser("u2", pb::SPAM, {});
        ASSERT_TRUE(Settle([&] { return using_up.IsCompleted(); }));
        ASSERT_EQ(using_up.Result(), pb::ReportResponse::SUCCESS);
    }
    if (c.answer == Answer::Failed)
        server->rpcScript().Enqueue(ReportMethod, {grpc::StatusCode::UNAVAILABLE, "down"});
    // Unknown targets for NOT_FOUND.
    const bool known = c.answer != Answer::NotFound;
    const std::string mid = known ? "u1" : "ghost";
    const std::string name = known ? "あかね" : "ゴースト";
    // The lambda is called on the spot so that the task is initialised once from the chosen
    // branch. Message is handled by the default branch, which also gives every path a return
    // value.
    Engine::Task<ContentReportView*> opening = [&] {
        switch (c.kind) {
            case Kind::User: return presenter->OpenUserReportView(mid, name, {});
            case Kind::Post: return presenter->OpenPostReportView(known ? "p1" : "p9", mid);
            case Kind::Comment: return presenter->OpenCommentReportView("c1", mid, name, {});
            default: return presenter->OpenMessageReportView("m1", mid, name, {});
        }
    }();
    ContentReportView* view = Open(std::move(opening));
    Send(view);
    // Over the limit the answer is a dialog and no toast, so either one ends the wait.
    ASSERT_TRUE(Settle([&] { return !toasts.empty() || !dialogs.empty(); }));
    // The block offer comes 0.2 seconds after the message. The extra second lets it appear, and
    // also gives an unwanted offer or a second toast time to show up before the checks.
    Run(1);
    EXPECT_EQ(toasts, c.toasts);
    EXPECT_EQ(dialogs, c.limitDialog ? Texts{Presenter::DailyLimitMessage} : Texts{});
    EXPECT_EQ(BlockDialog() != nullptr, c.blockOffer);
    // Whether an offer is due was decided by the check above; the texts are read only if one is
    // there, which keeps a missing offer from becoming a null access.
    if (UserBlockDialog* offer = BlockDialog()) {
        EXPECT_EQ(offer->title->text(), "ご協力いただきありがとうございます");
        EXPECT_TRUE(offer->optionalText->activeSelf());
    }
    EXPECT_EQ(ReportView() != nullptr, c.viewStays);
}

// After the name, a row gives kind, answer, toasts, limit dialog, block offer and whether the view
// stays. UserNotFound reports the unseeded user, so its toast carries ゴースト; posts, comments and
// messages use a fixed word instead of the name. A successful post report makes no block offer,
// unlike the other three kinds.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ReportOutcomeTest,
    ::testing::Values(
        OutcomeCase{"UserSuccess", Kind::User, Answer::Success, {"あかねさんを報告しました"}, false, true, false},
        OutcomeCase{"UserNotFound", Kind::User, Answer::NotFound, {"ゴーストさんの報告に失敗しました"}, false, false, false},
        OutcomeCase{"UserOverLimit", Kind::User, Answer::OverLimit, {}, true, false, false},
        OutcomeCase{"UserFailed", Kind::User, Answer::Failed, {"あかねさんの報告に失敗しました"}, false, false, false},
        OutcomeCase{"PostSuccess", Kind::Post, Answer::Success, {"コーデを報告しました"}, false, false, false},
        OutcomeCase{"PostNotFound", Kind::Post, Answer::NotFound, {"コーデの報告に失敗しました"}, false, false, false},
        OutcomeCase{"PostOverLimit", Kind::Post, Answer::OverLimit, {}, true, false, false},
        OutcomeCase{"CommentSuccess", Kind::Comment, Answer::Success, {"コメントを報告しました"}, false, true, false},
        OutcomeCase{"CommentFailed", Kind::Comment, Answer::Failed, {"コメントの報告に失敗しました"}, false, false, false},
        OutcomeCase{"CommentOverLimit", Kind::Comment, Answer::OverLimit, {}, true, false, false},
        // The message view stays until the offer has closed.
        OutcomeCase{"MessageSuccess", Kind::Message, Answer::Success, {"メッセージを報告しました"}, false, true, true},
        OutcomeCase{"MessageNotFound", Kind::Message, Answer::NotFound, {"メッセージの報告に失敗しました"}, false, false, true},
        OutcomeCase{"MessageOverLimit", Kind::Message, Answer::OverLimit, {}, true, false, true},
        OutcomeCase{"MessageFailed", Kind::Message, Answer::Failed, {"メッセージの報告に失敗しました"}, false, false, true}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

// ---- timing and repeats

TEST_F(ReportFixture, TheBlockOfferOpensTwoTenthsOfASecondAfterTheSuccessMessage) {
    Seed();
    ContentReportView* view = Open(presenter->OpenUserReportView("u1", "あかね", {}));
    Send(view);
    // Replies only, no game time, until the answer was shown.
    ASSERT_TRUE(clock.PumpUntil([&] { return layers->TopToastQueueCount() > 0 || !toasts.empty(); }, 30));
    // Three frames of 0.05 bring game time to 0.15 seconds, short of the 0.2 second delay. The
    // next three reach 0.30, by which time the offer must be up.
    clock.AdvanceSeconds(0.15, 0.05);
    EXPECT_EQ(BlockDialog(), nullptr);
    clock.AdvanceSeconds(0.15, 0.05);
    EXPECT_NE(BlockDialog(), nullptr);
}

TEST_F(ReportFixture, ARepeatedTapWhileTheReportIsOnItsWaySendsOnceAndASecondDialogOpensNothing) {
    Seed();
    // The answer waits, so the dialog stays open with the report on its way.
    server->rpcScript().Enqueue(ReportMethod, {grpc::StatusCode::OK, "", {}, {}, true});
    ContentReportView* view = Open(presenter->OpenMessageReportView("m1", "u1", "あかね", {}));
    ASSERT_NE(view, nullptr);
    Send(view);
    Send(view);
    ASSERT_TRUE(Settle([&] { return Calls(ReportMethod) == 1; }));
    // Gives a second request time to arrive. Without this the count of 1 might only mean that the
    // first one got there sooner.
    Run(0.3);
    EXPECT_EQ(Calls(ReportMethod), 1u);

    // Neither another message nor another kind of report gets a dialog while one is open, and the
    // open view must stay the same object.
    EXPECT_EQ(Open(presenter->OpenMessageReportView("m2", "u2", "みどり", {})), nullptr);
    EXPECT_EQ(Open(presenter->OpenUserReportView("u2", "みどり", {})), nullptr);
    EXPECT_EQ(ReportView(), view);
    server->rpcScript().Release(ReportMethod);
    ASSERT_TRUE(Settle([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts, Texts{"メッセージを報告しました"});
}

TEST_F(ReportFixture, TwoOpeningsInOneFrameShareOneDialogThatSendsOneReportPerTap) {
    Seed();
    // A double tap on the menu entry: both openings pass the open check before the dialog is up.
    Engine::Task<ContentReportView*> first = presenter->OpenUserReportView("u1", "あかね", {});
    ContentReportView* view = Open(presenter->OpenUserReportView("u1", "あかね", {}));
    // Both tasks have to yield the same view. If each opening had attached its own handler to it,
    // one tap would send two reports and show two toasts, which the counts after SettleToasts
    // would reveal.
    EXPECT_EQ(Open(std::move(first)), view);
    ASSERT_NE(view, nullptr);
    Send(view);
    ASSERT_TRUE(Settle([&] { return !toasts.empty(); }));
    SettleToasts();
    EXPECT_EQ(Calls(ReportMethod), 1u);
    EXPECT_EQ(toasts, Texts{"あかねさんを報告しました"});
}

// ---- the block dialog

TEST_F(ReportFixture, TheMessageViewClosesOnlyOnceTheOfferHasClosedWhetherBlockedOrDismissed) {
    for (const bool block : {true, false}) {
        SCOPED_TRACE(block ? "blocked" : "dismissed");
        Seed();
        int chatClosed = 0;
        // The callback counts how often the chat is told to close: once after a block, not at all
        // when the offer is dismissed.
        ContentReportView* view = Open(presenter->OpenMessageReportView("m1", "u1", "あかね", [&] { ++chatClosed; }));
        Send(view);
        ASSERT_TRUE(Settle([&] { return BlockDialog() != nullptr; }));
        EXPECT_NE(ReportView(), nullptr);
        if (block) {
            PressBlock();
        } else {
            // The success toast takes the back key while it shows.
            Run(2);
            EXPECT_TRUE(layers->OnBack());
        }
        ASSERT_TRUE(Settle([&] { return ReportView() == nullptr; }));
        EXPECT_EQ(BlockDialog(), nullptr);
        // For the dismissed case the condition holds at once, as no block call is expected. The
        // result is not asserted here because the exact count is checked below, after the toasts
        // have had time to pass.
        Settle([&] { return Calls(BlockMethod) > 0 || !block; });
        SettleToasts();
        EXPECT_EQ(chatClosed, block ? 1 : 0);
        EXPECT_EQ(Calls(BlockMethod), block ? 1u : 0u) << "the back key blocks nobody";
        Restart();
    }
}

TEST_F(ReportFixture, BlockingFromTheOfferPublishesRunsTheActionClearsTheMarksWithoutARequestAndSaysSo) {
    Seed();
    // The marks are set on the client side with FRIEND in both directions, so that there is
    // something to clear in each list.
    auto following = serverFollows.AddFollowingInfo("u1", pb::FollowRelation::FRIEND);
    auto followed = serverFollows.AddFollowedInfo("u1", pb::FollowRelation::FRIEND);
    ASSERT_TRUE(following->IsOn().Value() && followed->IsOn().Value());
    std::vector<std::string> order;
    auto modelWatch = blocks->BlockUserObs().Subscribe([&](const std::string& mid) { order.push_back("model " + mid); });
    auto watch = presenter->BlockUserObs().Subscribe([&](const std::string& mid) { order.push_back("presenter " + mid); });
    ContentReportView* view = Open(presenter->OpenUserReportView("u1", "あかね", [&] {
        // Records the state of the mark at the moment the action runs. The expected entry is "on",
        // which pins the order: the action comes first and the marks are cleared afterwards.
        order.push_back(std::string("action marks=") + (following->IsOn().Value() ? "on" : "off"));
    }));
    Send(view);
    ASSERT_TRUE(Settle([&] { return BlockDialog() != nullptr; }));
    // The button is fetched before the first tap because BlockDialog() returns nullptr as soon as
    // the dialog has closed, and the second tap needs the same button.
    Engine::Button* blockButton = BlockDialog()->blockButton.Get();
    Tap(blockButton);
    Tap(blockButton);  // closed at the first tap: sends nothing more
    ASSERT_TRUE(Settle([&] { return !order.empty(); }));
    SettleToasts();
    EXPECT_EQ(order, (Texts{"model u1", "presenter u1", "action marks=on"}));
    EXPECT_FALSE(following->IsOn().Value());
    EXPECT_FALSE(followed->IsOn().Value());
    EXPECT_EQ(Calls("/pb.SocialService/Follow") + Calls("/pb.SocialService/Unfollow"), 0u);
    EXPECT_EQ(Calls(BlockMethod), 1u);
    EXPECT_EQ(toasts, (Texts{"あかねさんを報告しました", "あかねさんをブロックしました"}));
    watch.Dispose();
    modelWatch.Dispose();
}

TEST_F(ReportFixture, ARefusedBlockSaysWhyAndPublishesNothingNorRunsTheAction) {
    struct Case {
        const char* name;
        int limit;
        Json blocked;
        std::string mid;
        std::string toast;
    };
    // The first case has u1 on the blocked list already. The second sets a limit of 1 and fills it
    // with u2, so u1 would be number two. The third uses a mid that was not seeded; its toast
    // still says あかね because the name comes from the caller and not from the server.
    const Case cases[] = {
        {"already blocked", 0, Json::array({{{"mid", "u1"}, {"id", "b1"}, {"time", 1}}}), "u1",
         "あかねさんは既にブロックしています"},
        {"over the limit", 1, Json::array({{{"mid", "u2"}, {"id", "b1"}, {"time", 1}}}), "u1",
         "ブロック数の上限に達したため、ブロックできませんでした"},
        {"unknown user", 0, Json::array(), "ghost", "あかねさんのブロックに失敗しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seed(10, c.limit, c.blocked);
        // A successful block would clear this mark, so finding it still on at the end shows that a
        // refusal leaves the relation alone.
        auto following = serverFollows.AddFollowingInfo(c.mid, pb::FollowRelation::FOLLOWING);
        std::vector<std::string> published;
        int actions = 0;
        auto watch = presenter->BlockUserObs().Subscribe([&](const std::string& mid) { published.push_back(mid); });
        ASSERT_NE(Open(presenter->OpenBlockDialog(c.mid, "あかね", false, [&] { ++actions; })), nullptr);
        EXPECT_EQ(BlockDialog()->title->text(), "あかねさんをブロック");
        EXPECT_FALSE(BlockDialog()->optionalText->activeSelf());
        PressBlock();
        ASSERT_TRUE(Settle([&] { return !toasts.empty(); }));
        EXPECT_EQ(toasts, Texts{c.toast});
        EXPECT_TRUE(published.empty());
        EXPECT_EQ(actions, 0);
        EXPECT_TRUE(following->IsOn().Value()) << "the marks stay";
        // The subscription belongs to the presenter that Restart is about to destroy, so it is
        // ended first.
        watch.Dispose();
        Restart();
    }
}

TEST_F(ReportFixture, ResetRelationClearsBothMarksWithoutARequestAndLeavesOthers) {
    Seed();
    auto following = serverFollows.AddFollowingInfo("u1", pb::FollowRelation::FRIEND);
    auto followed = serverFollows.AddFollowedInfo("u1", pb::FollowRelation::FRIEND);
    // The mark for u2 is the control: it shows that the reset works on one user and does not empty
    // the whole list.
    auto other = serverFollows.AddFollowingInfo("u2", pb::FollowRelation::FOLLOWING);
    presenter->ResetRelation("u1");
    presenter->ResetRelation("nobody");  // no toggles: nothing to do
    // Half a second of frames gives a wrongly sent follow or unfollow request time to reach the
    // server before the count is expected to be 0.
    Run(0.5);
    EXPECT_FALSE(following->IsOn().Value());
    EXPECT_FALSE(followed->IsOn().Value());
    EXPECT_TRUE(other->IsOn().Value());
    EXPECT_EQ(Calls("/pb.SocialService/Follow") + Calls("/pb.SocialService/Unfollow"), 0u);
}

TEST_F(ReportFixture, DisposeClosesTheOpenDialogsAndDropsLaterAnswers) {
    Seed();
    server->rpcScript().Enqueue(ReportMethod, {grpc::StatusCode::OK, "", {}, {}, true});
    ContentReportView* view = Open(presenter->OpenUserReportView("u1", "あかね", {}));
    // The report view and the block dialog sit on different sub layers, so both are open at the
    // same time and Dispose has two dialogs to close.
    ASSERT_NE(Open(presenter->OpenBlockDialog("u2", "みどり", false, {})), nullptr);
    Send(view);
    ASSERT_TRUE(Settle([&] { return Calls(ReportMethod) == 1; }));
    std::vector<std::string> published;
    bool completed = false;
    // The second handler notes the end of the stream, which Dispose has to signal to its
    // subscribers.
    auto watch = presenter->BlockUserObs().Subscribe([&](const std::string& mid) { published.push_back(mid); },
                                                     [&] { completed = true; });
    presenter->Dispose();
    Run(0.3);
    EXPECT_EQ(ReportView(), nullptr);
    EXPECT_EQ(BlockDialog(), nullptr);
    EXPECT_TRUE(completed);
    server->rpcScript().Release(ReportMethod);
    // The held answer now arrives as a success. One second is well past the 0.2 second delay of
    // the offer, so a presenter that still listened would have shown its toast and offer by now.
    Run(1);
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(BlockDialog(), nullptr) << "no offer after Dispose";
    EXPECT_EQ(Open(presenter->OpenUserReportView("u1", "あかね", {})), nullptr);
    watch.Dispose();
}

}  // namespace ReportTesting
