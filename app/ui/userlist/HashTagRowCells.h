#pragma once

namespace Brivel::AsyncScrollListView {
class AsyncScrollListView;
}

namespace Tamsine::UI {

// Registers the templates of the hashtag, header, caution and campaign explanation cells (once per
// process).
void RegisterHashTagRowCellTemplates();
// Registers those templates and hands all four cells to the list, so it can draw the hashtag
// service's rows.
void RegisterHashTagRowCells(Brivel::AsyncScrollListView::AsyncScrollListView& list);

}  // namespace Tamsine::UI
