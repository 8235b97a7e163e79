#include "app/tutorial/ShopTutorialPresenter.h"

namespace Tamsine::Tutorial {

ShopTutorialPresenter::ShopTutorialPresenter(Engine::Guid id, ShopTutorialModel& model, LayerHandler& layerHandler)
    : id(id), model(model), layerHandler(layerHandler) {}

void ShopTutorialPresenter::SetupShopTutorial(AbstractSubLayer*, UI::CurrencyHeader*) {
    calls.push_back("SetupShopTutorial");
}

void ShopTutorialPresenter::SetupSpinBonusTutorial(AbstractSubLayer*) { calls.push_back("SetupSpinBonusTutorial"); }

}  // namespace Tamsine::Tutorial
