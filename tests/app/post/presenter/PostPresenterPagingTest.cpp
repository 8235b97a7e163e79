/*
 * Swipes a viewer through seeded feeds and checks the current post, the list calls and the
 * thumbnails asked for. Positions are pairs of post and picture, and thumbnails are requested in a
 * window reaching two steps each way from the current pair. The presenter records these requests,
 * so a test clears the record before the move it measures. Removals arrive as events, while
 * further pages and reloads go through the local server. Tests with several cases give each round
 * its own id prefix and presenter.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "PostPresenterFixture.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"

namespace PostPresenterTesting {
namespace {

using PostEvent = Tamsine::Post::Model::PostEvent;

class PostPresenterPagingTest : public PostPresenterFixture {
protected:
    static constexpr const char* NewPosts = "/pb.PostService/GetNewPostList";
    // Announces the removal on the event stream alone, with no call to the server, as if the post
    // had been deleted elsewhere.
    void DeletePost(const std::string& id) { events.OnNext(PostEvent{PostEvent::OneOfCase::DeleteByPostId, id, "", std::nullopt}); }
};

TEST_F(PostPresenterPagingTest, OpeningAnOpenViewerReFrontsItAndCallsTheActionWithoutRebinding) {
    SeedFeed(4, 10);
    MakePresenter();
    std::vector<PostView*> actions;
    PostView* view = Open(false, [&](PostView* v) { actions.push_back(v); });
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(actions, (std::vector<PostView*>{view}));
    EXPECT_EQ(Current(), 0);
    // The count grows with each binding of the window, which makes it the measure for "no
    // rebinding" below.
    const auto requested = presenter->thumbRequests.size();
    ASSERT_GT(requested, 0u) << "the first binding asks for the window's thumbnails";

    // Something else opens over it on the same layer; opening again brings the viewer back on top.
    Swipe(Page);
    ASSERT_EQ(Current(), 1);
    const auto afterSwipe = presenter->thumbRequests.size();
    EXPECT_EQ(Open(false, [&](PostView* v) { actions.push_back(v); }), view);
    EXPECT_EQ(actions, (std::vector<PostView*>{view, view}));
    EXPECT_EQ(presenter->thumbRequests.size(), afterSwipe) << "no rebinding";
    EXPECT_EQ(Current(), 1) << "the viewer keeps its post";
    EXPECT_EQ(CallsOf(NewPosts), 1u) << "no reload";
}

TEST_F(PostPresenterPagingTest, AnOpeningRepeatedWhileTheFirstRunsLeavesOneBoundViewer) {
    SeedFeed(4, 10);
    MakePresenter();
    // Both openings are created before either is run to its end, so the second meets a viewer that
    // is not yet finished.
    auto first = presenter->OpenListAsync(false, false);
    auto second = presenter->OpenListAsync(false, false);
    Run(std::move(first));
    Run(std::move(second));
    clock.AdvanceFrames(3);
    PostView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->Closed());
    // Exactly one viewer on the Back layer, and the presenter's is that one.
    int open = 0;
    for (auto* child : canvasRoot->GetComponentsInChildren<PostView>())
        if (!child->Closed()) ++open;
    EXPECT_EQ(open, 1);
    // Moving by exactly one post shows that the viewer left over is bound to its list and reacts
    // once to a swipe.
    Swipe(Page);
    EXPECT_EQ(Current(), 1);
}

TEST_F(PostPresenterPagingTest, SwipingThroughTheListAsksForTheNextPageOnceAtTheLastTwoPosts) {
    // Twelve posts in pages of 8: the first page brings n0 to n7 and the second the remaining
    // four.
    OpenOn(12, 8);
    ASSERT_EQ(list->PostInfos().Count(), 8);
    for (int i = 0; i < 11; ++i) {
        Swipe(Page);
        // Lets the next page arrive before the swipe that needs it; 11 swipes then reach index 11.
        Settle();
        clock.AdvanceFrames(2);
    }
    EXPECT_EQ(Current(), 11);
    EXPECT_EQ(list->PostInfos().Count(), 12);
    // The first request has no offset and the second continues after n7, the last post loaded.
    // Nothing more is asked once all 12 are there.
    EXPECT_EQ(RequestsOf(NewPosts), (Ids{"", "offset_id: \"n7\""}));
}

TEST_F(PostPresenterPagingTest, TheSourceIsNullOutsideTheListWhateverTheIndex) {
    OpenOn(3, 10);
    // Just outside both ends, then the ends of int32, where adding to or subtracting from the
    // index could overflow.
    for (std::int32_t index : {-1, 3, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(presenter->GetSource(index), nullptr);
    }
    EXPECT_EQ(presenter->GetSource(2)->postId, "n2");
}

TEST_F(PostPresenterPagingTest, ThumbnailsAreAskedForInAFiveByFiveWindowAroundTheCurrentPicture) {
    OpenOn(8, 10, 8);
    // Opening the viewer has already asked for a window of its own, which must not count here.
    presenter->thumbRequests.clear();
    presenter->UpdateMain(3, 4);
    // Around post 3, picture 4 the window covers posts 1 to 5 and pictures 2 to 6, which is 5
    // times 5 or 25.
    std::set<Index> expected;
    for (int v = 1; v <= 5; ++v)
        for (int h = 2; h <= 6; ++h) expected.insert({v, h});
    // The count and the set are both needed: a set alone would hide pictures asked for twice.
    EXPECT_EQ(presenter->thumbRequests.size(), 25u) << "a post with many pictures queues no more than the window";
    EXPECT_EQ(std::set<Index>(presenter->thumbRequests.begin(), presenter->thumbRequests.end()), expected);

    // At the corner only what exists; at the int32 ends nothing, without wrapping around.
    struct Case {
        std::int32_t v, h;
        std::size_t requests;
    } cases[] = {{0, 0, 9}, {7, 7, 9}, {INT32_MAX, INT32_MAX, 0}, {INT32_MIN, INT32_MIN, 0}, {INT32_MAX, 0, 0},
                 {0, INT32_MIN, 0}, {-2, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.v) + "," + std::to_string(c.h));
        presenter->thumbRequests.clear();
        presenter->UpdateMain(c.v, c.h);
        EXPECT_EQ(presenter->thumbRequests.size(), c.requests);
        for (const auto& [v, h] : presenter->thumbRequests) {
            // Widened to 64 bits, because a difference to INT32_MIN does not fit in 32.
            EXPECT_LE(std::abs(std::int64_t{v} - c.v), 2);
            EXPECT_LE(std::abs(std::int64_t{h} - c.h), 2);
        }
    }
}

TEST_F(PostPresenterPagingTest, MovingOnCancelsTheThumbnailsOfThePostThreeAboveOnly) {
    OpenOn(8, 10, 3);
    // At post 2 the window covers posts 0 to 4, so post 0 is its upper edge.
    SwipeDown(2);
    const auto pictures = [this](int v) { return list->GetPostInfo(v)->thumbInfos.Value(); };
    for (const auto& picture : pictures(0)) {
        ASSERT_NE(picture->tokenSource, nullptr);
        EXPECT_FALSE(picture->tokenSource->IsCancellationRequested()) << "post 0 is still in the window of post 2";
    }
    // The window moves to posts 1 to 5 and post 0, now three above the current one, drops out.
    Swipe(Page);
    ASSERT_EQ(Current(), 3);
    for (const auto& picture : pictures(0)) EXPECT_TRUE(picture->tokenSource->IsCancellationRequested());
    for (int v = 1; v <= 5; ++v)
        for (const auto& picture : pictures(v)) {
            SCOPED_TRACE(v);
            ASSERT_NE(picture->tokenSource, nullptr);
            EXPECT_FALSE(picture->tokenSource->IsCancellationRequested());
        }
    // Back up: nothing below the window is cancelled.
    Swipe(-Page);
    ASSERT_EQ(Current(), 2);
    // The window is back at posts 0 to 4. Post 5 has left it at the lower end and still keeps its
    // requests running.
    for (const auto& picture : pictures(5)) EXPECT_FALSE(picture->tokenSource->IsCancellationRequested());
}

TEST_F(PostPresenterPagingTest, ARemovedPostMovesTheViewerBackOneAndAtTheFirstPostItStays) {
    OpenOn(6, 10);
    SwipeDown(3);
    ASSERT_EQ(Current(), 3);
    // Another post than the shown one.
    DeletePost("n5");
    clock.AdvanceFrames(2);
    EXPECT_EQ(Current(), 2);
    // This time it is the post being shown, at index 2.
    DeletePost("n2");
    clock.AdvanceFrames(2);
    EXPECT_EQ(Current(), 1);
    // Goes to index 0, where there is no post before the current one to step back to.
    presenter->ResetScrollPos(true);
    clock.AdvanceFrames(2);
    DeletePost("n0");
    clock.AdvanceFrames(2);
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(IdsOfList(*list), (Ids{"n1", "n3", "n4"}));
}

TEST_F(PostPresenterPagingTest, PushingPastTheLastPostReturnsToTheFirstWithTheEndMessageOnlyWhenTheListCannotGrow) {
    struct Case {
        const char* name;
        int seeded, page;
        bool returns;
    } cases[] = {{"two posts", 2, 10, true}, {"one post", 1, 10, false}, {"more to load", 4, 2, false}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeedFeed(c.seeded, c.page, 1, "r" + std::to_string(round++) + "-");
        MakePresenter();
        // The next page stays on its way while the user is at the end.
        if (c.seeded > c.page) server->rpcScript().Enqueue(NewPosts, LocalServer::RpcOutcome{.hold = true});
        ASSERT_NE(Open(), nullptr);
        const int last = static_cast<int>(list->PostInfos().Count()) - 1;
        SwipeDown(last);
        ASSERT_EQ(Current(), last);
        ASSERT_EQ(list->CanMoreLoad(), c.seeded > c.page);
        Swipe(Page);
        clock.AdvanceFrames(3);
        EXPECT_EQ(Current(), c.returns ? 0 : last);
        EXPECT_EQ(TopToasts(), c.returns ? Ids{Tamsine::Post::PostPresenter::AllViewedText} : Ids{});
        server->rpcScript().Release(NewPosts);
        Settle();
        presenter->Clear();
        // The first case raises a toast and the next ones expect none, so time passes and the
        // layers are replaced between rounds.
        clock.AdvanceSeconds(2);
        layers->Dispose();
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        presenter.reset();
    }
}

TEST_F(PostPresenterPagingTest, PullingPastTheFirstPostReloadsAndShowsPostZeroWithAForcedNotification) {
    OpenOn(6, 10, 3);
    // Sideways to the second picture, so the return to picture 0 after the reload can be seen.
    Swipe(-Page, true);
    ASSERT_EQ(CurrentIndices(), (Index{0, 1}));
    presenter->thumbRequests.clear();
    Swipe(-Page * 1.2f);
    Settle();
    clock.AdvanceFrames(3);
    // One call from the opening and one from the reload.
    EXPECT_EQ(CallsOf(NewPosts), 2u);
    EXPECT_EQ(CurrentIndices(), (Index{0, 0}));
    // The rig is asked again even though the post did not change: the window is laid anew at (0, 0).
    EXPECT_NE(std::find(presenter->thumbRequests.begin(), presenter->thumbRequests.end(), Index{0, 0}),
              presenter->thumbRequests.end());
}

TEST_F(PostPresenterPagingTest, ReloadIfTopReloadsAtTheFirstPostOrWhenForcedAndAlwaysScrollsToTheTop) {
    struct Case {
        const char* name;
        int down;
        bool force;
        // The number of further list calls expected. Only post 5 without force gives 0, though the
        // viewer still goes to the top.
        std::size_t calls;
    } cases[] = {{"post 5, not forced", 5, false, 0}, {"post 5, forced", 5, true, 1}, {"post 0", 0, false, 1}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOn(8, 10, 1, "r" + std::to_string(round++) + "-");
        // The server keeps counting over the rounds, so each case compares with the count after
        // its own opening.
        const auto before = CallsOf(NewPosts);
        SwipeDown(c.down);
        ASSERT_EQ(Current(), c.down);
        Run(presenter->ReloadIfTopAsync(c.force));
        clock.AdvanceFrames(3);
        EXPECT_EQ(CallsOf(NewPosts) - before, c.calls);
        EXPECT_EQ(Current(), 0);
        presenter->Clear();
        clock.AdvanceFrames(3);
        presenter.reset();
    }
    // Closed: nothing at all.
    Run(presenter ? presenter->ReloadIfTopAsync(true) : MakePresenter().ReloadIfTopAsync(true));
    EXPECT_EQ(Current(), -1);
}

}  // namespace
}  // namespace PostPresenterTesting
