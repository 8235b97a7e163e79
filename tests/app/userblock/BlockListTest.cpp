// The block model and the blocked-accounts screen against a user service on loopback that keeps
// a list of blocks and answers as scripted: blocking publishes only what the server accepted,
// unblocking drops the row for every answer but NONE, pages follow the last entry's id with one
// loading row, a failed page ends the paging, and the screen shows its explanation when empty,
// pages while its end stays in view, unblocks on a tap and is drawn with its texts.

#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <climits>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/userlist/UserListUnblockItem.h"
#include "app/ui/userlist/UserListView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/userblock/BlockListPresenter.h"
#include "app/userblock/UserBlockModel.h"
#include "framework/net/GrpcClient.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/NativeText.h"
#include "proto/user.grpc.pb.h"
#include "tests/app/SocialFixture.h"
#include "tests/app/user/UserServerFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace UserblockTesting {
namespace {

using Tamsine::UI::UserListUnblockItem;
using Tamsine::UI::UserListView;
using Tamsine::UserBlock::BlockListPresenter;
using Tamsine::UserBlock::UserBlockModel;
using SocialTesting::StreamLog;
using LoadingRow = Brivel::AsyncScrollListView::AsyncListLoadingItem::Data;

// The blocks of the caller, newest first, served in pages of `pageSize` after the entry whose id
// is the offset. Answers can be scripted per call: a failure, or a result code.
class BlockService final : public pb::UserService::Service {
public:
    // The id is the paging position and the mid is the account. They use different prefixes, "e"
    // and "b", so a test notices when one is sent in place of the other.
    struct Entry {
        std::string id, mid, name;
    };

    // The call is recorded before any script is looked at, so refused requests count too.
    // Accepting a block does not add an entry to the list.
    grpc::Status BlockUser(grpc::ServerContext*, const pb::BlockUserRequest* request, pb::BlockUserResponse* response) override {
        std::lock_guard lock(mutex);
        blockCalls.push_back(request->target_user_mid());
        if (auto scripted = Next("block")) {
            if (!scripted->ok) return Failure();
            // The cast lets a script send numbers the enum does not define, such as 77, to see how
            // the client reads them.
            response->set_result(static_cast<pb::BlockUserResponse::ResultType>(scripted->result));
            return grpc::Status::OK;
        }
        response->set_result(pb::BlockUserResponse::SUCCESS);
        return grpc::Status::OK;
    }
    grpc::Status UnblockUser(grpc::ServerContext*, const pb::UnblockUserRequest* request,
                             pb::UnblockUserResponse* response) override {
        std::lock_guard lock(mutex);
        // A scripted answer returns before the erase, so the server keeps the block even when it
        // answers SUCCESS. Tests can therefore load the same rows again after each case.
        if (auto scripted = Next("unblock")) {
            if (!scripted->ok) return Failure();
            response->set_result(static_cast<pb::UnblockUserResponse::ResultType>(scripted->result));
            return grpc::Status::OK;
        }
        std::erase_if(entries, [&](const Entry& entry) { return entry.mid == request->target_user_mid(); });
        response->set_result(pb::UnblockUserResponse::SUCCESS);
        return grpc::Status::OK;
    }
    grpc::Status GetBlockedUserList(grpc::ServerContext*, const pb::GetBlockedUserListRequest* request,
                                    pb::GetBlockedUserListResponse* response) override {
        std::lock_guard lock(mutex);
        offsets.push_back(request->offset_id());
        // A scripted success only uses up its turn and the normal page follows, which lets a test
        // fail the second page and not the first. The offset is recorded in either case.
        if (auto scripted = Next("list"); scripted && !scripted->ok) return Failure();
        std::size_t start = 0;
        // Finds the entry named by the offset and steps past it: "e3" stops at index 2, start
        // becomes 3, and a page of three holds b4 to b6. An unknown offset ends beyond the list
        // and yields an empty page with no next one.
        if (!request->offset_id().empty()) {
            while (start < entries.size() && entries[start].id != request->offset_id()) ++start;
            ++start;
        }
        for (std::size_t index = start; index < entries.size() && index < start + pageSize; ++index) {
            pb::BlockedUserInfo* info = response->add_user_list();
            info->set_id(entries[index].id);
            info->mutable_profile()->set_mid(entries[index].mid);
            info->mutable_profile()->set_name(entries[index].name);
            info->mutable_profile()->set_player_code("ID" + entries[index].mid);
        }
        // With 7 entries and pages of 3 this is 3 < 7, 6 < 7, then 9 < 7, so the third page is the
        // last. A list that ends exactly at a page border does not announce an empty page.
        response->set_has_next(start + pageSize < entries.size());
        return grpc::Status::OK;
    }

