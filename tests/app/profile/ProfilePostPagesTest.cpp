// The profile's posts: rows of three filled from the last one, paging until twelve rows, a cache
// per filter, repeated and deleted posts, failed and cancelled pages, and pages no sound server
// sends.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/app/profile/ProfileModelFixture.h"

namespace ProfileModelTesting {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Starts each test with a model set to the other user and no page loaded. Tests force the pages
// first, then call Init for the first page of a filter and More for the next, and compare both the
// rows and the requests the server recorded. A page that nobody forced would be answered by the
// server's own handler.
class ProfilePostPagesTest : public ProfileModelFixture {
public:  // the case tables reach it through the fixture
    void SetUp() override {
        ProfileModelFixture::SetUp();
        MakeModel();
        // Needed again after each Clear, as the tests that run several cases on one model do.
        model->SetCurrentMid(Other);
    }
    void Init(Filter filter = pb::GetPostListRequest::ALL) { Wait(model->InitLoadPostList(filter)); }
    void More() { Wait(model->MoreLoadAsync()); }
    // Lets the pages a finished page started by itself come in.
    void SettlePages() {
        Settle();
        Settle();
    }
};

// An empty page, a NOT_FOUND result and a failed call all end the same way when they are the first
// page. The NOT_FOUND reply carries post x1 and continuation x1 to show that the result decides
// and neither is used.
TEST_F(ProfilePostPagesTest, AFilterWithoutPostsShowsOneNoPostsRowAndAsksNoMore) {
    struct Case {
        const char* name;
        void (*script)(ProfilePostPagesTest&);
    };
    const Case cases[] = {
        {"empty page", [](ProfilePostPagesTest& t) { t.ForcePage({}, ""); }},
        {"not found", [](ProfilePostPagesTest& t) { t.ForcePage({"x1"}, "x1", pb::GetPostListResponse::NOT_FOUND); }},
        {"failed call", [](ProfilePostPagesTest& t) { t.FailNext(PostListMethod); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts over on the same model: Clear drops the cached result of the previous
        // case, and Reset drops the recorded calls, so the count of one below belongs to this case
        // alone.
        model->Clear();
        model->SetCurrentMid(Other);
        server->rpcScript().Reset();
        c.script(*this);
        Init();
        EXPECT_THAT(Rows(), ElementsAre("none"));
        EXPECT_FALSE(model->HasPostNext(pb::GetPostListRequest::ALL));
        More();
        Settle();
        EXPECT_THAT(Rows(), ElementsAre("none"));
        // The empty result is kept: showing the filter again asks nothing.
        Init();
        EXPECT_THAT(Rows(), ElementsAre("none"));
        // Init, More and the second Init together cost a single request.
        EXPECT_EQ(PageRequests().size(), 1u);
    }
}

TEST_F(ProfilePostPagesTest, PagesOfTwelveSevenAndFiveFillTheLastRowFirstAndAnnounceIt) {
    std::vector<std::uint64_t> announced;
    // The subscription lasts as long as this object, so it has to stay in a named variable; a
    // discarded one would end at once.
    const Engine::Disposable watching =
        model->UpdateCellObs().Subscribe([&](std::uint64_t id) { announced.push_back(id); });
    const auto first = Ids("a", 1, 12), second = Ids("a", 13, 7), third = Ids("a", 20, 5);
    ForcePage(first, "a12");
    Init();
    EXPECT_THAT(GroupRows(), ElementsAre("group a01,a02,a03", "group a04,a05,a06", "group a07,a08,a09",
                                         "group a10,a11,a12"));
    // Rows that are new are not announced; an announcement means that a row already listed has
    // changed.
    EXPECT_TRUE(announced.empty());

    ForcePage(second, "a19");
    ForcePage(third, "");
    // The second page leaves seven rows, so the third follows by itself.
    More();
    SettlePages();
    EXPECT_THAT(GroupRows(),
                ElementsAre("group a01,a02,a03", "group a04,a05,a06", "group a07,a08,a09", "group a10,a11,a12",
                            "group a13,a14,a15", "group a16,a17,a18", "group a19,a20,a21", "group a22,a23,a24"));
    // Each request carries the continuation of the page before it, starting with an empty one.
    EXPECT_THAT(PageRequests(), ElementsAre("ALL:", "ALL:a12", "ALL:a19"));
    // Only the row of one post grew, and it kept its id.
    const auto& rows = model->DisplayListData();
    // Nineteen posts fill six rows and leave a19 alone in the seventh, index 6. The third page
    // puts a20 and a21 there, which makes one announcement for two posts, and a22 to a24 open an
    // eighth row that is not announced.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(RowText(*rows[6]), "group a19,a20,a21");
    EXPECT_EQ(announced[0], rows[6]->id);
    EXPECT_THAT(Rows(), ::testing::Not(::testing::Contains("loading")));
    EXPECT_EQ(ListedPosts(), Ids("a", 1, 24));
    // The third page came with an empty continuation, so the list is complete.
    EXPECT_FALSE(model->CanMoreLoad());
}

TEST_F(ProfilePostPagesTest, TheListPagesByItselfToTwelveRowsOrToTheLastPost) {
    struct Case {
        const char* name;
        std::vector<int> pages;  // posts per page; the last page ends the list
        std::size_t groupRows;
        std::size_t requests;
    };
    // With twelve posts a page adds four rows. "many pages" reaches twelve rows after three
    // requests and leaves two pages unasked. "ends early" has 28 posts, which need ten rows. "one
    // short page" has two rows and no continuation, so More sends nothing.
    const Case cases[] = {
        {"many pages", {12, 12, 12, 12, 12}, 12, 3},
        {"ends early", {12, 12, 4}, 10, 3},
        {"one short page", {5}, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->Clear();
        model->SetCurrentMid(Other);
        // Also drops forced replies that were not used. The first case leaves two of its five
        // pages, and they would otherwise answer the first calls of the next case.
        server->rpcScript().Reset();
        int next = 1;
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
            const auto ids = Ids("b", next, c.pages[i]);
            next += c.pages[i];
            // Every page but the last names its own last post as the continuation; the last one
            // sends an empty string.
            ForcePage(ids, i + 1 < c.pages.size() ? ids.back() : "");
        }
        Init();
        // As the screen does after the first page when it holds eleven rows or fewer.
        if (GroupRows().size() <= 11) More();
        SettlePages();
        EXPECT_EQ(GroupRows().size(), c.groupRows);
        EXPECT_EQ(PageRequests().size(), c.requests);
        for (const auto& row : Rows()) EXPECT_NE(row, "loading");
    }
}

TEST_F(ProfilePostPagesTest, EachFilterKeepsItsPagesAndGoingBackAsksNothing) {
    ForcePage(Ids("c", 1, 12), "c12");
    Init(pb::GetPostListRequest::ALL);
    ForcePage({"s1", "s2"}, "");
    Init(pb::GetPostListRequest::SOLO);
    EXPECT_THAT(GroupRows(), ElementsAre("group s1,s2"));
    EXPECT_THAT(ListedPosts(), ElementsAre("s1", "s2"));

    Init(pb::GetPostListRequest::ALL);
    // Still two requests: the return to ALL was served from what that filter had kept.
    EXPECT_THAT(PageRequests(), ElementsAre("ALL:", "SOLO:"));
    EXPECT_THAT(GroupRows(), ElementsAre("group c01,c02,c03", "group c04,c05,c06", "group c07,c08,c09",
                                         "group c10,c11,c12"));
    EXPECT_EQ(ListedPosts(), Ids("c", 1, 12));
    // Paging goes on from where the filter stopped.
    ForcePage({"c13"}, "");
    More();
    // The third request continues from c12, although SOLO had ended with an empty continuation in
    // between, so each filter holds its own.
    EXPECT_THAT(PageRequests(), ElementsAre("ALL:", "SOLO:", "ALL:c12"));
    // Twelve posts fill four rows exactly, so c13 has to open a fifth.
    EXPECT_EQ(GroupRows().back(), "group c13");
}

TEST_F(ProfilePostPagesTest, APostDeletedMeanwhileIsGoneFromEveryFilter) {
    // d2 is put in both filters, so that its removal can be checked in each cache.
    ForcePage({"d1", "d2", "d3", "d4"}, "");
    Init(pb::GetPostListRequest::ALL);
    ForcePage({"d2", "d5"}, "");
    Init(pb::GetPostListRequest::SOLO);
    Init(pb::GetPostListRequest::ALL);
    // Deleted elsewhere: the list loses it, and the screen asks the caches to drop it.
    std::vector<std::string> removed;
    const Engine::Disposable watching = model->PostRemovedObservable().Subscribe(
        [&](const Tamsine::Post::Model::PostInfoPtr& post) { removed.push_back(post->postId); });
    // This is the stream the model was given when it was built. The event is delivered within the
    // call, which is why `removed` can be checked on the next line without pumping the clock.
    events.OnNext({Tamsine::Post::Model::PostEvent::OneOfCase::DeleteByPostId, "d2", {}, std::nullopt});
    EXPECT_THAT(removed, ElementsAre("d2"));
    model->RemovePostLogicData("d2");
    Init(pb::GetPostListRequest::ALL);
    // The rows are built anew from the remaining posts: d4, which stood alone in a second row,
    // moves up and closes the gap that d2 left.
    EXPECT_THAT(GroupRows(), ElementsAre("group d1,d3,d4"));
    Init(pb::GetPostListRequest::SOLO);
    EXPECT_THAT(GroupRows(), ElementsAre("group d5"));
    EXPECT_EQ(PageRequests().size(), 2u);
}

TEST_F(ProfilePostPagesTest, APostSentAgainIsSkippedAndLeavesNoEmptySlot) {
    std::vector<std::uint64_t> announced;
    const Engine::Disposable watching =
        model->UpdateCellObs().Subscribe([&](std::uint64_t id) { announced.push_back(id); });
    ForcePage({"e1", "e2", "e3", "e4"}, "e4");
    Init();
    // Of these six, e4, e2 and e1 are already listed. e5 and e6 complete the row of e4, and e7
    // opens the next one. A skipped post must not use up a place, or the row of e4 would be left
    // with a hole.
    ForcePage({"e4", "e2", "e5", "e1", "e6", "e7"}, "e7");
    More();
    EXPECT_THAT(GroupRows(), ElementsAre("group e1,e2,e3", "group e4,e5,e6", "group e7"));
    EXPECT_EQ(announced.size(), 1u);
    // A page of nothing new changes no row and announces none.
    ForcePage({"e7", "e3"}, "e8");
    More();
    Settle();
    EXPECT_THAT(GroupRows(), ElementsAre("group e1,e2,e3", "group e4,e5,e6", "group e7"));
    // The last row has room for two more posts, but as neither e7 nor e3 is new it stays as it is
    // and the count remains at one.
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_THAT(ListedPosts(), ElementsAre("e1", "e2", "e3", "e4", "e5", "e6", "e7"));
}

TEST_F(ProfilePostPagesTest, AFailedNextPageTakesOnlyItsLoadingRowAndIsAskedAgain) {
    ForcePage(Ids("f", 1, 12), "f12");
    Init();
    const auto before = Rows();
    FailNext(PostListMethod);
    More();
    // Equal rows mean that the loading row is gone and the posts stayed. Unlike a failed first
    // page, a failed later page does not end the paging.
    EXPECT_EQ(Rows(), before);
    EXPECT_TRUE(model->HasPostNext(pb::GetPostListRequest::ALL));
    ForcePage({"f13"}, "");
    More();
    // The same continuation appears twice because the failure did not move it on; f13 then comes
    // with the second try.
    EXPECT_THAT(PageRequests(), ElementsAre("ALL:", "ALL:f12", "ALL:f12"));
    EXPECT_EQ(GroupRows().back(), "group f13");
}

TEST_F(ProfilePostPagesTest, TheLoadingRowIsLastWhileAPageLoads) {
    ForcePage(Ids("g", 1, 12), "g12");
    Init();
    // The server reads the page before it holds the answer back.
    ForcePage({"g13"}, "");
    server->rpcScript().Enqueue(PostListMethod, LocalServer::RpcOutcome{.hold = true});
    // The task is kept instead of calling More, which would pump for an answer that cannot come
    // before Release.
    auto paging = model->MoreLoadAsync();
    // Waits until the call has reached the server, so the row check below falls between request
    // and answer. Without a held call the rest would prove nothing, hence ASSERT.
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(PostListMethod) == 1; }, 30));
    EXPECT_EQ(Rows().back(), "loading");
    // A second end-of-list event while it loads asks nothing more.
    Wait(model->MoreLoadAsync());
    server->rpcScript().Release(PostListMethod);
    Wait(std::move(paging));
    EXPECT_EQ(Rows().back(), "group g13");
    EXPECT_EQ(PageRequests().size(), 2u);
}

