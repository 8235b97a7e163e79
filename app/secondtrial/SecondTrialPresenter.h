#pragma once

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class ISceneHandler;
class LayerHandler;
class ThumbTextureFactory;
namespace User {
class IReadOnlyProfileModel;
}
}  // namespace Tamsine

namespace Tamsine::SecondTrial {

class SecondTrialModel;

// The introduction of a user's second avatar, shown instead of the feed. Main thread.
class SecondTrialPresenter : public Engine::IDisposable {
public:
    SecondTrialPresenter(ISceneHandler& sceneHandler, LayerHandler& layerHandler, SecondTrialModel& model,
                         const User::IReadOnlyProfileModel& profile, ThumbTextureFactory& thumbFactory);
    SecondTrialPresenter(const SecondTrialPresenter&) = delete;
    SecondTrialPresenter& operator=(const SecondTrialPresenter&) = delete;

    // Opens the introduction; nothing when it is open or disposed. Throws when the token is
    // cancelled.
    Engine::Task<void> OpenAsync(Engine::CancellationToken cancellationToken);
    bool IsOpen() const { return open; }
    void Close();
    // Fires when an open introduction closes.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return closedSubject; }

    // Closes it and ends the closing stream.
    void Dispose() override;

    SecondTrialModel& Model() const { return model; }

private:
    ISceneHandler& sceneHandler;
    LayerHandler& layerHandler;
    SecondTrialModel& model;
    const User::IReadOnlyProfileModel& profile;
    ThumbTextureFactory& thumbFactory;
    Engine::Rx::Subject<Engine::Rx::Unit> closedSubject;
    bool open = false;
    bool disposed = false;
};

}  // namespace Tamsine::SecondTrial
