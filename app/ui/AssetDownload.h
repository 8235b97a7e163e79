#pragma once

#include <memory>

#include "app/ui/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/Image.h"
#include "framework/asset/IProgress.h"

namespace Tamsine::UI::Asset {

// The content download screen: a gauge that follows a download's progress. Closing the screen
// stops following it and disposes the progress; disposing the screen closes it.
class AssetDownload : public AbstractSubLayer {
public:
    // Set by the template: a filled image whose fill amount is the progress.
    Engine::ObjectRef<Engine::Image> gauge;

    AssetDownload();
    ~AssetDownload() override;

    // Follows `progress` from its current value on; a progress set up before is let go of first.
    void Setup(std::shared_ptr<Brivel::Asset::IProgress> progress);
    // The value the gauge shows, 0 to 1.
    float GaugeValue() const { return gaugeValue; }

    // Registers the plain built-in template at the kind's path unless one is registered there.
    static void RegisterTemplate();

protected:
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    void Show(float value);
    void Release();

    std::shared_ptr<Brivel::Asset::IProgress> progress;
    Engine::Disposable progressSubscription;
    float gaugeValue = 0;
};

}  // namespace Tamsine::UI::Asset
