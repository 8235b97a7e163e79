/*
 * Binds the parts that message cells have in common to one record. Time and alignment are set once
 * per binding, while the read mark is driven by a subscription kept in the disposables. A derived
 * cell has to clear those before binding again, or the previous record's subscription would still
 * write to the mark.
 */
#include "app/ui/chat/NativeChatMessageCell.h"

#include "app/ui/chat/NativeChatItemData.h"
#include "app/ui/chat/NativeChatReadItem.h"
#include "app/ui/chat/NativeChatUserIcon.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"

namespace Tamsine::UI::Chat {

void NativeChatMessageCell::BindMessage(const std::shared_ptr<NativeChatItemData>& record,
                                        Engine::TextAnchor ownAlignment, Engine::TextAnchor otherAlignment) {
    if (NativeChatUserIcon* icon = userIcon.Get()) {
        icon->gameObject()->SetActive(!record->own);
        if (!record->own) icon->Set(record->thumbUrlRp);
    }
    if (NativeChatReadItem* read = readItem.Get()) {
        // Weak, so the subscription does not keep the record alive. isRead is looked up when the
        // permission emits; changing isRead alone does not repaint the mark.
        const std::weak_ptr<NativeChatItemData> bound = record;
        Engine::ObjectRef<NativeChatReadItem> ref(read);
        disposables.Add(record->permissionTypeRp.Subscribe([bound, ref](pb::ChatMessagePermissionType_Enum permission) {
            const auto shown = bound.lock();
            if (!shown || !ref) return;
            ref->SetIsRead(shown->isRead && permission == pb::ChatMessagePermissionType::APPROVED);
        }));
        read->SetOwn(record->own);
        read->SetDate(record->date);
    }
    if (Engine::HorizontalLayoutGroup* layout = selfHorizontalLayout.Get())
        layout->SetChildAlignment(record->own ? ownAlignment : otherAlignment);
}

void NativeChatMessageCell::OnDestroy() {
    disposables.Dispose();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::Chat
