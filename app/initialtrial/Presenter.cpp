#include "app/initialtrial/Presenter.h"

#include <utility>

namespace Tamsine::InitialTrial {

Presenter::Presenter(ISceneHandler& sceneHandler, LayerHandler& layerHandler, Model& model,
                     ThumbTextureFactory& thumbFactory, ItemDetail::ItemDetailService& itemDetailService,
                     SaveData::TrackEventCountAccessor& trackEventCountAccessor)
    : sceneHandler(sceneHandler),
      layerHandler(layerHandler),
      model(model),
      thumbFactory(thumbFactory),
      itemDetailService(itemDetailService),
      trackEventCountAccessor(trackEventCountAccessor) {}

Presenter::~Presenter() = default;

Engine::Task<void> Presenter::OpenShopView() {
    if (!disposed) open = true;
    co_return;
}

void Presenter::Close() {
    if (!open) return;
    open = false;
    closedSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::Dispose() {
    if (disposed) return;
    disposed = true;
    // Held here: a closing handler may destroy this presenter.
    const auto closed = closedSubject;
    if (std::exchange(open, false)) closed.OnNext(Engine::Rx::Unit{});
    closed.OnCompleted();
}

}  // namespace Tamsine::InitialTrial
