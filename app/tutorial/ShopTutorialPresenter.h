#pragma once

#include <memory>

#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace UI {
class CurrencyHeader;
class GachaDetailView;
class ShopSpinConfirmView;
namespace Tutorial {
class TutorialOverlayPopup;
}
}  // namespace UI
}  // namespace Tamsine

namespace Tamsine::Tutorial {

class ShopTutorialModel;

// The item shop's two hints: the shop panel at the currency display of the user's first draw
// confirmation, and the present-gauge bubble of a shop detail, shown once by itself and again on
// every tap of the gauge.
class ShopTutorialPresenter {
public:
    static constexpr const char* SpinBonusText =
        "<b>プレゼントゲージ</b>\nガチャの回数に応じて増加します\n上限到達でガチャ内のアイテムを\n1つプレゼント！";
    static constexpr float SpinBonusShowSeconds = 5.0f;
    static constexpr double GaugeShownDelaySeconds = 0.1;

    // The model and the layer facade are borrowed and must outlive the presenter.
    ShopTutorialPresenter(Engine::Guid id, ShopTutorialModel& model, LayerHandler& layerHandler);
    ~ShopTutorialPresenter();
    ShopTutorialPresenter(const ShopTutorialPresenter&) = delete;
    ShopTutorialPresenter& operator=(const ShopTutorialPresenter&) = delete;

    const Engine::Guid& Id() const { return id; }
    ShopTutorialModel& Model() const { return model; }

    // Unless shown before: the shop panel below the header's currency display until the
    // confirmation starts closing. Ends once the panel is set up or skipped.
    Engine::Task<void> SetupShopTutorial(UI::ShopSpinConfirmView* confirmView, UI::CurrencyHeader* header);
    // The gauge hint shortly after the gauge first shows (until it was shown once) and at every tap
    // of it, for as long as the detail view lives.
    void SetupSpinBonusTutorial(UI::GachaDetailView* detailView);
    // One gauge hint at a time, for five seconds of frame time. Ends when it has closed or was skipped.
    Engine::Task<void> ShowSpinBonusTutorial(UI::GachaDetailView* detailView);

    // The gauge hint while it is open or closing.
    UI::Tutorial::TutorialOverlayPopup* ShopSpinBonusPop() const;

    // Ends every subscription and closes every open hint at once.
    void Dispose();

private:
    Engine::Task<UI::Tutorial::TutorialOverlayPopup*> OpenOverlay();

    const Engine::Guid id;
    ShopTutorialModel& model;
    LayerHandler& layerHandler;
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    Engine::ObjectRef<UI::Tutorial::TutorialOverlayPopup> shopSpinBonusPop;
    // Set while an overlay is being opened, so that a second trigger then counts as one while open.
    bool openingShopPanel = false;
    bool openingSpinBonus = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Tutorial
