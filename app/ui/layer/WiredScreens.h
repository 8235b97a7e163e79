#pragma once

#include <algorithm>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"

namespace Tamsine {

// The screens a presenter has wired. The layer facade hands a screen that is still open (or one
// asked for twice in one frame) back to every caller, so a presenter asks here before wiring what
// it got: wired twice, one tap would be told twice.
class WiredScreens {
public:
    // True when `screen` is new, which notes it as wired; false when it is wired already.
    bool WireOnce(AbstractSubLayer* screen) {
        std::erase_if(wired_, [](const Engine::ObjectRef<AbstractSubLayer>& ref) { return !ref.Get(); });
        for (const auto& ref : wired_)
            if (ref.Get() == screen) return false;
        wired_.emplace_back(screen);
        return true;
    }

private:
    std::vector<Engine::ObjectRef<AbstractSubLayer>> wired_;
};

}  // namespace Tamsine
