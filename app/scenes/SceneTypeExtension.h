#pragma once

#include <string>

#include "app/define/SceneType.h"
#include "framework/core/AttributeCache.h"

namespace Tamsine {

// Scene types and the names of their scene files.
class SceneTypeExtension {
public:
    static const Brivel::AttributeCache<SceneType, std::string>& SceneCache();
    // KeyNotFoundException for a member without a scene name (Unknown).
    static const std::string& ToName(SceneType type);
    // The first member with that scene name; false and Unknown when there is none.
    static bool TryGetKey(const std::string& name, SceneType& key);
};

}  // namespace Tamsine
