// The request list the talk list opens: its pages with their loading row, row ids and the
// server's time cursors, the repeat while the last row stays laid out, a failed page, the
// auto-close on the last request, and what its closing does to the talk list.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/app/talklist/TalkListPresenterFixture.h"
#include "tests/support/LogCapture.h"

namespace TalkListPresenterTesting {
namespace {

using SocialTesting::StreamLog;
using Strings = std::vector<std::string>;

class TalkListRequestsTest : public TalkListPresenterFixture {
protected:
    const Presenter::RowCollection& RequestRows() const {
        return model->MessageRequestListModel().RequestViewDataList();
    }
    std::vector<std::uint64_t> RequestIds() const {
        std::vector<std::uint64_t> ids;
        for (int i = 0; i < RequestRows().Count(); ++i) ids.push_back(RequestRows()[i]->id);
        return ids;
    }
    std::vector<std::int64_t> Offsets() const {
        std::vector<std::int64_t> offsets;
        for (const auto& call : server->rpcScript().CallsOf(RequestsMethod))
            if (const auto* request = dynamic_cast<const pb::GetMessageRequestListRequest*>(call.request.get()))
                offsets.push_back(request->offset_time());
        return offsets;
    }
    // Scrolls the request list to its end and runs until the page it asks for has landed.
    void ScrollToEnd() {
        ListOf(presenter->RequestListView())->ToBottom();
        RunUntil([&] { return model->MessageRequestListModel().IsLoading().Value(); }, 2);
        ASSERT_TRUE(RunUntil([&] { return !model->MessageRequestListModel().IsLoading().Value(); }));
        Frames(3);
    }
    // Scrolls the request list to its end and runs until the page it asks for is held by the
    // server.
    void HoldNextPage() {
        server->rpcScript().Enqueue(RequestsMethod, LocalServer::RpcOutcome{.hold = true});
        ListOf(presenter->RequestListView())->ToBottom();
        ASSERT_TRUE(RunUntil([&] { return server->rpcScript().HeldCount(RequestsMethod) == 1; }));
        ASSERT_EQ(Describe(RequestRows()).back(), "loading");
    }
    // The errors and exceptions logged, one a line.
    static std::string Errors(const Engine::Testing::LogCapture& log) {
        std::string out;
        for (const auto& entry : log.Entries())
            if (entry.type == Engine::LogType::Error || entry.type == Engine::LogType::Exception)
                out += entry.message + "\n";
        return out;
    }
    static std::vector<std::uint64_t> Range(std::uint64_t from, std::uint64_t to) {
        std::vector<std::uint64_t> ids;
        for (std::uint64_t id = from; id <= to; ++id) ids.push_back(id);
        return ids;
    }
};

TEST_F(TalkListRequestsTest, RequestsPageByTheServersCursorsWithALoadingRowAndGrowingIds) {
    Seed({{"a", 100, 0}}, 23);
    OpenList();
    OpenRequests();
    EXPECT_EQ(RequestIds(), Range(1, 10));
    EXPECT_EQ(Describe(RequestRows()).front().rfind("q23", 0), 0u) << "newest request first";
    EXPECT_EQ(Offsets(), (std::vector<std::int64_t>{0})) << "a full screen asks for no more";

    // The second page waits: the loading row is last, with the next id.
    server->rpcScript().Enqueue(RequestsMethod, LocalServer::RpcOutcome{.hold = true});
    ListOf(presenter->RequestListView())->ToBottom();
    ASSERT_TRUE(RunUntil([&] { return server->rpcScript().HeldCount(RequestsMethod) == 1; }));
    EXPECT_EQ(Describe(RequestRows()).back(), "loading");
    EXPECT_EQ(RequestRows()[RequestRows().Count() - 1]->id, 11u);
    EXPECT_FALSE(presenter->RequestListView()->IsNoneObjectShown());
    Frames(3);
    bool loadingDrawn = false;
    for (auto* cell : ListOf(presenter->RequestListView())
                          ->GetComponentsInChildren<Brivel::AsyncScrollListView::AsyncListLoadingItem>())
        loadingDrawn = loadingDrawn || cell->gameObject()->activeInHierarchy();
    EXPECT_TRUE(loadingDrawn) << "the loading row has a cell";
    server->rpcScript().Release(RequestsMethod);
    ASSERT_TRUE(RunUntil([&] { return RequestRows().Count() == 20; }));
    Frames(3);

    ScrollToEnd();
    ScrollToEnd();
    std::vector<std::uint64_t> ids = Range(1, 10);
    for (std::uint64_t id : Range(12, 21)) ids.push_back(id);
    for (std::uint64_t id : Range(23, 25)) ids.push_back(id);
    EXPECT_EQ(RequestIds(), ids);
    EXPECT_EQ(Offsets(), (std::vector<std::int64_t>{0, 14000, 4000}));
    EXPECT_FALSE(model->MessageRequestListModel().HasNext());
}

// Pages of three leave the screen half empty: the next page comes at once, again and again,
// until the rows reach past the screen's end or the server has no more.
TEST_F(TalkListRequestsTest, PagesKeepComingWhileTheLastRowStaysLaidOut) {
    Seed({}, 23);
    server->chats().SetRequestPageSize(3);
    OpenList();
    OpenRequests();
    ASSERT_TRUE(RunUntil([&] {
        const int last = presenter->RequestListView()->CurrentLastDisplayIndex();
        return !model->MessageRequestListModel().IsLoading().Value() && RequestRows().Count() > 3 &&
               last < RequestRows().Count() - 1;
    }));
    Frames(10);
    const std::size_t calls = Offsets().size();
    EXPECT_GE(calls, 3u);
    EXPECT_LT(RequestRows().Count(), 23) << "paging stops once the screen is full";
    EXPECT_EQ(RequestRows().Count(), static_cast<int>(3 * calls));
    Frames(30);
    EXPECT_EQ(Offsets().size(), calls);
}

TEST_F(TalkListRequestsTest, AFailedPageStopsThePagingAndKeepsTheRows) {
    Seed({}, 23);
    server->rpcScript().Enqueue(RequestsMethod, LocalServer::RpcOutcome{});
    server->rpcScript().Enqueue(RequestsMethod, LocalServer::RpcOutcome{.code = grpc::StatusCode::UNAVAILABLE});
    OpenList();
    OpenRequests();
    ScrollToEnd();
    EXPECT_EQ(RequestIds(), Range(1, 10));
    EXPECT_FALSE(model->MessageRequestListModel().HasNext());
    ListOf(presenter->RequestListView())->ToTop();
    Frames(3);
    ListOf(presenter->RequestListView())->ToBottom();
    Frames(30);
    EXPECT_EQ(Offsets().size(), 2u);
    EXPECT_NE(presenter->RequestListView(), nullptr);
}

// Approving or deleting (the home scene removes the row either way) the last request closes the
// request list, and its closing loads the talk list again.
TEST_F(TalkListRequestsTest, TheLastRequestGoneClosesTheRequestListAndReloadsTheTalks) {
    Seed({{"a", 100, 0}}, 2);
    OpenList();
    OpenRequests();
    auto& requests = model->MessageRequestListModel();
    ASSERT_TRUE(requests.RemoveData("q02"));
    Frames(3);
    EXPECT_NE(presenter->RequestListView(), nullptr) << "one request is left";
    EXPECT_EQ(CallsOf(TalksMethod), 1u);

    server->chats().Approve(Self, "q01");
    ASSERT_TRUE(requests.RemoveData("q01"));
    EXPECT_EQ(presenter->RequestListView(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return CallsOf(TalksMethod) == 2u && TalkRows().size() == 3u; }));
    EXPECT_EQ(TalkRows(), (Strings{"request 1", "q01 1", "a 0"})) << "the approved talk is a talk now";
    EXPECT_NE(presenter->View(), nullptr);
}

TEST_F(TalkListRequestsTest, TheEntryOpensOneRequestListWhoseRowsAnnounceTheirPartner) {
    Seed({{"a", 100, 0}}, 2);
    OpenList();
    StreamLog<std::pair<std::string, std::string>> selected(presenter->SelectUserObs());
    Tamsine::UI::MessageRequestItem* entry = nullptr;
    for (auto* cell : ListOf(presenter->View())->GetComponentsInChildren<Tamsine::UI::MessageRequestItem>())
        if (cell->CurrentItem()) entry = cell;
    ASSERT_NE(entry, nullptr);
    UiKitTest::Click(entry->button.Get());
    // A tap repeated while the first still opens.
    presenter->OpenMessageRequestList().Forget();
    ASSERT_TRUE(RunUntil([&] { return presenter->RequestListView() && RequestRows().Count() == 2; }));
    Frames(5);
    EXPECT_EQ(layers->GetAll<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView).size(), 2u);
    EXPECT_EQ(layers->GetFirst<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView),
              presenter->RequestListView());

    Tamsine::UI::TalkList::TalkListItem* row = nullptr;
    for (auto* cell : ListOf(presenter->RequestListView())->GetComponentsInChildren<Tamsine::UI::TalkList::TalkListItem>())
        if (cell->CurrentItem() && cell->CurrentItem()->mid == "q01") row = cell;
    ASSERT_NE(row, nullptr);
    // Past the app-wide lock after the entry's tap.
    clock.AdvanceSeconds(0.5);
    UiKitTest::Click(row->button.Get());
    ASSERT_EQ(selected.values.size(), 1u);
    EXPECT_EQ(selected.values[0], std::make_pair(std::string("q01"), std::string("room-q01")));

    // Its back button reloads the talk list.
    presenter->RequestListView()->Close(false);
    EXPECT_EQ(presenter->RequestListView(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return CallsOf(TalksMethod) == 2u; }));
}

