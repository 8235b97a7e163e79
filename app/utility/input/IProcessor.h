#pragma once

#include "engine/rx/Disposable.h"

namespace Tamsine::Input {

// One gesture processor of ScreenInput, driven once per frame.
class IProcessor : public Engine::IDisposable {
public:
    ~IProcessor() override = default;
    virtual void Update() = 0;
};

}  // namespace Tamsine::Input