    // `count` blocks "b1".."bN" with entry ids "e1".."eN".
    void Seed(int count) {
        std::lock_guard lock(mutex);
        for (int i = 1; i <= count; ++i)
            entries.push_back({"e" + std::to_string(i), "b" + std::to_string(i), "ユーザー" + std::to_string(i)});
    }
    // Answers queue up per method under the keys "block", "unblock" and "list", one for each call.
    // When the queue is empty the service goes back to its normal behaviour. The result matters
    // only when ok is true.
    void Script(const std::string& method, bool ok, int result = 0) {
        std::lock_guard lock(mutex);
        scripts[method].push_back({ok, result});
    }
    // Returns a copy made under the lock, because the handlers add to the original on the server's
    // own threads.
    std::vector<std::string> Offsets() {
        std::lock_guard lock(mutex);
        return offsets;
    }
    std::vector<std::string> BlockCalls() {
        std::lock_guard lock(mutex);
        return blockCalls;
    }

    // Tests change these two directly, without the lock, so do it before a list call starts or
    // after it has ended.
    std::size_t pageSize = 3;
    std::vector<Entry> entries;

private:
    struct Scripted {
        bool ok;
        int result;
    };
    // The caller must already hold the mutex; locking here as well would deadlock, as it is not
    // recursive. No value means that nothing was scripted.
    std::optional<Scripted> Next(const std::string& method) {
        auto& queue = scripts[method];
        if (queue.empty()) return std::nullopt;
        Scripted next = queue.front();
        queue.pop_front();
        return next;
    }
    // A refusal that carries the server's own text, so the client hands it back instead of retrying.
    static grpc::Status Failure() { return grpc::Status(grpc::StatusCode::INVALID_ARGUMENT, "refused by the test"); }

    std::mutex mutex;
    std::map<std::string, std::deque<Scripted>> scripts;
    std::vector<std::string> offsets;
    std::vector<std::string> blockCalls;
};

// Runs a real gRPC client against the service above, with the block model on that client and, for
// the screen tests, a presenter on the model. Calls finish only while the test pumps the clock, so
// tests start a task and then use Wait or Settle.
class BlockFixture : public SocialTesting::SocialFixture {
protected:
    void SetUp() override {
        grpc::ServerBuilder builder;
        // Port 0 lets the system choose a free port, so parallel runs do not collide. The chosen
        // number is written to the member once the server has started, and the client's address is
        // built from it.
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(&service);
        server = builder.BuildAndStart();
        ASSERT_TRUE(server && port != 0);
        core = std::make_shared<Brivel::Net::GrpcClient>("http://127.0.0.1:" + std::to_string(port),
                                                         Brivel::Net::GrpcChannelOptions{},
                                                         std::make_shared<UserServerFixtures::WallTimeOfUserFixture>(), nullptr);
        core->UpdateToken("block-token", INT64_MAX / 2, []() -> Engine::Task<bool> { co_return false; });
        // The model receives a function instead of the client itself. It hands out whatever the
        // fixture's member holds when it is called.
        model = std::make_unique<UserBlockModel>([this] { return core; });
    }
    // Users go before what they use: the presenter refers to the model, the model reaches the
    // client, and the client talks to the server. The null checks cover a set-up that stopped
    // early.
    void TearDown() override {
        presenter.reset();
        model.reset();
        if (core) {
            // The shutdown is a task too, so the clock is pumped until it completes, and only then
            // is the client released.
            auto ending = core->ShutdownAsync();
            clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
            core.reset();
        }
        if (server) server->Shutdown();
    }

