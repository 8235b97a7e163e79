/*
 * Decorative items are hidden when their screen opens, then faded and slid in or out as scrolling
 * moves a line past them. Open records where each item rests and how far down it lies; OnScroll
 * compares those distances with the previous and the current line and starts a fade for items in
 * between. Each item carries its own sequence, which is stopped before another starts, and Close
 * stops whatever still runs. Open has to come first, since the later steps rely on its
 * measurements.
 */
#include "app/ui/initialtrial/ScrollReveal.h"

#include "app/utility/graphics/RectTransformUtil.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITweens.h"

namespace Tamsine::UI::InitialTrial {

namespace {

// The object that moves: the image's or the group's.
Engine::Transform* MovedOfReveal(const ScrollEffectItem& item, ScrollReveal::Kind kind) {
    // Only the reference that matches the kind is read. Null means it is empty or its object is
    // gone, and callers then skip the item; their later uses of that reference rest on this check.
    if (kind == ScrollReveal::Kind::Image) {
        Engine::Graphic* image = item.target.Get();
        return image ? image->transform() : nullptr;
    }
    Engine::CanvasGroup* group = item.group.Get();
    return group ? group->transform() : nullptr;
}

void StopOfReveal(ScrollEffectItem& item) {
    // Left where it stands: a completed fade-out would switch the image off under a fade-in.
    if (item.sequence && item.sequence.IsActive()) item.sequence.Kill(false);
}

Engine::Tween MoveYOfReveal(Engine::Transform* moved, float endY) {
    // The tween can outlive the object, so both callbacks look it up again on each call. Once it
    // is gone the getter gives 0 and the setter does nothing.
    const Engine::ObjectRef<Engine::Transform> handle(moved);
    return Engine::Tweens::To<float>(
        [handle]() -> float {
            const Engine::Transform* alive = handle.Get();
            return alive ? alive->localPosition().y : 0.0f;
        },
        [handle](float y) {
            if (Engine::Transform* alive = handle.Get()) {
                // The position is read afresh so that only y changes.
                Engine::Vector3 position = alive->localPosition();
                position.y = y;
                alive->SetLocalPosition(position);
            }
        },
        endY, ScrollReveal::Duration);
}

}  // namespace

void ScrollReveal::Open(std::vector<ScrollEffectItem>& items, Engine::RectTransform& visibleArea) {
    beforeScroll = 0;
    const Engine::Rect area = RectTransformUtil::GetScreenRect(visibleArea);
    float scale = RectTransformUtil::GetScaleFactor(visibleArea);
    // Written as a negation so that NaN is replaced too, not only zero and negative scales; the
    // division below needs a positive number.
    if (!(scale > 0)) scale = 1;
    for (ScrollEffectItem& item : items) {
        Engine::Transform* moved = MovedOfReveal(item, kind);
        if (!moved) continue;
        // Taken from where the item stands now, so it must be at rest when this runs.
        item.defaultY = moved->localPosition().y;
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(moved))
            item.posYFromContentTop = (RectTransformUtil::GetScreenRect(*rect).y() - area.y()) / scale;
        if (kind == Kind::Image) {
            item.target.Get()->gameObject()->SetActive(false);
        } else {
            item.group.Get()->SetAlpha(0);
        }
    }
}

void ScrollReveal::OnScroll(std::vector<ScrollEffectItem>& items, float contentAnchoredY, float visibleHeight) {
    // With a height of 800 and the content at 0 the line is at 600; scrolling to 150 moves it to
    // 750, and an item at 700 fades in.
    const float threshold = contentAnchoredY + visibleHeight * ObjectActiveThresholdRate;
    for (ScrollEffectItem& item : items) {
        const float p = item.posYFromContentTop;
        if (beforeScroll < p && p <= threshold) {
            FadeIn(item);
        } else if (beforeScroll >= p && p > threshold) {
            // At or past the line last time counts as in view: an item resting exactly on it
            // still fades out when the list goes back.
            FadeOut(item);
        }
    }
    // Stored only after the loop, because each item must be compared with the same previous line.
    beforeScroll = threshold;
}

void ScrollReveal::Close(std::vector<ScrollEffectItem>& items) {
    for (ScrollEffectItem& item : items) StopOfReveal(item);
}

void ScrollReveal::FadeIn(ScrollEffectItem& item) {
    Engine::Transform* moved = MovedOfReveal(item, kind);
    if (!moved) return;
    Engine::Graphic* image = kind == Kind::Image ? item.target.Get() : nullptr;
    Engine::CanvasGroup* group = kind == Kind::Group ? item.group.Get() : nullptr;
    if (image) image->SetColor(Engine::Color(1, 1, 1, 0));
    if (group) group->SetAlpha(0);
    // Starts 50 below the resting place: a defaultY of 120 gives a slide from 70 to 120.
    moved->SetLocalPosition({0, item.defaultY - MoveY, 0});
    StopOfReveal(item);
    Engine::Tween fade = image ? Engine::DOFade(image, 1, Duration) : Engine::DOFade(group, 1, Duration);
    fade.SetEase(Engine::Ease::Linear);
    item.sequence = Engine::Tweens::Sequence();
    item.sequence.Append(fade).Join(MoveYOfReveal(moved, item.defaultY));
    // Switched on last, when it is already transparent and at its starting place, so it does not
    // flash up at its old one.
    if (image) image->gameObject()->SetActive(true);
}

void ScrollReveal::FadeOut(ScrollEffectItem& item) {
    Engine::Transform* moved = MovedOfReveal(item, kind);
    if (!moved) return;
    Engine::Graphic* image = kind == Kind::Image ? item.target.Get() : nullptr;
    Engine::CanvasGroup* group = kind == Kind::Group ? item.group.Get() : nullptr;
    // Alpha and position are not reset, so a fade-out that interrupts a fade-in goes on from where
    // that left the item.
    StopOfReveal(item);
    Engine::Tween fade = image ? Engine::DOFade(image, 0, Duration) : Engine::DOFade(group, 0, Duration);
    fade.SetEase(Engine::Ease::Linear);
    item.sequence = Engine::Tweens::Sequence();
    item.sequence.Append(fade).Join(MoveYOfReveal(moved, item.defaultY - MoveY));
    if (image) {
        const Engine::ObjectRef<Engine::Graphic> handle(image);
        item.sequence.OnComplete([handle] {
            if (Engine::Graphic* alive = handle.Get()) alive->gameObject()->SetActive(false);
        });
    }
}

}  // namespace Tamsine::UI::InitialTrial
