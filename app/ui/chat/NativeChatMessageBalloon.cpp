#include "app/ui/chat/NativeChatMessageBalloon.h"

#include "app/ui/widget/ExImage.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI::Chat {

void NativeChatMessageBalloon::Setup(bool isOwn) {
    if (Engine::RectTransform* rect = bgRect.Get()) rect->SetLocalScale({isOwn ? -1.0f : 1.0f, 1, 1});
    ExImage* image = background.Get();
    if (!image) return;
    // The tail and any other part of the picture take the same colour.
    for (ExImage* part : image->gameObject()->GetComponentsInChildren<ExImage>(true)) part->SetColor(isOwn ? ownColor : otherColor);
}

}  // namespace Tamsine::UI::Chat
