/*
 * Fades the footer's two images to a new colour in one shared sequence and switches the like
 * effect object on or off.
 */
#include "app/post/cell/PostFooterView.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

namespace Tamsine::UI {

void PostFooterView::KillSequence() {
    // Until the first colour arrives there is no sequence to kill.
    if (hasSequence_) sequence_.Kill();
    hasSequence_ = false;
}

void PostFooterView::UpdateFooterColor(Engine::Color color) {
    // Stopping the old sequence first keeps two tweens from writing the same images at once.
    KillSequence();
    sequence_ = Engine::Tweens::Sequence();
    hasSequence_ = true;
    if (bgImg) sequence_.Join(Engine::DOColor(bgImg.Get(), color, ColorSeconds));
    if (gradImg) sequence_.Join(Engine::DOColor(gradImg.Get(), color, ColorSeconds));
    sequence_.SetLink(this);
    sequence_.Play();
}

void PostFooterView::Setup() { disposable_.Clear(); }

void PostFooterView::OnDestroy() {
    disposable_.Dispose();
    KillSequence();
}

void PostLikeEffect::Setup() {
    if (likeEff) likeEff->SetActive(false);
}

void PostLikeEffect::Play() {
    if (likeEff) likeEff->SetActive(true);
}

}  // namespace Tamsine::UI
