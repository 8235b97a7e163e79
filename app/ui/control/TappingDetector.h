#pragma once

#include <map>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/EventInterfaces.h"

namespace Tamsine::UI {

// Turns a held finger into a stream of one tapping a frame: tap start at the press, tapping every
// frame while it is held, tap end when it lifts or leaves the area. Each finger has an emission of
// its own, ended by its own release or exit; every release and every exit emits tap end, also
// without a press before it.
class TappingDetector : public Engine::MonoBehaviour,
                        public Engine::IPointerDownHandler,
                        public Engine::IPointerUpHandler,
                        public Engine::IPointerExitHandler {
public:
    TappingDetector();
    ~TappingDetector() override;

    Engine::Rx::Observable<Engine::Rx::Unit> TapStartObs() const { return tapStart_; }
    Engine::Rx::Observable<Engine::Rx::Unit> TappingObs() const { return tapping_; }
    Engine::Rx::Observable<Engine::Rx::Unit> TapEndObs() const { return tapEnd_; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

protected:
    void OnDestroy() override;

private:
    void End(int pointerId);

    Engine::Rx::Subject<Engine::Rx::Unit> tapStart_;
    Engine::Rx::Subject<Engine::Rx::Unit> tapping_;
    Engine::Rx::Subject<Engine::Rx::Unit> tapEnd_;
    // The per-frame emission of each finger held.
    std::map<int, Engine::Disposable> emissions_;
};

}  // namespace Tamsine::UI
