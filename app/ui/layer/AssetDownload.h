#pragma once

#include <memory>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/GaugeBar.h"
#include "engine/scene/RectTransform.h"
#include "framework/asset/IProgress.h"

namespace Tamsine::UI::Asset {

// The content download screen: a bar that follows a download's progress through its width, each
// value reached over 0.1 s from where the bar stands. Closing the screen stops following it and
// disposes the progress; disposing the screen closes it.
class AssetDownload : public AbstractSubLayer {
public:
    // Set by the template: the frame whose size is the full gauge, and the bar that fills it.
    Engine::ObjectRef<Engine::RectTransform> progressBar;
    Engine::ObjectRef<ExImage> gauge;

    AssetDownload();
    ~AssetDownload() override;

    // Follows `progress` from its current value on; a progress set up before is let go of first.
    void Setup(std::shared_ptr<Brivel::Asset::IProgress> progress);
    // The value the bar is on its way to (the last one received), 0 to 1.
    float GaugeValue() const { return gaugeValue; }
    // The fraction the bar shows now.
    float BarFraction() const { return bar.Fraction(); }

    // Registers the plain built-in template at the kind's path unless one is registered there.
    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    // The full size is taken once, at the opening or at a set-up before it.
    void TakeFullSize();
    void MoveTo(float value);
    void Release();

    std::shared_ptr<Brivel::Asset::IProgress> progress;
    Engine::Disposable progressSubscription;
    GaugeBar bar;
    float gaugeValue = 0;
    bool fullSizeTaken = false;
};

}  // namespace Tamsine::UI::Asset