    // The condition is tested before the clock moves, so one that already holds adds no extra
    // frame here, and again after the step. The result is false when the time runs out, which
    // callers that depend on it assert.
    bool Settle(const std::function<bool()>& done) {
        return clock.PumpUntil([&] {
            if (done()) return true;
            clock.Advance();
            return done();
        }, 30);
    }
    template <class T>
    T Wait(Engine::Task<T> task) {
        // This is a non-fatal check, so the function goes on after a timeout. The result is read
        // only from a completed task; otherwise a default value is returned.
        EXPECT_TRUE(Settle([&] { return task.IsCompleted(); })) << "no answer in time";
        if constexpr (!std::is_void_v<T>) return task.IsCompleted() ? task.Result() : T{};
    }
    // The rows as "id:mid" and "id:loading".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const auto& row : model->BlockedUserViewList()) {
            if (auto user = std::dynamic_pointer_cast<UserListUnblockItem::Data>(row))
                rows.push_back(std::to_string(user->id) + ":" + user->mid);
            else if (std::dynamic_pointer_cast<LoadingRow>(row))
                rows.push_back(std::to_string(row->id) + ":loading");
        }
        return rows;
    }
    // Opens the screen and waits until its list view exists and no page is loading. More pages may
    // still follow, since loading also ends between two pages. The outcome of the wait is not
    // checked, so callers must test the returned view for null.
    UserListView* OpenList() {
        presenter = std::make_unique<BlockListPresenter>(Engine::Guid::NewGuid(), *layers, *model);
        presenter->OpenBlockedUserList();
        Settle([&] { return presenter->View() && presenter->View()->ScrollListView() && !model->IsLoading().Value(); });
        clock.AdvanceFrames(3);
        return presenter->View();
    }
    // Searches only the cells that are active now and compares the data each one currently shows.
    // Look the cell up again after the list has changed instead of keeping an older pointer.
    UserListUnblockItem* CellOf(UserListView* view, const std::string& mid) {
        if (!view || !view->ScrollListView()) return nullptr;
        for (auto* cell : view->ScrollListView()->ActiveCells())
            if (auto* row = dynamic_cast<UserListUnblockItem*>(cell); row && row->Current() && row->Current()->mid == mid)
                return row;
        return nullptr;
    }

    // Declared before the server, so it is destroyed after it. A gRPC server needs its registered
    // services to outlive it.
    BlockService service;
    int port = 0;
    std::unique_ptr<grpc::Server> server;
    std::shared_ptr<Brivel::Net::GrpcClient> core;
    std::unique_ptr<UserBlockModel> model;
    std::unique_ptr<BlockListPresenter> presenter;
};

using BlockModelTest = BlockFixture;

// Each case scripts one answer, then compares both the returned result and what the stream
// published. Only SUCCESS may appear on the stream, so ALREADY_BLOCKED publishes nothing.
TEST_F(BlockModelTest, OnlyABlockTheServerAcceptedIsPublished) {
    StreamLog<std::string> blocked(model->BlockUserObs());
    struct Case {
        bool ok;
        pb::BlockUserResponse::ResultType answer;
        pb::BlockUserResponse::ResultType expected;
    };
    const std::vector<Case> cases{
        {true, pb::BlockUserResponse::SUCCESS, pb::BlockUserResponse::SUCCESS},
        {true, pb::BlockUserResponse::NOT_FOUND_USER, pb::BlockUserResponse::NOT_FOUND_USER},
        {true, pb::BlockUserResponse::ALREADY_BLOCKED, pb::BlockUserResponse::ALREADY_BLOCKED},
        {true, pb::BlockUserResponse::LIMIT_EXCEEDED, pb::BlockUserResponse::LIMIT_EXCEEDED},
        {true, pb::BlockUserResponse::NONE, pb::BlockUserResponse::NONE},
        // A value the schema does not know reads as no answer.
        {true, static_cast<pb::BlockUserResponse::ResultType>(77), pb::BlockUserResponse::NONE},
        {false, pb::BlockUserResponse::SUCCESS, pb::BlockUserResponse::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer) + (c.ok ? "" : " failed"));
        service.Script("block", c.ok, c.answer);
        // Cleared for each case, so a publication left from an earlier one cannot pass for a new
        // one.
        blocked.values.clear();
        EXPECT_EQ(Wait(model->BlockUser("target")), c.expected);
        const std::vector<std::string> expected =
            c.expected == pb::BlockUserResponse::SUCCESS ? std::vector<std::string>{"target"} : std::vector<std::string>{};
        EXPECT_EQ(blocked.values, expected);
    }
    // One request per case, the refused one included, which also shows that the client did not
    // retry it.
    EXPECT_EQ(service.BlockCalls().size(), cases.size());
}

