// The comment presenter against the local server with the real screens: opening the thread with
// its input bar, early sends, sorts and more-loads, the count rule, the reply screen both ways,
// the option menu and deletes, reports and blocks, votes, the limit warning, the picker, the post
// results, and the thread with its bar and warning and the option menu drawn and read by OCR.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/comment/Model.h"
#include "app/comment/Presenter.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/stamp/Presenter.h"
#include "app/ui/comment/CommentInputFieldView.h"
#include "app/ui/comment/CommentReplyView.h"
#include "app/ui/comment/CommentSortTab.h"
#include "app/ui/comment/CommentThreadTopItem.h"
#include "app/ui/control/TapDetector.h"
#include "app/ui/comment/CommentView.h"
#include "app/stamp/Model.h"
#include "app/ui/stamp/StampView.h"
#include "app/ui/layer/BottomToastLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/OptionDialogView.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Clock.h"
#include "engine/core/Paths.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/ReactiveProperty.h"
#include "framework/asset/RawImageLoader.h"
#include "framework/core/giphy/GiphyRequester.h"
#include "framework/input/ChatInputField.h"
#include "framework/net/GrpcClient.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/NativeText.h"
#include "localserver/CommentStore.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "proto/comment.pb.h"
#include "tests/app/SocialFixture.h"
#include "tests/app/TestAccount.h"
#include "tests/app/ui/comment/CommentUiFixture.h"
#include "tests/app/user/UserServerFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace CommentPresenterTesting {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Comment::CommentInputFieldView;
using Tamsine::Comment::CommentReplyView;
using Tamsine::Comment::CommentThreadTopItem;
using Tamsine::Comment::CommentView;
using Tamsine::Comment::Model;
using Tamsine::Comment::OptionDialogView;
using Tamsine::Comment::Presenter;
using OptionType = OptionDialogView::OptionType;
using ViewType = Presenter::ViewType;

// The signed-in user's mid. The same text stands in the seed as the author of post "mine", so
// changing one without the other turns the own-post tests into tests of a stranger's post.
constexpr const char* Self = "test-user";
constexpr const char* Token = "presenter-token";
// RPC paths as the server's script keys them. The hold, fail and call-count helpers take these
// strings, so a path that differs from the one the client calls would leave a scripted outcome
// unused and a count at zero.
constexpr const char* FetchMethod = "/pb.CommentService/FetchPostComment";
constexpr const char* PostMethod = "/pb.CommentService/PostComment";
constexpr const char* DeleteMethod = "/pb.CommentService/DeleteComment";
constexpr const char* ThreadMethod = "/pb.CommentService/FetchThreadComment";
constexpr const char* GifUrl = "https://media.gifs.example/media/a1/200.gif";
constexpr auto PostTarget = pb::CommentTargetId::kPostId;
constexpr auto NewsTarget = pb::CommentTargetId::kNewsId;
constexpr auto ScheduleTarget = pb::CommentTargetId::kScheduleId;

// "mine" is the user's own post, "theirs" another user's; "n1" a news item.
constexpr const char* Seed = R"({
  "wire_posts": [
    {"postId": "mine", "imageList": [{"imageId": "mine-0", "soloV2": {"profile": {"mid": "test-user"}}}]},
    {"postId": "theirs", "imageList": [{"imageId": "theirs-0", "soloV2": {"profile": {"mid": "owner"}}}]}
  ],
  "ngwords": ["badword"]
})";

// Appends whole UTF-8 strings, so the count is in units and not bytes: 500 times "😀" is 500 code
// points, 1000 UTF-16 units and 2000 bytes. The limit test relies on that difference.
std::string Repeat(const std::string& unit, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += unit;
    return text;
}

