#pragma once

namespace Brivel::Asset {

// The switch for loading content from the working tree instead of packages. Builds of the app
// always use packages, so it stays off.
class LocalAssetHelper {
public:
    static bool UseLocalAsset() { return false; }
    static void SetUseLocalAsset(bool) {}
};

}  // namespace Brivel::Asset
