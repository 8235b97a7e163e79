#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class ISceneHandler;
class LayerHandler;
class ThumbTextureFactory;
namespace UI {
class SecondTrialView;
}
}  // namespace Tamsine

namespace Tamsine::SecondTrial {

class SecondTrialModel;

// Shows the second-avatar introduction and leaves for the outfit scene on its confirm button.
// Main thread.
class SecondTrialPresenter : public Engine::IDisposable {
public:
    SecondTrialPresenter(ISceneHandler& sceneHandler, LayerHandler& layerHandler, SecondTrialModel& model,
                         ThumbTextureFactory& thumbFactory);
    ~SecondTrialPresenter() override;
    SecondTrialPresenter(const SecondTrialPresenter&) = delete;
    SecondTrialPresenter& operator=(const SecondTrialPresenter&) = delete;

    // Opens the screen and asks for its two pictures without waiting for them; nothing when the
    // screen is open already.
    Engine::Task<void> OpenAsync(Engine::CancellationToken cancellation = {});
    // The open screen, or null.
    UI::SecondTrialView* View() const;

    // Closes the screen.
    void Dispose() override;

private:
    ISceneHandler& sceneHandler;
    LayerHandler& layerHandler;
    SecondTrialModel& model;
    ThumbTextureFactory& thumbFactory;
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    Engine::ObjectRef<UI::SecondTrialView> openView;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::SecondTrial
