#pragma once

#include <string>

#include "app/define/SubLayerType.h"

namespace Tamsine {

class SubLayerTypeExtension {
public:
    // The screen template path attached to the kind ("" for None); KeyNotFoundException for a value
    // that carries none.
    static const std::string& ToResourcePath(SubLayerType kind);
};

}  // namespace Tamsine
