/*
 * Shows one step's count and reached mark by writing straight to the template's parts; the mark's
 * active flag is the only record of the reached state.
 */
#include "app/ui/challenge/ChallengeProgressItem.h"

#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI::Challenge {

void ChallengeProgressItem::SetCountText(const std::string& text) {
    if (ExTmpText* label = countText.Get()) label->SetText(text);
}

void ChallengeProgressItem::SetClear(bool isClear) {
    if (Engine::GameObject* mark = clearObject.Get()) mark->SetActive(isClear);
}

// False without a mark, even after SetClear(true). Reads the mark's own flag, so a hidden parent
// does not change the answer.
bool ChallengeProgressItem::IsClear() const {
    const Engine::GameObject* mark = clearObject.Get();
    return mark && mark->activeSelf();
}

std::string ChallengeProgressItem::CountText() const {
    const ExTmpText* label = countText.Get();
    return label ? label->text() : std::string();
}

// Looked up on the first call and kept; the cast is unchecked.
Engine::RectTransform* ChallengeProgressItem::RectTransform() {
    if (!rectTransform) rectTransform = Engine::ObjectRef<Engine::RectTransform>(static_cast<Engine::RectTransform*>(transform()));
    return rectTransform.Get();
}

}  // namespace Tamsine::UI::Challenge
