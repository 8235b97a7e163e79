#pragma once

#include <memory>

#include "engine/core/Vector2.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {

// Recognises a swipe to the right that starts at the left edge of the screen and publishes one
// event per recognised swipe, with a short tap vibration. The distance and the duration count from
// where the finger left the edge zone, the vertical drift from where it first touched. One swipe is
// followed at a time. Main thread.
class BackSwipeDetector final : public Engine::MonoBehaviour {
public:
    // Fractions of the screen size, and seconds.
    float backSwipeLeftPercent = 0.05f;
    float backSwipeWidthPercent = 0.1f;
    float backCancelPercent = 0.02f;
    float backAcceptableSpanSec = 0.2f;
    float verticalAcceptableSpanPercent = 0.1f;

    Engine::Rx::Observable<Engine::Rx::Unit> BackObservable() const { return backSubject; }
    // A swipe is being followed.
    bool IsProcess() const { return isProcess; }

    void Update() override;
    void OnDestroy() override;

private:
    static Engine::Task<void> FollowAsync(Engine::ObjectRef<BackSwipeDetector> self, int fingerId);

    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
    bool isProcess = false;
    Engine::CompositeDisposable processDisposable;
    Engine::CancellationTokenSource destroyed;
};

}  // namespace Tamsine
