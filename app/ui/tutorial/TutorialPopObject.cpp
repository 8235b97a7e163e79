/*
 * Fills, places and animates one tutorial bubble. SetupTailPop is the way in for tail bubbles: it
 * sets the content, puts the object on its anchor, notes the home places of body and tail, and
 * starts the animation. From then on LateUpdate refits the body each frame, working from those
 * homes. Fixed bubbles use only Init, SetText and SetImage, so they are not refitted.
 */
#include "app/ui/tutorial/TutorialPopObject.h"

#include <cmath>
#include <utility>

#include "engine/core/Rect.h"

#include "engine/core/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace Tamsine::UI::Tutorial {

void TutorialPopObject::Init() { ShowIcon(false); }

// The inset is computed afresh from the stored values, 28 without an icon and 28 + 68 = 96 with
// one, so repeated calls do not add up.
void TutorialPopObject::ShowIcon(bool shown) {
    if (ExImage* icon = image.Get()) icon->gameObject()->SetActive(shown);
    if (ExTmpText* label = text.Get()) {
        auto* area = static_cast<Engine::RectTransform*>(label->transform());
        area->SetOffsetMin({textLeft + (shown ? iconRoom : 0), area->offsetMin().y});
    }
}

// Adds to the present place, so calling it twice moves the body twice.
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
    // An unfinished run would otherwise keep driving the same scale as the new one.
    Engine::Tweens::Kill(body);
    body->SetLocalScale({0.5f, 0.5f, 1});
    Engine::DOScale(body, Engine::Vector3{1, 1, 1}, AppearSeconds).SetEase(Engine::Ease::Linear);
}

// Meant for a fresh copy, as popOffset is added to where the body stands. The homes are noted
// after that shift and before the first fit, which changes both places.
void TutorialPopObject::SetupTailPop(const std::string& message, Engine::RectTransform* anchor, bool follow,
                                     Engine::Vector2 tailOffset, Engine::Vector2 popOffset) {
    Init();
    SetText(message);
    SetPositionToRectTransform(anchor, tailOffset, follow);
    SetRootOffset(popOffset);
    if (Engine::RectTransform* body = root.Get()) {
        bodyHome = body->anchoredPosition();
        if (Engine::Transform* tip = tail.Get()) tailHome = tip->localPosition();
        keepOnScreen = true;
        KeepOnScreen();
    }
    PlayAnim();
}

void TutorialPopObject::LateUpdate() {
    // The base goes first, so the fit uses the position the object has after this frame's move.
    BaseTutorialObject::LateUpdate();
    if (keepOnScreen) KeepOnScreen();
}

void TutorialPopObject::KeepOnScreen() {
    Engine::RectTransform* body = root.Get();
    auto* area = dynamic_cast<Engine::RectTransform*>(transform()->parent());
    if (!body || !area) return;
    const Engine::Rect bounds = area->rect();
    const Engine::Vector3 at = transform()->localPosition();
    const Engine::Vector2 half = body->rect().size() * 0.5f;
    // Starting from home each time lets the body return once there is room, and corrections do not
    // pile up.
    Engine::Vector2 place = bodyHome;
    Engine::Vector3 tip = tailHome;
    // The axis on which the body stands off the tail: y for the centre and top tails, x for the left.
    const bool onX = std::abs(tailHome.x) > std::abs(tailHome.y);
    const auto fit = [&](float origin, float& offset, float& tipOffset, float low, float high, float halfSize,
                         bool turnable) {
        const auto lowEdge = [&](float o) { return origin + o - halfSize; };
        const auto highEdge = [&](float o) { return origin + o + halfSize; };
        // With the anchor at y 450, the body 116.2 above it, half height 95 and the upper bound at
        // 600, the top would reach 661.2. Mirrored, the body spans 238.8 to 428.8, so body and
        // tail both change sign.
        if (turnable && (highEdge(offset) > high || lowEdge(offset) < low) && lowEdge(-offset) >= low &&
            highEdge(-offset) <= high) {
            offset = -offset;
            tipOffset = -tipOffset;
            return;
        }
        if (highEdge(offset) > high) offset -= highEdge(offset) - high;
        // Done last, so a body larger than the area keeps its left or lower edge inside.
        if (lowEdge(offset) < low) offset += low - lowEdge(offset);
    };
    fit(at.x, place.x, tip.x, bounds.xMin(), bounds.xMax(), half.x, onX);
    fit(at.y, place.y, tip.y, bounds.yMin(), bounds.yMax(), half.y, !onX);
    // Written only on a change, as this runs every frame.
    if (body->anchoredPosition() != place) body->SetAnchoredPosition(place);
    if (Engine::Transform* tipObject = tail.Get(); tipObject && tipObject->localPosition() != tip)
        tipObject->SetLocalPosition(tip);
}

void TutorialPopObject::OnDestroy() {
    // The tween must not outlive the body it scales.
    if (Engine::RectTransform* body = root.Get()) Engine::Tweens::Kill(body);
    BaseTutorialObject::OnDestroy();
}

}  // namespace Tamsine::UI::Tutorial
