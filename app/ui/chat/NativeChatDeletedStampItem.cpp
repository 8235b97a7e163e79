/*
 * Binds a message record to a row whose placeholder is fixed in the template, so nothing is loaded
 * or awaited. Each update replaces the bindings and lays the row out again.
 */
#include "app/ui/chat/NativeChatDeletedStampItem.h"

namespace Tamsine::UI::Chat {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

RowKind NativeChatDeletedStampItem::DataType() const { return RowKind::Of<Data>(); }

void NativeChatDeletedStampItem::OnCreate() {}

Engine::Task<void> NativeChatDeletedStampItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    current = std::dynamic_pointer_cast<Data>(data);
    const auto row = current;
    if (!row) co_return;
    // Ends the previous record's subscriptions before the new ones are made, so a reused cell does
    // not follow two messages.
    disposables.Clear();
    BindMessage(row, Engine::TextAnchor::LowerRight, Engine::TextAnchor::LowerLeft);
    ForceRebuild();
    co_return;
}

void NativeChatDeletedStampItem::OnDestroy() {
    current.reset();
    NativeChatMessageCell::OnDestroy();
}

}  // namespace Tamsine::UI::Chat
