/*
 * Pages through posts vertically and through the current post's pictures sideways, reusing a small
 * pool of cells. Setup builds the pool; after that, index and count changes lead to
 * OnUpdateVertical, which fetches a window of posts, puts post i in slot i modulo the pool size
 * and has BindCurrentCell wire the sideways pager to the current one. Taps, pulls and back presses
 * leave through subjects for the presenter to act on. Subscriptions are grouped by how long they
 * live: the opening, the setup, the pool and the current cell. Callbacks hold an ObjectRef and
 * check it, because the view may be gone when they run.
 */
#include "app/ui/post/PostView.h"

#include <algorithm>

#include "app/post/cell/PostRelationGroupItem.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/scroll/SwipeCellScroller.h"
#include "app/ui/scroll/UniAxialCellScroller.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/device/Vibration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"

namespace Tamsine::UI {

namespace {

void SetShown(const Engine::ObjectRef<Engine::GameObject>& part, bool shown) {
    if (Engine::GameObject* object = part.Get()) object->SetActive(shown);
}

}  // namespace

PostView::PostView() = default;
PostView::~PostView() = default;

// Without a scroller this returns a default property, so callers get an object they can hold in
// either case.
Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> PostView::CurrentIndex() const {
    if (SwipeCellScroller* pager = scroller.Get()) return pager->VerticalIndex();
    return {};
}

Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> PostView::CurrentThumbIndex() const {
    if (SwipeCellScroller* pager = scroller.Get()) return pager->HorizontalIndex();
    return {};
}

// Without a header the result comes from a fresh subject that nobody emits on, so subscribers
// simply hear nothing.
Engine::Rx::Observable<Engine::Rx::Unit> PostView::OpenSortObservable() const {
    if (CommonHeader* bar = header.Get()) return bar->SortObservable();
    return Engine::Rx::Subject<Engine::Rx::Unit>().AsObservable();
}

// The cell is looked up when an index is emitted, not when the caller subscribes, so a rebuilt
// pool is picked up. With 5 cells, index 7 gives slot 2. The result is null if the view or its
// pool is gone.
Engine::Rx::Observable<PostRelationGroupItem*> PostView::CurrentPostItemObservable() const {
    const Engine::ObjectRef<PostView> self(const_cast<PostView*>(this));
    return currentIndexSubject.AsObservable().Select([self](std::int32_t index) -> PostRelationGroupItem* {
        const PostView* view = self.Get();
        if (!view || view->clones.empty()) return nullptr;
        return view->clones[static_cast<std::size_t>(index) % view->clones.size()].Get();
    });
}

PostRelationGroupItem* PostView::GetCurrentGroupItem() const {
    if (clones.empty()) return nullptr;
    const std::int32_t index = CurrentIndex().Value();
    // A negative index must stop here; cast to size_t it would become a huge number and the modulo
    // would pick an arbitrary slot.
    if (index < 0) return nullptr;
    return clones[static_cast<std::size_t>(index) % clones.size()].Get();
}

PostDecoCanvas* PostView::GetCurrentSelectDecoCanvas() const {
    PostRelationGroupItem* cell = GetCurrentGroupItem();
    if (!cell) return nullptr;
    const std::int32_t picture = CurrentThumbIndex().Value();
    // A picture whose cell is not made yet has no canvas to give.
    if (picture < 0 || static_cast<std::size_t>(picture) >= cell->RoomItems().size()) return nullptr;
    return cell->GetDecoCanvas(picture);
}

// The order is that of the slots, not of the pages on screen, and an entry is null if its cell has
// been destroyed.
std::vector<PostRelationGroupItem*> PostView::Clones() const {
    std::vector<PostRelationGroupItem*> cells;
    for (const auto& clone : clones) cells.push_back(clone.Get());
    return cells;
}

bool PostView::IsNoItemShown() const {
    const Engine::GameObject* object = noItem.Get();
    return object && object->activeSelf();
}

float PostView::PageHeight() const {
    const UniAxialCellScroller* pager = vertical.Get();
    return pager ? pager->ContentSize() : 0.0f;
}

Engine::Task<void> PostView::OnOpen() {
    // Clearing first keeps a second opening from doubling the subscriptions. They belong to the
    // opening, so calling Setup again leaves them in place.
    openDisposable.Clear();
    Engine::ObjectRef<PostView> self(this);
    if (CommonHeader* bar = header.Get())
        bar->BackObservable().Subscribe([self](Engine::Rx::Unit) {
            if (PostView* view = self.Get()) view->backSubject.OnNext({});
        }).AddTo(openDisposable);
    if (Engine::CanvasGroup* indicator = reloadIndicator.Get()) indicator->SetAlpha(0);

    // OnPull compares two neighbouring values to see whether the pull grows and when it crosses
    // the threshold. The filter comes before the pairing, so values from an empty list do not end
    // up as half of a pair.
    if (UniAxialCellScroller* pager = vertical.Get())
        pager->OverDragVal01()
            .Where([self](const UniAxialCellScroller::OverDrag&) {
                const PostView* view = self.Get();
                return view && !view->IsNoItemShown();
            })
            .Pairwise()
            .Subscribe([self](const Engine::Rx::Pair<UniAxialCellScroller::OverDrag>& pull) {
                if (PostView* view = self.Get()) view->OnPull(pull);
            })
            .AddTo(openDisposable);

    if (SwipeCellScroller* pager = scroller.Get()) {
        pager->OverDragObservable()
            .Subscribe([self](const SwipeCellScroller::OverDrag& released) {
                PostView* view = self.Get();
                if (!view || view->IsNoItemShown()) return;
                // Uses the same field and the same comparison as the vibration in OnPull, so the
                // tap and the reload agree on how far is far enough.
                if (released.first == SwipeDirection::Up && released.second >= view->reloadOverScrollThreshold)
                    view->reloadSubject.OnNext({});
            })
            .AddTo(openDisposable);
        pager->OverScrollObservable()
            .Subscribe([self](SwipeDirection direction) {
                PostView* view = self.Get();
                if (!view || view->IsNoItemShown()) return;
                if (direction == SwipeDirection::Down) view->returnTopSubject.OnNext({});
            })
            .AddTo(openDisposable);
    }
    // Works out the lock again from both of its causes when the outer flag changes. With no
    // current cell the caption counts as folded, and the flag alone decides.
    isSwipeLocking.Subscribe([self](bool) {
        if (PostView* view = self.Get()) {
            const PostRelationGroupItem* cell = view->GetCurrentGroupItem();
            view->ApplySwipeLock(cell && !cell->IsCaptionFolded().Value());
        }
    }).AddTo(openDisposable);
    return AbstractSubLayer::OnOpen();
}

// Turns the pull distance into the indicator's alpha. With a threshold of 100, a pull of 50 gives
// 0.5. Going from 80 to 120 gives 1 and one vibration; going on from 120 to 130 gives no second
// one.
void PostView::OnPull(const Engine::Rx::Pair<UniAxialCellScroller::OverDrag>& pull) {
    // A fade still running would keep writing its own alpha over the value set below.
    StopIndicatorFade();
    Engine::CanvasGroup* indicator = reloadIndicator.Get();
    const bool pullingTop = pull.Previous.first == SwipeDirection::Up && pull.Current.first == SwipeDirection::Up;
    const float threshold = reloadOverScrollThreshold;
    float target = 0;
    // A threshold of zero or less gives full alpha at once and avoids the division.
    if (pullingTop) target = threshold > 0 ? std::clamp(pull.Current.second / threshold, 0.0f, 1.0f) : 1.0f;
    if (indicator) {
        // A growing pull is followed directly so the indicator sticks to the finger, while a
        // shrinking or steady one fades. If the pull is not at the top, the target is 0 in both
        // branches.
        if (pull.Current.second > pull.Previous.second) {
            indicator->SetAlpha(target);
        } else {
            indicatorFade = Engine::DOFade(indicator, target, FadeSeconds);
            indicatorFade.SetLink(this);
        }
    }
    if (pullingTop && pull.Previous.second < threshold && pull.Current.second >= threshold)
        Vibration::Do(VibrationType::Tap);
}

// The handle is reset after the kill, so a later call finds nothing to stop.
void PostView::StopIndicatorFade() {
    if (indicatorFade) indicatorFade.Kill();
    indicatorFade = {};
}

// The caption state is passed in and not remembered, so a caller must give the current cell's
// state, as both callers do.
void PostView::ApplySwipeLock(bool captionUnfolded) {
    if (SwipeCellScroller* pager = scroller.Get()) pager->SwipeLock(captionUnfolded || isSwipeLocking.Value());
}

// Returns without touching the previous setup if the view is dead or the scroller, vertical pager
// or cell root is absent. Otherwise the old pool is replaced, so it can be called again with a new
// source.
void PostView::Setup(GetSource source, UpdateMain main, Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> sourceCount,
                     std::int32_t offset, Engine::Rx::ReadOnlyReactiveProperty<bool> isForceUiDisable,
                     Engine::Rx::ReadOnlyReactiveProperty<bool> isLoading) {
    if (!IsAlive() || !gameObject() || !gameObject()->IsAlive()) return;
    SwipeCellScroller* pager = scroller.Get();
    UniAxialCellScroller* verticalPager = vertical.Get();
    Engine::Transform* cellRoot = root.Get();
    if (!pager || !verticalPager || !cellRoot) return;
    getSource = std::move(source);
    updateMain = std::move(main);
    preloadOffset = std::max(offset, 0);
    sourceCount_ = sourceCount;
    isLoading_ = isLoading;
    DestroyClones();

    pager->Setup();
    pager->SetupVertical(verticalPager, sourceCount.Value(), 0);
    const float page = PageHeight();
    // The sign of the positions depends on this. With a page of 1000, the cell for index 2 lies at
    // -2000 in a descending pager and at 2000 otherwise.
    const bool descending = HasFlag(verticalPager->Direction(), SwipeDirection::Descending);
    Engine::ObjectRef<PostView> self(this);
    for (std::int32_t i = 0; i < PoolSize(); ++i) {
        PostRelationGroupItem* cell = cellTemplate.Instantiate(cellRoot);
        // Cells stay hidden until OnUpdateVertical finds a post for them, so a pool larger than
        // the list shows no blank pages.
        cell->gameObject()->SetActive(false);
        cell->Setup(isForceUiDisable);
        // Cell events are passed on through the view's own subjects, so outside subscribers keep
        // working when the pool is destroyed and rebuilt.
        cell->OnTapTagObservable().Subscribe([self](const std::string& tag) {
            if (PostView* view = self.Get()) view->onTapTagSubject.OnNext(tag);
        }).AddTo(cellDisposable);
        cell->TouchObservable().Subscribe([self](bool touching) {
            if (PostView* view = self.Get()) view->touchSubject.OnNext(touching);
        }).AddTo(cellDisposable);
        cell->OnFollowObservable().Subscribe([self](const std::pair<std::string, std::string>& owner) {
            if (PostView* view = self.Get()) view->onFollowSubject.OnNext(owner);
        }).AddTo(cellDisposable);
        cell->GotoShopObservable().Subscribe([self](const std::string& shopId) {
            if (PostView* view = self.Get()) view->gotoShopSubject.OnNext(shopId);
        }).AddTo(cellDisposable);
        auto* rect = static_cast<Engine::RectTransform*>(cell->transform());
        rect->SetAnchoredPosition({0, (descending ? -1.0f : 1.0f) * static_cast<float>(i) * page});
        clones.emplace_back(cell);
    }

    verticalScrollDisposable.Clear();
    // Skips the value delivered on subscribing. The count subscription below does not skip it, and
    // that one performs the first fill.
    pager->VerticalIndex().Skip(1).Subscribe([self](std::int32_t index) {
        PostView* view = self.Get();
        if (!view) return;
        view->OnUpdateVertical(index, view->sourceCount_.Value());
        // Emitted after the update, so subscribers that map the index to a cell find the slots
        // already rebound.
        view->currentIndexSubject.OnNext(index);
    }).AddTo(verticalScrollDisposable);
    isLoading.Subscribe([self](bool) {
        if (PostView* view = self.Get()) view->UpdateEmptyState();
    }).AddTo(verticalScrollDisposable);
    sourceCount.Subscribe([self](std::int32_t count) {
        PostView* view = self.Get();
        if (!view) return;
        view->UpdateEmptyState();
        SwipeCellScroller* swipe = view->scroller.Get();
        if (!swipe) return;
        swipe->UpdateCountVertical(count);
        // Keeps the index inside a list that has shrunk: at index 5 with 3 posts left it becomes
        // 2, and an empty list gives 0.
        const std::int32_t index = count < 1 ? 0 : std::min(swipe->VerticalIndex().Value(), count - 1);
        view->OnUpdateVertical(index, count);
    }).AddTo(verticalScrollDisposable);
}

// The empty part shows as soon as there are no posts, but its text waits until loading has ended,
// so "no items" is not announced too early. Pulls are ignored in both cases, since IsNoItemShown
// looks at the part.
void PostView::UpdateEmptyState() {
    const bool empty = sourceCount_.Value() < 1;
    SetShown(noItem, empty);
    if (ExTmpText* text = noItemText.Get()) text->gameObject()->SetActive(empty && !isLoading_.Value());
}

void PostView::DestroyClones() {
    // Subscriptions go first, so that nothing a cell emits while being torn down reaches the view.
    horizontalScrollDisposable.Clear();
    cellDisposable.Clear();
    for (const auto& clone : clones) {
        if (PostRelationGroupItem* cell = clone.Get()) {
            // Switched off before being destroyed, so the cell is out of sight even if the
            // destruction completes later.
            cell->gameObject()->SetActive(false);
            Engine::Object::Destroy(cell->gameObject());
        }
    }
    clones.clear();
}

void PostView::OnUpdateVertical(std::int32_t index, std::int32_t sourceCount) {
    if (clones.empty()) return;
    const std::int32_t poolSize = static_cast<std::int32_t>(clones.size());
    // The presenter hears of the new post before its cell is bound, with picture 0 because a newly
    // bound post starts there.
    if (sourceCount >= 1 && updateMain) updateMain(index, 0);
    // The presenter may have closed the viewer from its window callback.
    if (!IsAlive() || clones.empty()) return;

    // In 64 bits: an index or count near the int32 ends must not wrap the window.
    const std::int64_t start = std::max<std::int64_t>(std::int64_t{index} - preloadOffset, 0);
    // With 5 cells, an offset of 2, index 10 and 12 posts, the window starts at 8 and holds min(12
    // - 8, 5) = 4 posts. A count at or below the start gives zero or less, and the loop does not
    // run.
    const std::int64_t length = std::min<std::int64_t>(std::int64_t{sourceCount} - start, poolSize);
    std::vector<std::pair<std::int32_t, std::shared_ptr<Post::PostInfo>>> window;
    for (std::int64_t i = start; i < start + length; ++i) {
        const auto post = static_cast<std::int32_t>(i);
        window.emplace_back(post, getSource ? getSource(post) : nullptr);
    }
    // Must run before the binding loop, while the cells still carry the ids of the posts they
    // showed last.
    KeepCellsOnTheirPosts(window);

    const float page = PageHeight();
    const UniAxialCellScroller* verticalPager = vertical.Get();
    const bool descending = verticalPager && HasFlag(verticalPager->Direction(), SwipeDirection::Descending);
    // The window holds consecutive posts and no more than the pool has cells, so no slot is used
    // twice: posts 8 to 11 in a pool of 5 go to slots 3, 4, 0 and 1.
    for (const auto& [i, post] : window) {
        PostRelationGroupItem* cell = clones[static_cast<std::size_t>(i % poolSize)].Get();
        if (!cell) continue;
        cell->gameObject()->SetActive(post != nullptr);
        cell->transform()->SetAsLastSibling();
        cell->UpdateInfo(post);
        auto* rect = static_cast<Engine::RectTransform*>(cell->transform());
        rect->SetAnchoredPosition({0, (descending ? -1.0f : 1.0f) * static_cast<float>(i) * page});
        if (i == index) BindCurrentCell(index, *cell, post);
    }
}

// Moves a cell that already shows a post to that post's new slot, so it is not rebound to another
// post. Take cells A, B, C and a new post N in front, giving the window N, A, B. N has no cell; A
// swaps into slot 1, giving B, A, C; B swaps into slot 2, giving C, A, B. A and B keep their cells
// and C is reused for N.
void PostView::KeepCellsOnTheirPosts(
    const std::vector<std::pair<std::int32_t, std::shared_ptr<Post::PostInfo>>>& window) {
    const std::size_t poolSize = clones.size();
    for (const auto& [i, post] : window) {
        if (!post) continue;
        const std::size_t slot = static_cast<std::size_t>(i) % poolSize;
        for (std::size_t j = 0; j < poolSize; ++j) {
            const PostRelationGroupItem* cell = clones[j].Get();
            if (!cell || cell->CurrentPostId != post->postId) continue;
            if (j != slot) std::swap(clones[j], clones[slot]);
            break;
        }
    }
}

void PostView::BindCurrentCell(std::int32_t index, PostRelationGroupItem& cell,
                               const std::shared_ptr<Post::PostInfo>& post) {
    // Drops the ties to the previous current cell first; otherwise its caption and events would
    // still drive the view.
    horizontalScrollDisposable.Clear();
    SwipeCellScroller* pager = scroller.Get();
    if (!pager) return;
    // The pager counts the picture entries present now, while the cell is given the post's
    // `thumbCount` below. The subscription at the end follows the entries as they change.
    const std::int32_t pictures = post ? static_cast<std::int32_t>(post->thumbInfos.Value().size()) : 0;
    pager->SetupHorizontal(cell.GetScroller(), pictures, 0);

    Engine::ObjectRef<PostView> self(this);
    // Skips the initial value, since OnUpdateVertical has already reported picture 0 for this
    // post.
    pager->HorizontalIndex().Skip(1).Subscribe([self](std::int32_t picture) {
        PostView* view = self.Get();
        if (view && view->updateMain) view->updateMain(view->CurrentIndex().Value(), picture);
    }).AddTo(horizontalScrollDisposable);
    cell.SetupHorizontal(pager->HorizontalIndex(), post ? post->thumbCount : 0);
    // The captured index ties an event to the post that was bound here, even if the pager has
    // moved on.
    cell.UiEventObservable().Subscribe([self, index](const PostRelationGroupItem::UiEventData& event) {
        if (PostView* view = self.Get()) view->postEventSubject.OnNext({event.first, event.second, index});
    }).AddTo(horizontalScrollDisposable);
    // Not skipped, unlike the others: the value delivered on subscribing sets the swipe lock for
    // the new cell, so an unfolded caption on the last one does not keep it locked.
    cell.IsCaptionFolded().Subscribe([self](bool folded) {
        if (PostView* view = self.Get()) view->ApplySwipeLock(!folded);
    }).AddTo(horizontalScrollDisposable);
    if (post)
        post->thumbInfos.Skip(1).Subscribe([self](const Post::PostInfo::ThumbInfos& infos) {
            PostView* view = self.Get();
            if (!view) return;
            if (SwipeCellScroller* swipe = view->scroller.Get())
                swipe->UpdateCountHorizontal(static_cast<std::int32_t>(infos.size()));
        }).AddTo(horizontalScrollDisposable);
}

void PostView::SetupOption(const std::string& title, const std::string& subText, bool useSort, bool isLightUi) {
    if (CommonHeader* bar = header.Get()) bar->SetupPostListHeader(title, subText, useSort, isLightUi);
}

// Vertical goes first because a new post sets the sideways pager up afresh, which would discard a
// picture index chosen before it.
void PostView::SetIndex(std::int32_t vIndex, std::int32_t hIndex, bool isInstantAnim, bool forceNotify) {
    SwipeCellScroller* pager = scroller.Get();
    if (!pager) return;
    pager->UpdateIndexVertical(vIndex, isInstantAnim, forceNotify);
    // The vertical change may have closed the viewer.
    if (SwipeCellScroller* still = scroller.Get()) still->UpdateIndexHorizontal(hIndex, isInstantAnim, forceNotify);
}

// Plays on the first cell showing the post and does nothing if no cell in the pool shows it.
void PostView::PlayLikeEffectIfIncrease(const std::string& postId, std::int64_t prevCount, std::int64_t likeCount) {
    for (const auto& clone : clones) {
        PostRelationGroupItem* cell = clone.Get();
        if (!cell || cell->CurrentPostId != postId) continue;
        cell->PlayLikeEffectIfIncrease(prevCount, likeCount);
        return;
    }
}

// Ends paging and the current cell's wiring but keeps the pool, which lasts until the next Setup
// destroys it or the view itself goes.
Engine::Task<void> PostView::OnClose(bool force) {
    verticalScrollDisposable.Clear();
    horizontalScrollDisposable.Clear();
    StopIndicatorFade();
    return AbstractSubLayer::OnClose(force);
}

// Reports the press on the same subject as the header's back button and does not close the view;
// that is left to the subscriber.
void PostView::OnBack(BackReason) { backSubject.OnNext({}); }

void PostView::OnDestroy() {
    // Dispose rather than Clear: a disposed group also drops whatever is added later, so a late
    // callback cannot leave a subscription behind.
    verticalScrollDisposable.Dispose();
    horizontalScrollDisposable.Dispose();
    cellDisposable.Dispose();
    openDisposable.Dispose();
    StopIndicatorFade();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
