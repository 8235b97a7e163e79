#include "app/initialtrial/Presenter.h"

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
    Close();
    disposed = true;
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::InitialTrial
