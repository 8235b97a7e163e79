#pragma once

#include <string>
#include <vector>

#include "engine/core/Guid.h"

namespace Tamsine {
class AbstractSubLayer;
class LayerHandler;
namespace UI {
class CurrencyHeader;
}
}  // namespace Tamsine

namespace Tamsine::Tutorial {

class ShopTutorialModel;

// The shop tutorial's hooks on the item shop's screens. This form shows no hint: each hook is
// recorded by name, in order.
class ShopTutorialPresenter {
public:
    ShopTutorialPresenter(Engine::Guid id, ShopTutorialModel& model, LayerHandler& layerHandler);
    ShopTutorialPresenter(const ShopTutorialPresenter&) = delete;
    ShopTutorialPresenter& operator=(const ShopTutorialPresenter&) = delete;

    const Engine::Guid& Id() const { return id; }
    ShopTutorialModel& Model() const { return model; }

    void SetupShopTutorial(AbstractSubLayer* spinConfirmView, UI::CurrencyHeader* currencyHeader);
    void SetupSpinBonusTutorial(AbstractSubLayer* shopDetailView);

    const std::vector<std::string>& Calls() const { return calls; }
    void Dispose() { disposed = true; }
    bool IsDisposed() const { return disposed; }

private:
    Engine::Guid id;
    ShopTutorialModel& model;
    LayerHandler& layerHandler;
    std::vector<std::string> calls;
    bool disposed = false;
};

}  // namespace Tamsine::Tutorial