// Runs the presenter against an in-process server over a real client. The game clock is stepped by
// hand: nothing opens, answers or animates unless a helper pumps or advances it, which is why the
// tests wait through Until, Wait and Settle or advance frames before they look at the screen.
class CommentPresenterTest : public CommentUiTesting::CommentUiFixture {
protected:
    // Builds from the bottom up: the server is started and seeded, the client is made from its
    // target, the model reads the client, and the presenter takes the model. Each step uses the
    // one before it.
    CommentPresenterTest() {
        LocalServer::ServerOptions options;
        options.testToken = Token;
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        const auto problems = LocalServer::ApplySeedText(*server, Seed);
        // A seed problem is recorded without stopping the constructor, and only the first message
        // is printed.
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
        core = std::make_shared<Brivel::Net::GrpcClient>("http://" + server->grpcTarget(),
                                                         Brivel::Net::GrpcChannelOptions{},
                                                         std::make_shared<UserServerFixtures::WallTimeOfUserFixture>(),
                                                         nullptr);
        // The token's expiry lies far in the future, so the refresh callback, which answers false,
        // is not expected to matter. Half the maximum also leaves room for arithmetic on the value
        // without overflowing.
        core->UpdateToken(Token, INT64_MAX / 2, []() -> Engine::Task<bool> { co_return false; });
        // The lambda captures the fixture and reads the member at each call, so the model does not
        // hold the client itself. The client must therefore still be set whenever the model asks
        // for it.
        model = std::make_unique<Model>([this] { return core; }, bannedGifs);
        Tamsine::UI::StampView::StampView::RegisterTemplates();
        // No GIF service: the picker's tabs send nothing.
        GiphyRequester::GiphyRequester::SetSettings(GiphyRequester::GiphyRequesterSettings("test-key", ""));
        presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, user, *model, stamps, images);
    }
    // Tears down in reverse order of use: the presenter refers to the model, and the model reaches
    // the client through the fixture. The client's shutdown is a task that needs pumping, so it is
    // run to its end before the client is released and the server stopped. Resetting the presenter
    // is harmless when a test has already destroyed it.
    ~CommentPresenterTest() override {
        presenter.reset();
        model.reset();
        clock.AdvanceFrames(2);
        auto ending = core->ShutdownAsync();
        clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
        core.reset();
        server->Shutdown();
    }

    // Runs frames, with the server answering between them, until the condition holds (at most
    // ten seconds of game time).
    bool Until(const std::function<bool()>& condition) {
        // Each round checks the condition, gives the server a short slot to answer, then steps one
        // frame. A condition that already holds costs no frame. The condition is evaluated many
        // times, so it must only look and never act.
        for (int frame = 0; frame < 600; ++frame) {
            if (condition()) return true;
            if (clock.PumpUntil(condition, 0.02)) return true;
            clock.Advance();
        }
        // The last frame may have been the one that fulfilled the condition, so it is checked once
        // more after the loop.
        return condition();
    }
    // Drives a presenter task to its end and hands back its result. On a timeout it records a
    // failure and returns a default value, which is null for the screens, so the test goes on and
    // callers check the pointer before using it.
    template <class T>
    T Wait(Engine::Task<T> task) {
        EXPECT_TRUE(Until([&] { return task.IsCompleted(); })) << "no answer in time";
        if constexpr (std::is_void_v<T>) {
            if (task.IsCompleted()) task.Result();
        } else {
            return task.IsCompleted() ? task.Result() : T{};
        }
    }
    // Lets whatever was sent be answered and handled.
    void Settle(int frames = 20) {
        // The condition is false on purpose: each round uses its whole pumping slot and then one
        // frame. This suits checks that something did not happen, where there is no event to wait
        // for.
        for (int i = 0; i < frames; ++i) {
            clock.PumpUntil([] { return false; }, 0.01);
            clock.Advance();
        }
    }

    // Puts a comment straight into the server's store, past the posting rules and counters of the
    // client. An empty parent makes it top-level, otherwise it is a reply to that comment. It must
    // run before the screen that should show it loads its page.
    void SeedComment(const std::string& id, const std::string& target, pb::CommentTargetId::TargetCase kind,
                     const std::string& writer, const std::string& parent = {}, int minute = 0) {
        pb::Comment comment;
        comment.set_comment_id(id);
        if (kind == PostTarget) comment.mutable_target_id()->set_post_id(target);
        if (kind == NewsTarget) comment.mutable_target_id()->set_news_id(target);
        if (kind == ScheduleTarget) comment.mutable_target_id()->set_schedule_id(target);
        comment.set_target_comment_id(parent);
        comment.set_comment("text of " + id);
        // The minute spaces the comments in time, 60000 per step: minute 3 lies 180000 after
        // minute 0. Comments seeded with the same minute share one creation time, so tests that
        // depend on newest-first order need distinct minutes.
        comment.set_create_time(1767225600000 + minute * 60000LL);
        comment.mutable_writer_profile()->set_mid(writer);
        comment.mutable_writer_profile()->set_name("name of " + writer);
        const auto problem = server->comments().Seed(comment);
        // An ASSERT in a helper leaves only the helper. The test body carries on with the failure
        // recorded.
        ASSERT_FALSE(problem) << *problem;
    }
    // Makes ids c101, c102 and so on, each a minute newer than the one before: with a count of 25,
    // c125 is the newest. Starting at 100 keeps the ids at equal length, so their text order
    // matches their number order.
    void SeedMany(const std::string& post, int count) {
        for (int i = 1; i <= count; ++i) SeedComment("c" + std::to_string(100 + i), post, PostTarget, "w", {}, i);
    }
    // The argument is itself a JSON object and is wrapped as the value of "limits":
    // {"comment_daily": 0} becomes {"limits": {"comment_daily": 0}}. It can be applied in the
    // middle of a test, on the running server.
    void Limits(const std::string& limits) {
        const auto problems = LocalServer::ApplySeedText(*server, R"({"limits": )" + limits + "}");
        ASSERT_TRUE(problems.empty()) << problems.front();
    }

    // Opens the thread with the fixture's shared count and lets a few frames pass so that the rows
    // are laid out before a test looks for cells. The result is null when the presenter refuses to
    // open, for instance while a thread is already there.
    CommentView* OpenThread(const std::string& target = "theirs", pb::CommentTargetId::TargetCase kind = PostTarget,
                            const std::string& owner = "owner") {
        CommentView* view = Wait(presenter->OpenThreadTop(kind, target, owner, count, nullptr));
        clock.AdvanceFrames(5);
        return view;
    }
    CommentInputFieldView* Bar() const { return presenter->InputFieldView(); }
    // Null whenever the bar is gone, so it also answers whether there is anything to type into.
    Brivel::Input::ChatInputField* Chat() const {
        CommentInputFieldView* bar = Bar();
        return bar ? bar->InputField() : nullptr;
    }
    // What the native bar reports when the user edits and sends.
    void Edit(const std::string& text) {
        // Only the edit event is raised, with the text as its argument; this helper does not write
        // the field itself. Tests that need text in the bar call SetText on it.
        auto* chat = Chat();
        ASSERT_NE(chat, nullptr);
        chat->onTextEditedAction().Invoke(text);
    }
    // The text travels with the event, so what is sent does not depend on what the bar shows at
    // that moment.
    void Send(const std::string& text) {
        auto* chat = Chat();
        ASSERT_NE(chat, nullptr);
        chat->onSendAction().Invoke(text);
    }
    // The marker keeps a missing bar apart from a bar with empty text, since several tests expect
    // an empty string.
    std::string BarText() const {
        auto* chat = Chat();
        return chat ? chat->Text() : "<no bar>";
    }

    // Looks only at the list's active cells, so a comment that is loaded but has no cell at the
    // moment yields null. Pointers to cells should be fetched again after scrolling or reloading,
    // as a cell shows whatever data it currently holds.
    CommentThreadTopItem* Cell(CommentView* view, const std::string& commentId) {
        if (!view || !view->ScrollListView()) return nullptr;
        for (auto* cell : view->ScrollListView()->ActiveCells())
            if (auto* top = dynamic_cast<CommentThreadTopItem*>(cell);
                top && top->CurrentData() && top->CurrentData()->commentId == commentId)
                return top;
        return nullptr;
    }
    OptionDialogView* Menu() { return layers->GetFirst<OptionDialogView>(LayerType::Middle, SubLayerType::OptionDialog); }
    // Goes the way a user does, through the option button on the row, and returns the menu once it
    // is on its layer. The row must be within the active cells; otherwise the wait runs out and
    // the result is null.
    OptionDialogView* OpenMenu(CommentView* view, const std::string& commentId) {
        // A screen just opened may still be loading its rows.
        Until([&] { return Cell(view, commentId) != nullptr; });
        CommentThreadTopItem* cell = Cell(view, commentId);
        EXPECT_NE(cell, nullptr) << commentId;
        if (!cell) return nullptr;
        cell->optionButton->onClick().Invoke();
        Until([&] { return Menu() != nullptr; });
        // A few more frames let the menu settle before its buttons are read.
        clock.AdvanceFrames(5);
        return Menu();
    }
    // Lists the active buttons in the order the menu holds them. The expected vectors are compared
    // element by element, so Delete has to come before Report in both.
    static std::vector<OptionType> Offered(OptionDialogView* menu) {
        std::vector<OptionType> shown;
        if (!menu) return shown;
        for (const auto& button : menu->buttons)
            if (button.button.Get() && button.button->gameObject()->activeSelf()) shown.push_back(button.type);
        return shown;
    }
    // Invokes the first button of the type, whether or not it is active. Tests that care about
    // what is offered check that separately. Returning the void call ends the helper, so the
    // failure below is reached only when no button matches.
    static void Press(OptionDialogView* menu, OptionType type) {
        ASSERT_NE(menu, nullptr);
        for (const auto& button : menu->buttons)
            if (button.type == type) return button.button->onClick().Invoke();
        FAIL() << "no button";
    }
    // The layer tells two kinds of dialog apart: the delete confirmation comes up on Middle, the
    // plain message dialogs on Front.
    Tamsine::UI::DialogLayer* DialogOn(LayerType layer) {
        return layers->GetFirst<Tamsine::UI::DialogLayer>(layer, SubLayerType::Dialog);
    }
    // Returns the buttons in the order the child search finds them. For the delete confirmation,
    // index 0 confirms and index 1 cancels.
    static std::vector<Tamsine::UI::ExButton*> DialogButtons(Tamsine::UI::DialogLayer* dialog) {
        if (!dialog || !dialog->contentRoot.Get()) return {};
        return dialog->contentRoot->gameObject()->GetComponentsInChildren<Tamsine::UI::ExButton>();
    }
    // Waits for a message dialog on the Front layer, so it may be called right after the action
    // that causes it. If none comes, the marker text makes the comparison fail readably.
    std::string SimpleDialogText() {
        Until([&] { return DialogOn(LayerType::Front) != nullptr; });
        auto* dialog = DialogOn(LayerType::Front);
        return dialog && dialog->message.Get() ? dialog->message->text() : "<no dialog>";
    }
    // Waits for a toast to exist and then reads it only if it is not closing. A toast left over
    // from an earlier step would satisfy the wait at once, which is why the tests clear the
    // screens between cases.
    std::string TopToastText() {
        Until([&] { return layers->GetFirst<Tamsine::UI::TopToastLayer>(LayerType::Front, SubLayerType::TopToast); });
        auto* toast = layers->GetFirst<Tamsine::UI::TopToastLayer>(LayerType::Front, SubLayerType::TopToast);
        return toast && !toast->Closed() && toast->messageText.Get() ? toast->messageText->text() : "<no toast>";
    }
    // Does not wait, unlike the text helper. A test that expects no toast must first run a few
    // frames, or the answer says nothing.
    bool TopToastShown() {
        auto* toast = layers->GetFirst<Tamsine::UI::TopToastLayer>(LayerType::Front, SubLayerType::TopToast);
        return toast && !toast->Closed();
    }
    std::string BottomToastText() {
        Until([&] { return layers->GetFirst<Tamsine::UI::BottomToastLayer>(LayerType::Front, SubLayerType::BottomToast); });
        auto* toast = layers->GetFirst<Tamsine::UI::BottomToastLayer>(LayerType::Front, SubLayerType::BottomToast);
        return toast && toast->messageText.Get() ? toast->messageText->text() : "<no toast>";
    }
    // Lets every toast and dialog go.
    void ClearScreens() {
        // The frames at the end let closing animations finish, so that the next case's waits find
        // its own toast or dialog and not the last one's. They also move the game clock, which
        // matters to tests that measure time.
        layers->ClearToast();
        if (auto* dialog = DialogOn(LayerType::Front)) dialog->Close(true);
        clock.AdvanceFrames(100);
    }
    // Counts from the server's start, not from the last question. Tests therefore either expect an
    // absolute number or note the count first and compare with it.
    std::size_t CallsOf(const char* method) { return server->rpcScript().CallsOf(method).size(); }
    // The answer to the next call of the method is kept back until the script is told to release
    // it, which opens a window for testing what happens in between. It must be set before the
    // action that makes the call.
    void HoldNext(const char* method) {
        LocalServer::RpcOutcome held;
        held.hold = true;
        server->rpcScript().Enqueue(method, held);
    }
    // Scripts a transport error for the next call, as opposed to a refusal by the server's own
    // rules, which the seeded limits and NG words produce. Like a hold, it has to be set
    // beforehand.
    void FailNext(const char* method) {
        LocalServer::RpcOutcome failure;
        failure.code = grpc::StatusCode::UNAVAILABLE;
        server->rpcScript().Enqueue(method, failure);
    }

    // Members are built in this order and destroyed in reverse. The account precedes the user that
    // refers to it, and the picker's model precedes the picker, so their order must not be changed
    // freely.
    Engine::ScopedPaths paths;
    std::unique_ptr<LocalServer::Server> server;
    std::shared_ptr<Brivel::Net::GrpcClient> core;
    AppTesting::TestAccount account{Self, "uid", "Self"};
    SocialTesting::StandInUser user{account};
    SocialTesting::NoBannedGifs bannedGifs;
    // The real picker, without a GIF service: its tabs load nothing, picks come from SelectGif.
    Tamsine::Stamp::Model stampModel{nullptr, nullptr, nullptr};
    Tamsine::Stamp::Presenter stamps{Engine::Guid::NewGuid(), &stampModel, layers.get(), nullptr};
    Brivel::Asset::RawImageLoader images{nullptr, "", (std::filesystem::temp_directory_path() / "comment-raw").string(),
                                         Brivel::Asset::ParallelLoadParam{}};
    // Starts at 4, independent of how many comments a test seeds. One counted post therefore gives
    // 5, and 4 at the end of a test means that nothing was counted.
    Presenter::CommentCount count = std::make_shared<Engine::Rx::ReactiveProperty<std::int64_t>>(4);
    // The model and the presenter are made in the constructor's body, because they need the
    // running server and the connected client. They are declared last and so would also go first.
    std::unique_ptr<Model> model;
    std::unique_ptr<Presenter> presenter;
};