// Clear is not a task, but each interruption has to return one to be waited for, so this one ends
// without doing anything.
Engine::Task<void> Done() { co_return; }

// A page for ALL is held at the server while the user moves on, and is released afterwards. Its
// posts h13 to h15 must not appear under the new filter or in the cleared list, and its loading
// row must be gone as well.
TEST_F(ProfilePostPagesTest, ANewFilterOrClearDropsThePageStillLoading) {
    struct Case {
        const char* name;
        Engine::Task<void> (*interrupt)(ProfilePostPagesTest&);
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"filter change",
         [](ProfilePostPagesTest& t) {
             // Forced only now, when the held call has already taken its own reply; forced
             // earlier, m1 could have gone to the ALL call.
             t.ForcePage({"m1"}, "");
             return t.model->InitLoadPostList(pb::GetPostListRequest::MIX);
         },
         {"group m1"}},
        {"clear",
         [](ProfilePostPagesTest& t) {
             t.model->Clear();
             return Done();
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->Clear();
        model->SetCurrentMid(Other);
        server->rpcScript().Reset();
        ForcePage(Ids("h", 1, 12), "h12");
        Init();
        ForcePage(Ids("h", 13, 3), "");
        server->rpcScript().Enqueue(PostListMethod, LocalServer::RpcOutcome{.hold = true});
        auto paging = model->MoreLoadAsync();
        ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(PostListMethod) == 1; }, 30));
        // Started before Release, so that the old page arrives after the change of state and not
        // before it.
        auto interrupting = c.interrupt(*this);
        server->rpcScript().Release(PostListMethod);
        // The dropped page's task still has to complete, or this wait would fail the test.
        Wait(std::move(paging));
        Wait(std::move(interrupting));
        Settle();
        EXPECT_EQ(GroupRows(), c.rows);
        for (const auto& row : Rows()) EXPECT_NE(row, "loading");
    }
}

