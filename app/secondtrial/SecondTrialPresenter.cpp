#include "app/secondtrial/SecondTrialPresenter.h"

#include <utility>

namespace Tamsine::SecondTrial {

SecondTrialPresenter::SecondTrialPresenter(ISceneHandler& sceneHandler, LayerHandler& layerHandler,
                                           SecondTrialModel& model, const User::IReadOnlyProfileModel& profile,
                                           ThumbTextureFactory& thumbFactory)
    : sceneHandler(sceneHandler), layerHandler(layerHandler), model(model), profile(profile), thumbFactory(thumbFactory) {}

Engine::Task<void> SecondTrialPresenter::OpenAsync(Engine::CancellationToken cancellationToken) {
    cancellationToken.ThrowIfCancellationRequested();
    if (!IsOpen()) openState.Open();
    co_return;
}

void SecondTrialPresenter::Close() { openState.Close(); }

void SecondTrialPresenter::Dispose() { openState.Dispose(); }

}  // namespace Tamsine::SecondTrial
