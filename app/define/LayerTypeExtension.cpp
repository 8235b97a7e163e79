/*
 * Reads a layer's sorting order from a cache made on the first call.
 */
#include "app/define/LayerTypeExtension.h"

#include "framework/core/AttributeCache.h"

namespace Tamsine {

std::int32_t LayerTypeExtension::ToOrder(LayerType layer) {
    static const Brivel::AttributeCache<LayerType, std::int32_t> orders;
    return orders[layer];
}

}  // namespace Tamsine
