/*
 * Adapts the comment screen to a single thread of replies: reply buttons are hidden on cells as
 * the list creates them, and the back button and back key are joined into one stream, so the
 * presenter handles both alike.
 */
#include "app/ui/comment/CommentReplyView.h"

#include "app/ui/comment/CommentThreadTopItem.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Tamsine::Comment {

using Brivel::AsyncScrollListView::AsyncListCellView;

CommentReplyView::CommentReplyView() = default;
CommentReplyView::~CommentReplyView() = default;

Engine::Task<void> CommentReplyView::OnOpen() {
    // Replies have no replies. Subscribed before the thread screen's wiring, so a cell is changed
    // before it is wired.
    if (auto* list = scrollListView.Get())
        screenDisposables.Add(list->OnCreateObs().Subscribe([](AsyncListCellView* cell) {
            // Reply cells derive from this type and match too; other row kinds fail the cast and
            // are left alone.
            if (auto* comment = dynamic_cast<CommentThreadTopItem*>(cell)) comment->HideReplyButton();
        }));
    auto opening = CommentView::OnOpen();
    co_await opening;
}

Engine::Rx::Observable<Engine::Rx::Unit> CommentReplyView::BackObs() const {
    return UI::OnClickAsObservable(backButton.Get()).Merge(backSubject.AsObservable());
}

Engine::Rx::Observable<Engine::Rx::Unit> CommentReplyView::CloseObs() const {
    return UI::OnClickAsObservable(closeButton.Get());
}

// Does not call the base handler, so the key only emits; the reason is ignored.
void CommentReplyView::OnBack(BackReason) { backSubject.OnNext(Engine::Rx::Unit{}); }

void CommentReplyView::OnDestroy() {
    // Ends the back key's half of BackObs before the base teardown.
    backSubject.OnCompleted();
    CommentView::OnDestroy();
}

}  // namespace Tamsine::Comment