// NOT_FOUND_USER and NOT_BLOCKED remove the row as well, because either way there is no block left
// to show. Without a usable answer the block may still exist, so the row stays.
TEST_F(BlockModelTest, UnblockDropsTheRowForEveryAnswerButNoneAndErrors) {
    struct Case {
        bool ok;
        pb::UnblockUserResponse::ResultType answer;
        bool rowGoes;
    };
    const std::vector<Case> cases{
        {true, pb::UnblockUserResponse::SUCCESS, true},
        {true, pb::UnblockUserResponse::NOT_FOUND_USER, true},
        {true, pb::UnblockUserResponse::NOT_BLOCKED, true},
        {true, pb::UnblockUserResponse::NONE, false},
        {true, static_cast<pb::UnblockUserResponse::ResultType>(-5), false},
        {false, pb::UnblockUserResponse::SUCCESS, false},
    };
    service.Seed(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer) + (c.ok ? "" : " failed"));
        // Restores both rows for the next case. This works because scripted answers leave the
        // service's entries alone.
        Wait(model->InitLoadBlockedUserList({}));
        ASSERT_EQ(model->BlockedUserViewList().Count(), 2);
        service.Script("unblock", c.ok, c.answer);
        const auto result = Wait(model->UnblockUser("b2"));
        // An undefined number such as -5 is expected back as NONE, and so is a refused call,
        // whatever result its case lists.
        EXPECT_EQ(result, c.ok && pb::UnblockUserResponse::ResultType_IsValid(c.answer) ? c.answer
                                                                                        : pb::UnblockUserResponse::NONE);
        EXPECT_EQ(model->BlockedUserViewList().Count(), c.rowGoes ? 1 : 2);
        // Only that user's row goes.
        EXPECT_EQ(std::dynamic_pointer_cast<UserListUnblockItem::Data>(model->BlockedUserViewList()[0])->mid, "b1");
    }
}

// Seven entries make pages of three, three and one. Row ids come from one running counter, so gaps
// in them show where a loading row has been.
TEST_F(BlockModelTest, PagesFollowTheLastEntryWithOneLoadingRowAndRowIdsNeverRepeat) {
    service.Seed(7);
    auto first = model->InitLoadBlockedUserList({});
    // A first page while one runs is dropped, not queued.
    Wait(model->InitLoadBlockedUserList({}));
    // The second call has already ended while the first is still loading. The recorded offsets
    // below hold a single empty one for this point, so the dropped call sent no request.
    EXPECT_TRUE(model->IsLoading().Value());
    Wait(std::move(first));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:b1", "2:b2", "3:b3"}));
    EXPECT_TRUE(model->HasNext);

    auto page = model->LoadMoreBlockedUserList({});
    // The loading row is there as soon as the call returns, before the clock is pumped.
    EXPECT_EQ(Rows().back(), "4:loading");
    // The end seen again while the page loads asks nothing more and adds no second loading row.
    Wait(model->LoadMoreBlockedUserList({}));
    EXPECT_EQ(Rows().size(), 4u);
    Wait(std::move(page));
    // Id 4 went to the loading row, which was removed when the page came, so the new rows start at
    // 5.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:b1", "2:b2", "3:b3", "5:b4", "6:b5", "7:b6"}));
    Wait(model->LoadMoreBlockedUserList({}));
    // The loading row of this page took id 8, which makes the last entry 9.
    EXPECT_EQ(Rows().back(), "9:b7");
    EXPECT_FALSE(model->HasNext);
    EXPECT_FALSE(model->IsLoading().Value());
    // With no next page this call sends nothing, so the service has seen three offsets and not
    // four.
    Wait(model->LoadMoreBlockedUserList({}));
    EXPECT_EQ(service.Offsets(), (std::vector<std::string>{"", "e3", "e6"}));

    // A reopening starts from the first page again; ids go on.
    Wait(model->InitLoadBlockedUserList({}));
    // Ids go on from 10 directly after 9: a first page replaces the old rows and uses no id for a
    // loading row.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"10:b1", "11:b2", "12:b3"}));
}

