/*
 * Pages vertically through posts on a small set of cells that are rebound rather than created for
 * every post. Setup takes the callback that fetches a post by index, the count and loading
 * properties and the preload reach, and the reach decides how many cells the pool needs. SetIndex
 * takes a vertical and a horizontal index, so one call can name both a post and one of its
 * pictures. What the user does leaves through observables backed by private subjects, which keeps
 * the decisions with whoever subscribes. Subscriptions lie in separate groups, so one binding can
 * be dropped while the others go on.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/post/PostInfo.h"
#include "app/post/UiEvent.h"
#include "app/post/cell/PostRelationGroupItem.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/scroll/SwipeDirection.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

class CommonHeader;
class ExTmpText;
class PostDecoCanvas;
class SwipeCellScroller;
class UniAxialCellScroller;

// The full-screen post viewer: a vertical pager of posts over a small pool of reused cells, each a
// horizontal pager of its pictures; the header, the empty state, the pull-to-reload indicator and
// the jump back to the first post. It shows and emits; the presenter decides. Main thread.
class PostView final : public AbstractSubLayer {
public:
    // What a user pressed on the current post: the event, the picture and the post index.
    struct UiEventData {
        Post::UiEvent uiEvent = Post::UiEvent::None;
        std::int32_t thumbIndex = 0;
        std::int32_t postIndex = 0;
        // All three fields are compared, so the same press on picture 0 and on picture 1 of one
        // post gives two unequal values.
        friend bool operator==(const UiEventData&, const UiEventData&) = default;
    };
    using GetSource = std::function<std::shared_ptr<Post::PostInfo>(std::int32_t)>;
    using UpdateMain = std::function<void(std::int32_t, std::int32_t)>;

    static constexpr float FadeSeconds = 0.3f;
    // Public because the template's builder, a free function outside the class, writes it into the
    // label.
    static constexpr const char* NoItemText = "投稿がありません";

    // Set by the template.
    Engine::ObjectRef<CommonHeader> header;
    // Loaded by path while the viewer is built, after the cell has registered its own template.
    Engine::Template<PostRelationGroupItem> cellTemplate;
    Engine::ObjectRef<Engine::Transform> root;
    // Sits on the viewer's own object, next to the backdrop that takes the presses; the vertical
    // pager sits on the child that root points to.
    Engine::ObjectRef<SwipeCellScroller> scroller;
    Engine::ObjectRef<UniAxialCellScroller> vertical;
    Engine::ObjectRef<Engine::GameObject> noItem;
    Engine::ObjectRef<ExTmpText> noItemText;
    // A canvas group, so the indicator fades as a whole. The template also stops it from blocking
    // presses.
    Engine::ObjectRef<Engine::CanvasGroup> reloadIndicator;
    float reloadOverScrollThreshold = 0.5f;

    PostView();
    ~PostView() override;

    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> CurrentIndex() const;
    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> CurrentThumbIndex() const;
    // Handed out as an Observable: through this type a subscriber can listen but not push events
    // in.
    Engine::Rx::Observable<UiEventData> PostEventObservable() const { return postEventSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> ReturnTopObservable() const { return returnTopSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> ReloadObservable() const { return reloadSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> BackObservable() const { return backSubject; }
    Engine::Rx::Observable<std::string> OnTapTagObservable() const { return onTapTagSubject; }
    Engine::Rx::Observable<bool> TouchObservable() const { return touchSubject; }
    Engine::Rx::Observable<std::pair<std::string, std::string>> OnFollowObservable() const { return onFollowSubject; }
    Engine::Rx::Observable<std::string> GotoShopObservable() const { return gotoShopSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OpenSortObservable() const;
    Engine::Rx::Observable<PostRelationGroupItem*> CurrentPostItemObservable() const;

    // A borrowed pointer: the viewer goes on managing the cell and may bind it to another post
    // later.
    PostRelationGroupItem* GetCurrentGroupItem() const;
    PostDecoCanvas* GetCurrentSelectDecoCanvas() const;
    // A plain switch, not a counter: after two calls with true, a single call with false unlocks.
    // The value lives in a reactive property, so it can be observed as well as read.
    void SwipeLock(bool isLock) { isSwipeLocking.SetValue(isLock); }
    bool IsSwipeLocking() const { return isSwipeLocking.Value(); }
    // Undoes the Through value the template sets, so the back key is no longer passed on to the
    // screen below.
    void SetIgnoreBackReasonNone() { ignoreBackReason = IgnoreBackReason::None; }

    // preloadOffset fixes the pool through PoolSize, so 2 asks for five cells. The count and the
    // loading state come as reactive properties rather than plain values, so later changes can be
    // followed without another call.
    void Setup(GetSource getSource, UpdateMain updateMain, Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> sourceCount,
               std::int32_t preloadOffset, Engine::Rx::ReadOnlyReactiveProperty<bool> isForceUiDisable,
               Engine::Rx::ReadOnlyReactiveProperty<bool> isLoading);
    void SetupOption(const std::string& title, const std::string& subText, bool useSort, bool isLightUi);
    void SetIndex(std::int32_t vIndex, std::int32_t hIndex, bool isInstantAnim, bool forceNotify);
    void PlayLikeEffectIfIncrease(const std::string& postId, std::int64_t prevCount, std::int64_t likeCount);

    // The pooled cells in slot order.
    std::vector<PostRelationGroupItem*> Clones() const;
    bool IsNoItemShown() const;
    float PageHeight() const;

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnBack(BackReason reason) override;
    void OnDestroy() override;

private:
    void OnPull(const Engine::Rx::Pair<std::pair<SwipeDirection, float>>& pull);
    void UpdateEmptyState();
    void DestroyClones();
    void OnUpdateVertical(std::int32_t index, std::int32_t sourceCount);
    void KeepCellsOnTheirPosts(const std::vector<std::pair<std::int32_t, std::shared_ptr<Post::PostInfo>>>& window);
    void BindCurrentCell(std::int32_t index, PostRelationGroupItem& cell, const std::shared_ptr<Post::PostInfo>& post);
    void ApplySwipeLock(bool captionUnfolded);
    void StopIndicatorFade();
    // One cell for the current post and preloadOffset on either side: 0 gives 1, 1 gives 3, 2
    // gives 5. Before Setup the offset is 0.
    std::int32_t PoolSize() const { return 2 * preloadOffset + 1; }

    // Empty until it is assigned, and calling an empty std::function throws. It returns a shared
    // pointer, so a holder keeps the post alive even if the source drops it.
    GetSource getSource;
    UpdateMain updateMain;
    std::int32_t preloadOffset = 0;
    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> sourceCount_;
    Engine::Rx::ReadOnlyReactiveProperty<bool> isLoading_;
    Engine::Rx::ReactiveProperty<bool> isSwipeLocking{false};
    // Held as object references, not owning pointers, so a reference has to be resolved with Get()
    // before use.
    std::vector<Engine::ObjectRef<PostRelationGroupItem>> clones;
    Engine::Rx::Subject<UiEventData> postEventSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> returnTopSubject;
    Engine::Rx::Subject<std::string> onTapTagSubject;
    Engine::Rx::Subject<bool> touchSubject;
    Engine::Rx::Subject<std::pair<std::string, std::string>> onFollowSubject;
    Engine::Rx::Subject<std::string> gotoShopSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> reloadSubject;
    Engine::Rx::Subject<std::int32_t> currentIndexSubject;
    // Kept apart from the vertical group, so the picture pager's subscriptions can be replaced
    // without touching the post pager's.
    Engine::CompositeDisposable horizontalScrollDisposable;
    Engine::CompositeDisposable verticalScrollDisposable;
    // The pooled cells' forwarded streams, for one binding.
    Engine::CompositeDisposable cellDisposable;
    Engine::CompositeDisposable openDisposable;
    // The handle is kept so that a running fade can be stopped before something else sets the
    // indicator.
    Engine::Tween indicatorFade;
};

}  // namespace Tamsine::UI
