#pragma once

#include <memory>

#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace UI {
class ItemDetailView;
namespace Tutorial {
class TutorialOverlayPopup;
}
}  // namespace UI
}  // namespace Tamsine

namespace Tamsine::Tutorial {

class ItemTutorialModel;

// The item pop-up's wish-list hint: a bubble at the wish toggle on the Front layer, shown at every
// detail with a visible toggle until the user first toggles a wish.
class ItemTutorialPresenter {
public:
    static constexpr const char* WishTutorialText = "ウィッシュリストに登録ができます";

    // The layer facade is borrowed and must outlive the presenter.
    ItemTutorialPresenter(Engine::Guid id, std::unique_ptr<ItemTutorialModel> model, LayerHandler& layerHandler);
    ~ItemTutorialPresenter();
    ItemTutorialPresenter(const ItemTutorialPresenter&) = delete;
    ItemTutorialPresenter& operator=(const ItemTutorialPresenter&) = delete;

    const Engine::Guid& Id() const { return id; }
    // Unless a wish was toggled before or the view's wish toggle is not shown: the hint at the
    // toggle until the view starts closing; the view's first wish change closes it for good.
    // Ends once the hint is set up or skipped.
    Engine::Task<void> ShowWishTutorial(UI::ItemDetailView* view);
    // The hint's overlay while it is open, or null.
    UI::Tutorial::TutorialOverlayPopup* CurrentPop() const;
    // Ends the subscriptions and closes an open hint at once.
    void Dispose();

private:
    const Engine::Guid id;
    std::unique_ptr<ItemTutorialModel> model;
    LayerHandler& layerHandler;
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    Engine::ObjectRef<UI::Tutorial::TutorialOverlayPopup> wishTutorialLayer;
    // A detail reused while its hint shows, or opened again while one opens, gets no second one.
    bool opening = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Tutorial