// ---- opening and loading

TEST_F(CommentPresenterTest, TheThreadOpensWithItsBarAndItsFirstPageAndASecondOpenYieldsNullAndClosesTheBar) {
    SeedMany("theirs", 3);
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(presenter->CurrentViewType(), ViewType::Main);
    EXPECT_EQ(presenter->CurrentPostUserMid(), "owner");
    EXPECT_EQ(presenter->CurrentTarget().targetId, "theirs");
    // The target's count comes from the shared property, not from the page: it is 4 although only
    // three comments are loaded.
    EXPECT_EQ(presenter->CurrentTarget().commentCount, 4);
    EXPECT_EQ(model->ThreadDisplayCollection().Count(), 3);
    EXPECT_EQ(view->ScrollListView()->DataCount(), 3);
    // The cast to a reference throws if the recorded request is of another type, so it checks the
    // type as well. The first call must already ask for the sort by score.
    const auto firstFetch = dynamic_cast<const pb::FetchPostCommentRequest&>(*server->rpcScript().CallsOf(FetchMethod)[0].request);
    EXPECT_EQ(firstFetch.sort_type(), pb::SCORE);
    EXPECT_NE(Chat(), nullptr);
    EXPECT_EQ(Chat()->MaxTextCount(), CommentInputFieldView::DefaultMaxCommentTextLimit);

    // The thread is still open, so the request for another post is refused with null. Its effect
    // on what is there is uneven: the bar goes, the thread's view stays the same object.
    EXPECT_EQ(Wait(presenter->OpenThreadTop(PostTarget, "mine", Self, count, nullptr)), nullptr);
    clock.AdvanceFrames(30);
    EXPECT_EQ(Bar(), nullptr);
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::CommentInputFieldView));
    EXPECT_EQ(presenter->ThreadView(), view);

    // Closing the view from outside, and not through the presenter, must still reset the
    // presenter's state: view type, owner and view pointer.
    view->Close(false);
    clock.AdvanceFrames(30);
    EXPECT_EQ(presenter->CurrentViewType(), ViewType::None);
    EXPECT_EQ(presenter->CurrentPostUserMid(), "");
    EXPECT_EQ(presenter->ThreadView(), nullptr);
}

TEST_F(CommentPresenterTest, ATextSentBeforeTheFirstPageIsDroppedAndOneSentAfterIsPostedAndCounted) {
    // The hold comes first so that the opening stops between showing the bar and receiving its
    // first page, which is the state under test.
    HoldNext(FetchMethod);
    auto opening = presenter->OpenThreadTop(PostTarget, "theirs", "owner", count, nullptr);
    ASSERT_TRUE(Until([&] { return server->rpcScript().HeldCount(FetchMethod) > 0 && Chat() != nullptr; }));
    // The view type stays None until the first page is in, even though the bar can already be
    // typed into.
    EXPECT_EQ(presenter->CurrentViewType(), ViewType::None);
    Send("too early");
    // Gives a wrongly sent post time to reach the server, as a zero count right after the send
    // would prove nothing.
    Settle();
    EXPECT_EQ(CallsOf(PostMethod), 0u);

    server->rpcScript().Release(FetchMethod);
    // The task is moved because Wait takes it over and drives it to the end.
    CommentView* view = Wait(std::move(opening));
    ASSERT_NE(view, nullptr);
    Send("just in time");
    EXPECT_EQ(BottomToastText(), "コメントを投稿しました");
    EXPECT_EQ(CallsOf(PostMethod), 1u);
    // From 4 to 5: the early text added nothing, neither at once nor when the page arrived.
    EXPECT_EQ(count->Value(), 5);
}

TEST_F(CommentPresenterTest, ChoosingTheSortAlreadyChosenReloadsTheThread) {
    SeedMany("theirs", 3);
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->commentSortTab.Get(), nullptr);
    // The opening has already fetched a page, so the reload is measured against this number.
    const std::size_t fetched = CallsOf(FetchMethod);
    auto* score = view->commentSortTab->toggles.at(0).Get();
    // Guards the premise: the first toggle is the sort by score and is already chosen, so the
    // click below changes no selection.
    ASSERT_TRUE(score->IsChecked());
    score->button->onClick().Invoke();
    // Waits for exactly one more fetch. The settling that follows gives the rows time to arrive
    // before they are counted.
    ASSERT_TRUE(Until([&] { return CallsOf(FetchMethod) == fetched + 1; }));
    Settle();
    const auto calls = server->rpcScript().CallsOf(FetchMethod);
    EXPECT_EQ(dynamic_cast<const pb::FetchPostCommentRequest&>(*calls.back().request).sort_type(), pb::SCORE);
    EXPECT_EQ(view->ScrollListView()->DataCount(), 3);
}

// With 25 comments and pages of ten, a more-load that survived the change of sort would append its
// ten rows to the ten reloaded ones.
TEST_F(CommentPresenterTest, ChangingTheSortWhileTheScreensMoreLoadRunsCancelsThatMoreLoad) {
    SeedMany("theirs", 25);
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    auto* list = view->ScrollListView();
    ASSERT_NE(list, nullptr);
    // Set after the first page is in, so the hold falls on the more-load that scrolling triggers.
    // That call uses it up, and the reload for the new sort is answered normally.
    HoldNext(FetchMethod);
    // The end of the list in view asks for the next page.
    list->ToBottom();
    clock.AdvanceFrames(5);
    ASSERT_TRUE(Until([&] { return server->rpcScript().HeldCount(FetchMethod) > 0; }));
    // Makes sure that a more-load is really running; without it the wait below would succeed at
    // once and test nothing.
    ASSERT_TRUE(model->IsMoreLoadingThread());

    // The second toggle is the sort by newest, as the last request confirms at the end.
    view->commentSortTab->toggles.at(1)->button->onClick().Invoke();
    ASSERT_TRUE(Until([&] { return !model->IsMoreLoadingThread(); }));
    // The late answer is let go only after the cancellation, so that it arrives when the new list
    // is already the valid one.
    server->rpcScript().Release(FetchMethod);
    Settle();
    // The reload by the new sort stands: ten newest, not twenty.
    EXPECT_EQ(model->ThreadDisplayCollection().Count(), 10);
    const auto calls = server->rpcScript().CallsOf(FetchMethod);
    EXPECT_EQ(dynamic_cast<const pb::FetchPostCommentRequest&>(*calls.back().request).sort_type(), pb::NEW);
}

