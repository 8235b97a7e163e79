#pragma once

namespace Brivel::AsyncScrollListView {
class AsyncScrollListView;
}

namespace Tamsine::UI {

// Registers the templates of the hashtag, header and caution cells (once per process).
void RegisterHashTagRowCellTemplates();
// Registers those templates and hands all three cells to the list, so it can draw the hashtag
// service's rows.
void RegisterHashTagRowCells(Brivel::AsyncScrollListView::AsyncScrollListView& list);

}  // namespace Tamsine::UI