// Three ways for a page to go wrong: a refused first page, a cancelled first page and a refused
// later one. In each case loading has to end, because a first page asked for while the model is
// loading is dropped.
TEST_F(BlockModelTest, AFailedOrCancelledPageEmptiesTheFirstAndEndsThePaging) {
    service.Seed(5);
    service.Script("list", false);
    Wait(model->InitLoadBlockedUserList({}));
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(model->HasNext);
    EXPECT_FALSE(model->IsLoading().Value());

    Engine::CancellationTokenSource cancel;
    // Cancelled before the clock is pumped. No script is waiting at this point, so the empty list
    // comes from the cancellation and not from a refusal.
    auto cancelled = model->InitLoadBlockedUserList(cancel.Token());
    cancel.Cancel();
    Wait(std::move(cancelled));
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(model->IsLoading().Value());

    Wait(model->InitLoadBlockedUserList({}));
    ASSERT_TRUE(model->HasNext);
    service.Script("list", false);
    Wait(model->LoadMoreBlockedUserList({}));
    EXPECT_FALSE(model->HasNext);
    EXPECT_EQ(Rows().size(), 3u) << "the loading row goes, the rows stay";
    // The failed request is in this number already. The next call must not raise it, as the
    // failure cleared HasNext.
    const auto asked = service.Offsets().size();
    Wait(model->LoadMoreBlockedUserList({}));
    EXPECT_EQ(service.Offsets().size(), asked);
}

TEST_F(BlockModelTest, APageLongerThanTheCapKeepsTheCapAndADisposeDropsThePageOnItsWay) {
    // 260 has to stay at or above MaxPageEntries. If the cap were raised beyond it, the page would
    // hold fewer entries than the cap and the comparison would fail.
    service.Seed(260);
    service.pageSize = 260;
    Wait(model->InitLoadBlockedUserList({}));
    EXPECT_EQ(model->BlockedUserViewList().Count(), UserBlockModel::MaxPageEntries);

    service.pageSize = 3;
    auto page = model->InitLoadBlockedUserList({});
    // Disposed while the page is on its way: the old rows go, and the late answer must not put new
    // ones in.
    model->Dispose();
    Wait(std::move(page));
    EXPECT_EQ(model->BlockedUserViewList().Count(), 0);
    EXPECT_FALSE(model->IsLoading().Value());
    // Nothing is sent for a model that is gone with its home.
    EXPECT_EQ(Wait(model->BlockUser("late")), pb::BlockUserResponse::NONE);
    EXPECT_TRUE(service.BlockCalls().empty());
}

// The tasks outlive the model here. Each one must finish without touching the destroyed object,
// and the block still reports the server's SUCCESS to its caller.
TEST_F(BlockModelTest, AModelDestroyedWhileItsCallsRunIsLeftAlone) {
    service.Seed(5);
    Wait(model->InitLoadBlockedUserList({}));
    auto page = model->LoadMoreBlockedUserList({});
    auto unblock = model->UnblockUser("b1");
    auto block = model->BlockUser("b9");
    model.reset();
    Wait(std::move(page));
    Wait(std::move(unblock));
    EXPECT_EQ(Wait(std::move(block)), pb::BlockUserResponse::SUCCESS);
}

using BlockListScreenTest = BlockFixture;