TEST_F(CommentPresenterTest, TheEndOfTheListInViewLoadsTheNextPageOnceUntilTheLast) {
    SeedMany("theirs", 25);
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    auto* list = view->ScrollListView();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(model->ThreadDisplayCollection().Count(), 10);
    const std::size_t fetched = CallsOf(FetchMethod);
    // Pages hold ten: the first load gives 10, the next 20, and the last brings the remaining five
    // for 25.
    const int expected[] = {20, 25};
    for (int rows : expected) {
        SCOPED_TRACE(rows);
        list->ToBottom();
        // Waits for the loading flag as well as the rows, since the next scroll should start from
        // a list that is idle.
        ASSERT_TRUE(Until([&] { return model->ThreadDisplayCollection().Count() == rows && !model->IsMoreLoadingThread(); }));
        // Time for a second request for the same page, which would show in the total of two
        // fetches below.
        Settle();
        EXPECT_EQ(list->DataCount(), rows);
    }
    EXPECT_EQ(CallsOf(FetchMethod), fetched + 2);
    // The last page is in: the end in view asks for nothing more.
    list->ToBottom();
    Settle();
    EXPECT_EQ(CallsOf(FetchMethod), fetched + 2);
}

// ---- posting

TEST_F(CommentPresenterTest, OnlyASuccessfulTopLevelCommentRaisesTheCount) {
    // The reply case needs it as a parent, and the delete case removes it.
    SeedComment("root", "theirs", PostTarget, "w");
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* what;
        std::function<void()> act;
        std::int64_t countAfter;
    };
    // The cases run in order on one shared count. The first takes it from 4 to 5, and every later
    // one must leave it at 5. The delete comes after the reply, which needs its parent.
    const Case cases[] = {
        {"a top-level comment", [&] { Send("hello"); }, 5},
        {"an NG word", [&] { Send("badword here"); }, 5},
        {"a transport failure", [&] { FailNext(PostMethod); Send("lost"); }, 5},
        {"a reply", [&] { Wait(presenter->PostComment(view, "theirs", Model::PostType::Comment, "re", "root")); }, 5},
        {"a delete", [&] { Wait(model->DeleteComment("root")); }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Posts and deletes are added up so that one wait serves both kinds of case: whichever
        // call the case makes raises the sum.
        const std::size_t posted = CallsOf(PostMethod) + CallsOf(DeleteMethod);
        c.act();
        ASSERT_TRUE(Until([&] { return CallsOf(PostMethod) + CallsOf(DeleteMethod) > posted; }));
        // The call being recorded does not mean that its answer was handled. Reading the count
        // earlier could miss a wrong raise.
        Settle();
        EXPECT_EQ(count->Value(), c.countAfter);
        ClearScreens();
    }

    // A count the server sent at its largest value stays there.
    count->SetValue(INT64_MAX);
    Send("one more");
    EXPECT_EQ(BottomToastText(), "コメントを投稿しました");
    Settle();
    // Adding one to the largest signed 64-bit value would overflow, which is undefined behaviour,
    // so the raise has to stop at the maximum.
    EXPECT_EQ(count->Value(), INT64_MAX);
}

TEST_F(CommentPresenterTest, EachPostResultShowsItsTextAndAFailedTextComesBackIntoTheBar) {
    // Together with the root this makes thirteen comments, enough of a list for the scroll to the
    // bottom further down to move it.
    SeedMany("theirs", 12);
    SeedComment("root", "theirs", PostTarget, "w");
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* what;
        std::string limits;
        Model::PostType kind;
        std::string content;
        std::string replyTo;
        bool failsInTransport;
        std::string shown;
    };
    // The limits carry over on the running server, so the order matters. The reply case sets the
    // daily comments back to 100 after the case before it set them to 0; otherwise the reply might
    // be refused for the wrong reason.
    const Case cases[] = {
        {"an NG word", "{}", Model::PostType::Comment, "a badword", "", false, "コメントにNGワードが含まれています"},
        {"no answer", "{}", Model::PostType::Comment, "offline", "", true, "コメントの投稿に失敗しました"},
        {"a GIF that is no web address", "{}", Model::PostType::Gif, "ftp://gifs/1.gif", "", false,
         "コメントの投稿に失敗しました"},
        {"the daily comments", R"({"comment_daily": 0})", Model::PostType::Comment, "one more", "", false,
         "1日の最大コメント数に達したためコメントできませんでした"},
        {"the daily replies", R"({"comment_daily": 100, "comment_thread_daily": 0})", Model::PostType::Comment,
         "one more reply", "root", false, "1日の最大返信数に達したため返信できませんでした"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Limits(c.limits);
        // Stands for what the user typed while the post was on its way. A failed text replaces it
        // with its own content, for example "a badword", while a failed GIF leaves it alone.
        Bar()->SetText("typed meanwhile");
        if (c.failsInTransport) FailNext(PostMethod);
        EXPECT_FALSE(Wait(presenter->PostComment(view, "theirs", c.kind, c.content, c.replyTo)));
        EXPECT_EQ(SimpleDialogText(), c.shown);
        // A text is given back; a sticker is not.
        EXPECT_EQ(BarText(), c.kind == Model::PostType::Comment ? c.content : "typed meanwhile");
        ClearScreens();
    }
    // Lifts the zero limits of the last cases, so that the posts below can succeed.
    Limits(R"({"comment_daily": 100, "comment_thread_daily": 100})");

    EXPECT_TRUE(Wait(presenter->PostComment(view, "theirs", Model::PostType::Gif, GifUrl, "root")));
    EXPECT_EQ(BottomToastText(), "コメントに返信しました");
    ClearScreens();
    // Moves away from the top first, or the check that a new comment scrolls the list to index 0
    // would hold without any scrolling.
    view->ScrollListView()->ToBottom();
    clock.AdvanceFrames(5);
    EXPECT_TRUE(Wait(presenter->PostComment(view, "theirs", Model::PostType::Comment, "on top", "")));
    EXPECT_EQ(BottomToastText(), "コメントを投稿しました");
    clock.AdvanceFrames(5);
    EXPECT_EQ(view->ScrollListView()->CurrentDisplayIndexRp().Value().first, 0) << "a top-level comment scrolls to the top";
}

TEST_F(CommentPresenterTest, ATargetThatIsGoneIsReportedForEveryKind) {
    struct Case {
        pb::CommentTargetId::TargetCase kind;
        const char* target;
        const char* replyTo;
    };
    // An unknown post; for news and schedule items, whose existence the server does not keep, a
    // reply to a comment that is gone.
    const Case cases[] = {{PostTarget, "no-such-post", ""}, {NewsTarget, "n1", "gone"}, {ScheduleTarget, "s1", "gone"}};
    // The thread itself opens in all three cases, even for the unknown post; the missing target
    // comes to light only when posting. The same message is expected for each kind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        CommentView* view = OpenThread(c.target, c.kind, "");
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(Wait(presenter->PostComment(view, c.target, Model::PostType::Comment, "hi", c.replyTo)));
        EXPECT_EQ(SimpleDialogText(), "コーデが見つかりませんでした");
        ClearScreens();
        // The next round opens another thread, and an open thread makes the presenter answer null,
        // so the old one must be completely gone first.
        presenter->CloseAllView();
        clock.AdvanceFrames(60);
        ASSERT_EQ(presenter->ThreadView(), nullptr);
    }
}

// ---- the reply screen

