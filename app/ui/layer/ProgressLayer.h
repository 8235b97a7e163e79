#pragma once

#include <memory>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/widget/ExText.h"
#include "app/ui/widget/GaugeBar.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tween.h"
#include "framework/asset/IProgress.h"

namespace Tamsine::UI {

// A download gauge: a bar drawn through its width with a percentage, or the megabytes loaded out
// of the download's size. It follows a progress from Setup to its closing, which first fills the
// bar, and owns that progress.
class ProgressLayer : public AbstractSubLayer {
public:
    // Set by the template; the two size labels may be absent.
    Engine::ObjectRef<Engine::RectTransform> bg;
    Engine::ObjectRef<Engine::RectTransform> effectTransform;
    Engine::ObjectRef<Engine::GameObject> labelRoot;
    Engine::ObjectRef<ExText> maxLabel;
    Engine::ObjectRef<ExText> currentLabel;
    Engine::ObjectRef<ExText> percentageLabel;
    Engine::ObjectRef<Engine::RectTransform> progressImage;

    // Seconds the effect element takes to grow in.
    static constexpr float EffectSeconds = 0.3f;

    ProgressLayer();
    ~ProgressLayer() override;

    // Follows `progress` (null: nothing to follow); `downloadSize` in megabytes.
    void Setup(std::shared_ptr<Brivel::Asset::IProgress> progress, bool displaySize, double downloadSize);
    void SetScreenRatio(float ratio);
    // Moves the bar to `value` from where it stands.
    void UpdateProgress(float value);
    // Writes the labels for the fraction shown.
    void UpdateAmount(float amount);

    // The fraction shown, 0 to 1.
    float Amount() const { return amountProperty.Value(); }
    Engine::Vector2 MaxSize() const { return bar.FullSize(); }

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    void Release();

    Engine::Rx::ReactiveProperty<float> amountProperty{0.0f};
    std::shared_ptr<Brivel::Asset::IProgress> progress;
    Engine::Disposable progressSubscription;
    Engine::Disposable amountSubscription;
    GaugeBar bar;
    Engine::Tween effectTween;
    bool displaySize = false;
    double downloadSize = 0;
};

}  // namespace Tamsine::UI