// With nothing seeded, the first page is empty and has no successor. The explanation takes the
// place of the rows, and the scroll list must hold no data at all, not even a loading row.
TEST_F(BlockListScreenTest, WithoutBlocksTheExplanationShowsLeftAndTopWithoutALoadingRow) {
    UserListView* view = OpenList();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(layers->GetFirst<UserListView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::UserListView), view);
    EXPECT_TRUE(view->IsNoneObjectShown());
    ASSERT_NE(view->noneObjectText.Get(), nullptr);
    EXPECT_EQ(view->noneObjectText->text(), BlockListPresenter::EmptyText);
    EXPECT_EQ(view->noneObjectText->alignment(), Engine::TextAnchor::UpperLeft);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(view->ScrollListView()->DataCount(), 0);
}

TEST_F(BlockListScreenTest, PagesKeepComingWhileTheLastRowStaysInView) {
    service.Seed(8);
    UserListView* view = OpenList();
    ASSERT_NE(view, nullptr);
    // Three short pages fit the screen: each leaves the end in view, so the next follows at once.
    ASSERT_TRUE(Settle([&] { return !model->HasNext && !model->IsLoading().Value(); }));
    // Eight entries come as 3 + 3 + 2, each request naming the last entry of the page before it.
    // The test does no scrolling.
    EXPECT_EQ(service.Offsets(), (std::vector<std::string>{"", "e3", "e6"}));
    EXPECT_EQ(Rows().size(), 8u);
    EXPECT_FALSE(view->IsNoneObjectShown());
}

TEST_F(BlockListScreenTest, AFailedFurtherPageStopsThePagingUntilTheScreenOpensAgain) {
    service.Seed(8);
    // The first script entry lets the opening page through and the second refuses the page that
    // follows on its own.
    service.Script("list", true);
    service.Script("list", false);
    UserListView* view = OpenList();
    ASSERT_NE(view, nullptr);
    // Thirty frames with the end of the list still in view give the screen time to ask again. The
    // two offsets show that it does not.
    clock.AdvanceFrames(30);
    EXPECT_EQ(service.Offsets(), (std::vector<std::string>{"", "e3"}));
    EXPECT_EQ(Rows().size(), 3u);

    presenter->Close();
    clock.AdvanceFrames(60);
    EXPECT_FALSE(presenter->IsOpen());
    // The same presenter is opened a second time, now with the scripts used up. After the failure
    // HasNext and loading were both false already, so the wait also needs the eight rows to prove
    // that the paging ran again.
    presenter->OpenBlockedUserList();
    ASSERT_TRUE(Settle([&] { return !model->HasNext && !model->IsLoading().Value() && Rows().size() == 8; }));
}

// Uses the service's normal unblock, which really erases the entry. The id line shows the player
// code, "ID" plus the mid, and not the bare mid.
TEST_F(BlockListScreenTest, ATapOnUnblockRemovesTheRowOnceTheServerAgreed) {
    service.Seed(2);
    UserListView* view = OpenList();
    ASSERT_NE(view, nullptr);
    UserListUnblockItem* cell = CellOf(view, "b1");
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->userInfoItem.Get(), nullptr);
    EXPECT_EQ(cell->userInfoItem->CurrentUserName(), "ユーザー1");
    EXPECT_EQ(cell->userIdText->text(), "IDb1");

    UiKitTest::Click(cell->unblockButton.Get());
    ASSERT_TRUE(Settle([&] { return Rows().size() == 1; }));
    // Compares only the part after the colon, so the check does not depend on the row counter.
    EXPECT_EQ(Rows()[0].substr(Rows()[0].find(':') + 1), "b2");
    EXPECT_FALSE(view->IsNoneObjectShown());

    clock.AdvanceSeconds(1);
    // Looked up afresh, since the list has changed since the first cell was found.
    UserListUnblockItem* second = CellOf(view, "b2");
    ASSERT_NE(second, nullptr);
    UiKitTest::Click(second->unblockButton.Get());
    // On failure the message gives the number of blocks the service still has: 1 means the unblock
    // was not carried out there, 0 means it was and only the row stayed.
    ASSERT_TRUE(Settle([&] { return Rows().empty(); })) << service.entries.size();
    clock.AdvanceFrames(3);
    // Removing the last row by hand brings up the explanation just as an empty first page does.
    EXPECT_TRUE(view->IsNoneObjectShown());
}

