#pragma once

#include "app/coord/view/ICoordItemSetting.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The item reset settings panel ("UI/Coord/CoordItemSetting", CoordItemSetting 47).
class CoordItemSetting final : public CoordViewBase, public ICoordItemSetting {
public:
    // Raised by the switches and the reset and back buttons.
    Engine::Rx::Subject<Setting> changeSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> resetSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;

    void Setup(const std::vector<Setting>& settings, bool isSolo) override {
        Record("Setup", static_cast<std::int32_t>(settings.size()), isSolo);
    }
    Engine::Rx::Observable<Setting> ChangeObservable() override { return changeSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> ResetObs() override { return resetSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> BackObs() override { return backSubject; }
};

}  // namespace Tamsine::UI
