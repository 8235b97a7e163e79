#pragma once

#include "app/challenge/ChallengeTab.h"
#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI::Challenge {

// The badges of one tab of the challenge screen's tab bar.
class ChallengeTab : public Engine::MonoBehaviour {
public:
    using TabType = Tamsine::Challenge::ChallengeTab;

    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> clearBadge;
    Engine::ObjectRef<Engine::GameObject> newBadge;

    void Setup(TabType tabType) { this->tabType = tabType; }
    TabType GetTabType() const { return tabType; }
    // A cleared tab shows only its clear badge, never both.
    void SetClearBadge(bool isClear, bool isNew);

private:
    TabType tabType = TabType::None;
};

}  // namespace Tamsine::UI::Challenge
