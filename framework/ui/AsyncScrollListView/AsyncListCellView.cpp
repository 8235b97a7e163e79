/*
 * Keeps the link between a recycled cell and its row: which row it shows, how long the work of
 * that binding may run, and when a changed height is reported. ReleaseWait cancels the old
 * binding's token and makes a fresh source for the next one. ReloadSelf sends the row index
 * through reloadSubject_ a frame later.
 */
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

#include "engine/scene/RectTransform.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Brivel::AsyncScrollListView {

AsyncListCellView::AsyncListCellView() = default;
AsyncListCellView::~AsyncListCellView() = default;

int AsyncListCellView::CompareTo(const AsyncListCellView* other) const {
    if (!other) return 1;
    return currentIndex < other->currentIndex ? -1 : currentIndex > other->currentIndex ? 1 : 0;
}

Engine::RectTransform* AsyncListCellView::RectTransform() const {
    return dynamic_cast<Engine::RectTransform*>(transform());
}

void AsyncListCellView::Awake() {
    if (Engine::RectTransform* rect = RectTransform()) {
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({1, 1});
        // With the pivot on the top edge, a change of height moves only the bottom edge.
        rect->SetPivot({0.5f, 1});
    }
    if (!hasCancellation_) RenewCancellation();
}

void AsyncListCellView::RenewCancellation() {
    // Linked to the destroy token, so destroying the cell cancels the work without a ReleaseWait.
    cancellation_ = Engine::CancellationTokenSource::CreateLinkedTokenSource({GetCancellationTokenOnDestroy()});
    hasCancellation_ = true;
}

Engine::CancellationToken AsyncListCellView::GetAwaitCancellationToken() {
    // A token asked for before Awake creates the source here, and Awake then keeps it.
    if (!hasCancellation_) RenewCancellation();
    return cancellation_.Token();
}

void AsyncListCellView::ReleaseWait() {
    // Work of the old binding that resumes inside Cancel still sees its own, cancelled token.
    if (hasCancellation_) cancellation_.Cancel();
    RenewCancellation();
}

void AsyncListCellView::ResetDataIdIndex() {
    dataId = 0;
    isBound = false;
    // In CompareTo, -1 puts an unbound cell ahead of row 0.
    currentIndex = -1;
}

void AsyncListCellView::ReloadSelf() { ReloadAfterFrame().Forget(); }

Engine::Task<void> AsyncListCellView::ReloadAfterFrame() {
    // Waits on the destroy token, not the binding's, so ReleaseWait does not drop the report.
    // currentIndex is read after the wait and names the row shown by then, or -1.
    auto next = Engine::Tasks::NextFrame(GetCancellationTokenOnDestroy());
    co_await next;
    if (!gameObject()) co_return;
    reloadSubject_.OnNext(currentIndex);
}

void AsyncListCellView::ForceRebuild() {
    Engine::RectTransform* rect = RectTransform();
    if (!rect) return;
    // Zero x offsets remove the side margins; the y offsets are written back unchanged.
    rect->SetOffsetMin({0, rect->offsetMin().y});
    rect->SetOffsetMax({0, rect->offsetMax().y});
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

}  // namespace Brivel::AsyncScrollListView
