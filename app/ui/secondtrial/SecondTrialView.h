#pragma once

#include <memory>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Animator;
class CanvasGroup;
class GameObject;
class RectTransform;
class ScrollRect;
class Texture2D;
}  // namespace Engine

namespace Tamsine {
class ExButton;
class ExRawImage;
class ExTmpText;
}  // namespace Tamsine

namespace Tamsine::UI {

// The introduction of an added avatar: the picture of the user's previous post, the preview of
// the next one and a confirm button, in a scroll view whose decorations fade in as they come up.
// It only shows and emits.
class SecondTrialView final : public AbstractSubLayer {
public:
    static constexpr float ObjectActiveThresholdRate = 0.75f;
    static constexpr float Duration = 0.5f;
    static constexpr float MoveY = 50.0f;

    // Set by the template.
    Engine::ObjectRef<ExRawImage> previousPostRawImage;
    Engine::ObjectRef<ExRawImage> nextPostRawImage;
    Engine::ObjectRef<ExButton> confirmButton;
    Engine::ObjectRef<Engine::ScrollRect> scrollRect;
    // The scroll view's visible area.
    Engine::ObjectRef<Engine::RectTransform> viewArea;
    // The decorations revealed while scrolling, each faded as a whole.
    std::vector<Engine::ObjectRef<Engine::CanvasGroup>> scrollEffectTargets;
    // The scroll hint; hidden at the first scroll.
    Engine::ObjectRef<Engine::GameObject> scroller;

    SecondTrialView();
    ~SecondTrialView() override;

    // Taps on the confirm button.
    Engine::Rx::Observable<Engine::Rx::Unit> ConfirmObservable() const;
    // Null shows the placeholder.
    void SetPreviousPostTexture(std::shared_ptr<Engine::Texture2D> texture);
    void SetNextPostTexture(std::shared_ptr<Engine::Texture2D> texture);

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    struct Reveal;
    std::unique_ptr<Reveal> reveal;
};

}  // namespace Tamsine::UI