// The model is destroyed while its call is held. The task must complete all the same, without
// touching the model, so only completion is checked and the task's result is not read.
TEST_F(ProfilePostPagesTest, TheModelEndingWhileAPageLoadsLeavesTheReplyUnread) {
    ForcePage(Ids("k", 1, 12), "k12");
    Init();
    server->rpcScript().Enqueue(PostListMethod, LocalServer::RpcOutcome{.hold = true});
    auto paging = model->MoreLoadAsync();
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(PostListMethod) == 1; }, 30));
    model.reset();
    server->rpcScript().Release(PostListMethod);
    EXPECT_TRUE(clock.PumpUntil([&] { return paging.IsCompleted(); }, 30));
    Settle();
}

TEST_F(ProfilePostPagesTest, AnAnnouncedRowWhoseHandlerEndsTheModelEndsThePageThere) {
    ForcePage({"w1"}, "w1");
    Init();
    // The handler destroys the model from inside the model's own announcement. w2 and w3 join the
    // row of w1 and cause it, so the paging code is still running when its object disappears and
    // must not use any member after that.
    const Engine::Disposable watching = model->UpdateCellObs().Subscribe([this](std::uint64_t) { model.reset(); });
    ForcePage({"w2", "w3", "w4"}, "w4");
    Wait(model->MoreLoadAsync());
    // Rows cannot be compared here, as the helpers read them through `model`.
    EXPECT_EQ(model, nullptr);
    Settle();
}

TEST_F(ProfilePostPagesTest, PagesNoSoundServerSendsAreCutOrEndThePaging) {
    // A page far over the size asked for is cut.
    ForcePage(Ids("n", 1, 250), "n250");
    Init();
    EXPECT_EQ(ListedPosts().size(), static_cast<std::size_t>(ProfilePostModel::MaxPostsOfPage));
    // Sixty-seven rows of three hold 199 to 201 posts, so this also pins the size of the limit,
    // which the line above only compares with the constant.
    EXPECT_EQ(GroupRows().size(), 67u);
    // A continuation sent back unchanged would page in a circle.
    ForcePage({"n300"}, "n250");
    More();
    Settle();
    // The request was sent with n250 and the reply named n250 again, so following it would fetch
    // the same page without end. The model treats this as the end of the list.
    EXPECT_FALSE(model->HasPostNext(pb::GetPostListRequest::ALL));
    EXPECT_EQ(PageRequests().size(), 2u);
}

}  // namespace
}  // namespace ProfileModelTesting