// The request list lives no longer than the talk list, and a page on its way lands nowhere.
TEST_F(TalkListRequestsTest, ClosingTheTalkListTakesTheRequestListAndItsPageAlong) {
    Seed({{"a", 100, 0}}, 23);
    OpenList();
    OpenRequests();
    HoldNextPage();
    const Engine::Testing::LogCapture log;
    presenter->Clear();
    EXPECT_EQ(presenter->RequestListView(), nullptr);
    EXPECT_EQ(presenter->ChatClient(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return !model->MessageRequestListModel().IsLoading().Value(); }));
    Frames(10);
    EXPECT_EQ(layers->GetFirst<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView), nullptr);
    EXPECT_EQ(CallsOf(TalksMethod), 1u) << "no reload for a talk list that is gone";
    EXPECT_TRUE(Describe(RequestRows()).empty() || Describe(RequestRows()).back() != "loading");
    EXPECT_EQ(Errors(log), "") << "the loading row goes while its list still follows the rows";
}

// The request list's back button while a page is on its way: the page is dropped with its loading
// row, and the talk list stays and loads again.
TEST_F(TalkListRequestsTest, TheRequestListsBackDropsAHeldPageWithItsLoadingRow) {
    Seed({{"a", 100, 0}}, 23);
    OpenList();
    OpenRequests();
    HoldNextPage();
    const Engine::Testing::LogCapture log;
    presenter->RequestListView()->Close(false);
    EXPECT_EQ(presenter->RequestListView(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return !model->MessageRequestListModel().IsLoading().Value(); }));
    ASSERT_TRUE(RunUntil([&] { return CallsOf(TalksMethod) == 2u; }));
    Frames(10);
    EXPECT_EQ(Describe(RequestRows()).size(), 10u) << "the first page stays, without the loading row";
    EXPECT_EQ(Describe(RequestRows()).back().rfind("q14", 0), 0u);
    EXPECT_EQ(layers->GetFirst<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView),
              presenter->View());
    EXPECT_EQ(Errors(log), "") << "the loading row goes while its list still follows the rows";
}

// The request screen destroyed without closing (its layer torn down) while a page is held: the
// page ends, no page is asked for the screen that goes, and the entry opens a new request list.
TEST_F(TalkListRequestsTest, ARequestScreenDestroyedWhileAPageIsHeldAsksForNoMorePages) {
    Seed({{"a", 100, 0}}, 23);
    OpenList();
    OpenRequests();
    HoldNextPage();
    Engine::Object::Destroy(presenter->RequestListView()->gameObject());
    Frames(10);
    EXPECT_EQ(presenter->RequestListView(), nullptr);
    EXPECT_FALSE(model->MessageRequestListModel().IsLoading().Value());
    EXPECT_EQ(CallsOf(RequestsMethod), 2u);
    EXPECT_NE(Describe(RequestRows()).back(), "loading");

    OpenRequests();
    EXPECT_EQ(CallsOf(RequestsMethod), 3u);
    EXPECT_EQ(Describe(RequestRows()).size(), 10u);
}

}  // namespace
}  // namespace TalkListPresenterTesting
