#pragma once

#include <utility>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::UI {

// The item reset settings panel: one switch per category.
class ICoordItemSetting {
public:
    using Setting = std::pair<pb::ItemCategory, bool>;

    virtual ~ICoordItemSetting() = default;

    // The room switches only when isSolo.
    virtual void Setup(const std::vector<Setting>& settings, bool isSolo) = 0;
    // (category, isOn) per switch change; the clear button reports the defaults through it.
    virtual Engine::Rx::Observable<Setting> ChangeObservable() = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> ResetObs() = 0;
    virtual Engine::Rx::Observable<Engine::Rx::Unit> BackObs() = 0;
};

}  // namespace Tamsine::UI
