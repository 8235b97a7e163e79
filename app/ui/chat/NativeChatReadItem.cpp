/*
 * Places the time and read mark beside a balloon and fills them in. Read state switches the mark
 * itself and the sender switches the mark's parent, so neither setting overwrites the other.
 */
#include "app/ui/chat/NativeChatReadItem.h"

#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeExtension.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI::Chat {

// Reports the mark's own switch, so it can be true while SetOwn(false) keeps the parent hidden.
bool NativeChatReadItem::isRead() const {
    const Engine::GameObject* mark = readObj.Get();
    return mark && mark->activeSelf();
}

void NativeChatReadItem::SetIsRead(bool value) {
    if (Engine::GameObject* mark = readObj.Get()) mark->SetActive(value);
}

void NativeChatReadItem::SetOwn(bool isOwn) {
    if (Engine::GameObject* mark = readObj.Get())
        if (Engine::Transform* container = mark->transform()->parent()) container->gameObject()->SetActive(isOwn);
    Engine::RectTransform* rect = itemRect.Get();
    if (!rect) return;
    // Own messages stand at the right, so the time goes to the balloon's left; the partner's the other way.
    const Engine::Vector2 anchor = isOwn ? Engine::Vector2{0, 0} : Engine::Vector2{1, 0};
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    // The pivot is the edge opposite the anchor: anchor x 0 with pivot x 1 puts the whole item
    // outside the parent's left edge.
    rect->SetPivot(isOwn ? Engine::Vector2{1, 0} : Engine::Vector2{0, 0});
    rect->SetAnchoredPosition({0, 0});
}

void NativeChatReadItem::SetDate(Engine::DateTime date) {
    if (ExTmpText* text = dateText.Get()) text->SetText(TimeExtension::FormatTime(date));
}

}  // namespace Tamsine::UI::Chat
