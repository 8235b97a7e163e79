#pragma once

#include <vector>

#include "app/define/LayerType.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Task.h"

namespace Tamsine {

namespace UI {
class FadeLayer;
}

// The curtain, the loading indicator and touch blocking, as the scene switcher and the network
// session use them. The app's layer facade implements it. Main thread only.
class IFadeHandler {
public:
    virtual ~IFadeHandler() = default;

    // Whether a curtain fader is open on that layer.
    virtual bool ExistsCurtain(LayerType layerType = LayerType::Curtain) = 0;
    // The fader open on that layer, moved to the front, or a newly opened one.
    virtual Engine::Task<UI::FadeLayer*> AddCurtainAsync(LayerType layerType = LayerType::Curtain) = 0;
    virtual bool ExistLoading() = 0;
    // Adds one to the loading count and opens the indicator when none is shown; an indicator
    // whose count dropped below 1 while it opened closes again.
    virtual Engine::Task<void> OpenLoadingAsync() = 0;
    // Takes one from the loading count (never below 0); at 0 the indicator closes.
    virtual void CloseLoading() = 0;
    // OpenLoadingAsync without waiting; the first disposal calls CloseLoading once.
    virtual Engine::Disposable LoadingScope() = 0;
    // The layers take no touches until the scope is disposed.
    virtual Engine::Disposable HitDisableScope(std::vector<LayerType> types) = 0;
};

}  // namespace Tamsine
