#include "app/ui/chat/NativeChatMessageBalloon.h"

#include "app/ui/widget/ExImage.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI::Chat {

void NativeChatMessageBalloon::Setup(bool isOwn) {
    if (Engine::RectTransform* rect = bgRect.Get()) rect->SetLocalScale({isOwn ? -1.0f : 1.0f, 1, 1});
    if (ExImage* image = background.Get()) image->SetColor(isOwn ? ownColor : otherColor);
}

}  // namespace Tamsine::UI::Chat