TEST_F(CommentPresenterTest, AReplyScreenFromTheThreadGoesBackWithTheTextClearedAndTheThreadReloaded) {
    SeedComment("root", "theirs", PostTarget, "w");
    // A minute later than its parent, which gives the root a reply to show.
    SeedComment("r1", "theirs", PostTarget, "x", "root", 1);
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    CommentThreadTopItem* cell = Cell(view, "root");
    ASSERT_NE(cell, nullptr);
    ASSERT_FALSE(cell->replyButtons.empty());
    // Text meant for the thread must not be carried into the reply screen, where it would be sent
    // to a different target.
    Bar()->SetText("half typed");
    cell->replyButtons.at(0)->onClick().Invoke();
    // Waits for the view and the view type together, since a view alone does not show that the
    // presenter has finished switching to replies.
    ASSERT_TRUE(Until([&] { return presenter->ReplyView() != nullptr && presenter->CurrentViewType() == ViewType::Reply; }));
    clock.AdvanceFrames(10);
    CommentReplyView* reply = presenter->ReplyView();
    EXPECT_EQ(BarText(), "");

    // What the bar sends now is a reply; the count stays.
    Send("a reply");
    EXPECT_EQ(BottomToastText(), "コメントに返信しました");
    const auto sent = dynamic_cast<const pb::PostCommentRequest&>(*server->rpcScript().CallsOf(PostMethod).back().request);
    // The presenter fills in the parent by itself: the bar passes only the text, and the open
    // reply screen decides where it goes.
    EXPECT_EQ(sent.target_comment_id(), "root");
    EXPECT_EQ(count->Value(), 4);

    // The same rule the other way round: text typed for the reply is cleared on the way back.
    Bar()->SetText("typed in the reply");
    reply->backButton->onClick().Invoke();
    clock.AdvanceFrames(60);
    EXPECT_EQ(presenter->ReplyView(), nullptr);
    EXPECT_EQ(presenter->ThreadView(), view);
    EXPECT_EQ(presenter->CurrentViewType(), ViewType::Main);
    EXPECT_EQ(BarText(), "");
    EXPECT_NE(Bar(), nullptr);
}

// Unlike the back button, which returns to the thread, the close button ends the whole stack of
// screens.
TEST_F(CommentPresenterTest, TheReplyScreensCloseButtonClosesBothScreensAndTheBar) {
    SeedComment("root", "theirs", PostTarget, "w");
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    std::vector<ViewType> types;
    Engine::CompositeDisposable listening;
    // Subscribing delivers the current value at once, which is the Main at the head of the
    // expected list. The rest are changes: Reply on opening, Main as the reply screen goes, None
    // as the thread follows.
    listening.Add(presenter->CurrentViewTypeProperty().Subscribe([&](ViewType type) { types.push_back(type); }));
    Cell(view, "root")->replyButtons.at(0)->onClick().Invoke();
    ASSERT_TRUE(Until([&] { return presenter->CurrentViewType() == ViewType::Reply; }));
    clock.AdvanceFrames(10);
    presenter->ReplyView()->closeButton->onClick().Invoke();
    clock.AdvanceFrames(60);
    EXPECT_EQ(presenter->ReplyView(), nullptr);
    EXPECT_EQ(presenter->ThreadView(), nullptr);
    EXPECT_EQ(Bar(), nullptr);
    EXPECT_EQ(types, (std::vector<ViewType>{ViewType::Main, ViewType::Reply, ViewType::Main, ViewType::None}));
}

TEST_F(CommentPresenterTest, RepliesThatCannotBeLoadedCloseTheirScreenAndTheThreadTakesTheBarAgain) {
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    // No comment "gone" exists, so loading its replies fails after the screen was requested, and
    // the caller gets null in place of a half-opened view.
    EXPECT_EQ(Wait(presenter->OpenReplyView(view, PostTarget, "theirs", "gone")), nullptr);
    clock.AdvanceFrames(60);
    EXPECT_EQ(presenter->ReplyView(), nullptr);
    EXPECT_FALSE(layers->Exists(LayerType::Middle, SubLayerType::CommentReplyView));
    EXPECT_EQ(presenter->CurrentViewType(), ViewType::Main);
    // Shows that the bar is wired to the thread again: the post goes out without a parent id, so
    // it is not treated as a reply to "gone".
    Send("to the thread");
    EXPECT_EQ(BottomToastText(), "コメントを投稿しました");
    const auto sent = dynamic_cast<const pb::PostCommentRequest&>(*server->rpcScript().CallsOf(PostMethod).back().request);
    EXPECT_EQ(sent.target_comment_id(), "");
}

TEST_F(CommentPresenterTest, ARepliesScreenOpenedDirectlyClosesWithItsBarAndForgetsTheOwner) {
    SeedComment("root", "n1", NewsTarget, "w");
    SeedComment("r1", "n1", NewsTarget, "x", "root", 1);
    // No thread lies beneath this screen, so the presenter has to set up the bar itself and also
    // remove it on closing.
    CommentReplyView* reply = Wait(presenter->OpenReply(NewsTarget, "n1", "", "root"));
    ASSERT_NE(reply, nullptr);
    clock.AdvanceFrames(10);
    EXPECT_NE(Bar(), nullptr);
    EXPECT_EQ(presenter->CurrentViewType(), ViewType::Reply);
    EXPECT_EQ(presenter->ThreadView(), nullptr);
    // The list shows the parent along with its replies, so root and r1 make at least two rows.
    EXPECT_GE(reply->ScrollListView()->DataCount(), 2);
    Send("from a notification");
    EXPECT_EQ(BottomToastText(), "コメントに返信しました");

    reply->closeButton->onClick().Invoke();
    clock.AdvanceFrames(60);
    EXPECT_EQ(presenter->ReplyView(), nullptr);
    EXPECT_EQ(presenter->CurrentViewType(), ViewType::None);
    EXPECT_EQ(presenter->CurrentPostUserMid(), "");
    EXPECT_EQ(Bar(), nullptr);

    // A comment that is gone opens nothing and leaves no bar.
    EXPECT_EQ(Wait(presenter->OpenReply(NewsTarget, "n1", "", "no-such-comment")), nullptr);
    clock.AdvanceFrames(60);
    EXPECT_EQ(presenter->ReplyView(), nullptr);
    EXPECT_EQ(Bar(), nullptr);
}

// ---- the option menu, deletes, reports

TEST_F(CommentPresenterTest, TheMenuOffersDeleteForOwnCommentsBothOnOwnPostsAndElseReport) {
    // The result is a set of bits, 1 for Delete and 2 for Report, so 3 offers both. It is a
    // function of the comment and the user's mid alone, which allows testing it without a screen.
    struct Case {
        const char* writer;
        const char* postUserMid;
        const char* self;
        std::int32_t offered;
    };
    // Read as writer, post owner, user. Comparing the mids for equality alone would go wrong in
    // the last two rows: with an empty user, "" equals the empty owner or writer, and Delete would
    // be offered.
    const Case cases[] = {
        {Self, "owner", Self, 1},
        {"other", Self, Self, 3},
        {"other", "owner", Self, 2},
        // A news comment has no post owner; a user without a mid owns nothing either.
        {"other", "", "", 2},
        {"", "", "", 2},
    };
    for (const auto& c : cases) {
        pb::Comment comment;
        comment.mutable_writer_profile()->set_mid(c.writer);
        comment.set_post_user_mid(c.postUserMid);
        EXPECT_EQ(Presenter::CommentOptions(comment, c.self), c.offered) << c.writer << " on " << c.postUserMid;
    }
}

TEST_F(CommentPresenterTest, TheMenuShowsTheButtonsOfTheCommentAndHidesTheBarWhileOpen) {
    // The minutes keep the two comments apart in time. Both are on the user's own post, so only
    // the writer differs between the cases.
    SeedComment("own", "mine", PostTarget, Self, {}, 3);
    SeedComment("visitor", "mine", PostTarget, "other", {}, 2);
    CommentView* view = OpenThread("mine", PostTarget, Self);
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* comment;
        std::vector<OptionType> offered;
    };
    const Case cases[] = {{"own", {OptionType::Delete}}, {"visitor", {OptionType::Delete, OptionType::Report}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        OptionDialogView* menu = OpenMenu(view, c.comment);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Offered(menu), c.offered);
        // The bar is hidden but not closed: the same bar is visible again after the menu has gone.
        EXPECT_TRUE(Bar()->IsHide());
        EXPECT_TRUE(presenter->HasFrontLayer());
        // The menu must be gone before the next round, as OpenMenu would otherwise find this one
        // and report its buttons.
        menu->Close(false);
        clock.AdvanceFrames(60);
        EXPECT_FALSE(Bar()->IsHide());
        EXPECT_FALSE(presenter->HasFrontLayer());
    }
    // A second thread is refused while the first is open, so everything is closed before switching
    // to the other user's post.
    presenter->CloseAllView();
    clock.AdvanceFrames(60);

    SeedComment("stranger", "theirs", PostTarget, "other");
    view = OpenThread();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Offered(OpenMenu(view, "stranger")), (std::vector<OptionType>{OptionType::Report}));
}

