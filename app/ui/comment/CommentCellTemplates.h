#pragma once

namespace Brivel::AsyncScrollListView {
class AsyncScrollListView;
}

namespace Tamsine::Comment {

// Registers the templates of the comment list's cells, one per row kind (once per process).
void RegisterCommentCellTemplates();
// Registers them and hands every comment cell to the list.
void RegisterCommentCells(Brivel::AsyncScrollListView::AsyncScrollListView& list);

}  // namespace Tamsine::Comment
