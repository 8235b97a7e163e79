#pragma once

#include <memory>
#include <vector>

#include "app/ui/initialtrial/ScrollReveal.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Texture2D;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExRawImage;

// The introduction of an added avatar: the picture of the user's previous post, the preview of
// the next one and a confirm button, in a scroll view whose decorations fade in as they come up.
// It only shows and emits. The back key does nothing: the home scene shows nothing under it.
class SecondTrialView final : public AbstractSubLayer {
public:
    using ScrollEffectItem = InitialTrial::ScrollEffectItem;

    static constexpr float ObjectActiveThresholdRate = InitialTrial::ScrollReveal::ObjectActiveThresholdRate;
    static constexpr float Duration = InitialTrial::ScrollReveal::Duration;
    static constexpr float MoveY = InitialTrial::ScrollReveal::MoveY;

    static constexpr const char* Title = "新しいアバターが届きました";
    static constexpr const char* PreviousHeading = "前回の投稿";
    static constexpr const char* NextHeading = "次はふたりでコーデ";
    static constexpr const char* ConfirmLabel = "ふたりでコーデする";

    // Set by the template.
    Engine::ObjectRef<ExRawImage> previousPostRawImage;
    Engine::ObjectRef<ExRawImage> nextPostRawImage;
    // Shown while its picture has not come.
    Engine::ObjectRef<Engine::GameObject> previousPlaceholder;
    Engine::ObjectRef<Engine::GameObject> nextPlaceholder;
    Engine::ObjectRef<ExButton> confirmButton;
    Engine::ObjectRef<Engine::ScrollRect> scrollRect;
    // The scroll view's visible area.
    Engine::ObjectRef<Engine::RectTransform> viewArea;
    // The decorations revealed while scrolling, each faded as a whole (its group).
    std::vector<ScrollEffectItem> scrollEffectItems;
    // The scroll hint: it bobs from its first place on opening and hides at the first scroll.
    Engine::ObjectRef<Engine::GameObject> scroller;

    SecondTrialView();
    ~SecondTrialView() override;

    // Taps on the confirm button.
    Engine::Rx::Observable<Engine::Rx::Unit> ConfirmObservable() const;
    // Null shows the placeholder.
    void SetPreviousPostTexture(std::shared_ptr<Engine::Texture2D> texture);
    void SetNextPostTexture(std::shared_ptr<Engine::Texture2D> texture);

    const InitialTrial::ScrollReveal& Reveal() const { return reveal; }

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    void OnScroll();
    void StopAll();

    InitialTrial::ScrollReveal reveal{InitialTrial::ScrollReveal::Kind::Group};
    Engine::Tween scrollerTween;
    float scrollerRestY = 0;
    float lastContentY = 0;
    Engine::UIEvent<Engine::Vector2>::ListenerId scrollListener = 0;
};

}  // namespace Tamsine::UI
