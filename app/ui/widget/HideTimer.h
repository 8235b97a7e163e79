#pragma once

#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"

namespace Tamsine::UI {

// Fades its element's canvas group out a set time after the element was created. The element is
// neither deactivated nor closed; without a canvas group nothing changes.
class HideTimer : public Engine::MonoBehaviour {
public:
    // Set by the template: seconds before the fade, and its length.
    float hideTimerSec = 3;
    float fadeTimerSec = 0.3f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<void> HideLater();

    Engine::Tween fade;
};

}  // namespace Tamsine::UI