TEST_F(BlockListScreenTest, ClosingWhileTheFirstPageLoadsEndsItQuietly) {
    service.Seed(3);
    presenter = std::make_unique<BlockListPresenter>(Engine::Guid::NewGuid(), *layers, *model);
    StreamLog<Engine::Rx::Unit> closed(presenter->ClosedObservable());
    presenter->OpenBlockedUserList();
    // Waits only for the view and not for the rows, so that the close can come while the page is
    // loading.
    ASSERT_TRUE(Settle([&] { return presenter->View() != nullptr; }));
    UserListView* view = presenter->View();
    // Closes the view itself and not the presenter. The presenter has to notice, report the close
    // exactly once and leave the layer empty.
    view->Close(false);
    clock.AdvanceFrames(60);
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(closed.values.size(), 1u);
    EXPECT_EQ(layers->GetFirst<UserListView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::UserListView), nullptr);
    // The presenter goes with a page on its way.
    presenter->OpenBlockedUserList();
    presenter.reset();
    clock.AdvanceFrames(30);
    // The model lives longer than the presenter. If loading stayed on after the presenter went,
    // the next first page would be dropped and the list could not open again.
    EXPECT_FALSE(model->IsLoading().Value());
}

// Runs the same fixture and compares texts read from a rendered picture. The picture base is set
// up first, as it may skip the test.
class BlockListPictureTest : public ScreenText::ViewPictures<BlockFixture> {
protected:
    BlockListPictureTest() : ViewPictures("blocklist_") {}
    void SetUp() override {
        ViewPictures::SetUp();
        // A skipped test starts no server or client. Returning from the base set-up does not end
        // this one, so the skip has to be checked here.
        if (IsSkipped()) return;
        BlockFixture::SetUp();
    }
    void TearDown() override {
        // The server exists only if the fixture's own set-up ran, so it tells whether there is
        // anything to take down. The order is the reverse of the set-up.
        if (server) BlockFixture::TearDown();
        ViewPictures::TearDown();
    }
};

TEST_F(BlockListPictureTest, TheEmptyListShowsItsTitleAndExplanation) {
    ASSERT_NE(OpenList(), nullptr);
    clock.AdvanceSeconds(2, 0.25);
    const auto picture = Shot("empty");
    // Looks for the title and for pieces of the explanation, not for its whole text.
    EXPECT_TRUE(ScreenText::Shows(picture, {"ブロックしたアカウント", "ブロックすると", "ユーザーのプロフィールからブロックできます"}));
}

TEST_F(BlockListPictureTest, RowsShowNameIdAndTheUnblockButtonWithALongNameOnOneLine) {
    service.Seed(2);
    // Changed after seeding and before the screen opens, so the service already sends the long
    // name with the first page.
    service.entries[1].name = "とてもとてもとても長い名前のユーザーさんとてもとても長い名前";
    ASSERT_NE(OpenList(), nullptr);
    clock.AdvanceSeconds(2, 0.25);
    const auto picture = Shot("rows");
    // The second user's name is not in this list because it is expected to be cut. That row is
    // recognised by its id text.
    EXPECT_TRUE(ScreenText::Shows(picture, {"ブロックしたアカウント", "ユーザー1", "IDb1", "IDb2", "ブロック解除"}));
    UserListUnblockItem* cell = CellOf(presenter->View(), "b2");
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->userInfoItem->userNameText, nullptr);
    // Cut to its width with an ellipsis rather than wrapped into the id line.
    EXPECT_NE(cell->userInfoItem->userNameText->text(), service.entries[1].name);
    // A text that differs from the full name shows that it was shortened, and the absence of a
    // line break shows that it stayed on one line. Both are needed, since a wrapped name would
    // differ as well.
    EXPECT_EQ(cell->userInfoItem->userNameText->text().find('\n'), std::string::npos);
}

}  // namespace
}  // namespace UserblockTesting
