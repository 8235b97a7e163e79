/*
 * Drives the post viewer with simulated swipes, clicks and direct index changes, then reads back
 * which post each pooled cell holds, where it sits and which callbacks and streams fired. A test
 * alters the data by changing `posts` and then `sourceCount`, and the callback installed by Bind
 * records (post index, picture index) pairs in `mains`. Tests clear `mains` before a step when
 * entries left by opening or by earlier moves would spoil an exact comparison. The fade checks
 * rely on the clock standing still between explicit advances.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "PostViewFixture.h"
#include "app/post/cell/PostOneRoomItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/FollowButton.h"
#include "app/ui/scroll/UniAxialCellScroller.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/animation/Animator.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"

namespace PostViewTesting {
namespace {

using Tamsine::Post::UiEvent;
using Tamsine::UI::SwipeDirection;

class PostViewTest : public PostViewFixture {
protected:
    // The cast is unchecked, so it relies on the cell's transform being a RectTransform. Posts
    // further down the list have a more negative y.
    float YOf(Cell* c) const { return static_cast<Engine::RectTransform*>(c->transform())->anchoredPosition().y; }
    float Alpha() const { return view->reloadIndicator->alpha(); }
    void Click(Tamsine::UI::ExButton* button) {
        // The flag is static and so shared by all buttons; it is cleared first so that a value
        // left by an earlier click cannot carry over into this one.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(button);
    }
};

TEST_F(PostViewTest, FiveCellsServeTheWindowAroundTheCurrentPostEachNextPostBelow) {
    ASSERT_NE(Open(12), nullptr);
    ASSERT_EQ(view->Clones().size(), 5u);
    // At the top the window runs from the first post over the whole pool.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"p0", "p1", "p2", "p3", "p4"}));
    // Setup itself reports the starting window once, before any index is set.
    EXPECT_EQ(mains, (std::vector<std::pair<int, int>>{{0, 0}}));
    view->SetIndex(6, 0, true, false);
    EXPECT_EQ(view->CurrentIndex().Value(), 6);
    // Slot i mod 5 holds post i: 4..8 in slots 4, 0, 1, 2, 3.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"p5", "p6", "p7", "p8", "p4"}));
    EXPECT_EQ(view->GetCurrentGroupItem()->CurrentPostId, "p6");
    // Position follows the post index and not the slot: p4 sits at -4 * 1334 = -5336 although it
    // is in the last slot, and p8 at -10672.
    for (int i = 4; i <= 8; ++i) EXPECT_FLOAT_EQ(YOf(CellShowing("p" + std::to_string(i))), -i * PageHeight);
    EXPECT_EQ(mains.back(), (std::pair<int, int>{6, 0}));
}

TEST_F(PostViewTest, WithThreePostsOnlyThreeCellsAreBound) {
    ASSERT_NE(Open(3), nullptr);
    view->SetIndex(2, 0, true, false);
    // The window around index 2 would be 0..4, but it is cut at the count of 3. Shown() writes "-"
    // for an inactive cell whatever its id is, so the ids of the spare cells are checked
    // separately below.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"p0", "p1", "p2", "-", "-"}));
    // The two spare cells never showed a post.
    for (std::size_t slot : {3u, 4u}) EXPECT_EQ(view->Clones()[slot]->CurrentPostId, "");
    EXPECT_FALSE(view->IsNoItemShown());
}

TEST_F(PostViewTest, IndicesAtTheInt32EndsBindTheWindowWithoutWrapping) {
    ASSERT_NE(Open(3), nullptr);
    std::vector<std::int32_t> asked;
    view->Setup([&](std::int32_t i) {
                    asked.push_back(i);
                    // The modulo lets three real posts stand behind a list of more than two
                    // billion, so each index inside the window gets a post and only the index
                    // arithmetic is on trial.
                    return posts[static_cast<std::size_t>(i) % posts.size()];
                },
                [](std::int32_t, std::int32_t) {}, sourceCount, 2, forceUiDisable, loading);
    const std::int32_t last = std::numeric_limits<std::int32_t>::max();
    sourceCount.SetValue(last);
    // The count change can ask for posts by itself; clearing here leaves only what SetIndex asks
    // for.
    asked.clear();
    view->SetIndex(last - 1, 0, true, false);
    // With a preload of 2 the window would end at last + 1, which does not fit in an int32. It has
    // to stop at last - 1, the final post of a list of `last` posts.
    EXPECT_EQ(asked, (std::vector<std::int32_t>{last - 3, last - 2, last - 1}));
    EXPECT_NE(view->GetCurrentGroupItem(), nullptr);
    // An index below the first post binds the window from the top and has no current cell.
    asked.clear();
    // Subtracting the preload from the smallest int32 would wrap round to a large positive index,
    // so the lower end must be clamped to 0 without that step overflowing.
    view->SetIndex(std::numeric_limits<std::int32_t>::min(), 0, true, false);
    EXPECT_EQ(asked, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(view->GetCurrentGroupItem(), nullptr);
    EXPECT_EQ(view->GetCurrentSelectDecoCanvas(), nullptr);
}

TEST_F(PostViewTest, OneStepDownMovesOneCellToNewContentAndTheOthersStayOnTheirPosts) {
    ASSERT_NE(Open(12), nullptr);
    view->SetIndex(2, 0, true, false);
    // Keyed by cell and not by slot order, so the loop below can tell a cell that was given new
    // content from one that merely kept its post.
    std::map<Cell*, std::string> before;
    for (Cell* c : view->Clones()) before[c] = c->CurrentPostId;
    ASSERT_EQ(Shown(), (std::vector<std::string>{"p0", "p1", "p2", "p3", "p4"}));

    // Going from index 2 to 3 shifts the window from 0..4 to 1..5. Only p0 leaves and only p5
    // enters, and 5 mod 5 = 0 puts p5 in the slot p0 had.
    Swipe(800);
    EXPECT_EQ(view->CurrentIndex().Value(), 3);
    EXPECT_EQ(view->GetCurrentGroupItem()->CurrentPostId, "p3");
    int moved = 0;
    for (Cell* c : view->Clones()) {
        if (before[c] == c->CurrentPostId) continue;
        ++moved;
        EXPECT_EQ(before[c], "p0");
        EXPECT_EQ(c->CurrentPostId, "p5");
        EXPECT_FLOAT_EQ(YOf(c), -5 * PageHeight);
    }
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(mains.back(), (std::pair<int, int>{3, 0}));

    // A jump far away rebinds every slot, each to the post of its own slot again.
    view->SetIndex(9, 0, true, false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"p10", "p11", "p7", "p8", "p9"}));
}

TEST_F(PostViewTest, AShrinkingCountBindsTheLastPostAndNoPostsShowTheEmptyState) {
    ASSERT_NE(Open(10), nullptr);
    view->SetIndex(6, 0, true, false);
    mains.clear();
    // The list is cut before the count is announced, so the rebinding that the count triggers
    // already reads the shorter list. Index 6 is then past the end, and 3 - 1 = 2 is bound in its
    // place.
    posts.resize(3);
    sourceCount.SetValue(3);
    EXPECT_EQ(mains, (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_NE(CellShowing("p2"), nullptr);
    EXPECT_EQ(view->scroller->contentCounts().y, 3);
    EXPECT_FALSE(view->IsNoItemShown());

    // The empty state holds in both cases, but its text waits until loading is over, so a list
    // still being fetched does not claim to have no posts.
    struct Case {
        bool loading;
        bool textShown;
    } cases[] = {{true, false}, {false, true}};
    posts.clear();
    sourceCount.SetValue(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loading);
        loading.SetValue(c.loading);
        EXPECT_TRUE(view->IsNoItemShown());
        EXPECT_EQ(view->noItemText->gameObject()->activeSelf(), c.textShown);
    }
    // No window callback for an empty list, and the pager stays at the top.
    EXPECT_EQ(mains.size(), 1u);
    EXPECT_EQ(view->scroller->contentCounts().y, 0);

    for (int i = 0; i < 2; ++i) posts.push_back(MakePost({.id = "q" + std::to_string(i)}));
    sourceCount.SetValue(2);
    EXPECT_FALSE(view->IsNoItemShown());
    // The pager kept its index of 6: the last post is bound.
    EXPECT_EQ(mains.back(), (std::pair<int, int>{1, 0}));
    EXPECT_NE(CellShowing("q0"), nullptr);
    EXPECT_NE(CellShowing("q1"), nullptr);
}

TEST_F(PostViewTest, APullBelowTheThresholdFadesAwayWithoutReloadAndCrossingItVibratesOnce) {
    ASSERT_NE(Open(5), nullptr);
    int reloads = 0;
    auto subscription = view->ReloadObservable().Subscribe([&](Engine::Rx::Unit) { ++reloads; });

    // About 0.3 of a page of pull: under the threshold of 0.5.
    Press();
    MoveTo(-150);
    MoveTo(-300);
    const float shown = Alpha();
    EXPECT_GT(shown, 0.4f);
    EXPECT_LT(shown, 1.0f);
    EXPECT_EQ(Vibrations(), 0u);
    Release();
    EXPECT_EQ(reloads, 0);
    // Release starts the fade but the clock has not moved yet, so the alpha is still the one the
    // pull reached. It is partly gone after 0.15 s and fully gone by 0.35 s.
    EXPECT_FLOAT_EQ(Alpha(), shown);
    clock.AdvanceSeconds(0.15);
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), shown);
    clock.AdvanceSeconds(0.2);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);

    // Past it and back and past it again within one pull: a tap each time it is crossed upwards.
    Press();
    MoveTo(-300);
    MoveTo(-700);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(Vibrations(), 1u);
    // Pulling on from 700 to 720 stays beyond the threshold, so nothing is crossed and the count
    // remains one.
    MoveTo(-720);
    EXPECT_EQ(Vibrations(), 1u);
    Release();
    EXPECT_EQ(reloads, 1);
    // The viewer only announces the reload; the index does not move.
    EXPECT_EQ(view->CurrentIndex().Value(), 0);
    // The subscriber refers to the local counter, so it is detached before that counter goes out
    // of scope.
    subscription.Dispose();
}

TEST_F(PostViewTest, PastTheLastPostReturnsToTopAndTheEmptyStateSilencesBothTriggers) {
    ASSERT_NE(Open(3), nullptr);
    std::vector<std::string> emitted;
    auto a = view->ReturnTopObservable().Subscribe([&](Engine::Rx::Unit) { emitted.push_back("top"); });
    auto b = view->ReloadObservable().Subscribe([&](Engine::Rx::Unit) { emitted.push_back("reload"); });
    Swipe(800);
    Swipe(800);
    EXPECT_EQ(view->CurrentIndex().Value(), 2);
    EXPECT_TRUE(emitted.empty());
    // A push past the last post asks for the first one.
    Swipe(800);
    EXPECT_EQ(emitted, (std::vector<std::string>{"top"}));
    // The stream is a request: the viewer stays on the last post and leaves the move to whoever
    // listens.
    EXPECT_EQ(view->CurrentIndex().Value(), 2);

    posts.clear();
    sourceCount.SetValue(0);
    emitted.clear();
    // One swipe in each direction, since the upward one would ask for the top and the downward one
    // for a reload if the list had posts.
    Swipe(800);
    Swipe(-800);
    EXPECT_TRUE(emitted.empty());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    a.Dispose();
    b.Dispose();
}

TEST_F(PostViewTest, AnUnfoldedCaptionLocksTheSwipeWhateverSwipeLockSays) {
    ASSERT_NE(Open(4), nullptr);
    posts[0] = MakePost({.id = "p0", .body = std::string(200, 'a')});
    // The index is already 0, so the call has to be forced for the replaced post to be bound.
    view->SetIndex(0, 0, true, true);
    Cell* current = view->GetCurrentGroupItem();
    ASSERT_FALSE(current->readMoreFoldCaptionButtons.empty());

    // The lock is the OR of the two conditions. The rows run in order on the same cell, so the
    // caption starts folded, is unfolded by the third row and stays unfolded for the fourth.
    struct Case {
        bool unfolded;
        bool swipeLock;
        bool locked;
    } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unfolded) + " " + std::to_string(c.swipeLock));
        if (c.unfolded)
            Click(current->readMoreFoldCaptionButtons[0].Get());
        else
            Click(current->scrollCaptionCurtainButton.Get());
        ASSERT_EQ(current->IsCaptionFolded().Value(), !c.unfolded);
        view->SwipeLock(c.swipeLock);
        EXPECT_EQ(view->scroller->isSwipeLock(), c.locked);
        // Flipping the lock and setting it back shows that the result depends on the latest value
        // and the caption, and that a release cannot override an unfolded caption.
        view->SwipeLock(!c.swipeLock);
        view->SwipeLock(c.swipeLock);
        EXPECT_EQ(view->scroller->isSwipeLock(), c.locked);
    }
    // A locked pager does not page.
    Swipe(800);
    EXPECT_EQ(view->CurrentIndex().Value(), 0);
    Click(current->scrollCaptionCurtainButton.Get());
    view->SwipeLock(false);
    Swipe(800);
    EXPECT_EQ(view->CurrentIndex().Value(), 1);
}

TEST_F(PostViewTest, OnlyTheCurrentCellsEventsReachThePostStreamWithItsIndex) {
    ASSERT_NE(Open(6), nullptr);
    std::vector<PostView::UiEventData> events;
    std::vector<std::string> follows;
    auto a = view->PostEventObservable().Subscribe([&](const PostView::UiEventData& e) { events.push_back(e); });
    auto b = view->OnFollowObservable().Subscribe([&](const auto& owner) { follows.push_back(owner.first); });
    view->SetIndex(1, 0, true, false);
    Cell* current = view->GetCurrentGroupItem();
    Cell* other = CellShowing("p2");
    ASSERT_NE(other, nullptr);
    Click(current->ownerProfileButton.Get());
    Click(other->ownerProfileButton.Get());
    // The follow streams of every pooled cell are merged.
    Click(other->followOwnerButton->button);
    // Both owner buttons were clicked, yet only the one on p1 is reported; the last field is the
    // post index, 1 here and 2 after the step down.
    EXPECT_EQ(events, (std::vector<PostView::UiEventData>{{UiEvent::OpenOwnerProfile, 0, 1}}));
    EXPECT_EQ(follows, (std::vector<std::string>{"m-other"}));

    // After a step down the old cell is passive and the new one reports its own index.
    Swipe(800);
    events.clear();
    Click(current->ownerProfileButton.Get());
    Click(other->ownerProfileButton.Get());
    EXPECT_EQ(events, (std::vector<PostView::UiEventData>{{UiEvent::OpenOwnerProfile, 0, 2}}));
    a.Dispose();
    b.Dispose();
}

TEST_F(PostViewTest, PicturesPageSidewaysAndTheirCountFollowsTheLoadedList) {
    auto first = Picture({"A"});
    ASSERT_NE(Open(2), nullptr);
    posts[0] = MakePost({.id = "p0", .pictures = {first, Picture({"B"})}, .thumbCount = 4});
    view->SetIndex(0, 0, true, true);
    // Two pictures are loaded out of an announced four: the pager can move over the two only,
    // while the paging text takes its total from thumbCount.
    EXPECT_EQ(view->scroller->contentCounts().x, 2);
    EXPECT_EQ(view->GetCurrentGroupItem()->pagingText->text(), "1/4");
    mains.clear();
    Swipe(-500, true);
    EXPECT_EQ(view->CurrentThumbIndex().Value(), 1);
    EXPECT_EQ(mains, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(view->GetCurrentGroupItem()->pagingText->text(), "2/4");
    EXPECT_EQ(view->GetCurrentSelectDecoCanvas(), view->GetCurrentGroupItem()->GetDecoCanvas(1));

    // No SetIndex follows, so the pager must pick up the longer list from the property itself.
    // Without that the next swipe would stop at picture 1.
    posts[0]->thumbInfos.SetValue({first, Picture({"B"}), Picture({"C"})});
    EXPECT_EQ(view->scroller->contentCounts().x, 3);
    Swipe(-500, true);
    EXPECT_EQ(view->CurrentThumbIndex().Value(), 2);
}

TEST_F(PostViewTest, SetIndexNotifiesTheSameIndexOnlyWhenForced) {
    ASSERT_NE(Open(6), nullptr);
    view->SetIndex(3, 0, true, false);
    std::vector<std::string> items;
    auto a = view->CurrentPostItemObservable().Subscribe([&](Cell* c) { items.push_back(c ? c->CurrentPostId : "null"); });
    mains.clear();
    view->SetIndex(3, 0, true, false);
    EXPECT_TRUE(mains.empty());
    // Forced: the post is bound again, and the picture index is told again too.
    view->SetIndex(3, 0, true, true);
    EXPECT_EQ(mains, (std::vector<std::pair<int, int>>{{3, 0}, {3, 0}}));
    view->SetIndex(4, 0, true, false);
    // The forced call produced two window callbacks but p3 appears here only once.
    EXPECT_EQ(items, (std::vector<std::string>{"p3", "p4"}));
    a.Dispose();
}

TEST_F(PostViewTest, TheLikeEffectPlaysOnTheCellShowingThePost) {
    ASSERT_NE(Open(6), nullptr);
    Cell* target = CellShowing("p1");
    Cell* current = view->GetCurrentGroupItem();
    view->PlayLikeEffectIfIncrease("p1", 3, 12348);
    EXPECT_TRUE(target->likeEffectAnim->gameObject()->activeSelf());
    // The rise from 3 to 12348 is shortened to 1.2万, 万 being ten thousand, with one decimal kept.
    EXPECT_EQ(target->likeEffectCountText->text(), "<size=-4>+</size>1.2万");
    EXPECT_FALSE(current->likeEffectAnim->gameObject()->activeSelf());
    // Not a post of the pool: nothing.
    view->PlayLikeEffectIfIncrease("p9", 3, 5);
    EXPECT_FALSE(current->likeEffectAnim->gameObject()->activeSelf());
}

TEST_F(PostViewTest, HeaderBackButtonBackKeyAndSortButtonFeedTheirStreams) {
    ASSERT_NE(Open(2), nullptr);
    int backs = 0;
    int sorts = 0;
    auto a = view->BackObservable().Subscribe([&](Engine::Rx::Unit) { ++backs; });
    auto b = view->OpenSortObservable().Subscribe([&](Engine::Rx::Unit) { ++sorts; });

    view->SetupOption("新着", "", true, false);
    EXPECT_TRUE(view->header->sortButton->gameObject()->activeSelf());
    Click(view->header->sortButton.Get());
    Click(view->header->backButton.Get());
    EXPECT_EQ(sorts, 1);
    EXPECT_EQ(backs, 1);
    view->SetupOption("新着", "", false, false);
    EXPECT_FALSE(view->header->sortButton->gameObject()->activeSelf());

    // The back key passes through until the viewer is told to take it.
    layers->OnBack();
    EXPECT_EQ(backs, 1);
    view->SetIgnoreBackReasonNone();
    EXPECT_TRUE(layers->OnBack());
    EXPECT_EQ(backs, 2);
    // Taking the back key means consuming it and telling the stream; closing is left to the
    // listener.
    EXPECT_FALSE(view->Closed());
    a.Dispose();
    b.Dispose();
}

TEST_F(PostViewTest, BindingAgainReplacesThePoolAndDropsTheOldWiring) {
    ASSERT_NE(Open(8), nullptr);
    view->SetIndex(2, 0, true, false);
    // These raw pointers are kept for comparing addresses only. They must not be dereferenced once
    // Bind has replaced the pool.
    const std::vector<Cell*> old = view->Clones();
    std::vector<PostView::UiEventData> events;
    auto a = view->PostEventObservable().Subscribe([&](const PostView::UiEventData& e) { events.push_back(e); });
    Bind();
    clock.Advance();
    EXPECT_EQ(view->Clones().size(), 5u);
    for (Cell* c : view->Clones()) EXPECT_EQ(std::count(old.begin(), old.end(), c), 0);
    EXPECT_EQ(view->CurrentIndex().Value(), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"p0", "p1", "p2", "p3", "p4"}));
    mains.clear();
    view->SetIndex(1, 0, true, false);
    // One callback per change, not one per binding.
    EXPECT_EQ(mains, (std::vector<std::pair<int, int>>{{1, 0}}));
    Click(view->GetCurrentGroupItem()->ownerProfileButton.Get());
    // The subscription was made before the second Bind and still delivers, so the viewer's public
    // streams outlive the cells that feed them. A single entry also shows that the old wiring is
    // gone.
    EXPECT_EQ(events, (std::vector<PostView::UiEventData>{{UiEvent::OpenOwnerProfile, 0, 1}}));
    a.Dispose();
}

TEST_F(PostViewTest, AWindowCallbackThatClosesTheViewerLeavesNothingBehind) {
    ASSERT_NE(Open(6), nullptr);
    view->Setup([this](std::int32_t i) { return i < static_cast<int>(posts.size()) ? posts[i] : nullptr; },
                [this](std::int32_t v, std::int32_t) {
                    // Dispose runs while SetIndex is still on the stack, so the code after the
                    // callback must cope with a viewer that has just been torn down.
                    if (v == 2) view->Dispose();
                },
                sourceCount, 2, forceUiDisable, loading);
    view->SetIndex(2, 0, true, false);
    clock.AdvanceFrames(3);
    EXPECT_EQ(view->GetCurrentSelectDecoCanvas(), nullptr);
    // The count still changes and the lock is still called after the disposal; the test passes if
    // neither reaches into the cells that are gone.
    sourceCount.SetValue(1);
    view->SwipeLock(true);
}

}  // namespace
}  // namespace PostViewTesting
