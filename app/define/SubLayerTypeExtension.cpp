/*
 * Looks up a kind's template path in a cache made on the first call.
 */
#include "app/define/SubLayerTypeExtension.h"

#include "framework/core/AttributeCache.h"

namespace Tamsine {

const std::string& SubLayerTypeExtension::ToResourcePath(SubLayerType kind) {
    static const Brivel::AttributeCache<SubLayerType, std::string> paths;
    return paths[kind];
}

}  // namespace Tamsine
