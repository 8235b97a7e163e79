#include "app/ui/tutorial/TutorialPopObject.h"

#include <utility>

#include "engine/core/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace Tamsine::UI::Tutorial {

void TutorialPopObject::Init() { ShowIcon(false); }

void TutorialPopObject::ShowIcon(bool shown) {
    if (ExImage* icon = image.Get()) icon->gameObject()->SetActive(shown);
    if (ExTmpText* label = text.Get()) {
        auto* area = static_cast<Engine::RectTransform*>(label->transform());
        area->SetOffsetMin({textLeft + (shown ? iconRoom : 0), area->offsetMin().y});
    }
}

void TutorialPopObject::SetRootOffset(Engine::Vector2 offset) {
    if (Engine::RectTransform* body = root.Get()) body->SetAnchoredPosition(body->anchoredPosition() + offset);
}

void TutorialPopObject::SetImage(std::shared_ptr<Engine::Sprite> sprite) {
    ExImage* icon = image.Get();
    if (!icon) return;
    if (!sprite) {
        ShowIcon(false);
        return;
    }
    icon->SetSprite(std::move(sprite));
    icon->SetNativeSize();
    ShowIcon(true);
}

void TutorialPopObject::SetText(const std::string& value) {
    if (ExTmpText* label = text.Get()) label->SetText(value);
}

void TutorialPopObject::PlayAnim() {
    Engine::RectTransform* body = root.Get();
    if (!body) return;
    Engine::Tweens::Kill(body);
    body->SetLocalScale({0.5f, 0.5f, 1});
    Engine::DOScale(body, Engine::Vector3{1, 1, 1}, AppearSeconds).SetEase(Engine::Ease::Linear);
}

void TutorialPopObject::SetupTailPop(const std::string& message, Engine::RectTransform* anchor, bool follow,
                                     Engine::Vector2 tailOffset, Engine::Vector2 popOffset) {
    Init();
    SetText(message);
    SetPositionToRectTransform(anchor, tailOffset, follow);
    SetRootOffset(popOffset);
    PlayAnim();
}

void TutorialPopObject::OnDestroy() {
    if (Engine::RectTransform* body = root.Get()) Engine::Tweens::Kill(body);
    BaseTutorialObject::OnDestroy();
}

}  // namespace Tamsine::UI::Tutorial
