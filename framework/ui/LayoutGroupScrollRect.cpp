/*
 * Centres elements in a scroll view and signals when an end of its content is near. Awake
 * subscribes to scroll changes; OnScrollChanged then compares content and viewport, with notice
 * holding back repeats. The end of a drag, SetIndex and the start of a snap list lead to Snap,
 * which computes the target position. A timed move goes to SnapRoutine together with a
 * ScrollScope, and that coroutine moves the content frame by frame and then restores the movement
 * type. The cancellation source belongs to the latest timed snap, so CancelSnap runs before it is
 * replaced.
 */
#include "framework/ui/LayoutGroupScrollRect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/render/Bounds.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Tasks.h"
#include "framework/core/Tweener.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/RectTransformExtension.h"

namespace Brivel::UI {
namespace {

using Engine::Vector2;
using MovementType = Engine::ScrollRect::MovementType;

// How long a snap after a drag (or a change of Index) takes.
constexpr float ScrollRectSnapSeconds = 0.2f;
// How much further than the threshold the viewport must get from both ends to re-arm the reload.
constexpr float ScrollRectReloadHysteresis = 5.0f;

}  // namespace

LayoutGroupScrollRect::ScrollScope& LayoutGroupScrollRect::ScrollScope::operator=(ScrollScope&& other) noexcept {
    if (this != &other) {
        // The change this scope still holds is undone before it takes over the other one; without
        // the self check, assigning a scope to itself would end it early.
        Dispose();
        restore_ = std::exchange(other.restore_, nullptr);
    }
    return *this;
}

void LayoutGroupScrollRect::ScrollScope::Dispose() {
    // Emptied before the call, so a Dispose reached from inside restore finds nothing left to run.
    if (auto restore = std::exchange(restore_, nullptr)) restore();
}

LayoutGroupScrollRect::LayoutGroupScrollRect() = default;
LayoutGroupScrollRect::~LayoutGroupScrollRect() = default;

Engine::RectTransform* LayoutGroupScrollRect::Rect() {
    if (!rectCache) rectCache = dynamic_cast<Engine::RectTransform*>(transform());
    return rectCache.Get();
}

Engine::ScrollRect* LayoutGroupScrollRect::ScrollRect() {
    if (!scrollRectCache) scrollRectCache = GetComponent<Engine::ScrollRect>();
    return scrollRectCache.Get();
}

void LayoutGroupScrollRect::SetupElements(int count, Engine::RectTransform* sample,
                                          std::function<IListItem*()> createItem) {
    Engine::ScrollRect* scroll = ScrollRect();
    Brivel::UI::LayoutGroup* layout = LayoutGroup();
    // The sample is required on later calls too: without it even a plain change of count is
    // skipped.
    if (!scroll || !layout || !sample) return;
    count = std::max(count, 0);
    // The sample's size and createItem are not used from here on, so a live group keeps the cells
    // it was set up with.
    if (layout->Initialized()) {
        layout->ForceUpdateElementCount(count);
        return;
    }
    layout->Initialize(scroll->horizontal(), scroll->vertical(), scroll->viewport(), count,
                       Brivel::UI::RectTransformExtension::GetActualRectSize(sample), std::move(createItem));
}

LayoutGroup* LayoutGroupScrollRect::LayoutGroup() {
    // A failed lookup is not remembered, so a group added to the content later is still found.
    if (!layoutGroupCache) {
        Engine::ScrollRect* scroll = ScrollRect();
        Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
        if (content) layoutGroupCache = content->GetComponent<Brivel::UI::LayoutGroup>();
    }
    return layoutGroupCache.Get();
}

// A scroll view without a viewport of its own is measured by its own rect.
Engine::RectTransform* LayoutGroupScrollRect::ViewportOf(Engine::ScrollRect& scroll) const {
    if (Engine::RectTransform* viewport = scroll.viewport()) return viewport;
    return dynamic_cast<Engine::RectTransform*>(scroll.transform());
}

// ---- life cycle

void LayoutGroupScrollRect::Awake() {
    Engine::ScrollRect* scroll = ScrollRect();
    if (!scroll) return;
    scrollListener = scroll->onValueChanged().AddListener([this](Vector2) { OnScrollChanged(); });
    // Gives the first scroll event a real starting point for its direction.
    if (Engine::RectTransform* content = scroll->content()) oldPosition = content->anchoredPosition();
    // Loop and snap are read once here; turning snap on later does not lift the limits
    // permanently, only for the length of each snap.
    Brivel::UI::LayoutGroup* group = LayoutGroup();
    // Centring the first or last element needs the content past the scroll view's limits.
    if ((group && group->Loop()) || snap) scroll->SetMovementType(MovementType::Unrestricted);
}

void LayoutGroupScrollRect::Start() {
    if (snap) StartSnapWhenInitialized(GetCancellationTokenOnDestroy()).Forget();
}

Engine::Task<void> LayoutGroupScrollRect::StartSnapWhenInitialized(Engine::CancellationToken token) {
    try {
        co_await Engine::Tasks::WaitUntil(
            [this] {
                // Looked up on each poll, because the group may appear or be initialized well
                // after Start.
                Brivel::UI::LayoutGroup* group = LayoutGroup();
                return group && group->Initialized();
            },
            token);
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    // A duration of zero puts element 0 in the centre at once, without an animation.
    SnapMove(0, 0);
}

void LayoutGroupScrollRect::OnDestroy() {
    CancelSnap();
    // Uses the cached reference rather than ScrollRect(), so teardown starts no new lookup and
    // skips a scroll view that is already gone.
    if (Engine::ScrollRect* scroll = scrollRectCache.Get()) scroll->onValueChanged().RemoveListener(scrollListener);
}

// ---- dragging and snapping

void LayoutGroupScrollRect::OnBeginDrag(Engine::PointerEventData&) { moving = true; }

void LayoutGroupScrollRect::OnEndDrag(Engine::PointerEventData&) {
    Brivel::UI::LayoutGroup* group = LayoutGroup();
    // On this path moving stays true after the drag; SnapRoutine clears it when the snap stops.
    if (group && group->EffectiveScroll() && snap) {
        int index = 0;
        const Engine::Rect target = group->GetCenterElementRect(index);
        currentIndex = index;
        Snap(target, ScrollRectSnapSeconds);
        return;
    }
    moving = false;
}

void LayoutGroupScrollRect::SetIndex(int value) { SnapMove(value, ScrollRectSnapSeconds); }

void LayoutGroupScrollRect::SnapMove(int index, float duration) {
    // The index is stored as given, with no range check here, and is kept even when there is no
    // group to snap.
    currentIndex = index;
    if (Brivel::UI::LayoutGroup* group = LayoutGroup()) Snap(group->GetLocalPosition(index), duration);
}

void LayoutGroupScrollRect::Snap(Engine::Rect target, float duration) {
    Engine::ScrollRect* scroll = ScrollRect();
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) return;
    // The running snap stops first, so its scope has put the movement type back before this one
    // looks at it.
    CancelSnap();

    Engine::RectTransform* viewport = ViewportOf(*scroll);
    const Vector2 view = viewport ? viewport->rect().size() : Vector2::zero();
    // Half the space left around the element. In a view 500 high, an element 100 high leaves 200.
    // At y = -300 in a plain vertical list the content goes to 300 - 200 = 100, which puts the
    // element's top 200 below the view's top. In a reversed list the element is at y = 300 and the
    // content goes to 200 - 300 = -100.
    const Vector2 half((view.x - target.width()) * 0.5f, (view.y - target.height()) * 0.5f);
    const Vector2 p = target.position();
    const Brivel::UI::LayoutGroup* group = LayoutGroup();
    const bool reverse = group && group->Reverse();
    Vector2 centred;
    if (scroll->vertical() && reverse)
        centred = half - p;
    else if (scroll->vertical() && !scroll->horizontal())
        centred = -p - half;
    else
        centred = reverse ? -p - half : half - p;

    const Vector2 start = content->anchoredPosition();
    // Only the scrolling axis changes; a view that scrolls both ways is centred vertically.
    const Vector2 end = scroll->vertical() ? Vector2(start.x, centred.y) : Vector2(centred.x, start.y);
    const float startTime = Engine::Time::time();

    // The limits are lifted before the content may go beyond them. An immediate move restores them
    // on return; a timed one passes the scope on to the coroutine.
    ScrollScope scope = UnrestrictedScrollScope();
    // Leftover inertia would otherwise keep pushing the content while the snap moves it.
    scroll->StopMovement();
    // Written this way round so that NaN also takes the immediate path; the coroutine divides by
    // duration.
    if (!(duration > 0)) {
        content->SetAnchoredPosition(end);
        return;
    }
    // Linked, so that either CancelSnap or the destruction of the component ends the routine.
    cancellationTokenSource = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({GetCancellationTokenOnDestroy()}));
    SnapRoutine(start, end, startTime, duration, std::move(scope), cancellationTokenSource->Token()).Forget();
}

