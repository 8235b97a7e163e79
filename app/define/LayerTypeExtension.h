#pragma once

#include <cstdint>

#include "app/define/LayerType.h"

namespace Tamsine {

class LayerTypeExtension {
public:
    // The canvas sorting order attached to the layer; KeyNotFoundException for a value that carries
    // none.
    static std::int32_t ToOrder(LayerType layer);
};

}  // namespace Tamsine
