/*
 * Translates scene types to names and back through one shared cache.
 */
#include "app/scenes/SceneTypeExtension.h"

namespace Tamsine {

const Brivel::AttributeCache<SceneType, std::string>& SceneTypeExtension::SceneCache() {
    // Built on the first call and reused by both lookups.
    static const Brivel::AttributeCache<SceneType, std::string> cache;
    return cache;
}

const std::string& SceneTypeExtension::ToName(SceneType type) { return SceneCache()[type]; }

bool SceneTypeExtension::TryGetKey(const std::string& name, SceneType& key) {
    return SceneCache().TryGetKey(name, key);
}

}  // namespace Tamsine
