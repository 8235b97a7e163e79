/*
 * Looks up the CRC a package is checked against; a name not listed gives a warning and 0, which
 * opens it without that check.
 */
#include "framework/asset/CrcManifest.h"

#include "engine/core/Debug.h"
#include "framework/asset/LoggedName.h"

namespace Brivel::Asset {

std::uint32_t CrcManifest::GetCrc(std::string_view assetBundleName) const {
    if (auto it = crc.find(std::string(assetBundleName)); it != crc.end()) return it->second;
    Engine::Debug::LogWarning("[AssetBundleCrcManifest] not found AssetBundleName => " + LoggedName(assetBundleName));
    return 0;
}

}  // namespace Brivel::Asset
