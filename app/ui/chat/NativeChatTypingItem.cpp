/*
 * Binds the typing row and counts its record down by frame time. Binding arms the countdown, each
 * frame takes its time off the record, and the first result below zero disarms it and runs the
 * record's action.
 */
#include "app/ui/chat/NativeChatTypingItem.h"

#include "app/ui/chat/NativeChatUserIcon.h"
#include "engine/core/Time.h"

namespace Tamsine::UI::Chat {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

RowKind NativeChatTypingItem::DataType() const { return RowKind::Of<Data>(); }

void NativeChatTypingItem::OnCreate() {}

Engine::Task<void> NativeChatTypingItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // Disarmed first, so data of another type leaves the cell idle.
    counting = false;
    current = std::dynamic_pointer_cast<Data>(data);
    if (!current) co_return;
    counting = true;
    if (NativeChatUserIcon* icon = userIcon.Get()) icon->Set(current->thumbUrl);
    co_return;
}

void NativeChatTypingItem::Update() {
    if (!counting || !current) return;
    current->remainSec -= Engine::Time::deltaTime();
    if (current->remainSec >= 0) return;
    // Cleared before the action, so a rebinding inside it can arm the countdown again.
    counting = false;
    // The action removes the row, which may rebind or pool this cell.
    const auto expired = current;
    if (expired->expiredAction) expired->expiredAction();
}

void NativeChatTypingItem::OnDestroy() {
    counting = false;
    current.reset();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::Chat
