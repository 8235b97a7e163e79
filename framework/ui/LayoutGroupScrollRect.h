#pragma once

#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIEvent.h"

namespace Brivel::UI {

class IListItem;
class LayoutGroup;

// Sits beside a scroll view and drives the recycling layout group on its content. Dragging,
// inertia and elasticity stay the scroll view's; this adds:
//  - snapping: after a drag the element at the viewport's centre moves to the centre over 0.2 s
//    (OutCubic), and Index remembers it;
//  - unrestricted movement for loop and snap lists;
//  - a reload notification when the viewport comes within `threshold` of either end of the
//    content (or short content is pulled further than that); the next one can fire only after the
//    viewport has been `threshold` + 5 away from both ends. Loop lists never notify;
//  - scopes that pause scrolling or lift the movement limits for a while.
// The scroll view's content, and its layout group, are looked up on first use.
class LayoutGroupScrollRect : public Engine::MonoBehaviour,
                              public Engine::IBeginDragHandler,
                              public Engine::IEndDragHandler {
public:
    using RequiredComponents = std::tuple<Engine::RectTransform, Engine::ScrollRect>;

    // Undoes a temporary change of the scroll view when disposed or destroyed; disposing twice
    // does nothing, and neither does one outliving the scroll view.
    class [[nodiscard]] ScrollScope {
    public:
        ScrollScope() = default;
        explicit ScrollScope(std::function<void()> restore) : restore_(std::move(restore)) {}
        ScrollScope(ScrollScope&& other) noexcept : restore_(std::exchange(other.restore_, nullptr)) {}
        ScrollScope& operator=(ScrollScope&& other) noexcept;
        ScrollScope(const ScrollScope&) = delete;
        ScrollScope& operator=(const ScrollScope&) = delete;
        ~ScrollScope() { Dispose(); }

        void Dispose();

    private:
        std::function<void()> restore_;
    };

    LayoutGroupScrollRect();
    ~LayoutGroupScrollRect() override;

    // Settings of the screen template.
    // Snap to the centre element after a drag; also lifts the movement limits.
    bool snap = false;
    // Distance from an end of the content at which the reload notification fires.
    float threshold = 200;

    Engine::RectTransform* Rect();
    Engine::ScrollRect* ScrollRect();
    // The group on the scroll view's content, or null.
    Brivel::UI::LayoutGroup* LayoutGroup();

    // From the start of a drag until it ends without a snap, or until the snap that ended it stops.
    bool Moving() const { return moving; }
    // The element of the last snap move; setting it snaps there over 0.2 s.
    int Index() const { return currentIndex; }
    void SetIndex(int value);
    // The direction the user scrolls through the content: scrolling down a vertical list gives
    // (0, -1).
    Engine::Rx::Observable<Engine::Vector2> ReloadObservable() const { return reloadSubject; }

    // Centres element `index` over `duration` seconds (at once for 0). A new snap, or destroying
    // the component, stops the one running.
    void SnapMove(int index, float duration);
    // Unrestricted when `enable`, elastic otherwise.
    void UnrestrictedScroll(bool enable);
    // Unrestricted until disposed, then the movement type it found; nothing when it already was.
    ScrollScope UnrestrictedScrollScope();
    // Disables the scroll view while `pause`.
    void PauseScroll(bool pause);
    // Paused until disposed, then enabled.
    ScrollScope PauseScrollScope();
    // The top of a vertical list, the right end of a horizontal one.
    void ResetScrollPosition();
    // Lays the list out for `count` elements (none below 0): the first call makes the group live
    // with cells the size of `sample`, made by `createItem`; later calls only change the count.
    // Nothing without a scroll view, a group or a sample.
    void SetupElements(int count, Engine::RectTransform* sample, std::function<IListItem*()> createItem);

    void OnBeginDrag(Engine::PointerEventData& eventData) final;
    void OnEndDrag(Engine::PointerEventData& eventData) final;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnScrollChanged();
    void Snap(Engine::Rect target, float duration);
    Engine::Task<void> StartSnapWhenInitialized(Engine::CancellationToken token);
    Engine::Task<void> SnapRoutine(Engine::Vector2 start, Engine::Vector2 end, float startTime, float duration,
                                   ScrollScope scope, Engine::CancellationToken token);
    void CancelSnap();
    Engine::RectTransform* ViewportOf(Engine::ScrollRect& scroll) const;

    bool notice = false;
    Engine::Vector2 oldPosition;
    int currentIndex = 0;
    std::unique_ptr<Engine::CancellationTokenSource> cancellationTokenSource;
    Engine::Rx::Subject<Engine::Vector2> reloadSubject;
    Engine::ObjectRef<Engine::RectTransform> rectCache;
    Engine::ObjectRef<Engine::ScrollRect> scrollRectCache;
    Engine::ObjectRef<Brivel::UI::LayoutGroup> layoutGroupCache;
    bool moving = false;
    Engine::UIEvent<Engine::Vector2>::ListenerId scrollListener = 0;
};

}  // namespace Brivel::UI
