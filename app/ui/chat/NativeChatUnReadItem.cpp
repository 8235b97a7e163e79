/*
 * Supplies the row kind of the unread line; creation and binding do nothing, as the record carries
 * nothing to show.
 */
#include "app/ui/chat/NativeChatUnReadItem.h"

namespace Tamsine::UI::Chat {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

RowKind NativeChatUnReadItem::DataType() const { return RowKind::Of<Data>(); }

void NativeChatUnReadItem::OnCreate() {}

Engine::Task<void> NativeChatUnReadItem::UpdateData(std::shared_ptr<AsyncListItemData>) { co_return; }

}  // namespace Tamsine::UI::Chat