TEST_F(CommentPresenterTest, AMenuForACommentNoLongerLoadedClosesAtOnce) {
    SeedComment("c1", "theirs", PostTarget, "other");
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    // Calls the presenter directly, because a comment that is not loaded has no row and so no
    // button to press.
    Wait(presenter->OpenCommentOptionView(view, "not-loaded"));
    clock.AdvanceFrames(60);
    EXPECT_EQ(Menu(), nullptr);
    // The bar must not stay hidden on account of a menu that closed straight away.
    EXPECT_FALSE(Bar()->IsHide());
}

TEST_F(CommentPresenterTest, AConfirmationCancelledOrClosedDeletesNothingAndConfirmedDeletes) {
    SeedComment("own", "theirs", PostTarget, Self);
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    OptionDialogView* menu = OpenMenu(view, "own");
    ASSERT_NE(menu, nullptr);
    // Two ways to decline: the second button, and the dialog being closed with no button pressed,
    // which must count as a no.
    const std::function<void(Tamsine::UI::DialogLayer*)> answers[] = {
        [](Tamsine::UI::DialogLayer* dialog) { DialogButtons(dialog).at(1)->onClick().Invoke(); },
        [](Tamsine::UI::DialogLayer* dialog) { dialog->Close(false); },
    };
    for (const auto& answer : answers) {
        Press(menu, OptionType::Delete);
        ASSERT_TRUE(Until([&] { return DialogOn(LayerType::Middle) != nullptr; }));
        clock.AdvanceFrames(10);
        Tamsine::UI::DialogLayer* dialog = DialogOn(LayerType::Middle);
        EXPECT_EQ(dialog->title->text(), "コメントを削除しますか？");
        ASSERT_EQ(DialogButtons(dialog).size(), 2u);
        answer(dialog);
        // Lets the dialog leave its layer, so that the next wait for a confirmation finds a new
        // one.
        clock.AdvanceFrames(60);
        Settle();
        EXPECT_EQ(CallsOf(DeleteMethod), 0u);
        // The same menu object is still there and open, so the following round can press Delete on
        // it again.
        EXPECT_EQ(Menu(), menu);
        EXPECT_FALSE(menu->Closed());
    }

    Press(menu, OptionType::Delete);
    ASSERT_TRUE(Until([&] { return DialogOn(LayerType::Middle) != nullptr; }));
    clock.AdvanceFrames(10);
    auto buttons = DialogButtons(DialogOn(LayerType::Middle));
    // The first button confirms. Only now does a delete reach the server, and the menu closes with
    // it.
    buttons.at(0)->onClick().Invoke();
    EXPECT_EQ(BottomToastText(), "コメントを削除しました");
    clock.AdvanceFrames(60);
    EXPECT_EQ(CallsOf(DeleteMethod), 1u);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_FALSE(Bar()->IsHide());
}

TEST_F(CommentPresenterTest, AFailedDeleteSaysSoAndKeepsTheMenu) {
    SeedComment("own", "theirs", PostTarget, Self);
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    OptionDialogView* menu = OpenMenu(view, "own");
    ASSERT_NE(menu, nullptr);
    // Set before the button is pressed; the error reaches the presenter only after the
    // confirmation, when the delete is sent.
    FailNext(DeleteMethod);
    Press(menu, OptionType::Delete);
    ASSERT_TRUE(Until([&] { return DialogOn(LayerType::Middle) != nullptr; }));
    clock.AdvanceFrames(10);
    DialogButtons(DialogOn(LayerType::Middle)).at(0)->onClick().Invoke();
    EXPECT_EQ(SimpleDialogText(), "コメントの削除に失敗しました");
    // In contrast to a successful delete, the menu stays open, so the user can press Delete again.
    EXPECT_EQ(Menu(), menu);
    EXPECT_FALSE(menu->Closed());
}

TEST_F(CommentPresenterTest, DeletingInTheReplyScreenReloadsTheRepliesAndNotTheThread) {
    SeedComment("root", "theirs", PostTarget, "w");
    SeedComment("mine-reply", "theirs", PostTarget, Self, "root", 1);
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    Cell(view, "root")->replyButtons.at(0)->onClick().Invoke();
    ASSERT_TRUE(Until([&] { return presenter->CurrentViewType() == ViewType::Reply; }));
    clock.AdvanceFrames(10);
    CommentReplyView* reply = presenter->ReplyView();
    ASSERT_NE(reply, nullptr);
    int threadReloads = 0;
    int replyReloads = 0;
    Engine::CompositeDisposable listening;
    // Both lists are watched only after both screens have loaded, so their first displays are not
    // counted.
    listening.Add(view->ScrollListView()->OnDisplayObs().Subscribe([&](const auto&) { ++threadReloads; }));
    listening.Add(reply->ScrollListView()->OnDisplayObs().Subscribe([&](const auto&) { ++replyReloads; }));

    // The view passed here is the reply screen, and that decides which list is loaded again after
    // the delete.
    Wait(presenter->OpenCommentOptionView(reply, "mine-reply"));
    clock.AdvanceFrames(10);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Offered(Menu()), (std::vector<OptionType>{OptionType::Delete}));
    Press(Menu(), OptionType::Delete);
    ASSERT_TRUE(Until([&] { return DialogOn(LayerType::Middle) != nullptr; }));
    clock.AdvanceFrames(10);
    DialogButtons(DialogOn(LayerType::Middle)).at(0)->onClick().Invoke();
    EXPECT_EQ(BottomToastText(), "コメントを削除しました");
    clock.AdvanceFrames(10);
    EXPECT_GT(replyReloads, 0);
    EXPECT_EQ(threadReloads, 0);
}

TEST_F(CommentPresenterTest, BlockingTheWriterOfATopLevelCommentFromItsReplyScreenClosesItAndTheMenu) {
    SeedComment("root", "theirs", PostTarget, "rude");
    SeedComment("r1", "theirs", PostTarget, "x", "root", 1);
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    std::vector<Presenter::UserReportRequest> reports;
    Engine::CompositeDisposable listening;
    // The presenter does not run the report flow itself. It publishes the request with the
    // writer's mid and name and an action for whoever handles it; this test plays that handler.
    listening.Add(presenter->OpenUserReportObs().Subscribe([&](const Presenter::UserReportRequest& r) { reports.push_back(r); }));
    Cell(view, "root")->replyButtons.at(0)->onClick().Invoke();
    ASSERT_TRUE(Until([&] { return presenter->CurrentViewType() == ViewType::Reply; }));
    clock.AdvanceFrames(10);
    CommentReplyView* reply = presenter->ReplyView();
    OptionDialogView* menu = OpenMenu(reply, "root");
    ASSERT_NE(menu, nullptr);
    Press(menu, OptionType::Report);
    // Checked without advancing a frame: the request is published during the button press.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].commentId, "root");
    EXPECT_EQ(reports[0].mid, "rude");
    EXPECT_EQ(reports[0].name, "name of rude");
    clock.AdvanceFrames(10);
    EXPECT_FALSE(menu->Closed()) << "the menu stays while the report flow runs";

    // Stands for the report flow announcing that the user was blocked. The writer blocked here
    // wrote the comment at the head of the reply screen, so the screen closes along with the menu,
    // and the thread remains.
    reports[0].action();
    clock.AdvanceFrames(60);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_EQ(presenter->ReplyView(), nullptr);
    EXPECT_EQ(presenter->ThreadView(), view);
    EXPECT_EQ(presenter->CurrentViewType(), ViewType::Main);
}

// ---- votes

