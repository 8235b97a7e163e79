#include "app/ui/tutorial/TutorialPopObject.h"

#include "engine/core/Vector3.h"

namespace Tamsine::UI::Tutorial {

void TutorialPopObject::SetupTailPop(const std::string& message, Engine::RectTransform* anchor, bool follow,
                                     Engine::Vector2 tailOffset, Engine::Vector2 popOffset) {
    if (ExTmpText* label = text.Get()) label->SetText(message);
    if (Engine::RectTransform* body = root.Get()) body->SetAnchoredPosition(body->anchoredPosition() + popOffset);
    SetPositionToRectTransform(anchor, tailOffset);
    followed = follow ? Engine::ObjectRef<Engine::RectTransform>(anchor) : Engine::ObjectRef<Engine::RectTransform>();
    followOffset = tailOffset;
    gameObject()->SetActive(true);
}

void TutorialPopObject::SetPositionToRectTransform(Engine::RectTransform* anchor, Engine::Vector2 offset) {
    if (!anchor) return;
    const auto corners = anchor->GetWorldCorners();
    const Engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    auto* self = static_cast<Engine::RectTransform*>(transform());
    self->SetPosition(centre);
    self->SetAnchoredPosition(self->anchoredPosition() + offset);
}

void TutorialPopObject::LateUpdate() {
    if (Engine::RectTransform* anchor = followed.Get()) SetPositionToRectTransform(anchor, followOffset);
}

}  // namespace Tamsine::UI::Tutorial
