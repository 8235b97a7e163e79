#pragma once

#include <optional>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
class CanvasGroup;
}

namespace Tamsine::UI {

class ExButton;

// A pop-up panel that fades in and out through its canvas group; hidden it lets touches through.
// The close button hides it, at most once per two fade times.
class PopCanvas : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<ExButton> closeButton;
    float fadeTimeSec = 0.2f;

    void Show();
    void Hide();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::CanvasGroup* Group();
    void OnCloseClicked();

    Engine::Tween fade;
    std::optional<double> lastCloseAt;
    std::optional<Engine::UIEvent<>::ListenerId> closeListener;
};

}  // namespace Tamsine::UI