TEST_F(CommentPresenterTest, EachFailedVoteShowsItsToast) {
    SeedComment("c1", "theirs", PostTarget, "other");
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* what;
        const char* failing;
        std::string limits;
        bool good;
        bool isAdd;
        std::string shown;
    };
    // The first case fails by the server's own limit and has no method to break. The others break
    // exactly one RPC each, so a vote sent to the wrong one of the four would succeed and show no
    // failure toast.
    const Case cases[] = {
        {"the daily likes", nullptr, R"({"comment_like_daily": 0})", true, true,
         "1日の最大いいね数に達したためいいねできませんでした"},
        {"a like", "/pb.CommentService/LikeToComment", "{}", true, true, "コメントのいいねに失敗しました"},
        {"a withdrawn like", "/pb.CommentService/UnlikeToComment", "{}", true, false, "コメントのいいね取り消しに失敗しました"},
        {"a bad vote", "/pb.CommentService/DislikeToComment", "{}", false, true, "コメントの評価に失敗しました"},
        {"a withdrawn bad vote", "/pb.CommentService/UnDislikeToComment", "{}", false, false,
         "コメントの評価取り消しに失敗しました"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Limits(c.limits);
        if (c.failing) FailNext(c.failing);
        // Good and bad votes are separate calls, and the flag separates giving a vote from
        // withdrawing it.
        if (c.good) presenter->SendGood("c1", c.isAdd);
        else presenter->SendBad("c1", c.isAdd);
        EXPECT_EQ(TopToastText(), c.shown);
        // Without it the toast of this case could be read as the answer to the next.
        ClearScreens();
    }
}

// ---- the bar: limit, dialogs, picker

TEST_F(CommentPresenterTest, TheLimitWarningComesAtTheLimitInCodePointsOnceInFiveSeconds) {
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    const int limit = Bar()->MaxCommentTextLimit();
    ASSERT_EQ(limit, 1000);
    const std::string warning = "使用できる文字数は1000文字までです";
    // The number in the text is derived from the limit passed in, so the message follows if the
    // limit changes.
    EXPECT_EQ(Presenter::LimitWarningText(limit), warning);

    struct Case {
        const char* what;
        std::string text;
        bool warns;
    };
    // Each case waits out the window first.
    const Case cases[] = {
        {"an empty text", "", false},
        {"one short of the limit", Repeat("a", 999), false},
        {"500 emoji, 1000 units of UTF-16", Repeat("😀", 500), false},
        {"exactly the limit", Repeat("a", 1000), true},
        {"1000 emoji", Repeat("😀", 1000), true},
        {"kana at the limit", Repeat("あ", 1000), true},
    };
    // The pairs around the limit settle the unit of counting: 500 emoji are 1000 UTF-16 units but
    // 500 code points and do not warn, while 1000 kana, 3000 bytes in UTF-8, warn just as 1000
    // letters do.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Edit(c.text);
        // Long enough for a toast to come up, so that the cases without a warning really show its
        // absence.
        clock.AdvanceFrames(3);
        if (c.warns) EXPECT_EQ(TopToastText(), warning);
        else EXPECT_FALSE(TopToastShown());
        ClearScreens();
        // Longer than the five-second window, so a warning in one case cannot suppress the one in
        // the next.
        clock.AdvanceSeconds(6.0);
    }

    Edit(Repeat("a", 1000));
    EXPECT_EQ(TopToastText(), warning);
    ClearScreens();
    // Clearing took 100 frames, about 1.7 seconds at 60 frames a second, so this ends near 3.7
    // seconds after the warning, still inside the window.
    clock.AdvanceSeconds(2.0);
    Edit(Repeat("a", 1001));
    clock.AdvanceFrames(3);
    EXPECT_FALSE(TopToastShown()) << "within five seconds of the last warning";
    // Brings the total to roughly 6.7 seconds, past the window. The text of 1001 warns again, so
    // the warning holds at the limit and beyond it.
    clock.AdvanceSeconds(3.0);
    Edit(Repeat("a", 1001));
    EXPECT_EQ(TopToastText(), warning);
}

TEST_F(CommentPresenterTest, ADialogOpenedAnywhereHidesTheBarUntilItStartsClosing) {
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    // Opened through the layers and not by the presenter, which therefore has to watch the layers
    // to know about it.
    Tamsine::UI::DialogLayer* dialog = Wait(layers->ShowSimpleDialog("elsewhere"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Bar()->IsHide());
    EXPECT_TRUE(presenter->HasFrontLayer());
    dialog->Close(false);
    // One frame is too short for the dialog to have gone: the bar returns when the closing starts,
    // not when it ends.
    clock.AdvanceFrames(1);
    EXPECT_FALSE(Bar()->IsHide());
    EXPECT_FALSE(presenter->HasFrontLayer());
}

TEST_F(CommentPresenterTest, APickedStickerIsPostedAtOnceAndThePickerHidesTheBarWhileOpen) {
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    Wait(presenter->OpenStampView());
    // A second press while it is open wires nothing more.
    Wait(presenter->OpenStampView());
    EXPECT_TRUE(Bar()->IsHide());
    EXPECT_TRUE(presenter->HasFrontLayer());
    ASSERT_TRUE(stamps.IsOpen());
    // A pick closes the picker, and the bar comes back.
    stamps.SelectGif(GifUrl);
    Settle();
    EXPECT_EQ(BottomToastText(), "コメントを投稿しました");
    // Exactly one post, although the picker was requested twice. A second subscription from the
    // second request would have sent the sticker twice.
    EXPECT_EQ(CallsOf(PostMethod), 1u);
    const auto sent = dynamic_cast<const pb::PostCommentRequest&>(*server->rpcScript().CallsOf(PostMethod).back().request);
    // A sticker travels in its own field of the request, and it raises the count like a text at
    // the top level.
    EXPECT_EQ(sent.giphy_url(), GifUrl);
    EXPECT_EQ(count->Value(), 5);
    clock.AdvanceFrames(60);
    EXPECT_FALSE(stamps.IsOpen());
    EXPECT_FALSE(Bar()->IsHide());
    EXPECT_FALSE(presenter->HasFrontLayer());

    // A pick after the screens have gone goes nowhere.
    Wait(presenter->OpenStampView());
    // The picker is still open when the screens go, so a pick could still arrive with no thread
    // left to post it to.
    presenter->CloseAllView();
    clock.AdvanceFrames(60);
    // Earlier posts are already recorded, so the check is that this number does not grow.
    const std::size_t posts = CallsOf(PostMethod);
    stamps.SelectGif(GifUrl);
    Settle();
    EXPECT_EQ(CallsOf(PostMethod), posts);

    // The picker it opened goes with the presenter.
    ASSERT_FALSE(stamps.IsOpen());
    OpenThread();
    Wait(presenter->OpenStampView());
    ASSERT_TRUE(stamps.IsOpen());
    // The picker must be closed when the call returns; no frame is run before the check.
    presenter->Dispose();
    EXPECT_FALSE(stamps.IsOpen());
}

TEST_F(CommentPresenterTest, TheBarsPictureIsThePngOfTheTextureCappedAt512) {
    struct Case {
        int width;
        int height;
        int pngWidth;
        int pngHeight;
    };
    // The longer side is capped and the other scaled with it: 2048x1024 is scaled by 0.25 to
    // 512x256. For 100x4000 the factor is 0.128, giving 12.8, which is cut to 12. Smaller pictures
    // such as 64x32 are not enlarged.
    const Case cases[] = {{64, 32, 64, 32}, {512, 512, 512, 512}, {2048, 1024, 512, 256}, {100, 4000, 12, 512}};
    for (const auto& c : cases) {
        auto texture = Engine::Texture2D::Create(c.width, c.height);
        const auto png = Presenter::EncodeThumb(*texture);
        ASSERT_TRUE(png.has_value());
        // The starting size does not matter, as loading the PNG gives the texture the size of the
        // picture.
        auto decoded = Engine::Texture2D::Create(1, 1);
        ASSERT_TRUE(decoded->LoadImage(*png));
        EXPECT_EQ(decoded->width(), c.pngWidth);
        EXPECT_EQ(decoded->height(), c.pngHeight);
    }
}

TEST_F(CommentPresenterTest, DisposingClosesEverythingAndStopsWorkInFlight) {
    SeedComment("own", "theirs", PostTarget, Self);
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    // The menu is left open, so that disposing has three layers to clear: thread, menu and bar.
    ASSERT_NE(OpenMenu(view, "own"), nullptr);
    // Keeps the post unanswered while the presenter is disposed.
    HoldNext(PostMethod);
    Send("in flight");
    ASSERT_TRUE(Until([&] { return server->rpcScript().HeldCount(PostMethod) > 0; }));
    presenter->Dispose();
    clock.AdvanceFrames(60);
    EXPECT_FALSE(layers->Exists(LayerType::Middle, SubLayerType::CommentView));
    EXPECT_FALSE(layers->Exists(LayerType::Middle, SubLayerType::OptionDialog));
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::CommentInputFieldView));
    // The answer now comes for a presenter that is already disposed. It must not raise the shared
    // count, which outlives the presenter and stays at 4.
    server->rpcScript().Release(PostMethod);
    Settle();
    EXPECT_EQ(count->Value(), 4);
    // Disposal is final: a later request to open is answered with null.
    EXPECT_EQ(Wait(presenter->OpenThreadTop(PostTarget, "theirs", "owner", count, nullptr)), nullptr);
}

