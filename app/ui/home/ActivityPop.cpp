/*
 * Shows, hides and animates a small panel of activity counts. The count setters go through
 * SetCount, which writes the label and switches its row; Show reads those row states, so the
 * counts must be set before it is called. Awake gathers the labels and the resting position that
 * Show and the row queries rely on, so it has to run first. Show and Hide share one sequence, and
 * KillSequence ends the previous run before either of them resets the opacity.
 */
#include "app/ui/home/ActivityPop.h"

#include <algorithm>
#include <string>

#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"

namespace Tamsine::UI {

namespace {

// The row a count label sits in; the label itself when it has no parent.
Engine::GameObject* RowOfActivityPop(const ExTmpText* text) {
    if (!text) return nullptr;
    Engine::Transform* parent = text->transform()->parent();
    return parent ? parent->gameObject() : text->gameObject();
}

}  // namespace

void ActivityPop::Awake() {
    countTexts = {likeCountText, commentCountText, mixCountText, mashupCountText,
                  followCountText, giftCountText, questCountText};
    if (Engine::RectTransform* rect = rectTransform.Get()) {
        // Taken once, so a Show that interrupts an earlier rise still starts from the true resting
        // place instead of sinking lower each time.
        const Engine::Vector2 at = rect->anchoredPosition();
        defaultPopPos = {at.x, at.y, 0};
    }
}

// A count of 120000 reads 99999 with its row on; -3 reads 0 with its row off.
void ActivityPop::SetCount(ExTmpText* text, std::int32_t count) {
    if (!text) return;
    // The counts come from the server; the label never grows past five digits.
    const std::int32_t shown = std::clamp<std::int32_t>(count, 0, MaxDisplayCount);
    text->SetText(std::to_string(shown));
    if (Engine::GameObject* row = RowOfActivityPop(text)) row->SetActive(count > 0);
}

void ActivityPop::SetLikeCount(std::int32_t count) { SetCount(likeCountText.Get(), count); }
void ActivityPop::SetCommentCount(std::int32_t count) { SetCount(commentCountText.Get(), count); }
void ActivityPop::SetMixCount(std::int32_t count) { SetCount(mixCountText.Get(), count); }
void ActivityPop::SetMashupCount(std::int32_t count) { SetCount(mashupCountText.Get(), count); }
void ActivityPop::SetFollowCount(std::int32_t count) { SetCount(followCountText.Get(), count); }
void ActivityPop::SetGiftCount(std::int32_t count) { SetCount(giftCountText.Get(), count); }
void ActivityPop::SetQuestCount(std::int32_t count) { SetCount(questCountText.Get(), count); }

void ActivityPop::AllActive(bool active) {
    for (const auto& text : countTexts)
        if (Engine::GameObject* row = RowOfActivityPop(text.Get())) row->SetActive(active);
}

bool ActivityPop::IsRowActive(std::size_t index) const {
    if (index >= countTexts.size()) return false;
    const Engine::GameObject* row = RowOfActivityPop(countTexts[index].Get());
    // Reads the row's own flag, so a hidden ancestor does not make the row count as off.
    return row && row->activeSelf();
}

void ActivityPop::KillSequence() {
    if (hasSequence) fadeSeq.Kill();
    hasSequence = false;
}

void ActivityPop::Show() {
    bool anyRow = false;
    for (std::size_t i = 0; i < countTexts.size(); ++i) anyRow = anyRow || IsRowActive(i);
    if (!anyRow) return;
    Engine::RectTransform* rect = rectTransform.Get();
    Engine::CanvasGroup* group = canvasGroup.Get();
    if (rect) rect->SetAnchoredPosition({defaultPopPos.x, defaultPopPos.y - LowerBy});
    // Must come before the alpha is reset, or a fade still running would write its own value over
    // the 0.
    KillSequence();
    if (group) group->SetAlpha(0);

    fadeSeq = Engine::Tweens::Sequence();
    hasSequence = true;
    fadeSeq.AppendInterval(ShowDelaySec);
    // Without a canvas group an equal pause stands in, so the run still lasts 1 + 0.25 + 5 + 0.25
    // = 6.5 seconds.
    if (group) fadeSeq.Append(Engine::DOFade(group, 1, FadeSec));
    else fadeSeq.AppendInterval(FadeSec);
    // Joined, not appended: the rise runs together with the fade-in.
    if (rect) fadeSeq.Join(Engine::DOAnchorPos(rect, {defaultPopPos.x, defaultPopPos.y}, FadeSec));
    fadeSeq.AppendInterval(VisibleSec);
    if (group) fadeSeq.Append(Engine::DOFade(group, 0, FadeSec));
    else fadeSeq.AppendInterval(FadeSec);
    fadeSeq.SetLink(gameObject());
    showSubject.OnNext(Engine::Rx::Unit{});
}

void ActivityPop::Hide() {
    KillSequence();
    if (Engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(0);
}

bool ActivityPop::IsPlaying() const { return hasSequence && fadeSeq.IsPlaying(); }

float ActivityPop::Opacity() const {
    const Engine::CanvasGroup* group = canvasGroup.Get();
    return group ? group->alpha() : 0.0f;
}

void ActivityPop::OnDestroy() {
    KillSequence();
    showSubject.OnCompleted();
    Engine::MonoBehaviour::OnDestroy();
}

}  // namespace Tamsine::UI
