#include "app/secondtrial/SecondTrialPresenter.h"

#include <utility>

namespace Tamsine::SecondTrial {

SecondTrialPresenter::SecondTrialPresenter(ISceneHandler& sceneHandler, LayerHandler& layerHandler,
                                           SecondTrialModel& model, const User::IReadOnlyProfileModel& profile,
                                           ThumbTextureFactory& thumbFactory)
    : sceneHandler(sceneHandler), layerHandler(layerHandler), model(model), profile(profile), thumbFactory(thumbFactory) {}

Engine::Task<void> SecondTrialPresenter::OpenAsync(Engine::CancellationToken cancellationToken) {
    cancellationToken.ThrowIfCancellationRequested();
    if (!disposed) open = true;
    co_return;
}

void SecondTrialPresenter::Close() {
    if (!open) return;
    open = false;
    closedSubject.OnNext(Engine::Rx::Unit{});
}

void SecondTrialPresenter::Dispose() {
    if (disposed) return;
    disposed = true;
    // Held here: a closing handler may destroy this presenter.
    const auto closed = closedSubject;
    if (std::exchange(open, false)) closed.OnNext(Engine::Rx::Unit{});
    closed.OnCompleted();
}

}  // namespace Tamsine::SecondTrial