TEST_F(CommentPresenterTest, AProfileTapWhoseHandlerClosesAndDestroysThePresenterEndsCleanly) {
    SeedComment("c1", "theirs", PostTarget, "writer");
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    std::vector<std::string> tapped;
    Engine::CompositeDisposable listening;
    // As the home scene does on its way to the profile, and on leaving the scene.
    listening.Add(presenter->OpenProfileObs().Subscribe([&](const std::string& mid) {
        tapped.push_back(mid);
        presenter->CloseAllView();
        presenter.reset();
    }));
    CommentThreadTopItem* cell = Cell(view, "c1");
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->commentUserIconButton.Get(), nullptr);
    cell->commentUserIconButton->onClick().Invoke();
    // The handler ran within the click itself, so both its effects are visible before any frame is
    // advanced.
    EXPECT_EQ(tapped, std::vector<std::string>{"writer"});
    EXPECT_EQ(presenter, nullptr);
    // The layers finish closing without their presenter, so nothing in the closing may depend on
    // it.
    clock.AdvanceFrames(60);
    EXPECT_FALSE(layers->Exists(LayerType::Middle, SubLayerType::CommentView));
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::CommentInputFieldView));
}

// A second request while the first still opens would be handed the same screen by the layer
// facade: wired twice, every send would go out twice.
TEST_F(CommentPresenterTest, ARequestRepeatedWhileTheFirstStillOpensIsIgnored) {
    SeedComment("root", "theirs", PostTarget, "w");
    SeedComment("r1", "theirs", PostTarget, "x", "root", 1);
    // Neither task is waited for before the other starts, so the second request arrives while the
    // first is still opening. It must give null and leave the first one's screen alone.
    auto first = presenter->OpenThreadTop(PostTarget, "theirs", "owner", count, nullptr);
    auto second = presenter->OpenThreadTop(PostTarget, "theirs", "owner", count, nullptr);
    CommentView* view = Wait(std::move(first));
    EXPECT_EQ(Wait(std::move(second)), nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(Bar(), nullptr);
    clock.AdvanceFrames(5);
    Send("once");
    EXPECT_EQ(BottomToastText(), "コメントを投稿しました");
    Settle();
    EXPECT_EQ(CallsOf(PostMethod), 1u);
    EXPECT_EQ(count->Value(), 5);
    ClearScreens();

    std::vector<Presenter::UserReportRequest> reports;
    Engine::CompositeDisposable listening;
    listening.Add(presenter->OpenUserReportObs().Subscribe([&](const Presenter::UserReportRequest& r) { reports.push_back(r); }));
    CommentThreadTopItem* cell = Cell(view, "root");
    ASSERT_NE(cell, nullptr);
    // Two clicks in the same frame, before the menu can be on its layer. The checks below look for
    // one menu and for one report from a single press.
    cell->optionButton->onClick().Invoke();
    cell->optionButton->onClick().Invoke();
    ASSERT_TRUE(Until([&] { return Menu() != nullptr; }));
    clock.AdvanceFrames(10);
    EXPECT_EQ(layers->GetAll<OptionDialogView>(LayerType::Middle, SubLayerType::OptionDialog).size(), 1u);
    Press(Menu(), OptionType::Report);
    EXPECT_EQ(reports.size(), 1u);
    // The pending requests must also be settled evenly: after one close the bar is visible and no
    // front layer is counted any more.
    Menu()->Close(false);
    clock.AdvanceFrames(60);
    EXPECT_FALSE(Bar()->IsHide());
    EXPECT_FALSE(presenter->HasFrontLayer());

    // The same double click for the reply screen; the send that follows would go out twice if its
    // bar were wired twice.
    cell->replyButtons.at(0)->onClick().Invoke();
    cell->replyButtons.at(0)->onClick().Invoke();
    ASSERT_TRUE(Until([&] { return presenter->ReplyView() != nullptr && presenter->CurrentViewType() == ViewType::Reply; }));
    clock.AdvanceFrames(10);
    EXPECT_EQ(layers->GetAll<CommentReplyView>(LayerType::Middle, SubLayerType::CommentReplyView).size(), 1u);
    Send("one reply");
    EXPECT_EQ(BottomToastText(), "コメントに返信しました");
    Settle();
    // The total of the whole test: one post to the thread and one reply.
    EXPECT_EQ(CallsOf(PostMethod), 2u);
    presenter->ReplyView()->backButton->onClick().Invoke();
    clock.AdvanceFrames(60);
    EXPECT_EQ(presenter->ReplyView(), nullptr);
    EXPECT_EQ(presenter->CurrentViewType(), ViewType::Main);
}

TEST_F(CommentPresenterTest, TwoDirectReplyOpeningsAtOnceGiveOneScreenWithItsBar) {
    SeedComment("root", "theirs", PostTarget, "w");
    SeedComment("r1", "theirs", PostTarget, "x", "root", 1);
    // The direct way into the replies has no thread beneath it, so it needs its own guard against
    // a request repeated while the first is opening.
    auto direct = presenter->OpenReply(PostTarget, "theirs", "owner", "root");
    auto again = presenter->OpenReply(PostTarget, "theirs", "owner", "root");
    CommentReplyView* reply = Wait(std::move(direct));
    EXPECT_EQ(Wait(std::move(again)), nullptr);
    ASSERT_NE(reply, nullptr);
    clock.AdvanceFrames(10);
    EXPECT_NE(Bar(), nullptr);
    EXPECT_EQ(presenter->CurrentViewType(), ViewType::Reply);
    EXPECT_GE(reply->ScrollListView()->DataCount(), 2);
    Send("one reply");
    EXPECT_EQ(BottomToastText(), "コメントに返信しました");
    Settle();
    // One screen and one wiring of the bar, hence one post for one send.
    EXPECT_EQ(CallsOf(PostMethod), 1u);
}

// ---- pictures

class CommentPresenterPictureTest : public ScreenText::ViewPictures<CommentPresenterTest> {
protected:
    // The prefix goes before the names of the pictures taken here.
    CommentPresenterPictureTest() : ViewPictures("comment_presenter_") {}
};

TEST_F(CommentPresenterPictureTest, TheThreadWithItsBarShowsTheLimitWarning) {
    SeedComment("c1", "theirs", PostTarget, "other");
    CommentView* view = OpenThread();
    ASSERT_NE(view, nullptr);
    Edit(Repeat("a", 1000));
    // Waits until the toast is there, so the picture is not taken before the warning appears.
    ASSERT_EQ(TopToastText(), "使用できる文字数は1000文字までです");
    const auto picture = Shot("thread_limit");
    // The warning covers the screen's title.
    EXPECT_TRUE(ScreenText::Shows(picture, {"使用できる文字数は1000文字までです", "人気順", "新着順", "text of c1", "返信する"}));
}

TEST_F(CommentPresenterPictureTest, TheOptionMenuOfAVisitorsCommentOnTheOwnPostShowsDeleteAndReport) {
    SeedComment("visitor", "mine", PostTarget, "other");
    CommentView* view = OpenThread("mine", PostTarget, Self);
    ASSERT_NE(view, nullptr);
    // Set before the menu is opened, because opening it hides the bar.
    Bar()->notHideNativeText = true;
    ASSERT_NE(OpenMenu(view, "visitor"), nullptr);
    const auto picture = Shot("option_menu");
    EXPECT_TRUE(ScreenText::Shows(picture, {"削除する", "通報する"}));
    const auto text = ScreenText::Read(picture);
    // The visitor can be reported from this menu, but blocking must not be offered by name here,
    // so the whole text read from the picture is searched for the word.
    EXPECT_EQ(text.find("ブロック"), std::string::npos) << text;
}

}  // namespace
}  // namespace CommentPresenterTesting
