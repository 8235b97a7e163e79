#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Task.h"

namespace Engine {
class GameObject;
}

namespace Tamsine {
class LayerHandler;
namespace UI {
class ItemDetailView;
}
}  // namespace Tamsine

namespace Tamsine::Tutorial {

class ItemTutorialModel;

// The item pop-up's one-time wish-list hint: a pop at the wish toggle on the Front layer.
class ItemTutorialPresenter {
public:
    static constexpr const char* WishTutorialText = "ウィッシュリストに登録ができます";
    static constexpr const char* PopName = "WishTutorialPop";

    ItemTutorialPresenter(std::string id, std::unique_ptr<ItemTutorialModel> model, LayerHandler& layerHandler);
    ~ItemTutorialPresenter();
    ItemTutorialPresenter(const ItemTutorialPresenter&) = delete;
    ItemTutorialPresenter& operator=(const ItemTutorialPresenter&) = delete;

    const std::string& Id() const { return id_; }
    // Unless the hint was shown before or the view's wish toggle is not shown: shows the hint at
    // it, records it as shown, and takes it away when the view closes or its wish first changes.
    Engine::Task<void> ShowWishTutorial(UI::ItemDetailView* view);
    // The hint on screen, or null.
    Engine::GameObject* CurrentPop() const { return pop_.Get(); }
    // Takes the hint away and ends its subscriptions.
    void Dispose();

private:
    void ClosePop();

    std::string id_;
    std::unique_ptr<ItemTutorialModel> model_;
    LayerHandler& layerHandler_;
    Engine::ObjectRef<Engine::GameObject> pop_;
    Engine::CompositeDisposable popSubscriptions_;
};

}  // namespace Tamsine::Tutorial
