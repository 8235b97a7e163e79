/*
 * Builds each step change as one tween sequence, a slide with a fade alongside it, and keeps the
 * handle so that the next Play or a Stop can end it.
 */
#include "app/ui/trade/TradeStepTransition.h"

#include "engine/core/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"

namespace Tamsine::UI {

void TradeStepTransition::Play(Engine::RectTransform* content, Engine::CanvasGroup* group, bool back,
                               Engine::Object* link) {
    Stop();
    if (!content && !group) return;
    sequence = Engine::Tweens::Sequence();
    if (content) {
        content->SetAnchoredPosition({back ? -Offset : Offset, content->anchoredPosition().y});
        // The tween calls these lambdas on later frames, when the content may be gone, so they
        // hold a checked reference instead of the raw pointer.
        const Engine::ObjectRef<Engine::RectTransform> target(content);
        sequence.Append(Engine::Tweens::To<float>(
            [target] { return target ? target->anchoredPosition().x : 0.0f; },
            [target](float x) {
                if (target) target->SetAnchoredPosition({x, target->anchoredPosition().y});
            },
            0.0f, Seconds));
    }
    if (group) {
        group->SetAlpha(0);
        // Join starts the fade together with the slide; without content there is no slide to join,
        // so the fade becomes the first step itself.
        if (content)
            sequence.Join(Engine::DOFade(group, 1, Seconds));
        else
            sequence.Append(Engine::DOFade(group, 1, Seconds));
    }
    if (link) sequence.SetLink(link);
}

void TradeStepTransition::Stop() {
    if (sequence) sequence.Kill();
    // The empty handle makes a second Stop do nothing and IsRunning return false.
    sequence = Engine::Sequence();
}

bool TradeStepTransition::IsRunning() const { return sequence && sequence.IsActive() && sequence.IsPlaying(); }

}  // namespace Tamsine::UI
