#pragma once

// What the presenter's flows share; only its own sources include it.

#include <memory>

#include "app/thumbnaildownload/presenter/ThumbnailDownloadPresenter.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"

namespace Tamsine::UI {
class ThumbnailDownloadListView;
}

namespace Tamsine::ThumbnailDownload {

// Outlives the presenter while a flow still runs; `alive` says whether the presenter does.
struct ThumbnailDownloadPresenter::State {
    State(LayerHandler& layerHandler, ThumbnailDownloadModel& model, ThumbTextureFactory& factory)
        : layerHandler(layerHandler), model(model), factory(factory) {}

    LayerHandler& layerHandler;
    ThumbnailDownloadModel& model;
    ThumbTextureFactory& factory;
    // The opened screen and the dialogs and toasts it opens.
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    Engine::CancellationTokenSource allCts;
    Engine::CompositeDisposable subscriptions;
    bool alive = true;

    Engine::CancellationToken Token() const { return allCts.Token(); }
    bool Gone() const { return !alive || allCts.IsCancellationRequested(); }
};

}  // namespace Tamsine::ThumbnailDownload
