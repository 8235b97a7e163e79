#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class CanvasGroup;
}

namespace Tamsine::UI {

// A notice that fades in, stays a while and fades out, deactivating its object at the end.
class AutoFadeOut : public Engine::MonoBehaviour {
public:
    // Set by the template.
    float fadeSec = 0.25f;
    float intervalSec = 3;

    // Restarts from fading in when a show is running: that show ends with a cancellation, its fade
    // stopped where it was. Destroying the component cancels the show too.
    Engine::Task<void> Show();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::CanvasGroup* Group();
    Engine::Task<void> FadeTo(float alpha, Engine::CancellationToken token);

    Engine::ObjectRef<Engine::CanvasGroup> canvasGroup;
    std::unique_ptr<Engine::CancellationTokenSource> showCancellation;
    bool waking = false;
};

}  // namespace Tamsine::UI
