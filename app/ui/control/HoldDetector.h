#pragma once

#include <cstdint>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/EventInterfaces.h"

namespace Tamsine::UI {

// Turns a long press on its area into streams: hold start at the press, hold after holdSec
// seconds of game time, then hold release when the finger lifts; hold cancel when it lifts
// earlier. It follows one pointer at a time: other fingers are ignored until that one lifts.
class HoldDetector : public Engine::MonoBehaviour, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    static constexpr std::int32_t NoPointer = -1;

    float holdSec = 0.5f;

    Engine::Rx::Observable<Engine::Rx::Unit> HoldStartObs() const { return holdStart_; }
    Engine::Rx::Observable<Engine::Rx::Unit> HoldObs() const { return hold_; }
    Engine::Rx::Observable<Engine::Rx::Unit> HoldCancelObs() const { return holdCancel_; }
    Engine::Rx::Observable<Engine::Rx::Unit> HoldReleaseObs() const { return holdRelease_; }
    // The pointer followed, NoPointer when none.
    std::int32_t holdPointerId() const { return holdPointerId_; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

protected:
    void OnDestroy() override;

private:
    // Where the current press's cancellation stands: none yet, waiting for the hold, or ended
    // (the hold fired, or the press ended before it). It outlives the press and decides what the
    // next release step emits.
    enum class HoldState { None, Waiting, Ended };

    void StartHold();
    void Release();

    Engine::Rx::Subject<Engine::Rx::Unit> holdStart_;
    Engine::Rx::Subject<Engine::Rx::Unit> hold_;
    Engine::Rx::Subject<Engine::Rx::Unit> holdCancel_;
    Engine::Rx::Subject<Engine::Rx::Unit> holdRelease_;
    HoldState state_ = HoldState::None;
    Engine::SerialDisposable holdWait_;
    std::int32_t holdPointerId_ = NoPointer;
};

}  // namespace Tamsine::UI