Engine::Task<void> LayoutGroupScrollRect::SnapRoutine(Vector2 start, Vector2 end, float startTime, float duration,
                                                      ScrollScope scope, Engine::CancellationToken token) {
    // The content can be destroyed between two frames, so it is held by reference object and
    // checked again after each wait.
    const Engine::ObjectRef<Engine::RectTransform> content(ScrollRect() ? ScrollRect()->content() : nullptr);
    try {
        while (!token.IsCancellationRequested()) {
            co_await Engine::Tasks::NextFrame(token);
            // Progress comes from elapsed time, not from a count of frames: 0.1 s into a snap of
            // 0.2 s gives 0.5 at any frame rate.
            const float t = (Engine::Time::time() - startTime) / duration;
            Engine::RectTransform* rect = content.Get();
            if (!rect) break;
            // The last frame often comes late, for example 0.21 / 0.2 = 1.05; the clamp keeps the
            // content from passing the end position.
            const float eased = std::clamp(Tween::Tweener::Ease(Tween::TweenType::OutCubic, t), 0.0f, 1.0f);
            rect->SetAnchoredPosition(start + (end - start) * eased);
            // Tested after the move, so the final frame still places the content.
            if (t >= 1) break;
        }
    } catch (const Engine::OperationCanceledException&) {
    }
    moving = false;
    scope.Dispose();
}

