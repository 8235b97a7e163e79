#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Brivel::Asset {

// The kind of a routes entry.
enum class ManifestType : std::int32_t {
    Default = 0,          // the build for every app version without a Version entry
    Fixed = 1,            // a second build serving the packages its entry targets
    Version = 2,          // the build of one app version; wins over Default
    CachePrioritize = 3,  // a build whose hashes say which cached packages may be used as they are
};
ENGINE_ENUM(ManifestType, Default, Fixed, Version, CachePrioritize)

}  // namespace Brivel::Asset
