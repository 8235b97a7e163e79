#pragma once

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tween/Tween.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine::UI::Challenge {

// Each time its object shows, it drops into place from half its height above.
class LikeRewardTimerEffect : public Engine::MonoBehaviour {
public:
    static constexpr float MoveDuration = 0.5f;

    // Set by the template; its own rectangle when unset.
    Engine::ObjectRef<Engine::RectTransform> rect;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::Tween movement;
};

}  // namespace Tamsine::UI::Challenge
