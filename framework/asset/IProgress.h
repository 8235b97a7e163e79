#pragma once

#include "engine/rx/Observable.h"

namespace Brivel::Asset {

// A progress source: a value from 0 to 1 and a stream of its changes.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual float Value() const = 0;
    virtual Engine::Rx::Observable<float> OnChangedValue() const = 0;
    virtual void Dispose() = 0;
};

}  // namespace Brivel::Asset