void LayoutGroupScrollRect::CancelSnap() {
    // The member is empty before Cancel runs, and the local keeps the source alive until the call
    // is over. Cancelling the source of a snap that has already finished does no harm.
    auto running = std::move(cancellationTokenSource);
    if (running && !running->IsCancellationRequested()) running->Cancel();
}

// ---- scopes

void LayoutGroupScrollRect::UnrestrictedScroll(bool enable) {
    // Turning this off always selects Elastic, whatever was set before; UnrestrictedScrollScope is
    // the one that remembers the earlier type.
    if (Engine::ScrollRect* scroll = ScrollRect())
        scroll->SetMovementType(enable ? MovementType::Unrestricted : MovementType::Elastic);
}

LayoutGroupScrollRect::ScrollScope LayoutGroupScrollRect::UnrestrictedScrollScope() {
    Engine::ScrollRect* scroll = ScrollRect();
    // An empty scope here means a nested one restores nothing, and the outer scope keeps the
    // limits lifted.
    if (!scroll || scroll->movementType() == MovementType::Unrestricted) return {};
    const MovementType previous = scroll->movementType();
    scroll->SetMovementType(MovementType::Unrestricted);
    return ScrollScope([target = Engine::ObjectRef<Engine::ScrollRect>(scroll), previous] {
        if (Engine::ScrollRect* restored = target.Get()) restored->SetMovementType(previous);
    });
}

void LayoutGroupScrollRect::PauseScroll(bool pause) {
    if (Engine::ScrollRect* scroll = ScrollRect()) scroll->SetEnabled(!pause);
}

LayoutGroupScrollRect::ScrollScope LayoutGroupScrollRect::PauseScrollScope() {
    PauseScroll(true);
    return ScrollScope([target = Engine::ObjectRef<Engine::ScrollRect>(ScrollRect())] {
        if (Engine::ScrollRect* scroll = target.Get()) scroll->SetEnabled(true);
    });
}

void LayoutGroupScrollRect::ResetScrollPosition() {
    if (Engine::ScrollRect* scroll = ScrollRect()) scroll->SetNormalizedPosition(Vector2(1, 1));
}

// ---- reload notifications

void LayoutGroupScrollRect::OnScrollChanged() {
    Engine::ScrollRect* scroll = ScrollRect();
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) return;
    const Brivel::UI::LayoutGroup* group = LayoutGroup();
    // Leaves before oldPosition is updated, as a looping list has no end to report.
    if (group && group->Loop()) return;

    const Vector2 position = content->anchoredPosition();
    // Old minus new: content moving up from y = 100 to 140 gives (0, -1).
    const Vector2 direction = (oldPosition - position).normalized();
    oldPosition = position;

    // When both axes are enabled, the horizontal one is checked here.
    const bool horizontal = scroll->horizontal();
    Engine::RectTransform* viewport = ViewportOf(*scroll);
    const Engine::Rect view = viewport ? viewport->rect() : Engine::Rect::zero();
    const float contentLength = horizontal ? content->rect().width() : content->rect().height();
    const float viewLength = horizontal ? view.width() : view.height();

    if (contentLength - viewLength <= 0) {
        // Content that fits: how far it has been pulled from its place.
        const float pulled = std::abs(horizontal ? position.x : position.y);
        if (pulled < threshold) notice = false;
        // With a threshold of 200, a pull to 201 fires once, and the next can fire only after the
        // pull has dropped below 200. At exactly 200 nothing changes.
        if (pulled > threshold && !notice) {
            notice = true;
            reloadSubject.OnNext(direction);
        }
        return;
    }

    const Engine::Bounds bounds = scroll->ContentBoundsInViewport();
    const float boundsMin = horizontal ? bounds.min().x : bounds.min().y;
    const float boundsMax = horizontal ? bounds.max().x : bounds.max().y;
    const float viewMin = horizontal ? view.xMin() : view.yMin();
    const float viewMax = horizontal ? view.xMax() : view.yMax();
    if (notice) {
        const float rearm = threshold + ScrollRectReloadHysteresis;
        // With a threshold of 200 both ends must be at least 205 away, so small movements around
        // 200 do not fire again. That takes content at least 410 longer than the viewport; shorter
        // content stays quiet after its first notification until it grows or comes to fit.
        if (viewMax > boundsMax - rearm || viewMin < boundsMin + rearm) return;
        notice = false;
    }
    if (viewMax >= boundsMax - threshold || viewMin <= boundsMin + threshold) {
        // Set before the subscribers run, so a scroll event they cause by adding elements does not
        // notify again.
        notice = true;
        reloadSubject.OnNext(direction);
    }
}

}  // namespace Brivel::UI
