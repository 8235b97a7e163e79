/*
 * Finds a package's download size by its exact name; a result of 0 means either a miss, which is
 * also logged, or a listed zero.
 */
#include "framework/asset/SizeManifest.h"

#include "engine/core/Debug.h"
#include "framework/asset/LoggedName.h"

namespace Brivel::Asset {

std::int64_t SizeManifest::GetSize(std::string_view assetBundleName) const {
    if (auto it = size.find(std::string(assetBundleName)); it != size.end()) return it->second;
    Engine::Debug::LogWarning("[AssetBundleSizeManifest] not found AssetBundleName => " + LoggedName(assetBundleName));
    return 0;
}

}  // namespace Brivel::Asset
