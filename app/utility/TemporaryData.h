#pragma once

#include "app/define/TemporaryKey.h"
#include "framework/core/TemporaryData.h"

namespace Tamsine {

// The app's in-memory store of values handed between screens within one run.
class TemporaryData : public Brivel::TemporaryData<TemporaryKey> {
public:
    TemporaryData() = default;
};

}  // namespace Tamsine
