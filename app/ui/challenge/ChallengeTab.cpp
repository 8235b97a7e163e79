/*
 * Switches each badge object on every call, skipping one the template left unset, and remembers no
 * badge state itself.
 */
#include "app/ui/challenge/ChallengeTab.h"

#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Challenge {

void ChallengeTab::SetClearBadge(bool isClear, bool isNew) {
    if (Engine::GameObject* badge = clearBadge.Get()) badge->SetActive(isClear);
    if (Engine::GameObject* badge = newBadge.Get()) badge->SetActive(isNew && !isClear);
}

}  // namespace Tamsine::UI::Challenge
