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
    if (!IsOpen()) openState.Open();
    co_return;
}

void Presenter::Close() { openState.Close(); }

void Presenter::Dispose() { openState.Dispose(); }

}  // namespace Tamsine::InitialTrial
