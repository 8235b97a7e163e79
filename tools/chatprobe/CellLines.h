#pragma once

// The lines chatprobe prints of the chat screen's laid-out cells.

#include <string>

namespace Brivel::AsyncScrollListView {
class AsyncListCellView;
}
namespace Tamsine::UI::Chat {
class NativeChatItemData;
}

namespace ChatProbe {

// The message a text, GIF, deleted-sticker or voice cell shows; null for other cells and unbound ones.
const Tamsine::UI::Chat::NativeChatItemData* MessageOf(const Brivel::AsyncScrollListView::AsyncListCellView& cell);

// "cell ROWID text|gif|deleted own|other balloon=1|-1|none align=lower-right|lower-left|... time=JSON
// readmark=shown|hidden icon=shown|hidden JSON", "cell ROWID voice own|other playing=B pos=SECONDS
// slider=F time=JSON", "cell ROWID date JSON", "cell ROWID unread", "cell ROWID typing REMAIN", or
// "cell ROWID other".
std::string CellLine(const Brivel::AsyncScrollListView::AsyncListCellView& cell);

}  // namespace ChatProbe
